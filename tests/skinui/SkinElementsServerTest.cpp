// The graph, scale, text, image, edit-box and 3D elements in a skin window under a real server: the picture of a
// skin holding all of them, and typing into its edit boxes.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/resources/CResourcesManager.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CNativeHost.h"
#include "gui/text/CTextEditBoxBase.h"
#include "gui/views/CViewNode.h"
#include "platform/x11/CXWindow.h"
#include "tests/images/PngFixtures.h"
#include "tests/serialization/TempFolder.h"
#include "tests/support/RecordingDialogResponder.h"
#include "tests/views/ViewsSupport.h"
#include "tests/x11/XTestServer.h"
#include "tools/common/BitmapPng.h"
#include "widgets/CGUISysParamTextEditBox.h"
#include "widgets/CGUISysStringEditBox.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CGUISkinWindow;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
namespace SkinObject = Orvel::AppEngine::SkinObject;

// Opens a skin on a real X server and checks it from the outside: the picture it paints and the
// model values that typed keys produce. SetUp writes the images and the skin into a temporary
// folder, maps an X window and creates the host widget in it. The test then opens the skin in that
// host, sets the views in rows, lets the loop run and paints. Typing goes through the X server as
// clicks and key presses, and the result is read from the skin's model. TearDown takes the layers
// apart from the inside out.
constexpr int kLeft = 30;
constexpr int kTop = 30;
// This size is shared by the X window, the host widget, the skin window and the picture's bitmap;
// FlowViews also wraps its rows by the width.
constexpr int kWidth = 560;
constexpr int kHeight = 720;

// Elements bind to the model objects by id, and "gain.info" refers to the information of the PARAM
// "gain". The image names have to match the files SetUp writes beside skin.xml. The curve swings
// by at most 16, so it stays inside its y range of -24 to 24.
constexpr const char* kSkin = R"SKIN(<SKIN background_color="#1E2226" text_color="#D8DCE0" font_size="12">
  <PARAM id="gain" min="-24" max="24" default="0" unit="dB"/>
  <STRING id="name" default="Tovra"/>
  <FORMULA_CURVE id="curve" formula="16*sin(x*0.9)*exp(-x*0.12)" x_min="0" x_max="10" y_min="-24"
                 y_max="24"/>
  <FORMULA_SURFACE id="surf" formula="sin(x*3)*cos(y*3)" x_min="-1" x_max="1" y_min="-1" y_max="1" z_min="-1"
                   z_max="1"/>
  <COLUMN margin="8" spacing="6">
    <ROW spacing="4">
      <CURVE_YSCALE curve_id="curve" width="40" height="170" y_positions_count="9" v_margin="0"/>
      <CURVE_GRID curve_id="curve" width="420" height="170" color="#3C4650" x_positions_count="11"
                  y_positions_count="9">
        <CURVE_GRAPH curve_id="curve" width="420" height="170" color="#F0C040"/>
      </CURVE_GRID>
    </ROW>
    <ROW spacing="4">
      <IMAGE_GROUP_BOX width="26" height="16" image_center="fill.png"/>
      <CURVE_XSCALE curve_id="curve" width="448" height="16" x_positions_count="11" h_margin="14"
                    text_h_align="center"/>
    </ROW>
    <ROW spacing="4">
      <TEXT value="Gain" width="34"/>
      <RULER param_info_id="gain.info" width="448" positions_count="7" h_margin="24" text_h_align="center"/>
    </ROW>
    <ROW spacing="4">
      <TEXT value="Map" width="34"/>
      <COLOR_SCALE param_info_id="gain.info" width="420" height="12" low_color="#2040FF" high_color="#FF4020"/>
    </ROW>
    <ROW spacing="8">
      <TEXT value="Name:"/>
      <TEXT_FIELD string_id="name" width="70" height="20"/>
      <TEXT string_id="name" width="90" height="20" text_color="#80FF80"/>
      <TEXT_EDIT_BOX string_id="name" width="110" height="22" background_color="#101418"/>
      <PARAM_TEXT_EDIT_BOX param_id="gain" width="70" height="22" value_suffix=" dB" background_color="#101418"
                           background_edit_color="#283038"/>
    </ROW>
    <ROW spacing="8">
      <IMAGE image="tile.png" width="60" height="60" repeat="true"/>
      <IMAGE_GROUP_BOX width="150" height="110" stretch="true" image_top_left="corner.png" image_top="edge.png"
        image_top_right="corner.png" image_left="edge.png" image_center="fill.png" image_right="edge.png"
        image_bottom_left="corner.png" image_bottom="edge.png" image_bottom_right="corner.png">
        <TEXT value="In a frame" width="150" height="110"/>
      </IMAGE_GROUP_BOX>
      <VIEW_3D id="view" width="220" height="150" transform.rx="-60" transform.rz="30" transform.tz="-3">
        <GRID_3D x_param_info_id="gain.info" y_param_info_id="gain.info" z_param_info_id="gain.info"
                 x_positions_count="5" y_positions_count="5" z_positions_count="3"/>
        <COLOR_SURFACE_3D surface_id="surf" low_color="#2040FF" high_color="#FF4020"/>
      </VIEW_3D>
    </ROW>
  </COLUMN>
