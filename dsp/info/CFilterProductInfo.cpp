/*
 * Keeps the texts and category that describe a product and tells listeners when they change. The
 * text setters and CopyFrom go through Store, which compares before it assigns, so an equal value
 * raises no event. The short name and version have no setter and change only through CopyFrom.
 */
#include "dsp/info/CFilterProductInfo.h"

namespace Orvel::Audio::DSP {

CFilterProductInfo::CFilterProductInfo(const char* vendor, const char* name, const char* version, const char* copyright,
                                       const char* description, int category, const char* shortName)
    : mVendor(vendor),
      mName(name),
      mShortName(shortName),
      mVersion(version),
      mCopyright(copyright),
      mDescription(description),
      mCategory(category) {}

CFilterProductInfo::CFilterProductInfo(const IConstFilterProductInfo& source) {
  CopyFrom(source);
}

// The event is left out of the list, so the copy starts with its own and inherits no listeners.
CFilterProductInfo::CFilterProductInfo(const CFilterProductInfo& other)
    : DataModel::IConstObjectInfo(),
      DataModel::Objects::IConstProductInfo(),
      IConstFilterProductInfo(),
      mVendor(other.mVendor),
      mName(other.mName),
      mShortName(other.mShortName),
      mVersion(other.mVersion),
      mCopyright(other.mCopyright),
      mDescription(other.mDescription),
      mCategory(other.mCategory) {}

const char* CFilterProductInfo::GetShortName() const {
  return mShortName.Length() > 0 ? mShortName.GetText() : mName.GetText();
}

void CFilterProductInfo::Store(Core::CCharString& field, const char* text) {
  if (!(field == text)) {
    field = text;
    mChangedEvent.Notify();
  }
}

void CFilterProductInfo::SetName(const char* name) {
  Store(mName, name);
}
void CFilterProductInfo::SetVendor(const char* vendor) {
  Store(mVendor, vendor);
}
void CFilterProductInfo::SetDescription(const char* description) {
  Store(mDescription, description);
}
void CFilterProductInfo::SetCopyright(const char* copyright) {
  Store(mCopyright, copyright);
}

void CFilterProductInfo::SetCategory(int category) {
  if (category != mCategory) {
    mCategory = category;
    mChangedEvent.Notify();
  }
}

void CFilterProductInfo::CopyFrom(const IConstFilterProductInfo& source) {
  // Going on would store GetShortName's fallback, turning an empty short name into a fixed copy of
  // the name.
  if (&source == this) {
    mChangedEvent.Notify();
    return;
  }
  Store(mDescription, source.GetDescription());
  Store(mCopyright, source.GetCopyright());
  Store(mVendor, source.GetVendor());
  Store(mName, source.GetName());
  // A source without a short name hands over its name: copied from "Comp", this object still
  // answers "Comp" after SetName("EQ").
  Store(mShortName, source.GetShortName());
  Store(mVersion, source.GetVersion());
  SetCategory(source.GetCategory());
  // Sent even when nothing differed; earlier notifications can find the fields half copied, this
  // one finds them complete.
  mChangedEvent.Notify();
}

}  // namespace Orvel::Audio::DSP
