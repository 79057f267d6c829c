#include "datamodel/controls/CParamTextControl.h"

#include <cmath>

namespace Orvel::DataModel::Controls {

CParamTextControl::CParamTextControl(Objects::ICaptureParam& param)
    : CBaseParamTextViewer(param), mControlledParam(&param) {}

void CParamTextControl::Connect(Objects::ICaptureParam& param) {
  // The host must see the end of a gesture it saw begin; it belongs to the parameter it began on. The field
  // holding it is still being edited: its gesture goes on, on the new parameter.
  const bool holding = mHolding;
  EndCapture();
  mControlledParam = &param;
  SetParam(param);
  if (holding) BeginCapture();
}

void CParamTextControl::BeginCapture() {
  if (mHolding) return;
  mHolding = true;
  mControlledParam->BeginCapture();
}

void CParamTextControl::EndCapture() {
  if (!mHolding) return;
  mHolding = false;
  mControlledParam->EndCapture();
}

void CParamTextControl::SetValue(const char* text) {
  mText = text;
  double value = 0;
  if (mConverter.FromText(mText.GetText(), value) && std::isfinite(value)) {
    const Objects::IConstParamInfo& info = mControlledParam->GetInfo();
    if (value < info.GetMin()) value = info.GetMin();
    if (value > info.GetMax()) value = info.GetMax();
    mControlledParam->SetValue(value);
  }
  mValueChangedEvent.Notify();
  // Unreadable text is replaced here by the current value's text.
  Update();
}

}  // namespace Orvel::DataModel::Controls