</SKIN>)SKIN";

// Takes one pixel's values, three in each call here, and leaves the odd-pixel fields at their
// defaults.
PngSpec Plain(int width, int height, std::vector<unsigned> rgb) {
  PngSpec spec;
  spec.width = width;
  spec.height = height;
  spec.pixel = std::move(rgb);
  return spec;
}

class SkinElementsServer : public CXTestServer {
 protected:
  void SetUp() override {
    CXTestServer::SetUp();
    // A skip in the base's SetUp only leaves that function, so it is asked for here before the
    // display is used.
    if (IsSkipped()) return;
    PngSpec tile = Plain(10, 10, {90, 120, 160});
    // The differing pixel makes the repeat visible: the 60 by 60 IMAGE holds 6 by 6 copies of this
    // 10 by 10 tile.
    tile.oddX = 0;
    tile.oddY = 0;
    tile.oddPixel = {230, 230, 240};
    ASSERT_TRUE(WritePng(Path("tile.png"), tile));
    ASSERT_TRUE(WritePng(Path("corner.png"), Plain(12, 12, {200, 150, 60})));
    ASSERT_TRUE(WritePng(Path("edge.png"), Plain(12, 12, {120, 90, 40})));
    ASSERT_TRUE(WritePng(Path("fill.png"), Plain(12, 12, {50, 44, 36})));
    // The temporary stream closes at the end of the statement, so the whole skin is on disk before
    // the test opens it.
    std::ofstream(Path("skin.xml"), std::ios::binary | std::ios::trunc) << kSkin;
    for (int i = 0; i < 8; ++i) responder.QueueBoxAnswer(0);
    // The X window comes first because the host widget is created inside it, by its id.
    hostWindow = MapOverrideHost(display, kLeft, kTop, kWidth, kHeight);
    host.SetSize(C2DSize(kWidth, kHeight));
    ASSERT_TRUE(host.Create(AsWindowId(hostWindow)));
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when none of the windows below were created.
    if (IsSkipped()) return;
    // The skin window sits in the host and the host in the X window, so they go in that order; the
    // shared images are released once the widgets that draw them are gone.
    window.Destroy();
    host.Destroy();
    DestroyHostWindow(display, hostWindow);
    Orvel::GUI::CResourcesManager::GetInstance().Release(true);
  }
  std::string Path(const char* name) const { return folder / name; }

