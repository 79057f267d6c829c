/*
 * Computes a value from a curve at one parameter, or from a surface at two, reading the sources on
 * each call and storing no result. Constructors, destructors and Disconnect go through the
 * setters, so the base's Bind alone attaches and detaches listeners.
 */
#include "datamodel/derived/CSampledParams.h"

namespace Orvel::DataModel::Objects {

CCaptureCurveValueParam::CCaptureCurveValueParam(const IConstCaptureCurve* curve, const IConstCaptureParam* x) {
  SetCurve(curve);
  SetXParam(x);
}

CCaptureCurveValueParam::~CCaptureCurveValueParam() {
  // The sources hold pointers to listeners that are members here, so these must be detached before
  // the members are destroyed.
  CCaptureCurveValueParam::Disconnect();
}

void CCaptureCurveValueParam::Disconnect() {
  SetCurve(nullptr);
  SetXParam(nullptr);
}

double CCaptureCurveValueParam::GetValue() const {
  // Unbinding leaves mInfo alone, so this default is still the one copied from the last curve.
  if (mCurve.object == nullptr || mX.object == nullptr) return mInfo.GetDefault();
  return mCurve.object->GetValue().GetValue(mX.object->GetValue());
}

void CCaptureCurveValueParam::CopyInfo() {
  if (mCurve.object != nullptr) mInfo.CopyFrom(mCurve.object->GetInfo().GetYInfo());
}

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(const IConstCaptureSurface* surface, const IConstCaptureParam* x,
                                                     const IConstCaptureParam* y) {
  SetSurface(surface);
  SetXParam(x);
  SetYParam(y);
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam() {
  CCaptureSurfaceValueParam::Disconnect();
}

void CCaptureSurfaceValueParam::Disconnect() {
  SetSurface(nullptr);
  SetXParam(nullptr);
  SetYParam(nullptr);
}

double CCaptureSurfaceValueParam::GetValue() const {
  if (mSurface.object == nullptr || mX.object == nullptr || mY.object == nullptr) return mInfo.GetDefault();
  return mSurface.object->GetValue().GetValue(mX.object->GetValue(), mY.object->GetValue());
}

// Bind calls this once the new surface is stored; a change of its description calls it again.
void CCaptureSurfaceValueParam::CopyInfo() {
  if (mSurface.object != nullptr) mInfo.CopyFrom(mSurface.object->GetInfo().GetZInfo());
}

}  // namespace Orvel::DataModel::Objects
