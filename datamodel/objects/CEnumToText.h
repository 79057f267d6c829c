#pragma once
#include <memory>
#include <string>
#include <vector>

#include "datamodel/objects/IParamValueToText.h"

namespace Orvel::DataModel::Objects {

// Shows an integer parameter as one name of a ";"-separated list, the first name standing for the value first.
class CEnumToText : public virtual IParamValueToText {
 public:
  explicit CEnumToText(const char* list, int first = 0);

  // Text shown for a value outside the list.
  static constexpr const char* kOutOfBounds = "Out Of Bounds";

  void ToText(char*& text, double value) const override;
  bool FromText(const char* text, double& value) const override;
  IParamValueToText* Clone() const override;

  int GetCount() const { return static_cast<int>(mNames->size()); }
  const char* GetName(int index) const;
  int GetFirst() const { return mFirst; }

 private:
  // Never changed after construction, so clones share it.
  std::shared_ptr<const std::vector<std::string>> mNames;
  int mFirst;
};

}  // namespace Orvel::DataModel::Objects