  template <class Box>
  Box* Find() {
    // Gives the first match in the tree's order, or null when the skin has no such widget.
    for (Orvel::GUI::IWidget* widget : NativeWidgets()) {
      if (auto* box = dynamic_cast<Box*>(widget)) return box;
    }
    return nullptr;
  }
  std::vector<Orvel::GUI::IWidget*> NativeWidgets() {
    std::vector<Orvel::GUI::IWidget*> found;
    Collect(&window, found);
    return found;
  }
  static void Collect(Orvel::GUI::IWidget* widget, std::vector<Orvel::GUI::IWidget*>& found) {
    found.push_back(widget);
    // The caller owns the iterator, hence the unique_ptr, and a null one ends the descent here.
    std::unique_ptr<Orvel::Containers::IConstValueIterator<Orvel::GUI::IWidget*>> it(widget->GetChildren());
    if (it == nullptr) return;
    // A widget is stored before its children, so the list runs from parent to child and starts
    // with the skin window itself.
    for (it->First(); !it->IsDone(); it->Next()) Collect(it->Current(), found);
  }
  // Places the window's direct children from left to right with gaps of 8, starting a new row when
  // the right edge would pass 552. A 420 wide view at x 8 moves x to 436; a 448 wide one would
  // then end at 884, so it goes to x 8, below the tallest view of the finished row. Nested views
  // keep their place in their parent.
  void FlowViews() {
    std::unique_ptr<Orvel::Containers::IConstValueIterator<Orvel::GUI::IWidget*>> it(window.GetChildren());
    int x = 8, y = 8, rowHeight = 0;
    for (it->First(); !it->IsDone(); it->Next()) {
      Orvel::GUI::IWidget* view = it->Current();
      const C2DSize size = view->GetSize();
      if (x + size.width > kWidth - 8) {
        x = 8;
        y += rowHeight + 8;
        rowHeight = 0;
      }
      view->SetPosition(C2DPoint(x, y));
      x += size.width + 8;
      rowHeight = std::max(rowHeight, size.height);
    }
  }
  // Clicks into a native widget, then types the text and Return.
  void TypeInto(Orvel::GUI::IWidget& widget, const std::string& text) {
    const C2DPoint at = widget.GetAbsolutePosition();
    // Polling no descriptors is a plain wait of 450 ms, which keeps this click apart in time from
    // an earlier one.
    poll(nullptr, 0, 450);
    // The position counts from the host window, so the host's place on the screen is added. A 22
    // high box at 200, 100 is clicked at 238, 141.
    ClickAt(display, kLeft + at.x + 8, kTop + at.y + widget.GetSize().height / 2);
    // Key presses go to the focused widget, so typing waits for the focus.
    PumpUntil([&] { return widget.HasFocus(); });
    // Everything that was there goes first.
    for (int i = 0; i < 12; ++i) Key(XK_BackSpace);
    // BackSpace clears what is left of the caret and Delete what is right of it, so the caret's
    // place does not matter for texts of up to 12 characters.
    for (int i = 0; i < 12; ++i) Key(XK_Delete);
    // Characters outside these four groups send no key: a dot or a space in the text is dropped.
    for (char c : text) {
      if (c == '-') {
        Key(XK_minus);
      } else if (c >= '0' && c <= '9') {
        Key(XK_0 + (c - '0'));
      } else if (c >= 'a' && c <= 'z') {
        Key(XK_a + (c - 'a'));
      } else if (c >= 'A' && c <= 'Z') {
        // A capital is the key of its small letter with the flag set: 'M' gives XK_a + 12.
        Key(XK_a + (c - 'A'), true);
      }
    }
    Key(XK_Return);
  }
  void Picture(const char* name) {
    // Paints the host's view tree straight into a bitmap, so the picture does not depend on what
    // else is on the screen.
    Orvel::Graphics::CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
    auto* node = static_cast<Orvel::GUI::CViewNode*>(host.GetNativeHandle());
    Orvel::GUI::PaintViewTree(node, bitmap, C2DRectangle(C2DPoint(), bitmap.GetSize()));
    EXPECT_TRUE(Orvel::Tools::WriteBitmapPng(bitmap, name, "skinui"));
  }

  CTempFolder folder;
  Window hostWindow = 0;
  // Declared before the skin window, so the host outlives it when the fixture is destroyed.
  Orvel::GUI::CIsolationWidget host;
  CGUISkinWindow window;
  CRecordingDialogResponder responder;
};

TEST_F(SkinElementsServer, AllElementsShowAndTheEditBoxesTakeTypedValues) {
  window.SetSize(C2DSize(kWidth, kHeight));
  ASSERT_TRUE(window.OpenSkin(&host, Path("skin.xml").c_str(), true));
  // The skin's root group is not built yet: the views are set in rows here, in element order.
  FlowViews();
  // The condition is never true, so each call runs out its time and the loop gets 20 turns to
  // handle pending events before the picture.
  for (int i = 0; i < 20; ++i)
    OrvelTest::PumpUntil(
        display, loop, [] { return false; }, 1);
  Picture("skin-elements-open.png");

  auto* nameBox = Find<Orvel::DataModel::GUIWidgets::CGUISysStringEditBox>();
  auto* gainBox = Find<Orvel::DataModel::GUIWidgets::CGUISysParamTextEditBox>();
  ASSERT_NE(nameBox, nullptr);
  ASSERT_NE(gainBox, nullptr);
  // The values are read from the model and not from the boxes, so a pass covers the whole way from
  // key press to bound object.
  Orvel::AppEngine::ISkinModel& model = window.GetSkinUI().GetSkinModel();
  auto* name = Orvel::AppEngine::FindSkinModelObject<SkinObject::String>(&model.GetObjects(), "name", false);
  auto* gain = Orvel::AppEngine::FindSkinModelObject<SkinObject::Param>(&model.GetObjects(), "gain", false);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(gain, nullptr);

  TypeInto(*nameBox, "Mix");
  EXPECT_TRUE(PumpUntil([&] { return std::string(name->GetValue()) == "Mix"; })) << name->GetValue();
  // -6 lies inside the range of -24 to 24, and it is typed without the " dB" suffix that the box
  // is given.
  TypeInto(*gainBox, "-6");
  EXPECT_TRUE(PumpUntil([&] { return gain->GetValue() == -6.0; })) << gain->GetValue();
  for (int i = 0; i < 20; ++i)
    OrvelTest::PumpUntil(
        display, loop, [] { return false; }, 1);
  Picture("skin-elements-typed.png");
}

}  // namespace
}  // namespace OrvelTest
