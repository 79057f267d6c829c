#pragma once
// What the tests read of a text control's graphics: the colour set for each state.
#include "graphics/bitmaps/CRGBColor.h"
#include "widgets/CTextControlGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

struct CTextControlGraphicsTestAccess {
  // The colour of a state (0-4); black for any other.
  static Graphics::CRGBColor GetStateTextColor(const CTextControlGraphics& graphics, int state) {
    return state >= 0 && state < PushableWidget::kStatesCount ? graphics.mStateColors[state]
                                                              : Graphics::CRGBColor{0, 0, 0};
  }
};

}  // namespace Orvel::DataModel::GUIWidgets
