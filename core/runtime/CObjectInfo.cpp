/*
 * Keeps a name and a description, and calls NotifyChanged after a setter or CopyFrom. The setters
 * and CopyTexts turn a null text into an empty one.
 */
#include "core/runtime/CObjectInfo.h"

namespace Orvel::DataModel {

CObjectInfo::CObjectInfo(const char* name, const char* description) : mName(name), mDescription(description) {}

CObjectInfo::CObjectInfo(const CObjectInfo& other)
    : IConstObjectInfo(), IObjectInfo(), mName(other.mName), mDescription(other.mDescription) {}

// Uses CopyTexts rather than CopyFrom, so construction sends no notification.
CObjectInfo::CObjectInfo(const IConstObjectInfo& other) {
  CopyTexts(other);
}

void CObjectInfo::SetName(const char* name) {
  mName.Assign(name != nullptr ? name : "");
  NotifyChanged();
}

void CObjectInfo::SetDescription(const char* description) {
  mDescription.Assign(description != nullptr ? description : "");
  NotifyChanged();
}

void CObjectInfo::CopyTexts(const IConstObjectInfo& other) {
  // Stops a self-copy, where the pointers read below could refer to the texts being replaced.
  if (&other == static_cast<const IConstObjectInfo*>(this)) return;
  const char* name = other.GetName();
  const char* description = other.GetDescription();
  mName.Assign(name != nullptr ? name : "");
  mDescription.Assign(description != nullptr ? description : "");
}

// One notification covers both texts, and a self-copy sends it too.
void CObjectInfo::CopyFrom(const IConstObjectInfo& other) {
  CopyTexts(other);
  NotifyChanged();
}

CObjectInfo& CObjectInfo::Assign(const CObjectInfo& other) {
  CopyFrom(other);
  return *this;
}

}  // namespace Orvel::DataModel
