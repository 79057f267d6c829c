#pragma once
// What a product is called and who makes it; observable, so an about box can follow the plug-in's.
#include "core/events/CEventProvider.h"
#include "core/runtime/IConstObjectInfo.h"
#include "core/string/CCharString.h"

namespace Orvel::DataModel::Objects {

class IConstProductInfo : public virtual IConstObjectInfo {
 public:
  virtual const char* GetVendor() const = 0;
  // The name when no short name was given.
  virtual const char* GetShortName() const = 0;
  virtual const char* GetVersion() const = 0;
  virtual const char* GetCopyright() const = 0;
};

// Texts given as null read back as "" (hosts copy them without looking).
class CProductInfo : public virtual IConstProductInfo {
 public:
  CProductInfo(const char* vendor, const char* name, const char* version, const char* copyright,
               const char* description);
  explicit CProductInfo(const IConstProductInfo& other);
  CProductInfo(const CProductInfo& other) : CProductInfo(static_cast<const IConstProductInfo&>(other)) {}
  CProductInfo& operator=(const CProductInfo&) = delete;

  const char* GetName() const override { return mName.GetText(); }
  const char* GetDescription() const override { return mDescription.GetText(); }
  Core::IEventProvider& GetChangedEvent() const override { return mChangedEvent; }
  const char* GetVendor() const override { return mVendor.GetText(); }
  const char* GetShortName() const override;
  const char* GetVersion() const override { return mVersion.GetText(); }
  const char* GetCopyright() const override { return mCopyright.GetText(); }

  // Each notifies, also when the text did not change.
  void SetName(const char* name);
  void SetDescription(const char* description);
  void SetVersion(const char* version);
  void SetCopyright(const char* copyright);
  void SetShortName(const char* shortName);
  // Takes every text of other; listeners see one notification per text and a last one for the whole.
  void CopyFrom(const IConstProductInfo& other);

 private:
  Core::CCharString mVendor;
  Core::CCharString mName;
  Core::CCharString mVersion;
  Core::CCharString mCopyright;
  Core::CCharString mDescription;
  Core::CCharString mShortName;
  mutable Core::CEventProvider mChangedEvent;
};

}  // namespace Orvel::DataModel::Objects
