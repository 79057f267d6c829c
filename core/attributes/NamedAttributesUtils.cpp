/*
 * Reads attribute texts as numbers, colours and paths, and puts variable values into texts. The
 * number and colour readers fetch the text through GetValue and fall back to the caller's default.
 * Substitution has two levels: ReplaceVariables rewrites one text, and ReplaceVariablesInValues
 * applies it to a whole set, collecting the results before it stores them.
 */
#include "core/attributes/NamedAttributesUtils.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files/CFilePath.h"
#include "core/files/FileSystem.h"
#include "core/string/CClassicLocaleScope.h"

namespace Orvel::Containers::NamedAttributesUtils {

int GetInt(const IConstNamedAttributes& attributes, const char* name, int defaultValue) {
  int value = 0;
  const char* text = attributes.GetValue(name);
  // The test is on what StrToInt returns, not on the number, so a stored "0" gives 0 and not the
  // default.
  return text != nullptr && Core::CCharString::StrToInt(text, value) > 0 ? value : defaultValue;
}

double GetDouble(const IConstNamedAttributes& attributes, const char* name, double defaultValue) {
  double value = 0.0;
  const char* text = attributes.GetValue(name);
  return text != nullptr && Core::CCharString::StrToDouble(text, value) > 0 ? value : defaultValue;
}

float GetFloat(const IConstNamedAttributes& attributes, const char* name, float defaultValue) {
  double value = 0.0;
  const char* text = attributes.GetValue(name);
  return text != nullptr && Core::CCharString::StrToDouble(text, value) > 0 ? static_cast<float>(value) : defaultValue;
}

bool IsEqual(const IConstNamedAttributes& attributes, const char* name, const char* text) {
  const char* value = attributes.GetValue(name);
  return value != nullptr && text != nullptr && std::strcmp(value, text) == 0;
}

unsigned int GetColor(const IConstNamedAttributes& attributes, const char* name, const unsigned char* defaultRGB) {
  const char* value = attributes.GetValue(name);
  unsigned int r = 0, g = 0, b = 0;
  if (value == nullptr || std::strchr(value, '#') == nullptr) {
    if (defaultRGB != nullptr) {
      r = defaultRGB[0];
      g = defaultRGB[1];
      b = defaultRGB[2];
    }
  } else {
    unsigned long v;
    {
      // The classic locale is held only while the number is parsed.
      const Core::CClassicLocaleScope classic;
      v = std::strtoul(value + 1, nullptr, 16);
    }
    // "#FF8000" parses to 0xFF8000, so r is 255, g is 128 and b is 0; packed with red lowest that
    // is 255 + 128 * 256 = 33023.
    r = (v >> 16) & 0xff;
    g = (v >> 8) & 0xff;
    b = v & 0xff;
  }
  return r + g * 256u + b * 65536u;
}

char* GetPath(const IConstNamedAttributes& attributes, const char* name, const char* baseFolder) {
  const char* value = attributes.GetValue(name);
  if (value == nullptr) return nullptr;
  System::CFilePath path(baseFolder);
  path.Append(value);
  path.Normalize();
  char* text = path.Detach();
  // An empty path still returns an allocated "", so null keeps the single meaning that the
  // attribute is missing.
  return text != nullptr ? text : System::DuplicateText("");
}

// Works on a copy and assigns text only at the end, so a text without a known name stays
// untouched. With x = "1", y = "2" and '%', "%x%-%y%" runs so: x is replaced and copied becomes 3;
// "-" is unknown, so its closing '%' at 4 opens the next candidate; y is found, the "-" between 3
// and 4 is appended, then "2", giving "1-2".
bool ReplaceVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char delimiter) {
  const std::string source = text.GetText();
  std::size_t open = source.find(delimiter);
  if (open == std::string::npos) return false;
  std::string result;
  std::size_t copied = 0;  // end of the last replacement
  bool replaced = false;
  for (std::size_t close = source.find(delimiter, open + 1); close != std::string::npos;
       close = source.find(delimiter, open + 1)) {
    const std::string name = source.substr(open + 1, close - open - 1);
    if (const char* value = variables.GetValue(name.c_str())) {
      // After a replacement open is the closing delimiter, one before copied. The test keeps the
      // unsigned open - copied from wrapping round when the next name follows directly.
      if (open > copied) result.append(source, copied, open - copied);
      result += value;
      copied = close + 1;
      replaced = true;
    }
    open = close;
  }
  if (!replaced) return false;
  if (copied < source.size()) result.append(source, copied, std::string::npos);
  text.Assign(result.c_str());
  return true;
}

bool ReplaceVariablesInValues(const IConstNamedAttributes& variables, INamedAttributes& target, char delimiter) {
  // Collect first: setting values while walking would invalidate the walk's texts.
  std::vector<std::pair<std::string, Core::CCharString>> changes;
  {
    const std::unique_ptr<IConstValueIterator<const char*>> names(target.GetNamesIterator());
    const std::unique_ptr<IConstValueIterator<const char*>> values(target.GetValuesIterator());
    if (!names || !values) return false;
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
      Core::CCharString value(values->Current());
      if (ReplaceVariables(variables, value, delimiter)) changes.emplace_back(names->Current(), value);
    }
  }
  // Nothing is stored until each value has been worked out, so even when variables and target are
  // the same set, the replacements all use the old values.
  for (const auto& [name, value] : changes) target.SetValue(name.c_str(), value.GetText());
  return !changes.empty();
}

}  // namespace Orvel::Containers::NamedAttributesUtils
