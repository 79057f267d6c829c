#pragma once
// What the tooltip tests read: the rectangles registered on a view, and the tip on screen now.
#include <string>
#include <vector>

#include "gui/panes/TooltipState.h"

namespace Orvel::GUI::Tooltips {

struct TooltipsTestAccess {
  // The rectangles registered on view now, in the order they were added.
  static std::vector<Core::C2DRectangle> GetRects(CViewNode* view) {
    std::vector<Core::C2DRectangle> rects;
    for (const Internal::CRecord& record : Internal::State().records)
      if (record.view == view) rects.push_back(record.rect);
    return rects;
  }
  // The text on screen now ("" when no tip shows), and whether a tip window shows.
  static std::string GetShownText() { return Internal::State().tip ? Internal::State().tip->mText : std::string(); }
  static bool IsShowing() { return Internal::State().tip != nullptr; }
};

}  // namespace Orvel::GUI::Tooltips
