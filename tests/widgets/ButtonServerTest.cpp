// The drop-down list and the zoom-selection pad in a real window driven by XTest: a menu item picked with the
// pointer, Escape, a pick that destroys the list, a rubber band and a right click on the zoom pad; and the
// pictures "dropdown-menu.png" (the open menu over its list) and "zoom-drag.png" (the pad mid-drag over a grid)
// beside the test program.
#include <gtest/gtest.h>
#include <poll.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/objects/CEnumToText.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/IRGBPixelAccess.h"
#include "graphics/drawers/ImageDrawers.h"
#include "gui/menu/CPopupMenu.h"
#include "gui/menu/MenuPainter.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/window/CWindow.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowUtils.h"
#include "tests/support/CallCommand.h"
#include "tests/support/GestureProbe.h"
#include "tests/widgets/KnobSupport.h"
#include "tests/widgets/LightWindowServer.h"
#include "tests/x11/ScheduledCalls.h"
#include "tests/x11/XTestServer.h"
#include "tools/common/BitmapPng.h"
#include "widgets/CGUIImageParamDropDownList.h"
#include "widgets/CGUIXYZoomSelector.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace OrvelTest {
namespace {

using Orvel::DataModel::GUIWidgets::CGUIImageParamDropDownList;
using Orvel::DataModel::GUIWidgets::CGUIXYZoomSelector;
using Orvel::DataModel::Objects::CCaptureParam;
using Orvel::Graphics::CRGBColor;

// Room for the 200 x 200 pad at (40, 30), which ends at (240, 230), and for the whole-window
// picture of the drag.
constexpr int kWidth = 300;
constexpr int kHeight = 260;
constexpr CRGBColor kFace{34, 36, 42};

// A 110 x 24 face of the state's shade with a light rim and a down arrow at the right.
std::unique_ptr<Orvel::Graphics::ISharedImage> MakeListFace(int state) {
  // Indexed by state without a check, so state must be 0 to 4, the range that AddList and
  // listFaces use.
  static constexpr CRGBColor kShades[5] = {{90, 90, 96}, {58, 92, 150}, {66, 120, 110}, {76, 118, 188}, {200, 130, 50}};
  Orvel::Graphics::CDIBBitmap bitmap({110, 24}, 32);
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  if (pixels == nullptr) return nullptr;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 110; ++x) {
      const bool rim = x < 1 || y < 1 || x >= 109 || y >= 23;
      // The arrow: rows 9..14, narrowing downwards around x = 96.
      const int row = y - 9;
      // Row 0 takes x from 91 to 101, 11 pixels; each row loses one on both sides, down to x = 96
      // alone in row 5.
      const bool arrow = row >= 0 && row < 6 && std::abs(x - 96) <= 5 - row;
      pixels->SetPixel({x, y}, rim || arrow ? CRGBColor{235, 235, 235} : kShades[state]);
    }
  }
  return std::unique_ptr<Orvel::Graphics::ISharedImage>(
      dynamic_cast<Orvel::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

// The graph behind the zoom pad: a dark field, a line every 20 pixels, brighter every 100, and a curve.
std::unique_ptr<Orvel::Graphics::ISharedImage> MakeGrid(int size) {
  Orvel::Graphics::CDIBBitmap bitmap({size, size}, 32);
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  if (pixels == nullptr) return nullptr;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      CRGBColor color{22, 24, 30};
      // The order matters: a multiple of 100 is also one of 20, so the brighter line has to be set
      // second, and the curve last to lie over both. None of these colours is white, which the
      // outline checks of the zoom test rely on.
      if (x % 20 == 0 || y % 20 == 0) color = {48, 52, 62};
      if (x % 100 == 0 || y % 100 == 0) color = {80, 86, 100};
      // One full sine wave across the width. For size 200 it swings 60 around y = 100; at x = 50
      // it is at y = 40, the top, as y grows downwards.
      const double curve = size / 2.0 - 60.0 * std::sin(x * 2 * M_PI / size);
      if (std::fabs(y - curve) < 1.2) color = {90, 200, 120};
      pixels->SetPixel({x, y}, color);
    }
  }
  return std::unique_ptr<Orvel::Graphics::ISharedImage>(
      dynamic_cast<Orvel::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

// A light widget showing one image.
class CImageFace final : public Orvel::GUI::CLightWidget {
 public:
  // The image is borrowed and has to outlive the widget. The drawer gets its slot, then the image,
  // and takes its size from it before it is connected.
  explicit CImageFace(const Orvel::Graphics::ISharedImage* image) {
    mImage.GetCatalog().SetImagesCount(1);
    mImage.GetCatalog().SetImage(0, image, nullptr);
    mImage.UpdateSize();
    ConnectGraphics();
  }
  // Disconnected in this destructor's body, while mImage still exists; by the time the base
  // destructor runs the member is gone.
  ~CImageFace() override { DisconnectGraphics(); }
  Orvel::Graphics::I2DGraphics* GetGraphics() override { return &mImage; }

 private:
  Orvel::Graphics::CMultiImageDrawer mImage;
};

// Adds lists, enum parameters, pointer input and pictures to the window fixture. The parameters
// and images are members because the widgets hold on to them until the tree is cleared.
class ButtonServer : public CLightWindowServer {
 protected:
  ButtonServer() : CLightWindowServer("Buttons", kWidth, kHeight, kFace) {}
  void TearDown() override {
    // Cancelled before anything else is taken down: the scheduled calls capture locals of a test
    // that has already returned, and some, such as the late Escape, are usually still waiting.
    steps.Cancel();
    CLightWindowServer::TearDown();
  }
  CGUIImageParamDropDownList* AddList(CCaptureParam& param, int x, int y) {
    auto* list = new CGUIImageParamDropDownList(param);
    for (int state = 0; state < 5; ++state)
      list->GetButtonGraphics().GetCatalog().SetImage(state, listFaces[state].get(), nullptr);
    // Called once the five faces are in, so the list has its 110 x 24 size before it is placed and
    // its centre is asked for.
    list->GetButtonGraphics().UpdateSize();
    list->SetPosition(C2DPoint(x, y));
    root->AddChild(list, 1);
    return list;
  }
  // An integer parameter over the names.
  CCaptureParam& AddEnum(const char* names, int count, double value) {
    // The vector holds pointers, so the returned reference stays good when later parameters make
    // it grow.
    params.push_back(std::make_unique<CCaptureParam>());
    CCaptureParam& param = *params.back();
    param.GetInfo().SetType(Orvel::DataModel::Objects::kParamTypeInteger);
    param.GetInfo().SetValueToText(new Orvel::DataModel::Objects::CEnumToText(names), true);
    // The values are the indexes of the names: 8 names give 0 to 7. count has to match the number
    // of names, as nothing here compares them.
    param.GetInfo().SetMax(count - 1);
    param.SetValue(value);
    return param;
  }
  // Where the list's menu shows item index on screen: its first item at the list's centre.
  C2DPoint ItemCentre(CGUIImageParamDropDownList& list, int index) {
    // Builds a second menu with the same content and lays it out, so the place is known before the
    // real menu opens.
    Orvel::GUI::CPopupMenu menu;
    list.GetDropDownAction().BuildMenu(menu);
    const Orvel::GUI::CMenuLayout layout = Orvel::GUI::LayoutMenu(menu.GetNativeMenu());
    const C2DPoint origin = ListCentre(list);
    // index counts from 0 and must be below the number of items; it isn't checked.
    const C2DRectangle item = layout.items[static_cast<std::size_t>(index)];
    return {origin.x + item.x + item.width / 2, origin.y + item.y + item.height / 2};
  }
  static C2DPoint ListCentre(CGUIImageParamDropDownList& list) {
    const C2DSize size = list.GetSize();
    // Starts in the list's own coordinates, (55, 12) for a 110 x 24 face, and is turned into
    // screen coordinates in place.
    C2DPoint at(size.width / 2, size.height / 2);
    list.ClientToScreen(at);
    return at;
  }
  // The screen's pixels of rect, scaled up.
  static bool WritePicture(Display* display, Drawable drawable, const C2DRectangle& rect, const char* path) {
    // The rectangle must lie within the drawable, or the X server refuses the request with an
    // error.
    XImage* image = XGetImage(display, drawable, rect.x, rect.y, static_cast<unsigned>(rect.width),
                              static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    constexpr int kScale = 2;
    Orvel::Graphics::CDIBBitmap picture({rect.width * kScale, rect.height * kScale}, 32);
    std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(picture.CreatePixelAccess());
    if (pixels == nullptr) {
      // The XImage has no owner object, so both ways out from here have to destroy it by hand.
      XDestroyImage(image);
      return false;
    }
    for (int y = 0; y < rect.height * kScale; ++y) {
      for (int x = 0; x < rect.width * kScale; ++x) {
        // Whole-number division repeats each source pixel over a 2 x 2 block, with no blending.
        const unsigned long v = XGetPixel(image, x / kScale, y / kScale);
        // Expects red, green and blue in the low three bytes, in that order. The casts cut off the
        // higher bits: 0x22242A gives 0x22, 0x24 and 0x2A, the window's face colour.
        pixels->SetPixel({x, y}, CRGBColor{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                           static_cast<std::uint8_t>(v)});
      }
    }
    XDestroyImage(image);
    // Pixel access ends before the bitmap is read for the file.
    pixels.reset();
    return Orvel::Tools::WriteBitmapPng(picture, path, "widgets_button_x11_tests");
  }
  Window OwnerWindow() {
    auto* window = Orvel::GUI::PlatformGUIUtils::CastToWindow(owner.GetNativeHandle());
    // 0 stands for no window when the native handle isn't one.
    return window != nullptr ? OrvelTest::XIdOf(window->GetId()) : 0;
  }
  void Move(int x, int y) {
    // Screen coordinates; -1 means the screen the pointer is on. Xlib buffers requests, so without
    // the flush the motion could wait on the client side.
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XFlush(display);
  }
  // Sends just one half of a click, so a drag can be held over several moves. A press needs its
  // matching release later in the test.
  void Button(unsigned int button, bool down) {
    XTestFakeButtonEvent(display, button, down ? True : False, 0);
    XFlush(display);
  }

  std::unique_ptr<Orvel::Graphics::ISharedImage> listFaces[5] = {MakeListFace(0), MakeListFace(1), MakeListFace(2),
                                                                 MakeListFace(3), MakeListFace(4)};
  // The same side as the zoom pad, so the grid lies exactly under it.
  std::unique_ptr<Orvel::Graphics::ISharedImage> grid = MakeGrid(200);
  // Outlive the tree, which TearDown clears.
  std::vector<std::unique_ptr<CCaptureParam>> params;
  // Declared last, so it is destroyed before the images and parameters its calls may use.
  CScheduledCalls steps{loop};
};

TEST_F(ButtonServer, AnItemPickedWithThePointerSetsItsPositionAndTheMenuIsWrittenOut) {
  CCaptureParam& band = AddEnum("120 Hz;330 Hz;640 Hz;1.2 kHz;2.5 kHz;5 kHz;10 kHz;16 kHz", 8, 3);
  CGUIImageParamDropDownList* list = AddList(band, 20, 20);
  Settle(4);
  CGestureProbe probe(band);
  const C2DPoint centre = ListCentre(*list);
  // Counted from 0, so this is "5 kHz", and the pick has to write 5.0.
  const C2DPoint pick = ItemCentre(*list, 5);
  Orvel::GUI::CPopupMenu shape;
  // Built for its size alone, which sets the bounds of the picture.
  list->GetDropDownAction().BuildMenu(shape);
  const C2DSize menuSize = Orvel::GUI::LayoutMenu(shape.GetNativeMenu()).size;
  bool written = false;
  bool opened = false;
  // Hovering the item to pick first: the picture shows the highlight over it and the check on "1.2 kHz".
  steps.After(250, [&] {
    opened = true;
    Move(pick.x, pick.y);
  });
  steps.After(450, [&] {
    const C2DPoint origin = list->GetScreenPosition();
    // Read from the root window, so the list and the menu over it come out in one picture. The
    // menu starts at the list's centre, so half the list plus the whole menu is covered, with a
    // margin of 10 on all sides.
    written = WritePicture(display, DefaultRootWindow(display),
                           C2DRectangle(origin.x - 10, origin.y - 10, list->GetSize().width / 2 + menuSize.width + 20,
                                        list->GetSize().height / 2 + menuSize.height + 20),
                           "dropdown-menu.png");
    ClickAt(display, pick.x, pick.y);
  });
  // A way out if the pick misses: Escape closes a menu left open, and the test then fails on the
  // value. After a good pick, TearDown cancels it.
  steps.After(4000, [&] { TapKey(display, XK_Escape); });
  ClickAt(display, centre.x, centre.y);
  // Waits for the bracket to close as well, since the value can change before the gesture has
  // ended.
  ASSERT_TRUE(PumpUntil([&] { return band.GetValue() == 5.0 && !probe.IsOpen(); })) << band.GetValue();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(written);
  EXPECT_EQ(probe.begun, 1);
  EXPECT_EQ(probe.ended, 1);
}

TEST_F(ButtonServer, EscapeLeavesTheParameterWithOneBracket) {
  CCaptureParam& shape = AddEnum("Normal;Notch", 2, 0);
  CGUIImageParamDropDownList* list = AddList(shape, 20, 20);
  Settle(4);
  CGestureProbe probe(shape);
  steps.After(300, [&] { TapKey(display, XK_Escape); });
  const C2DPoint centre = ListCentre(*list);
  ClickAt(display, centre.x, centre.y);
  // The value isn't meant to change, so the end of the gesture is the one sign that the menu has
  // closed.
  ASSERT_TRUE(PumpUntil([&] { return probe.ended == 1; }));
  // Gives a late write the time to arrive before the value is checked.
  Settle(4);
  EXPECT_EQ(shape.GetValue(), 0.0);
  EXPECT_EQ(probe.begun, 1);
  EXPECT_EQ(probe.changesOutsideGesture, 0);
}

// The pick's value reloads the face, as a skin reload would: the list goes from inside its own menu's pick.
TEST_F(ButtonServer, APickThatDestroysTheListLeavesNothingBehind) {
  CCaptureParam& mode = AddEnum("Smooth;Sharp", 2, 0);
  CGUIImageParamDropDownList* list = AddList(mode, 20, 20);
  Settle(4);
  CGestureProbe probe(mode);
  bool gone = false;
  CCallCommand destroy([&] {
    // Guards against a second delete if the value changes again while the listener is still
    // attached.
    if (gone) return;
    gone = true;
    // Taken out of the tree before it is deleted, so the root isn't left with a pointer to a dead
    // child.
    root->RemoveChild(list);
    delete list;
  });
  mode.GetValueChangedEvent().AddListener(&destroy);
  // Worked out beforehand, along with the centre, because the list is gone once the pick has been
  // made.
  const C2DPoint pick = ItemCentre(*list, 1);
  steps.After(300, [&] { ClickAt(display, pick.x, pick.y); });
  steps.After(4000, [&] { TapKey(display, XK_Escape); });
  const C2DPoint centre = ListCentre(*list);
  ClickAt(display, centre.x, centre.y);
  const bool done = PumpUntil([&] { return gone; });
  // Done before the assertion, which would leave the test at once on failure: destroy is a local,
  // and mode outlives it and would keep a pointer to it.
  mode.GetValueChangedEvent().RemoveAllListener(&destroy);
  ASSERT_TRUE(done);
  // Runs the loop on after the deletion, so work still queued for the list would show up here.
  Settle(6);
  EXPECT_EQ(mode.GetValue(), 1.0);
  EXPECT_EQ(probe.begun, 1);
  // The bracket has to be closed even though the list that opened it was destroyed inside it.
  EXPECT_EQ(probe.ended, 1);
}

TEST_F(ButtonServer, ARubberBandZoomsAndARightClickRestoresTheDefaults) {
  // x and y on [0, 1]; zooms on [1, 16] at 1; offsets on [-10, 10] at 0.5.
  for (int i = 0; i < 2; ++i) params.push_back(MakeParam(0, 1, 0, "Pointer", ""));
  // Fills params in the order x zoom, x offset, y zoom, y offset, after the two pointer
  // parameters; the indexes below depend on it.
  for (int i = 0; i < 2; ++i) {
    params.push_back(MakeParam(1, 16, 1, "Zoom", ""));
    // The defaults equal the starting values, so the right click at the end has to undo the whole
    // zoom.
    params.back()->GetInfo().SetDefault(1);
    params.push_back(MakeParam(-10, 10, 0.5, "Offset", ""));
    params.back()->GetInfo().SetDefault(0.5);
  }
  CCaptureParam& xZoom = *params[2];
  CCaptureParam& xOffset = *params[3];
  CCaptureParam& yZoom = *params[4];
  CCaptureParam& yOffset = *params[5];
  auto* face = new CImageFace(grid.get());
  face->SetPosition(C2DPoint(40, 30));
  // Added before the pad and at the same place, so the pad's outline is drawn over the grid.
  root->AddChild(face, 1);
  auto* pad = new CGUIXYZoomSelector(*params[0], *params[1], xZoom, xOffset, yZoom, yOffset);
  pad->SetSize(C2DSize(200, 200));
  pad->SetPosition(C2DPoint(40, 30));
  root->AddChild(pad, 1);
  // Continuous, because rounding to positions would move the offsets much further than the 1e-12
  // allowed below.
  for (auto* control :
       {&pad->GetXZoomControl(), &pad->GetYZoomControl(), &pad->GetXOffsetControl(), &pad->GetYOffsetControl()})
    control->SetStepsCount(-1);
  Settle(6);
  CGestureProbe probe(xZoom);
  const C2DPoint origin = pad->GetScreenPosition();

  Move(origin.x + 10, origin.y + 10);
  Button(1, true);
  for (int step = 1; step <= 4; ++step) {
    // Whole-number steps to the far corner: x goes to 22, 34, 46 and 59, y to 34, 59, 84 and 109.
    // Settling in between lets the pad handle the moves one by one.
    Move(origin.x + 10 + 49 * step / 4, origin.y + 10 + 99 * step / 4);
    Settle(2);
  }
  // Both corners count, so 10 to 59 is 50 pixels wide and 10 to 109 is 100 high.
  ASSERT_TRUE(PumpUntil([&] { return pad->GetSelectorGraphics().GetRectangle() == C2DRectangle(10, 10, 50, 100); }));
  Settle(6);
  EXPECT_TRUE(WritePicture(display, OwnerWindow(), C2DRectangle(0, 0, kWidth, kHeight), "zoom-drag.png"));
  // A one-pixel white outline from the press to the dragged corner, the grid inside and outside it.
  const auto white = [&](int x, int y) {
    // Turns pad coordinates into window coordinates and drops the top byte, which holds no colour.
    return (ServerPixel(display, OwnerWindow(), 40 + x, 30 + y) & 0xFFFFFF) == 0xFFFFFF;
  };
  EXPECT_TRUE(white(10, 10));
  EXPECT_TRUE(white(59, 109));
  EXPECT_TRUE(white(59, 50));
  EXPECT_FALSE(white(11, 11));
  EXPECT_FALSE(white(60, 110));
  EXPECT_FALSE(white(58, 108));
  Button(1, false);
  // The zoom is the pad's size over the band's: 200 / 50 = 4 across and 200 / 100 = 2 down.
  ASSERT_TRUE(PumpUntil([&] { return xZoom.GetValue() == 4.0 && !probe.IsOpen(); })) << xZoom.GetValue();
  EXPECT_EQ(yZoom.GetValue(), 2.0);
  // The band's centre is x = 10 + 50 / 2 = 35 and y = 10 + 100 / 2 = 60, over a last pixel of 199.
  // x comes to about (0.7035 - 0.5) / 3 = 0.0678. y is turned round, as it grows upwards in value
  // but downwards in pixels, and comes to about 1.3970 - 0.5 = 0.8970.
  EXPECT_NEAR(xOffset.GetValue(), ((35.0 / 199) * 4 - 0.5) / 3, 1e-12);
  EXPECT_NEAR(yOffset.GetValue(), ((1 - 60.0 / 199) * 2 - 0.5) / 1, 1e-12);
  EXPECT_EQ(probe.begun, 1);

  // Button 3 is the right one. The middle of the pad will do, since the reset doesn't depend on
  // the place.
  ClickButtonAt(display, origin.x + 100, origin.y + 100, 3);
  ASSERT_TRUE(PumpUntil([&] { return xZoom.GetValue() == 1.0 && !probe.IsOpen(); }));
  EXPECT_EQ(yZoom.GetValue(), 1.0);
  EXPECT_EQ(xOffset.GetValue(), 0.5);
  EXPECT_EQ(yOffset.GetValue(), 0.5);
  // The reset makes a bracket of its own, after the one of the drag.
  EXPECT_EQ(probe.begun, 2);
}

}  // namespace
}  // namespace OrvelTest
