/*
 * Keeps a clamped position in step with one parameter. A change of the value or of the
 * configuration reaches Update, which maps the value through the inherited configuration and
 * notifies only if the result moved. The parameter's gesture is mirrored into mParamCapture.
 * SetParam does the binding, both for the constructor and for a later change of parameter.
 */
#include "datamodel/controls/CBaseParamViewer.h"

#include <cmath>

namespace Orvel::DataModel::Controls {

CBaseParamViewer::CBaseParamViewer(const Objects::IConstCaptureParam& param)
    : CParamViewerConfig(param.GetInfo()),
      mValueListener(this, &CBaseParamViewer::Update),
      mCaptureBegunListener(this, &CBaseParamViewer::OnParamCaptureBegun),
      mCaptureEndedListener(this, &CBaseParamViewer::OnParamCaptureEnded),
      mConfigListener(this, &CBaseParamViewer::Update) {
  GetChangedEvent().AddListener(&mConfigListener);
  SetParam(param);
}

CBaseParamViewer::~CBaseParamViewer() {
  RemoveParamListeners();
  GetChangedEvent().RemoveAllListener(&mConfigListener);
}

void CBaseParamViewer::RemoveParamListeners() {
  if (mParam == nullptr) return;
  mParam->GetValueChangedEvent().RemoveAllListener(&mValueListener);
  mParam->GetCaptureBegunEvent().RemoveAllListener(&mCaptureBegunListener);
  mParam->GetCaptureEndedEvent().RemoveAllListener(&mCaptureEndedListener);
}

void CBaseParamViewer::SetParam(const Objects::IConstCaptureParam& param) {
  RemoveParamListeners();
  mParam = &param;
  mParam->GetValueChangedEvent().AddListener(&mValueListener);
  mParam->GetCaptureBegunEvent().AddListener(&mCaptureBegunListener);
  mParam->GetCaptureEndedEvent().AddListener(&mCaptureEndedListener);
  // The mirror shows the new parameter's gesture, not one left open on the previous parameter.
  if (mParam->IsCaptured()) {
    mParamCapture.BeginCapture();
  } else {
    mParamCapture.EndCapture();
  }
  // mParam must already point at the new parameter: this call fires the changed event, whose
  // listener runs Update and reads the value through mParam.
  SetParamInfo(mParam->GetInfo());
  Update();
}

void CBaseParamViewer::Update() {
  const double position = ValueToPosition(true, mParam->GetValue());
  // The position was clamped, so over a linear range of 0 to 10 a value going from 12 to 15 stays
  // at 1 and notifies nobody.
  if (std::isnan(position) || position == mPosition) return;
  mPosition = position;
  mPositionChangedEvent.Notify();
}

}  // namespace Orvel::DataModel::Controls
