#pragma once
// What the pane tests read of a scroll pane: whether each scrollbar shows now (for the content's current size).
#include "gui/panes/CScrollablePane.h"

namespace Orvel::GUI::Widgets {

struct CScrollablePaneTestAccess {
  static bool IsHorizontalScrollerShown(CScrollablePane& pane) {
    pane.Layout();
    return pane.mShowsHorizontal;
  }
  static bool IsVerticalScrollerShown(CScrollablePane& pane) {
    pane.Layout();
    return pane.mShowsVertical;
  }
};

}  // namespace Orvel::GUI::Widgets
