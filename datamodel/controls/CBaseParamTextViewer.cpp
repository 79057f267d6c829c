/*
 * Keeps a parameter's value as formatted text and notifies when that text changes. Value,
 * description and converter changes all lead to Update, which rebuilds the string; capture events
 * go to separate handlers. The listeners follow one parameter at a time, which must exist until
 * they are removed.
 */
#include "datamodel/controls/CBaseParamTextViewer.h"

#include "datamodel/objects/ParamRounding.h"

namespace Orvel::DataModel::Controls {

CBaseParamTextViewer::CBaseParamTextViewer(const Objects::IConstCaptureParam& param)
    : mConverter("%.1f", false, "{text_value} {unit}"),
      mUpdateListener(this, &CBaseParamTextViewer::Update),
      mCaptureBegunListener(this, &CBaseParamTextViewer::OnCaptureBegun),
      mCaptureEndedListener(this, &CBaseParamTextViewer::OnCaptureEnded),
      mInfoListener(this, &CBaseParamTextViewer::OnInfoChanged) {
  SetParam(param);
  // Chosen once: a later type change of the info keeps the format.
  const int type = param.GetInfo().GetType();
  if (type == Objects::kParamTypeBoolean || type == Objects::kParamTypeInteger || type == Objects::kParamTypeTrigger) {
    mConverter.SetFormat("%.0f");
  }
  mConverter.GetChangedEvent().AddListener(&mUpdateListener);
}

CBaseParamTextViewer::~CBaseParamTextViewer() {
  RemoveParamListeners();
  mConverter.GetChangedEvent().RemoveAllListener(&mUpdateListener);
}

void CBaseParamTextViewer::RemoveParamListeners() {
  // Nothing is attached yet when the constructor makes the first SetParam call.
  if (mParam == nullptr) return;
  mParam->GetValueChangedEvent().RemoveAllListener(&mUpdateListener);
  mParam->GetCaptureBegunEvent().RemoveAllListener(&mCaptureBegunListener);
  mParam->GetCaptureEndedEvent().RemoveAllListener(&mCaptureEndedListener);
  mParam->GetInfo().GetChangedEvent().RemoveAllListener(&mInfoListener);
}

void CBaseParamTextViewer::SetParam(const Objects::IConstCaptureParam& param) {
  // Removing first keeps a repeated call with the same parameter from registering each listener
  // twice; the old parameter must still exist here.
  RemoveParamListeners();
  mParam = &param;
  mParam->GetValueChangedEvent().AddListener(&mUpdateListener);
  mParam->GetCaptureBegunEvent().AddListener(&mCaptureBegunListener);
  mParam->GetCaptureEndedEvent().AddListener(&mCaptureEndedListener);
  mParam->GetInfo().GetChangedEvent().AddListener(&mInfoListener);
  mConverter.SetParamInfo(mParam->GetInfo());
  Update();
}

void CBaseParamTextViewer::OnInfoChanged() {
  mConverter.SetParamInfo(mParam->GetInfo());
  Update();
}

void CBaseParamTextViewer::Update() {
  const std::string text = Objects::ValueToString(mConverter, mParam->GetValue());
  // Compares text, not values: with one decimal, going from 0.52 to 0.54 gives 0.5 both times, so
  // no event fires.
  if (mText == text.c_str()) return;
  mText = text.c_str();
  mValueChangedEvent.Notify();
}

}  // namespace Orvel::DataModel::Controls
