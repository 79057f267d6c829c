/*
 * Holds an object's two texts and tells listeners after they are set. CopyFrom and assignment both
 * go through CopyTexts, which stays silent, and notify once when both texts are in place.
 */
#include "datamodel/info/CObjectDescription.h"

namespace Orvel::DataModel {

CObjectDescription::CObjectDescription(const char* name, const char* description)
    : mName(name ? name : ""), mDescription(description ? description : "") {}

CObjectDescription::CObjectDescription(const CObjectDescription& other)
    : IConstObjectDescription(), IObjectDescription(), mName(other.mName), mDescription(other.mDescription) {}

void CObjectDescription::SetName(const char* name) {
  mName = name ? name : "";
  NotifyChanged();
}

void CObjectDescription::SetDescription(const char* description) {
  mDescription = description ? description : "";
  NotifyChanged();
}

void CObjectDescription::CopyTexts(const IConstObjectDescription& other) {
  // The virtual base gives one address per object, so a self-copy is caught whatever type it came
  // through; CopyFrom still notifies then.
  if (&other == static_cast<const IConstObjectDescription*>(this)) return;
  const char* name = other.GetName();
  const char* description = other.GetDescription();
  // An implementation of the interface may return null, which std::string cannot take.
  mName = name ? name : "";
  mDescription = description ? description : "";
}

void CObjectDescription::CopyFrom(const IConstObjectDescription& other) {
  CopyTexts(other);
  NotifyChanged();
}

CObjectDescription& CObjectDescription::Assign(const CObjectDescription& other) {
  CopyFrom(other);
  return *this;
}

}  // namespace Orvel::DataModel
