/*
 * Keeps a product's texts and fires one shared change event after a text has been stored, so a
 * listener that reads back during the event sees the new value.
 */
#include "core/info/CProductInfo.h"

#include <cstring>

namespace Orvel::DataModel::Objects {

CProductInfo::CProductInfo(const char* vendor, const char* name, const char* version, const char* copyright,
                           const char* description)
    : mVendor(vendor), mName(name), mVersion(version), mCopyright(copyright), mDescription(description) {}

// Listeners of other are not taken over. A source without a short name answers with its name,
// which is stored here, so a later SetName leaves this short name alone.
CProductInfo::CProductInfo(const IConstProductInfo& other)
    : mVendor(other.GetVendor()),
      mName(other.GetName()),
      mVersion(other.GetVersion()),
      mCopyright(other.GetCopyright()),
      mDescription(other.GetDescription()),
      mShortName(other.GetShortName()) {}

const char* CProductInfo::GetShortName() const {
  return mShortName.Length() > 0 ? mShortName.GetText() : mName.GetText();
}

void CProductInfo::SetName(const char* name) {
  mName = name;
  mChangedEvent.Notify();
}

void CProductInfo::SetDescription(const char* description) {
  mDescription = description;
  mChangedEvent.Notify();
}

void CProductInfo::SetVersion(const char* version) {
  mVersion = version;
  mChangedEvent.Notify();
}

void CProductInfo::SetCopyright(const char* copyright) {
  mCopyright = copyright;
  mChangedEvent.Notify();
}

void CProductInfo::SetShortName(const char* shortName) {
  mShortName = shortName;
  mChangedEvent.Notify();
}

void CProductInfo::CopyFrom(const IConstProductInfo& other) {
  SetDescription(other.GetDescription());
  SetCopyright(other.GetCopyright());
  SetName(other.GetName());
  // Must follow SetName, as GetShortName falls back to mName: copying "Synth" without a short name
  // onto an object without one compares equal, and mShortName stays empty.
  const char* shortName = other.GetShortName();
  if (std::strcmp(shortName ? shortName : "", GetShortName()) != 0) SetShortName(shortName);
  SetVersion(other.GetVersion());
  const char* vendor = other.GetVendor();
  if (std::strcmp(vendor ? vendor : "", mVendor.GetText()) != 0) {
    mVendor = vendor;
    mChangedEvent.Notify();
  }
  // Fires even when nothing differed: five notifications a copy, up to seven when short name and
  // vendor differ.
  mChangedEvent.Notify();
}

}  // namespace Orvel::DataModel::Objects
