// The knob and the image action button in a real window: XTest drags, wheel notches, keypad keys, an
// Alt-click and double clicks opening the fine-edit dialog; and "knob-states.png" beside the test program,
// what the server shows of knobs at three positions in four states and of a button in its five states.
#include <gtest/gtest.h>
#include <poll.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/IRGBPixelAccess.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/window/CWindow.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXInputReader.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowUtils.h"
#include "tests/support/GestureProbe.h"
#include "tests/widgets/KnobSupport.h"
#include "tests/widgets/LightWindowServer.h"
#include "tests/x11/XTestServer.h"
#include "tools/common/BitmapPng.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace OrvelTest {
namespace {

using Orvel::DataModel::GUIWidgets::CGUIImageActionButton;
using Orvel::DataModel::GUIWidgets::CGUIImageParamKnob;
using Orvel::Graphics::CRGBColor;

constexpr int kKnobSize = 40;
// An odd count gives position 0.5 a frame of its own: 0.5 * 32 is frame 16, whose angle is -135 +
// 270 * 16 / 32 = 0, so the pointer stands straight up.
constexpr int kKnobFrames = 33;

// Body colours of the states: disabled, normal, focused, mouse over, pushed.
constexpr CRGBColor kBody[5] = {{96, 96, 100}, {52, 112, 190}, {60, 150, 120}, {80, 150, 230}, {230, 140, 40}};

// A strip of round knobs whose pointer turns from 7:30 (frame 0) to 4:30 (last frame) clockwise.
std::unique_ptr<Orvel::Graphics::ISharedImage> MakeKnobLookStrip(int state) {
  Orvel::Graphics::CDIBBitmap bitmap({kKnobSize, kKnobSize * kKnobFrames}, 32);
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  if (pixels == nullptr) return nullptr;
  // 19.5, the point between the two middle pixels, keeps the knob symmetric on an even size.
  const double centre = (kKnobSize - 1) / 2.0;
  for (int frame = 0; frame < kKnobFrames; ++frame) {
    const double angle = (-135.0 + 270.0 * frame / (kKnobFrames - 1)) * M_PI / 180.0;
    // Angle 0 points up and y grows downwards, hence the minus on the cosine. Frame 0 at -135
    // degrees gives about (-0.71, 0.71), which is to the lower left.
    const double dx = std::sin(angle), dy = -std::cos(angle);
    for (int y = 0; y < kKnobSize; ++y) {
      for (int x = 0; x < kKnobSize; ++x) {
        const double px = x - centre, py = y - centre;
        const double radius = std::hypot(px, py);
        // The offset from the hub is split into its length along the pointer and its distance from
        // the pointer's line. A negative length lies behind the hub, so the pointer is drawn to
        // one side.
        const double along = px * dx + py * dy;
        const double across = std::fabs(px * dy - py * dx);
        // Later layers overwrite earlier ones: face, body disc up to radius 18.5, dark ring from
        // 15.5 to 18.5, then the pointer. The pointer ends at 14.5, short of the ring.
        CRGBColor color{34, 36, 42};  // the face behind the knob
        if (radius <= centre - 1) color = kBody[state];
        if (radius > centre - 4 && radius <= centre - 1) color = {20, 20, 24};
        if (along > 2 && along < centre - 5 && across < 1.6) color = {250, 250, 250};
        pixels->SetPixel({x, y + frame * kKnobSize}, color);
      }
    }
  }
  return std::unique_ptr<Orvel::Graphics::ISharedImage>(
      dynamic_cast<Orvel::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

// A 60 × 24 button face of the state's colour with a lighter rim.
std::unique_ptr<Orvel::Graphics::ISharedImage> MakeButtonFace(int state) {
  Orvel::Graphics::CDIBBitmap bitmap({60, 24}, 32);
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  if (pixels == nullptr) return nullptr;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool rim = x < 2 || y < 2 || x >= 58 || y >= 22;
      const CRGBColor body = kBody[state];
      pixels->SetPixel({x, y}, rim ? CRGBColor{250, 250, 250} : body);
    }
  }
  return std::unique_ptr<Orvel::Graphics::ISharedImage>(
      dynamic_cast<Orvel::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

// Window fixture that owns what the widgets refer to. Strips, faces, parameters and actions are
// handed over as raw pointers or references; as members they are destroyed after TearDown has
// cleared the tree.
class KnobServer : public CLightWindowServer {
 protected:
  KnobServer() : CLightWindowServer("Knobs", kWidth, kHeight, {34, 36, 42}) {}
  void TearDown() override {
    // The click interval is static, so a value set in one test would carry over into the next.
    // Putting it back here works even when a failed assertion ended the test early.
    Orvel::GUI::X11::CClickCounter::SetIntervalForTests(Orvel::GUI::X11::CClickCounter::kInterval);
    CLightWindowServer::TearDown();
  }
  // A knob of the tree on the parameter, with the look strips, at (x, y).
  CGUIImageParamKnob* AddKnob(Orvel::DataModel::Objects::CCaptureParam& param, int x, int y) {
    auto* knob = new CGUIImageParamKnob(param);
    knob->GetKnobGraphics().SetImagesCount(kKnobFrames);
    for (int state = 0; state < 5; ++state) knob->GetKnobGraphics().SetImage(state, knobStrips[state].get(), nullptr);
    // Comes after the count and the strips, which give the size of one frame: 1320 rows over 33
    // frames make 40.
    knob->GetKnobGraphics().UpdateSize();
    knob->SetPosition(C2DPoint(x, y));
    root->AddChild(knob, 1);
    return knob;
  }

  static constexpr int kWidth = 420;
  static constexpr int kHeight = 250;
  std::unique_ptr<Orvel::Graphics::ISharedImage> knobStrips[5] = {
      MakeKnobLookStrip(0), MakeKnobLookStrip(1), MakeKnobLookStrip(2), MakeKnobLookStrip(3), MakeKnobLookStrip(4)};
  std::unique_ptr<Orvel::Graphics::ISharedImage> buttonFaces[5] = {
      MakeButtonFace(0), MakeButtonFace(1), MakeButtonFace(2), MakeButtonFace(3), MakeButtonFace(4)};
  // Outlive the tree, which TearDown clears.
  std::vector<std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam>> params;
  std::vector<std::unique_ptr<Orvel::DataModel::Objects::CAction>> actions;
};

// The steps build on each other's position: from 0 the drag leads to 0.5, the wheel to 0.5 + 1/60,
// the keypad to 0.5 + 2/60 and the Alt-click to the default 0.25. Changing one step shifts the
// expected values and gesture counts after it.
TEST_F(KnobServer, DragWheelKeypadAltClickAndDoubleClicksOpeningOneDialog) {
  params.push_back(MakeParam(0, 1, 0, "Drive", ""));
  Orvel::DataModel::Objects::CCaptureParam* param = params.back().get();
  param->GetInfo().SetDefault(0.25);
  CGUIImageParamKnob* knob = AddKnob(*param, 20, 20);
  knob->GetParamControl().SetStepsCount(-1);
  Settle(4);
  const C2DPoint origin = knob->GetScreenPosition();
  const int cx = origin.x + kKnobSize / 2;
  const int cy = origin.y + kKnobSize / 2;
  // No two presses of the drag and clicks below count as a double click until the dialog's turn.
  Orvel::GUI::X11::CClickCounter::SetIntervalForTests(0);
  CGestureProbe probe(*param);
  // A matching value is not enough: the last drag step reaches 0.5 before the button goes up, so
  // the wait also needs the gesture to be closed before begun and ended are compared.
  const auto at = [&](double position) {
    return std::fabs(knob->GetParamControl().GetPosition() - position) < 1e-9 && !probe.IsOpen();
  };

  // 30 pixels upwards over a range of 60 pixels move the knob by 30 / 60 = 0.5.
  DragInSteps(display, cx, cy, cx, cy - 30, 3);
  ASSERT_TRUE(PumpUntil([&] { return at(0.5); })) << knob->GetParamControl().GetPosition();
  EXPECT_EQ(probe.begun, 1);
  EXPECT_EQ(probe.ended, 1);

  // Two notches up and one down leave a net 1/60. The gesture count goes from the drag's 1 to 4.
  WheelAt(display, cx, cy, true, 2);
  WheelAt(display, cx, cy, false);
  ASSERT_TRUE(PumpUntil([&] { return at(0.5 + 1.0 / 60); })) << knob->GetParamControl().GetPosition();
  EXPECT_EQ(probe.begun, 4) << "one gesture per notch";

  // Two steps up and one down add another net 1/60, and three more gestures bring the ended count
  // from 4 to 7.
  TapKeypadAdd(display);
  TapKeypadAdd(display);
  TapKeypadSubtract(display);
  ASSERT_TRUE(PumpUntil([&] { return at(0.5 + 2.0 / 60); }))
      << knob->GetParamControl().GetPosition() << " begun " << probe.begun << " ended " << probe.ended;
  EXPECT_EQ(probe.ended, 7);

  ClickButtonAt(display, cx + 8, cy + 8, 1, EHeld::kAlt);
  ASSERT_TRUE(PumpUntil([&] { return at(0.25); })) << knob->GetParamControl().GetPosition();
  EXPECT_EQ(probe.changesOutsideGesture, 0);

  Orvel::GUI::X11::CClickCounter::SetIntervalForTests(5000);
  DoubleClickAt(display, cx, cy);
  ASSERT_TRUE(PumpUntil([&] { return ViewableWindowsTitled(display, "Drive") == 1; }));
  Orvel::DataModel::GUIWidgets::CGUISysParamFineEditDialog* first = knob->GetMouseControl().GetFineEditDialog();
  ASSERT_NE(first, nullptr);
  Settle(4);
  DoubleClickAt(display, cx + 8, cy);
  // The dialog is fetched anew on each pass instead of through first, since the second double
  // click replaces the dialog and first may then point to a destroyed one.
  ASSERT_TRUE(PumpUntil([&] {
    auto* dialog = knob->GetMouseControl().GetFineEditDialog();
    return dialog != nullptr && dialog->IsCreated() && dialog->HasFocus();
  }));
  Settle(6);
  EXPECT_EQ(ViewableWindowsTitled(display, "Drive"), 1) << "the second replaced the first";
}

TEST_F(KnobServer, WritesKnobsAndAButtonInEveryStateAsThePictureShows) {
  std::vector<CGUIImageParamKnob*> knobs;
  // Rows: normal, hover, pushed, disabled; columns: 0, 0.5, 1.
  const double positions[] = {0.0, 0.5, 1.0};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) {
      // The vector holds pointers, so a parameter stays at its address when the vector grows and
      // the knobs' references stay valid.
      params.push_back(MakeParam(0, 1, positions[column], "Drive", ""));
      CGUIImageParamKnob* knob = AddKnob(*params.back(), 16 + column * 56, 16 + row * 56);
      // The enter event is given directly to the widget, so a whole row can hover at once, which a
      // single real pointer could not do.
      if (row == 1) knob->GetLightMouseTarget()->OnMouseEnter(CFakeMouseEvent(C2DPoint(1, 1)));
      if (row == 2) knob->GetPushableState().SetPushed(true);
      if (row == 3) knob->Enable(false);
      knobs.push_back(knob);
    }
  }
  std::vector<CGUIImageActionButton*> buttons;
  for (int state = 0; state < 5; ++state) {
    actions.push_back(std::make_unique<Orvel::DataModel::Objects::CAction>());
    auto* button = new CGUIImageActionButton(actions.back().get());
    for (int face = 0; face < 5; ++face)
      button->GetButtonGraphics().GetCatalog().SetImage(face, buttonFaces[face].get(), nullptr);
    button->GetButtonGraphics().UpdateSize();
    button->SetPosition(C2DPoint(220, 16 + state * 40));
    root->AddChild(button, 1);
    buttons.push_back(button);
  }
  actions[0]->SetEnabled(false);
  // Hovering takes the focus: the focused one comes last.
  buttons[3]->GetLightMouseTarget()->OnMouseEnter(CFakeMouseEvent(C2DPoint(1, 1)));
  buttons[2]->SetFocus(true);
  buttons[4]->GetPushableState().SetPushed(true);
  for (int state = 0; state < 5; ++state) EXPECT_EQ(buttons[state]->GetPushableState().GetValue(), state);
  // With three knobs to a row, 3, 6 and 9 are the first of the hover, pushed and disabled rows.
  EXPECT_EQ(knobs[3]->GetPushableState().GetValue(), 3);
  EXPECT_EQ(knobs[6]->GetPushableState().GetValue(), 4);
  EXPECT_EQ(knobs[9]->GetPushableState().GetValue(), 0);
  Settle(20);

  auto* ownerWindow = Orvel::GUI::PlatformGUIUtils::CastToWindow(owner.GetNativeHandle());
  ASSERT_NE(ownerWindow, nullptr);
  const Window window = OrvelTest::XIdOf(ownerWindow->GetId());
  XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  constexpr int kScale = 2;
  Orvel::Graphics::CDIBBitmap picture({kWidth * kScale, kHeight * kScale}, 32);
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(picture.CreatePixelAccess());
  ASSERT_NE(pixels, nullptr);
  // A copy of the server's pixels, row by row, which serves both the scaled picture and the colour
  // checks after the XImage is gone.
  std::vector<unsigned long> server(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) server[static_cast<std::size_t>(y) * kWidth + x] = XGetPixel(image, x, y);
  }
  XDestroyImage(image);
  for (int y = 0; y < kHeight * kScale; ++y) {
    for (int x = 0; x < kWidth * kScale; ++x) {
      // Integer division repeats each server pixel as a 2 × 2 block: picture columns 6 and 7 both
      // read server column 3.
      const unsigned long value = server[static_cast<std::size_t>(y / kScale) * kWidth + x / kScale];
      // The pixel value holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts
      // drop the higher bits.
      pixels->SetPixel({x, y}, CRGBColor{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                                         static_cast<std::uint8_t>(value)});
    }
  }
  pixels.reset();
  ASSERT_TRUE(Orvel::Tools::WriteBitmapPng(picture, "knob-states.png", "widgets_knob_x11_tests"));

