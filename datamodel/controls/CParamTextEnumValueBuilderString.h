#pragma once
#include "datamodel/objects/CCaptureString.h"
#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/IConstParamInfo.h"

namespace Orvel::DataModel::Objects {

// The list of names behind an enumerated parameter: each accepted ";"-separated list becomes the parameter's
// converter, the first name standing for the info's minimum. The info refers to that converter without owning
// it; when the builder goes, the info is given a copy of its own first. The info must outlive the builder.
class CParamTextEnumValueBuilderString : public CCaptureString {
 public:
  explicit CParamTextEnumValueBuilderString(IParamInfo& info);
  ~CParamTextEnumValueBuilderString() override;

 protected:
  void StoreValue(const char* text) override;

 private:
  CEnumToText mEnumToText;
  IParamInfo* mInfo;
};

}  // namespace Orvel::DataModel::Objects
