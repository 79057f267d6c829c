#include "SkinEngine/properties/PropertyPublisher.h"

#include <cmath>

#include "core/attributes/NamedAttributesUtils.h"
#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamValueToText.h"

namespace Orvel::AppEngine::Properties {

using DataModel::Objects::CParamInfo;

CPropertyPublisher::CPropertyPublisher(ISkinModel& model, const char* id,
                                       const Containers::IConstNamedAttributes* attributes, const char* prefix)
    : mModel(model), mId(id != nullptr ? id : ""), mPrefix(prefix != nullptr ? prefix : ""), mAttributes(attributes) {}

std::string CPropertyPublisher::Name(ENameForm form, const char* word) const {
  // Skin texts are joined, never used as a format.
  switch (form) {
    case ENameForm::kFixed:
      return word;
    case ENameForm::kIdWord:
      return mId.empty() ? std::string() : mId + word;
    case ENameForm::kIdDotWord:
      break;
  }
  return mId.empty() ? std::string() : mId + "." + mPrefix + word;
}

bool CPropertyPublisher::Prepare(ENameForm form, const char* word, std::string& name, int& flags) {
  name = Name(form, word);
  if (name.empty()) return false;
  flags = mModel.GetExposure().GetParamRequestFlags(name.c_str());
  return flags != 0;
}

double CPropertyPublisher::RangeValue(const RangeEnd& end) const {
  if (end.attribute == nullptr || mAttributes == nullptr) return end.value;
  const std::string attribute = mPrefix + end.attribute;
  namespace Attr = Containers::NamedAttributesUtils;
  if (end.real) {
    // Skins are untrusted: a range end that is not a finite number keeps the fallback.
    const double value = Attr::GetDouble(*mAttributes, attribute.c_str(), end.value);
    return std::isfinite(value) ? value : end.value;
  }
  return Attr::GetInt(*mAttributes, attribute.c_str(), static_cast<int>(end.value));
}

CParamInfo CPropertyPublisher::Describe(const std::string& name, const PropertyDescription& row) const {
  // In the order the builders fill it: name, range, texts; the default and the type follow in Register.
  CParamInfo description(2, "", "", "", nullptr, 0, 0, 0);
  description.SetName(row.displayName != nullptr ? row.displayName : name.c_str());
  description.SetMin(RangeValue(row.min));
  description.SetMax(RangeValue(row.max));
  if (row.texts != nullptr) {
    description.SetValueToText(new DataModel::Objects::CEnumToText(row.texts, row.textsFirst), true);
  } else if (row.format != nullptr) {
    description.SetValueToText(new DataModel::Objects::CParamValueToText(row.format, false, "{value}"), true);
  }
  return description;
}

bool CPropertyPublisher::Register(const std::string& name, int flags, const PropertyDescription& row,
                                  CParamInfo& description, MadeWrapper made) {
  // The new wrapper reads the owner exactly as the parameter will; it has read nothing and fired nothing yet.
  description.SetDefault(row.defaultIsCurrent ? made.wrapper->GetValue() : row.fixedDefault);
  description.SetType(row.type);
  made.info->CopyFrom(description);
  bool added = false;
  if (row.registration == ERegistration::kWritable && made.writable != nullptr) {
    added = mModel.AddParam(name.c_str(), made.writable, flags, 1);
  } else {
    added = mModel.AddParam(name.c_str(), made.wrapper, flags, 1);
  }
  if (!added) {
    made.wrapper->Disconnect();
    return false;
  }
  mPublished.push_back(name);
  return true;
}

}  // namespace Orvel::AppEngine::Properties
