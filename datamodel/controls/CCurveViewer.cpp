#include "datamodel/controls/CCurveViewer.h"

namespace Orvel::DataModel::Controls {

CCurveViewer::CCurveViewer(const Objects::IConstCaptureCurve& curve)
    : mCurve(&curve),
      mXConfig(curve.GetInfo().GetXInfo()),
      mYConfig(curve.GetInfo().GetYInfo()),
      mUpdateListener(this, &CCurveViewer::Update),
      mCaptureBegunListener(this, &CCurveViewer::OnCaptureBegun),
      mCaptureEndedListener(this, &CCurveViewer::OnCaptureEnded),
      mConfigListener(this, &CCurveViewer::OnConfigChanged),
      mZoomListener(this, &CCurveViewer::OnZoomChanged) {
  mXConfig.GetChangedEvent().AddListener(&mConfigListener);
  mYConfig.GetChangedEvent().AddListener(&mConfigListener);
  mXConfig.GetZoomChangedEvent().AddListener(&mZoomListener);
  mYConfig.GetZoomChangedEvent().AddListener(&mZoomListener);
  Connect(curve);
}

CCurveViewer::~CCurveViewer() {
  RemoveCurveListeners();
  mXConfig.GetChangedEvent().RemoveAllListener(&mConfigListener);
  mYConfig.GetChangedEvent().RemoveAllListener(&mConfigListener);
  mXConfig.GetZoomChangedEvent().RemoveAllListener(&mZoomListener);
  mYConfig.GetZoomChangedEvent().RemoveAllListener(&mZoomListener);
}

void CCurveViewer::RemoveCurveListeners() {
  mCurve->GetValueChangedEvent().RemoveAllListener(&mUpdateListener);
  mCurve->GetCaptureBegunEvent().RemoveAllListener(&mCaptureBegunListener);
  mCurve->GetCaptureEndedEvent().RemoveAllListener(&mCaptureEndedListener);
}

void CCurveViewer::Connect(const Objects::IConstCaptureCurve& curve) {
  RemoveCurveListeners();
  mCurve = &curve;
  mCurve->GetValueChangedEvent().AddListener(&mUpdateListener);
  mCurve->GetCaptureBegunEvent().AddListener(&mCaptureBegunListener);
  mCurve->GetCaptureEndedEvent().AddListener(&mCaptureEndedListener);
  mXConfig.SetParamInfo(mCurve->GetInfo().GetXInfo());
  mYConfig.SetParamInfo(mCurve->GetInfo().GetYInfo());
  mChangedEvent.Notify();
}

void CCurveViewer::SetVertical(bool vertical) {
  if (vertical == mVertical) return;
  mVertical = vertical;
  OnConfigChanged();
}

void CCurveViewer::OnConfigChanged() {
  mConfigChangedEvent.Notify();
  mChangedEvent.Notify();
}

double CCurveViewer::GetYPosition(bool clamp, double xPosition) const {
  return GetYPositionAtValue(clamp, mXConfig.PositionToValue(xPosition));
}

double CCurveViewer::GetYPositionAtValue(bool clamp, double xValue) const {
  return mYConfig.ValueToPosition(clamp, mCurve->GetValue().GetValue(xValue));
}

void CCurveViewer::GetYPositionsAtValues(bool clamp, const double* xValues, double* positions,
                                         std::size_t count) const {
  mCurve->GetValue().GetValues(xValues, positions, count);
  mYConfig.ValuesToPositions(clamp, positions, count);
}

void CCurveViewer::ResetStepsCount() {
  mXConfig.ResetStepsCount();
  mYConfig.ResetStepsCount();
}

}  // namespace Orvel::DataModel::Controls
