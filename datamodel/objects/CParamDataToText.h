#pragma once
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/CParamValueToText.h"

namespace Orvel::DataModel::Objects {

// A formatting converter whose template may also name the parameter's description: "{unit}", "{min}", "{max}",
// "{default}", "{comment}", "{name}" and "{text_value}" (the text of the parameter's own converter).
class CParamDataToText : public CParamValueToText {
 public:
  CParamDataToText(const char* format, bool siPrefix, const char* textTemplate);
  // Copies the formatting settings; the copy starts with an empty description.
  CParamDataToText(const CParamDataToText& other);

  // Takes a copy of the description shown and notifies the change event.
  void SetParamInfo(const IConstParamInfo& info);
  const CParamInfo& GetParamInfo() const { return mInfo; }

  void ToText(char*& text, double value) const override;
  // The description's own converter first, then the description's type.
  bool FromText(const char* text, double& value) const override;
  IParamValueToText* Clone() const override;

 private:
  CParamInfo mInfo;
};

}  // namespace Orvel::DataModel::Objects
