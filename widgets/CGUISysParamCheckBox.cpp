/*
 * Keeps a native check box and a parameter in step both ways. A position change runs Invalidate,
 * which corrects the tick before repainting; a click writes the tick back as a position.
 */
#include "widgets/CGUISysParamCheckBox.h"

namespace Orvel::DataModel::GUIWidgets {

// The command names the base method, but the call is virtual and lands in the override below.
CGUISysParamCheckBox::CGUISysParamCheckBox(Objects::ICaptureParam& param)
    : mControl(param), mInvalidateCommand(this, &GUI::IWidgetBase::Invalidate), mEventsHandler(this) {
  mControl.GetPositionChangedEvent().AddListener(&mInvalidateCommand);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox() {
  mControl.GetPositionChangedEvent().RemoveAllListener(&mInvalidateCommand);
}

void CGUISysParamCheckBox::Invalidate() {
  // A NaN position compares false: the box shows unchecked.
  const bool checked = mControl.GetPosition() > 0.5;
  // The comparison is strict, so a position of exactly 0.5 leaves the box unchecked. Setting the
  // tick only on a difference also stops a repaint request from SetChecked looping back here.
  if (checked != IsChecked()) SetChecked(checked);
  CCheckBoxBase::Invalidate();
}

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnClick() {
  Controls::CParamControl& control = mBox->mControl;
  control.BeginCapture();
  control.SetPosition(control.GetPosition());
  control.SetPosition(mBox->IsChecked() ? 1.0 : 0.0);
  control.EndCapture();
}

}  // namespace Orvel::DataModel::GUIWidgets
