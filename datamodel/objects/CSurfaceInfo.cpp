/*
 * Keeps a surface description whose three axes report their changes through the info's own event.
 * One listener object is registered with every axis, and its callback drops the cached default
 * before passing the change on. The default surface is either an explicit clone or a constant
 * built on demand from the z axis default. Bulk copying detaches the listener first and attaches
 * it again before its single notification.
 */
#include "datamodel/objects/CSurfaceInfo.h"

#include "math/functions/CConstant.h"

namespace Orvel::DataModel::Objects {

CSurfaceInfo::CSurfaceInfo(const char* name, const char* description)
    : mName(name), mDescription(description), mAxisListener(this, &CSurfaceInfo::OnAxisInfoChanged) {
  ConnectAxes();
}

CSurfaceInfo::CSurfaceInfo(const char* name, const char* description, const IConstParamInfo& xInfo,
                           const IConstParamInfo& yInfo, const IConstParamInfo& zInfo,
                           const Math::IBinaryFunction* defaultSurface)
    : mXInfo(xInfo),
      mYInfo(yInfo),
      mZInfo(zInfo),
      mName(name),
      mDescription(description),
      mAxisListener(this, &CSurfaceInfo::OnAxisInfoChanged),
      mExplicitDefault(defaultSurface ? defaultSurface->Clone() : nullptr) {
  ConnectAxes();
}

// The copy's default is always explicit, so it no longer follows the z axis: copied at a z default
// of 0.5, it stays 0.5 when the copy's z default becomes 1.
CSurfaceInfo::CSurfaceInfo(const IConstSurfaceInfo& other)
    : mXInfo(other.GetXInfo()),
      mYInfo(other.GetYInfo()),
      mZInfo(other.GetZInfo()),
      mName(other.GetName()),
      mDescription(other.GetDescription()),
      mAxisListener(this, &CSurfaceInfo::OnAxisInfoChanged),
      mExplicitDefault(other.GetDefaultSurface().Clone()) {
  ConnectAxes();
}

CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo& other) : CSurfaceInfo(static_cast<const IConstSurfaceInfo&>(other)) {}

CSurfaceInfo& CSurfaceInfo::operator=(const CSurfaceInfo& other) {
  CopyFrom(other);
  return *this;
}

CSurfaceInfo::~CSurfaceInfo() {
  // The listener is declared after the axes and so is destroyed before them; their events must not
  // keep its address.
  DisconnectAxes();
}

void CSurfaceInfo::ConnectAxes() {
  // Exactly one registration per axis, whatever happened before.
  DisconnectAxes();
  mXInfo.GetChangedEvent().AddListener(&mAxisListener);
  mYInfo.GetChangedEvent().AddListener(&mAxisListener);
  mZInfo.GetChangedEvent().AddListener(&mAxisListener);
}

void CSurfaceInfo::DisconnectAxes() {
  mXInfo.GetChangedEvent().RemoveAllListener(&mAxisListener);
  mYInfo.GetChangedEvent().RemoveAllListener(&mAxisListener);
  mZInfo.GetChangedEvent().RemoveAllListener(&mAxisListener);
}

void CSurfaceInfo::OnAxisInfoChanged() {
  // Reset before notifying, so that a listener asking for the default surface gets one built from
  // the new z default.
  mCachedDefault.reset();
  mChangedEvent.Notify();
}

const Math::IBinaryFunction& CSurfaceInfo::GetDefaultSurface() const {
  if (mExplicitDefault) return *mExplicitDefault;
  if (!mCachedDefault) mCachedDefault = std::make_unique<Math::CConstantBinaryFunction>(mZInfo.GetDefault());
  return *mCachedDefault;
}

void CSurfaceInfo::SetName(const char* name) {
  mName.Set(name);
  // Sent even when the text is the same; the cached default stays, as it depends only on the z
  // axis.
  mChangedEvent.Notify();
}

void CSurfaceInfo::SetDescription(const char* description) {
  mDescription.Set(description);
  mChangedEvent.Notify();
}

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo& other) {
  if (static_cast<const IConstSurfaceInfo*>(this) == &other) return;
  // While detached, the three axis copies cannot announce a half-copied info, but they also skip
  // the callback's cache reset, which is why it is done by hand below.
  DisconnectAxes();
  mXInfo.CopyFrom(other.GetXInfo());
  mYInfo.CopyFrom(other.GetYInfo());
  mZInfo.CopyFrom(other.GetZInfo());
  mDescription.Set(other.GetDescription());
  mName.Set(other.GetName());
  // Cloned before the old defaults go: the other's default may be built from state this copy replaces.
  std::unique_ptr<Math::IBinaryFunction> newDefault(other.GetDefaultSurface().Clone());
  mCachedDefault.reset();
  mExplicitDefault = std::move(newDefault);
  ConnectAxes();
  mChangedEvent.Notify();
}

}  // namespace Orvel::DataModel::Objects
