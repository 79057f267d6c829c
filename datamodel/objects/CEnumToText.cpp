#include "datamodel/objects/CEnumToText.h"

#include <cmath>
#include <cstring>

#include "datamodel/objects/ParamRounding.h"
#include "datamodel/objects/ParseParamText.h"

#include "core/files/FileSystem.h"

namespace Orvel::DataModel::Objects {
std::string ValueToString(const IParamValueToText& converter, double value) {
  char* text = nullptr;
  converter.ToText(text, value);
  std::string result = text ? text : "";
  delete[] text;
  return result;
}

CEnumToText::CEnumToText(const char* list, int first) : mFirst(first) {
  auto names = std::make_shared<std::vector<std::string>>();
  if (list != nullptr && *list != '\0') {
    const char* start = list;
    for (const char* p = list;; ++p) {
      if (*p == ';' || *p == '\0') {
        names->emplace_back(start, static_cast<std::size_t>(p - start));
        if (*p == '\0') break;
        start = p + 1;
      }
    }
  }
  mNames = std::move(names);
}

const char* CEnumToText::GetName(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return (*mNames)[static_cast<std::size_t>(index)].c_str();
}

void CEnumToText::ToText(char*& text, double value) const {
  // Worked out in double so that NaN, infinities and huge values land outside the list instead of
  // overflowing an integer conversion.
  // The nearest whole value, halves upwards on both sides of zero, as the first value is rounded. A value up to
  // one step below the first still shows the first name, as it always has; further out is out of bounds.
  double index = std::floor(value + 0.5) - static_cast<double>(mFirst);
  if (index == -1) index = 0;
  const std::vector<std::string>& names = *mNames;
  if (index >= 0 && index < static_cast<double>(names.size())) {
    text = System::DuplicateText(names[static_cast<std::size_t>(index)].c_str());
  } else {
    text = System::DuplicateText(kOutOfBounds);
  }
}

bool CEnumToText::FromText(const char* text, double& value) const {
  if (text == nullptr) return false;
  const std::vector<std::string>& names = *mNames;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) {
      value = static_cast<double>(mFirst) + static_cast<double>(i);
      return true;
    }
  }
  return ParseParamText(text, value, kParamTypeInteger);
}

IParamValueToText* CEnumToText::Clone() const {
  return new CEnumToText(*this);
}

}  // namespace Orvel::DataModel::Objects
