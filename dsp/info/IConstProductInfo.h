#pragma once
// What a product (a filter or a whole plug-in) says about itself.
#include "core/runtime/IConstObjectInfo.h"

namespace Orvel::DataModel::Objects {

class IConstProductInfo : public virtual IConstObjectInfo {
public:
  virtual const char* GetVendor() const = 0;
  virtual const char* GetShortName() const = 0;
  virtual const char* GetVersion() const = 0;
  virtual const char* GetCopyright() const = 0;
};

}  // namespace Orvel::DataModel::Objects
