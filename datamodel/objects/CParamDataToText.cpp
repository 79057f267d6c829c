/*
 * Formats a value through a template that can also draw on a held copy of a parameter description.
 * The base class supplies number formatting and template expansion; this class supplies the
 * tokens. SetParamInfo must run before the description tokens show anything but the empty default
 * description.
 */
#include "datamodel/objects/CParamDataToText.h"

#include <cstring>

#include "datamodel/objects/ParseParamText.h"

namespace Orvel::DataModel::Objects {

CParamDataToText::CParamDataToText(const char* format, bool siPrefix, const char* textTemplate)
    : CParamValueToText(format, siPrefix, textTemplate) {}

// The virtual base has to be initialised here, by the most derived class. mInfo is left out, so a
// clone needs its own SetParamInfo call.
CParamDataToText::CParamDataToText(const CParamDataToText& other)
    : IParamValueToText(other), CParamValueToText(other) {}

IParamValueToText* CParamDataToText::Clone() const {
  return new CParamDataToText(*this);
}

void CParamDataToText::SetParamInfo(const IConstParamInfo& info) {
  mInfo.CopyFrom(info);
  NotifyChanged();
}

void CParamDataToText::ToText(char*& text, double value) const {
  const std::string result = ExpandTemplate(GetTemplate(), [&](std::string_view token, std::string& out) {
    const auto textOf = [](const char* s) { return std::string(s ? s : ""); };
    if (token == "{value}") {
      out = FormatValue(value);
    } else if (token == "{unit}") {
      out = textOf(mInfo.GetUnit());
    } else if (token == "{min}") {
      out = FormatValue(mInfo.GetMin());
    } else if (token == "{max}") {
      out = FormatValue(mInfo.GetMax());
    } else if (token == "{default}") {
      out = FormatValue(mInfo.GetDefault());
    } else if (token == "{comment}") {
      out = textOf(mInfo.GetDescription());
    } else if (token == "{name}") {
      out = textOf(mInfo.GetName());
    } else if (token == "{text_value}") {
      // The held converter is itself a clone. If it is of this class too, its description is the
      // default one, so nested expansion ends there.
      const IParamValueToText* converter = mInfo.GetValueToText();
      if (converter != nullptr) out = ValueToString(*converter, value);
    } else {
      // An unknown token is reported as not replaced and stays in the text as written.
      return false;
    }
    return true;
  });
  // The caller owns the array and frees it with delete[]; the extra byte carries the terminator.
  text = new char[result.size() + 1];
  std::memcpy(text, result.c_str(), result.size() + 1);
}

bool CParamDataToText::FromText(const char* text, double& value) const {
  const IParamValueToText* converter = mInfo.GetValueToText();
  if (converter != nullptr && converter->FromText(text, value)) return true;
  return ParseParamText(text, value, mInfo.GetType());
}

}  // namespace Orvel::DataModel::Objects
