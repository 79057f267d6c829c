/*
 * Listens to one drawer from construction to destruction: each event calls back into a private
 * handler that raises a public counter for a test to compare, so the drawer must outlive this
 * object.
 */
#pragma once
// Counts a drawer's size-changed and area-changed notifications, and keeps the last area.
#include "core/commands/TCommand.h"
#include "graphics/drawers/C2DGraphicsBase.h"

namespace OrvelTest {

class Notifications {
 public:
  explicit Notifications(Orvel::Graphics::C2DGraphicsBase& drawer) : mDrawer(drawer) {
    mDrawer.GetSizeChangedEvent().AddListener(&mSize);
    mDrawer.GetAreaChangedEvent().Subscribe(&mArea);
  }
  ~Notifications() {
    mDrawer.GetSizeChangedEvent().RemoveAllListener(&mSize);
    mDrawer.GetAreaChangedEvent().Unsubscribe(&mArea);
  }
  int sizes = 0;
  int areas = 0;
  Orvel::Core::C2DRectangle lastArea;

 private:
  void OnSize() { ++sizes; }
  void OnArea(const Orvel::Core::C2DRectangle& area) {
    ++areas;
    lastArea = area;
  }
  Orvel::Graphics::C2DGraphicsBase& mDrawer;
  // Both commands are built before the constructor body runs, so the drawer is handed finished
  // listeners.
  Orvel::Core::TCommand<Notifications> mSize{this, &Notifications::OnSize};
  Orvel::Core::TArgCommand<Notifications, const Orvel::Core::C2DRectangle&> mArea{this, &Notifications::OnArea};
};

}  // namespace OrvelTest
