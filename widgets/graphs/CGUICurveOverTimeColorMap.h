#pragma once
#include "core/commands/TCommand.h"
#include "core/loop/ITimerProvider.h"
#include "datamodel/controls/CCurveViewer.h"
#include "gui/light/CLightWidget.h"
#include "widgets/graphs/CGUICurveOverTimeColorMapDrawer.h"

namespace Orvel::DataModel::GUIWidgets {

// The light widget showing a curve over time as a colour map; it ticks its drawer every 50 ms through the timer
// provider (not owned; it must outlive the widget). The curve must outlive the widget too.
class CGUICurveOverTimeColorMap : public GUI::CLightWidget {
 public:
  static constexpr int kRefreshMilliseconds = 50;

  CGUICurveOverTimeColorMap(System::ITimerProvider& timers, const Objects::IConstCaptureCurve& curve);
  ~CGUICurveOverTimeColorMap() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mDrawer; }
  CGUICurveOverTimeColorMapDrawer& GetDrawer() { return mDrawer; }
  Controls::CCurveViewer& GetViewer() { return mViewer; }

 private:
  Controls::CCurveViewer mViewer;
  CGUICurveOverTimeColorMapDrawer mDrawer;
  System::ITimerProvider& mTimers;
  Core::TCommand<CGUICurveOverTimeColorMapDrawer> mTimerTarget;
};

}  // namespace Orvel::DataModel::GUIWidgets
