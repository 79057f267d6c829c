/*
 * Ties a curve viewer, its drawer and a repeating timer into one widget, which ticks from
 * construction until its destructor.
 */
#include "widgets/graphs/CGUICurveOverTimeColorMap.h"

namespace Orvel::DataModel::GUIWidgets {

CGUICurveOverTimeColorMap::CGUICurveOverTimeColorMap(System::ITimerProvider& timers,
                                                     const Objects::IConstCaptureCurve& curve)
    : mViewer(curve),
      mDrawer(mViewer),
      mTimers(timers),
      mTimerTarget(&mDrawer, &CGUICurveOverTimeColorMapDrawer::OnTimer) {
  SetAcceptsMouse(false);
  ConnectGraphics();
  mTimers.AddTimer(kRefreshMilliseconds, &mTimerTarget);
}

CGUICurveOverTimeColorMap::~CGUICurveOverTimeColorMap() {
  DisconnectGraphics();
  // The provider outlives the widget and must not keep a pointer to this member command.
  mTimers.RemoveTimer(&mTimerTarget, false);
}

}  // namespace Orvel::DataModel::GUIWidgets
