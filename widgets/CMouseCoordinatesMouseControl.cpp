/*
 * Turns pointer moves inside an area into positions of two parameters, and hands the event to the
 * base class whether or not the point was inside.
 */
#include "widgets/CMouseCoordinatesMouseControl.h"

namespace Orvel::DataModel::GUIWidgets {

CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget* next, Graphics::IConst2DSize* size,
                                                             Controls::IParamControl* x, Controls::IParamControl* y)
    : GUI::CMouseTarget(next), mSize(size), mX(x), mY(y) {}

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event) {
  const Core::C2DSize size = mSize->GetSize();
  const Core::C2DPoint point = event.GetPosition();
  if (point.x >= 0 && point.x < size.width && point.y >= 0 && point.y < size.height) {
    // One column or row has no travel: that axis stays where it is.
    if (size.width > 1) mX->SetPosition(static_cast<double>(point.x) / (size.width - 1));
    // Rows count from the top, so the row is mirrored: with height 101, row 0 gives 100 / 100 = 1
    // and row 75 gives 25 / 100 = 0.25.
    if (size.height > 1) mY->SetPosition(static_cast<double>(size.height - 1 - point.y) / (size.height - 1));
  }
  GUI::CMouseTarget::OnMouseMove(event);
}

}  // namespace Orvel::DataModel::GUIWidgets
