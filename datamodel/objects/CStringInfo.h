#pragma once
#include <memory>
#include <string>

#include "core/runtime/CObjectInfo.h"
#include "datamodel/objects/IDynamicPropertyValue.h"

namespace Orvel::DataModel::Objects {

// A string: name, description and default text.
class IConstStringInfo : public virtual IConstObjectInfo {
 public:
  // Never null.
  virtual const char* GetDefaultText() const = 0;
};

// A custom property: name, description and default value.
class IConstCustomPropertyInfo : public virtual IConstObjectInfo {
 public:
  // Owned by the info; never null.
  virtual const IDynamicPropertyValue& GetDefaultValue() const = 0;
};

class CStringInfo : public CObjectInfo, public virtual IConstStringInfo {
 public:
  CStringInfo() = default;
  // Name, description and default text; the copy starts without listeners.
  CStringInfo(const IConstStringInfo& other);  // NOLINT(google-explicit-constructor): infos copy like values
  CStringInfo(const CStringInfo& other);
  CStringInfo& operator=(const CStringInfo& other);

  using CObjectInfo::CopyFrom;
  // Name, description and default text, announced by one notification.
  void CopyFrom(const IConstStringInfo& other);
  const char* GetDefaultText() const override { return mDefaultText.c_str(); }
  void SetDefaultText(const char* text);

 private:
  std::string mDefaultText;
};

class CCustomPropertyInfo : public CObjectInfo, public virtual IConstCustomPropertyInfo {
 public:
  // The default value is an empty property value.
  CCustomPropertyInfo();
  // Name, description and a clone of the other's default value.
  CCustomPropertyInfo(const IConstCustomPropertyInfo& other);  // NOLINT(google-explicit-constructor)
  CCustomPropertyInfo(const CCustomPropertyInfo& other);
  CCustomPropertyInfo& operator=(const CCustomPropertyInfo& other);

  using CObjectInfo::CopyFrom;
  // Name, description and a clone of the other's default value, announced by one notification.
  void CopyFrom(const IConstCustomPropertyInfo& other);
  const IDynamicPropertyValue& GetDefaultValue() const override { return *mDefaultValue; }

 private:
  std::unique_ptr<IDynamicPropertyValue> mDefaultValue;
};

}  // namespace Orvel::DataModel::Objects
