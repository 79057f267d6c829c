/*
 * Maps between a parameter's position and a list index in both directions. A change of position
 * reaches Invalidate through the command registered in the constructor, and the nearest item is
 * selected. A pick goes the other way through the nested handler, which opens the edit gesture
 * when selection begins and writes index / (count - 1) as the new position.
 */
#include "widgets/CGUISysParamDropDownList.h"

namespace Orvel::DataModel::GUIWidgets {

CGUISysParamDropDownList::CGUISysParamDropDownList(Objects::ICaptureParam& param)
    : mControl(param),
      mEventsHandler(this),
      mInvalidateCommand(
          std::make_unique<Core::TCommand<CGUISysParamDropDownList>>(this, &CGUISysParamDropDownList::Invalidate)) {
  mControl.GetPositionChangedEvent().AddListener(mInvalidateCommand.get());
}

CGUISysParamDropDownList::~CGUISysParamDropDownList() {
  // The command is declared after mControl and so is destroyed before it; the event has to drop
  // its pointer first.
  mControl.GetPositionChangedEvent().RemoveAllListener(mInvalidateCommand.get());
  mInvalidateCommand.reset();
}

int CGUISysParamDropDownList::ItemOfPosition(double position, int count) {
  if (count <= 0) return -1;
  // Out-of-range and NaN positions are held to the ends before the cast.
  if (!(position >= 0.0)) position = 0.0;
  if (position > 1.0) position = 1.0;
  // Adding 0.5 before the cast rounds to the nearest item: 5 items at position 0.6 give 4 * 0.6 +
  // 0.5 = 2.9, so item 2.
  return static_cast<int>((count - 1) * position + 0.5);
}

int CGUISysParamDropDownList::AddItem(const char* title) {
  const int index = CDropDownListWidgetBase::AddItem(title);
  Invalidate();
  return index;
}

void CGUISysParamDropDownList::Invalidate() {
  const int count = GetItemsCount();
  // Without items ItemOfPosition gives -1, which is kept from SelectItem.
  if (count > 0) SelectItem(ItemOfPosition(mControl.GetPosition(), count));
  CDropDownListWidgetBase::Invalidate();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnBeginSelection() {
  mList->mControl.BeginCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnItemSelected(int index) {
  const int count = mList->GetItemsCount();
  if (count <= 0 || index < 0 || index >= count) return;
  // One item: index / (count - 1) would be 0 / 0; that item stands for the start of the range.
  mList->mControl.SetPosition(count == 1 ? 0.0 : static_cast<double>(index) / (count - 1));
  mList->mControl.EndCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnEndSelection() {
  mList->mControl.EndCapture();
}

}  // namespace Orvel::DataModel::GUIWidgets