  // The body beside the pointer's hub shows each state's colour; the pointer sits elsewhere at 0 and at 1.
  const auto bodyAt = [&](int x, int y) {
    const unsigned long v = server[static_cast<std::size_t>(y) * kWidth + x];
    return CRGBColor{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                     static_cast<std::uint8_t>(v)};
  };
  const int rows[4] = {1, 3, 4, 0};
  for (int row = 0; row < 4; ++row) {
    // Offset (20, 30) in the knob is about 10.5 from the hub, inside the dark ring that begins at
    // 15.5, and opposite the pointer, which stands up at 0.5.
    const CRGBColor seen = bodyAt(16 + 56 + 20, 16 + row * 56 + 30);  // below the hub of the middle knob
    EXPECT_EQ(seen, kBody[rows[row]]) << "row " << row;
  }
  // Pointer of the knob at 0 to the lower left, at 1 to the lower right.
  EXPECT_EQ(bodyAt(16 + 10, 16 + 29), (CRGBColor{250, 250, 250}));
  // Offset (29, 29) lies 9.5 right of and below the hub, about 13.4 along the last frame's
  // pointer, which reaches from 2 to 14.5. Offset (10, 29) mirrors it for frame 0.
  EXPECT_EQ(bodyAt(16 + 2 * 56 + 29, 16 + 29), (CRGBColor{250, 250, 250}));
  for (int state = 0; state < 5; ++state) EXPECT_EQ(bodyAt(250, 16 + state * 40 + 12), kBody[state]) << state;
}

}  // namespace
}  // namespace OrvelTest
