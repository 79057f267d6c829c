/*
 * Copies and updates two kinds of info that add a default, a text or a polymorphic value, to a
 * shared name and description. Copy construction and assignment both go through the overload
 * taking the read-only interface, so one path per operation decides what is carried over. Changes
 * to an existing object end in one notification, sent once the new state is complete.
 */
#include "datamodel/objects/CStringInfo.h"

#include "datamodel/objects/CEmptyDynamicPropertyValue.h"

namespace Orvel::DataModel::Objects {

CStringInfo::CStringInfo(const IConstStringInfo& other) : mDefaultText(other.GetDefaultText()) {
  CopyTexts(other);
}

// The cast selects the interface constructor; without it this constructor would delegate to
// itself.
CStringInfo::CStringInfo(const CStringInfo& other) : CStringInfo(static_cast<const IConstStringInfo&>(other)) {}

CStringInfo& CStringInfo::operator=(const CStringInfo& other) {
  CopyFrom(static_cast<const IConstStringInfo&>(other));
  return *this;
}

void CStringInfo::CopyFrom(const IConstStringInfo& other) {
  if (&other == static_cast<const IConstStringInfo*>(this)) return;
  CopyTexts(other);
  const char* text = other.GetDefaultText();
  mDefaultText = text ? text : "";
  NotifyChanged();
}

void CStringInfo::SetDefaultText(const char* text) {
  mDefaultText = text ? text : "";
  NotifyChanged();
}

CCustomPropertyInfo::CCustomPropertyInfo() : mDefaultValue(new CEmptyDynamicPropertyValue()) {}

CCustomPropertyInfo::CCustomPropertyInfo(const IConstCustomPropertyInfo& other)
    : mDefaultValue(other.GetDefaultValue().Clone()) {
  CopyTexts(other);
}

CCustomPropertyInfo::CCustomPropertyInfo(const CCustomPropertyInfo& other)
    : CCustomPropertyInfo(static_cast<const IConstCustomPropertyInfo&>(other)) {}

CCustomPropertyInfo& CCustomPropertyInfo::operator=(const CCustomPropertyInfo& other) {
  CopyFrom(static_cast<const IConstCustomPropertyInfo&>(other));
  return *this;
}

void CCustomPropertyInfo::CopyFrom(const IConstCustomPropertyInfo& other) {
  if (&other == static_cast<const IConstCustomPropertyInfo*>(this)) return;
  CopyTexts(other);
  // Cloned first: a null clone would leave the info without the value it must always hold.
  std::unique_ptr<IDynamicPropertyValue> value(other.GetDefaultValue().Clone());
  // After a null clone the old value stays, yet name and description are already replaced, so
  // listeners are still told.
  if (value) mDefaultValue = std::move(value);
  NotifyChanged();
}

}  // namespace Orvel::DataModel::Objects
