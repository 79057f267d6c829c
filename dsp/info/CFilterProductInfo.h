#pragma once
// Describes a filter or a whole plug-in and announces its changes.
#include "core/events/CEventProvider.h"
#include "core/info/CProductInfo.h"
#include "core/string/CCharString.h"

namespace Orvel::Audio::DSP {

class IConstFilterProductInfo : public virtual DataModel::Objects::IConstProductInfo {
 public:
  virtual int GetCategory() const = 0;
};

class CFilterProductInfo : public virtual IConstFilterProductInfo {
 public:
  // Null texts are empty.
  CFilterProductInfo(const char* vendor, const char* name, const char* version, const char* copyright,
                     const char* description, int category, const char* shortName = nullptr);
  explicit CFilterProductInfo(const IConstFilterProductInfo& source);
  CFilterProductInfo(const CFilterProductInfo& other);
  CFilterProductInfo& operator=(const CFilterProductInfo&) = delete;
  ~CFilterProductInfo() override = default;

  const char* GetName() const override { return mName.GetText(); }
  const char* GetDescription() const override { return mDescription.GetText(); }
  Core::IEventProvider& GetChangedEvent() const override { return mChangedEvent; }
  const char* GetVendor() const override { return mVendor.GetText(); }
  // The name when no short name was given.
  const char* GetShortName() const override;
  const char* GetVersion() const override { return mVersion.GetText(); }
  const char* GetCopyright() const override { return mCopyright.GetText(); }
  int GetCategory() const override { return mCategory; }

  // Each notifies only when the value changes.
  void SetName(const char* name);
  void SetVendor(const char* vendor);
  void SetDescription(const char* description);
  void SetCopyright(const char* copyright);
  void SetCategory(int category);
  // Takes every field over, notifying once per changed field and once more at the end.
  void CopyFrom(const IConstFilterProductInfo& source);

 private:
  void Store(Core::CCharString& field, const char* text);

  Core::CCharString mVendor;
  Core::CCharString mName;
  Core::CCharString mShortName;
  Core::CCharString mVersion;
  Core::CCharString mCopyright;
  Core::CCharString mDescription;
  int mCategory = 0;
  mutable Core::CEventProvider mChangedEvent;
};

}  // namespace Orvel::Audio::DSP
