/*
 * Describes a curve by its name, description, two axis descriptions and a default curve. One
 * listener on both axes turns an axis change into this object's own changed event. The default is
 * either an explicit clone or a constant built on demand from the y axis default, which is kept
 * until an axis changes.
 */
#include "datamodel/objects/CCurveInfo.h"

#include "math/functions/CConstant.h"

namespace Orvel::DataModel::Objects {

CCurveInfo::CCurveInfo(const char* name, const char* description)
    : mName(name), mDescription(description), mAxisListener(this, &CCurveInfo::OnAxisInfoChanged) {
  ConnectAxes();
}

CCurveInfo::CCurveInfo(const char* name, const char* description, const IConstParamInfo& xInfo,
                       const IConstParamInfo& yInfo, const Math::IFunction* defaultCurve)
    : mXInfo(xInfo),
      mYInfo(yInfo),
      mName(name),
      mDescription(description),
      mAxisListener(this, &CCurveInfo::OnAxisInfoChanged),
      mExplicitDefault(defaultCurve ? defaultCurve->Clone() : nullptr) {
  ConnectAxes();
}

// The other's default is cloned even if it was only derived from its y axis, so the copy's default
// is explicit and no longer follows y.
CCurveInfo::CCurveInfo(const IConstCurveInfo& other)
    : mXInfo(other.GetXInfo()),
      mYInfo(other.GetYInfo()),
      mName(other.GetName()),
      mDescription(other.GetDescription()),
      mAxisListener(this, &CCurveInfo::OnAxisInfoChanged),
      mExplicitDefault(other.GetDefaultCurve().Clone()) {
  ConnectAxes();
}

CCurveInfo::CCurveInfo(const CCurveInfo& other) : CCurveInfo(static_cast<const IConstCurveInfo&>(other)) {}

CCurveInfo& CCurveInfo::operator=(const CCurveInfo& other) {
  CopyFrom(other);
  return *this;
}

CCurveInfo::~CCurveInfo() {
  // The axes and the listener are members and still exist while this body runs.
  DisconnectAxes();
}

void CCurveInfo::ConnectAxes() {
  // Exactly one registration per axis, whatever happened before.
  DisconnectAxes();
  mXInfo.GetChangedEvent().AddListener(&mAxisListener);
  mYInfo.GetChangedEvent().AddListener(&mAxisListener);
}

void CCurveInfo::DisconnectAxes() {
  mXInfo.GetChangedEvent().RemoveAllListener(&mAxisListener);
  mYInfo.GetChangedEvent().RemoveAllListener(&mAxisListener);
}

void CCurveInfo::OnAxisInfoChanged() {
  // The cached constant may hold an outdated y default; references to it handed out by
  // GetDefaultCurve end here.
  mCachedDefault.reset();
  mChangedEvent.Notify();
}

const Math::IFunction& CCurveInfo::GetDefaultCurve() const {
  if (mExplicitDefault) return *mExplicitDefault;
  // With a y default of 0.5 and no explicit curve, the result is the constant 0.5.
  if (!mCachedDefault) mCachedDefault = std::make_unique<Math::CConstantFunction>(mYInfo.GetDefault());
  return *mCachedDefault;
}

void CCurveInfo::SetName(const char* name) {
  // Notifies even when the name stays the same.
  mName.Set(name);
  mChangedEvent.Notify();
}

void CCurveInfo::SetDescription(const char* description) {
  mDescription.Set(description);
  mChangedEvent.Notify();
}

void CCurveInfo::CopyFrom(const IConstCurveInfo& other) {
  // Copying from itself would turn a derived default into an explicit one.
  if (static_cast<const IConstCurveInfo*>(this) == &other) return;
  // Detached while the axes are overwritten, so listeners get a single notification, once all
  // parts are in place.
  DisconnectAxes();
  mXInfo.CopyFrom(other.GetXInfo());
  mYInfo.CopyFrom(other.GetYInfo());
  mDescription.Set(other.GetDescription());
  mName.Set(other.GetName());
  // Cloned before the old defaults go: the other's default may be built from state this copy replaces.
  std::unique_ptr<Math::IFunction> newDefault(other.GetDefaultCurve().Clone());
  mCachedDefault.reset();
  mExplicitDefault = std::move(newDefault);
  ConnectAxes();
  mChangedEvent.Notify();
}

}  // namespace Orvel::DataModel::Objects
