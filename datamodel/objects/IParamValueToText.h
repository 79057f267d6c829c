#pragma once
#include <string>

namespace Orvel::DataModel::Objects {

// Turns parameter values into text for people and hosts, and typed text back into values.
class IParamValueToText {
 public:
  // Writes a new NUL-terminated text into text; the caller owns it and frees it with delete[].
  virtual void ToText(char*& text, double value) const = 0;
  // True when the text was understood; value is left untouched otherwise.
  virtual bool FromText(const char* text, double& value) const = 0;
  // A new converter of the same kind, owned by the caller.
  virtual IParamValueToText* Clone() const = 0;
  virtual ~IParamValueToText() = default;
};

// ToText without the manual buffer handling.
std::string ValueToString(const IParamValueToText& converter, double value);

}  // namespace Orvel::DataModel::Objects
