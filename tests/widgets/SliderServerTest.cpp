// The read-only meters and texts and the text control in a real window, driven with XTest: clicks and wheel
// notches on a linear meter, an image meter or a parameter text reach the widget below it (the text only until it
// is made to take the mouse), and a text control sweeps its whole range over a 60-pixel drag.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gui/native/CLightWidgetAdapter.h"
#include "gui/window/CWindow.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXInputReader.h"
#include "tests/support/GestureProbe.h"
#include "tests/widgets/LightWindowServer.h"
#include "tests/widgets/SliderSupport.h"
#include "tests/x11/XTestServer.h"
#include "widgets/CGUIImageParamLinearMeter.h"
#include "widgets/CGUIImageParamMeter.h"
#include "widgets/CGUIParamTextControl.h"
#include "widgets/CGUIParamTextWidget.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

namespace OrvelTest {
namespace {

using Orvel::DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using Orvel::DataModel::GUIWidgets::CGUIImageParamMeter;
using Orvel::DataModel::GUIWidgets::CGUIParamTextControl;
using Orvel::DataModel::GUIWidgets::CGUIParamTextWidget;

class SliderServer : public CLightWindowServer {
 protected:
  SliderServer() : CLightWindowServer("Sliders", kWidth, kHeight, {34, 36, 42}) {}
  void TearDown() override {
    Orvel::GUI::X11::CClickCounter::SetIntervalForTests(Orvel::GUI::X11::CClickCounter::kInterval);
    CLightWindowServer::TearDown();
  }
  // The screen point at (x, y) inside the widget.
  C2DPoint OnScreen(Orvel::GUI::CLightWidget& widget, int x, int y) {
    const C2DPoint origin = widget.GetScreenPosition();
    return C2DPoint(origin.x + x, origin.y + y);
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& seen) { return seen.rfind(entry, 0) == 0; }));
  }

  static constexpr int kWidth = 360;
  static constexpr int kHeight = 200;
  Log log;
  // Outlive the tree, which TearDown clears.
  std::vector<std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam>> params;
  std::vector<std::unique_ptr<Orvel::Graphics::ISharedImage>> images;
};

TEST_F(SliderServer, ClicksAndTheWheelPassThroughMetersAndParameterText) {
  params.push_back(MakeParam(0, 1, 0.5, "Level", ""));
  Orvel::DataModel::Objects::CCaptureParam& param = *params.back();
  // A button-like widget under each read-only one.
  const char* names[] = {"linear", "film", "text"};
  std::vector<CTestWidget*> below;
  for (int i = 0; i < 3; ++i) {
    below.push_back(
        new CTestWidget(std::string("below-") + names[i], C2DRectangle(20 + i * 110, 40, 100, 60), &log, {70, 70, 90}));
    root->AddChild(below.back(), 1);
  }
  auto* linear = new CGUIImageParamLinearMeter(param);
  linear->GetMeterGraphics().GetTrack().SetHorizontal(true);
  SliderSupport::CSliderImages linearImages(linear->GetMeterGraphics(), 2, {80, 12}, {9, 20});
  linear->SetPosition(C2DPoint(30, 60));
  root->AddChild(linear, 1);
  auto* film = new CGUIImageParamMeter(param);
  film->GetMeterGraphics().SetImagesCount(4);
  images.push_back(KnobSupport::MakeStrip(1, 4, 30));
  film->GetMeterGraphics().SetImage(1, images.back().get(), nullptr);
  film->GetMeterGraphics().UpdateSize();
  film->SetPosition(C2DPoint(150, 55));
  root->AddChild(film, 1);
  auto* text = new CGUIParamTextWidget(param);
  text->SetPosition(C2DPoint(250, 60));
  root->AddChild(text, 1);
  Settle(4);

  const Orvel::GUI::CLightWidget* widgets[] = {linear, film, text};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    auto* widget = const_cast<Orvel::GUI::CLightWidget*>(widgets[i]);
    const C2DSize size = widget->GetSize();
    const C2DPoint at = OnScreen(*widget, size.width / 2, size.height / 2);
    const std::string who = std::string("below-") + names[i];
    ClickButtonAt(display, at.x, at.y, 1);
    WheelAt(display, at.x, at.y, true);
    ASSERT_TRUE(PumpUntil([&] { return Count(who + ":up") == 1 && Count(who + ":wheel") == 1; }))
        << "the widget below got " << Count(who + ":down") << " presses";
  }
  EXPECT_DOUBLE_EQ(param.GetValue(), 0.5) << "read-only widgets never change their parameter";

  // Made to take the mouse, the text keeps the clicks.
  text->SetAcceptsMouse(true);
  const C2DPoint at = OnScreen(*text, text->GetSize().width / 2, text->GetSize().height / 2);
  ClickButtonAt(display, at.x, at.y, 1);
  Settle(20);
  EXPECT_EQ(Count("below-text:down"), 1);
}

TEST_F(SliderServer, ATextControlSweepsItsRangeOverSixtyPixels) {
  params.push_back(MakeParam(-24, 24, -24));
  Orvel::DataModel::Objects::CCaptureParam& param = *params.back();
  auto* control = new CGUIParamTextControl(param, true);
  control->GetParamControl().SetStepsCount(-1);
  control->SetPosition(C2DPoint(40, 80));
  root->AddChild(control, 1);
  Settle(4);
  Orvel::GUI::X11::CClickCounter::SetIntervalForTests(0);
  CGestureProbe probe(param);
  const C2DPoint at = OnScreen(*control, control->GetSize().width / 2, control->GetSize().height / 2);
  DragInSteps(display, at.x, at.y, at.x, at.y - 30, 3);
  ASSERT_TRUE(PumpUntil([&] { return std::fabs(param.GetValue()) < 1e-9 && !probe.IsOpen(); })) << param.GetValue();
  DragInSteps(display, at.x, at.y, at.x, at.y - 60, 4);
  ASSERT_TRUE(PumpUntil([&] { return std::fabs(param.GetValue() - 24) < 1e-9 && !probe.IsOpen(); }))
      << param.GetValue();
  EXPECT_EQ(probe.begun, 2);
  EXPECT_EQ(probe.ended, 2);
  EXPECT_EQ(probe.changesOutsideGesture, 0);
}

}  // namespace
}  // namespace OrvelTest
