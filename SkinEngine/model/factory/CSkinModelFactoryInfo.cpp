// Descriptions of parameters, curves and surfaces read from an element's attributes.
#include <cmath>
#include <string>

#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/model/factory/FactoryText.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "datamodel/controls/CParamTextEnumValueBuilderString.h"
#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamValueToText.h"
#include "datamodel/objects/NumberFormat.h"

namespace Orvel::AppEngine {

namespace {

using Containers::NamedAttributesUtils::GetDouble;
using Containers::NamedAttributesUtils::GetInt;
using Containers::NamedAttributesUtils::IsEqual;
using FactoryText::NonNull;

// Builds the attribute name by putting the prefix in front: "x_" and "min" give "x_min". The
// prefix passes through NonNull because constructing a std::string from a null pointer is
// undefined; name itself must not be null.
std::string Name(const char* prefix, const char* name) {
  return std::string(NonNull(prefix)) + name;
}

// A number that is missing, unreadable or not finite keeps the current value.
double ReadFinite(const Containers::IConstNamedAttributes& attributes, const std::string& name, double current) {
  const double value = GetDouble(attributes, name.c_str(), current);
  return std::isfinite(value) ? value : current;
}

// Matching is exact and case-sensitive. "enumeration" shares code 1 with "integer", so the code
// alone cannot tell them apart later. A missing or unknown type falls back to 2, and the null test
// has to come before the std::string is built.
int ReadType(const char* text) {
  if (text == nullptr) return 2;
  const std::string type(text);
  if (type == "boolean") return 0;
  if (type == "integer" || type == "enumeration") return 1;
  return 2;
}

}  // namespace

// Both texts are written even when their attributes are absent, so an earlier name or description
// is replaced, not kept. The result is true in every case.
bool CSkinModelFactory::ReadNameAndComment(DataModel::IObjectInfo& info, const Attributes& attributes,
                                           const char* prefix) {
  info.SetName(NonNull(attributes.GetValue(Name(prefix, "name").c_str())));
  info.SetDescription(NonNull(attributes.GetValue(Name(prefix, "comment").c_str())));
  return true;
}

// Fills the description in dependent steps: the type first, then the range it may preset, then the
// texts, and last the way values are shown, which needs the final minimum. The result turns false
// only when the model refuses the string that publishes an enumeration list.
bool CSkinModelFactory::ReadParamInfoAttributes(DataModel::Objects::IParamInfo& info, const Attributes& attributes,
                                                const char* prefix) {
  const std::string typeName = Name(prefix, "type");
  info.SetType(ReadType(attributes.GetValue(typeName.c_str())));
  if (info.GetType() == 0 || info.GetType() == 3) {
    // The boolean range is set before min and max are read, because the reads below use the
    // current values as fallbacks. A boolean without these attributes ends up as 0..1, while given
    // ones still win.
    info.SetMin(0);
    info.SetMax(1);
  }
  const std::string maxName = Name(prefix, "max");
  // Records that the attribute exists, not that it could be read. It keeps the range warning below
  // from firing when no maximum was stated.
  const bool maxGiven = attributes.GetValue(maxName.c_str()) != nullptr;
  info.SetMax(ReadFinite(attributes, maxName, info.GetMax()));
  info.SetMin(ReadFinite(attributes, Name(prefix, "min"), info.GetMin()));
  info.SetDefault(ReadFinite(attributes, Name(prefix, "default"), info.GetDefault()));
  info.SetUnit(NonNull(attributes.GetValue(Name(prefix, "unit").c_str())));
  bool result = ReadNameAndComment(info, attributes, prefix);

  const std::string listName = Name(prefix, "enum_values");
  const char* list = attributes.GetValue(listName.c_str());
  // The attribute text is tested again because GetType cannot separate an enumeration from a plain
  // integer.
  if (IsEqual(attributes, typeName.c_str(), "enumeration") && list != nullptr) {
    int separators = 0;
    // A list of n values has n - 1 separators, which is also max - min: "a;b;c" counts 2.
    for (const char* c = list; *c != '\0'; ++c) separators += *c == ';' ? 1 : 0;
    if (maxGiven && info.GetMax() - info.GetMin() != separators) {
      Log(Core::kMessageWarning,
          "the number of values in the enumeration list is different from specified min/max range");
    }
    // The list decides over a stated maximum: with min 1, "a;b;c" gives max 3. An empty list makes
    // max equal to min.
    info.SetMax(info.GetMin() + separators);
    const char* id = attributes.GetValue("id");
    if (id != nullptr && *id != '\0') {
      auto* values = new DataModel::Objects::CParamTextEnumValueBuilderString(info);
      values->GetInfo().SetName("Enum Values");
      values->SetValue(list);
      const std::string published = std::string(id) + NonNull(prefix) + ".enum_values";
      // Not owned yet: the model takes it once the described object is added (see AdoptEnumValueStrings).
      mPendingEnumValueStrings.push_back(values);
      // AddString stands left of && so that it runs even if result is already false.
      result = mModel->AddString(published.c_str(), static_cast<SkinObject::String*>(values), 7, 0) && result;
    } else {
      // Nothing can publish the list: the description keeps a converter of its own.
      const double first = std::floor(info.GetMin() + 0.5);
      // The minimum is rounded half up to number the first text: 2.5 gives 3, -1.5 gives -1.
      // Converting a double outside the int range is undefined, so anything not finite or not
      // below 1e9 in magnitude starts at 0.
      info.SetValueToText(new DataModel::Objects::CEnumToText(
                              list, std::isfinite(first) && std::fabs(first) < 1e9 ? static_cast<int>(first) : 0),
                          true);
    }
  } else {
    auto* converter = new DataModel::Objects::CParamValueToText("%.1f", false, "{value}");
    ReadValueFormatAttributes(*converter, attributes);
    info.SetValueToText(converter, true);
  }
  return result;
}

bool CSkinModelFactory::ReadValueFormatAttributes(DataModel::Objects::CParamValueToText& converter,
                                                  const Attributes& attributes) {
  const char* format = attributes.GetValue("value_format");
  if (format != nullptr) {
    // The attribute holds only the middle of a printf specification: ".2" becomes "%.2f", and an
    // empty one becomes "%f".
    const std::string text = std::string("%") + format + "f";
    // The first character is checked by itself because "%" would give "%%f", which prints a
    // literal text and no number. An empty format needs its own test, as there is no first
    // character to look up.
    const bool leadOk = *format == '\0' || std::string(".#+- 0123456789").find(*format) != std::string::npos;
    // The format comes from outside: only one that prints exactly one number is taken.
    if (leadOk && DataModel::Objects::IsValidNumberFormat(text.c_str())) {
      converter.SetFormat(text.c_str());
    } else {
      std::string message(CurrentElementName());
      message += ", '";
      message += format;
      message += "' : Invalid value format. Using default.";
      Log(Core::kMessageWarning, message.c_str());
    }
  }
  const char* content = attributes.GetValue("content");
  if (content != nullptr) converter.SetTemplate(content);
  // Unlike the format and the template, this is written every time, so a value_suffix other than
  // "true" switches it off.
  converter.SetSIPrefix(IsEqual(attributes, "value_suffix", "true"));
  converter.SetDropTrailingZeros(IsEqual(attributes, "drop_trailing_zeros", "true"));
  converter.SetSignificantDigits(GetInt(attributes, "significant_digits", -1));
  converter.SetSpaceBeforePrefix(IsEqual(attributes, "drop_trailing_zeros", "true"));
  return true;
}

}  // namespace Orvel::AppEngine
