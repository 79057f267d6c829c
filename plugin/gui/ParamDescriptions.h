#pragma once
// The descriptions the dialog and settings-pane parameters give their plain values.
#include "datamodel/objects/CParamInfo.h"

namespace Orvel::Audio::Plugin::ParamDescriptions {

// The parameter types of the descriptions.
constexpr int kBoolean = 0;
constexpr int kInteger = 1;
constexpr int kReal = 2;

inline DataModel::Objects::CParamInfo Describe(double min, double max, double defaultValue, int type) {
  DataModel::Objects::CParamInfo description(2, "", "", "", nullptr, 0, 0, 0);
  description.SetMin(min);
  description.SetMax(max);
  description.SetDefault(defaultValue);
  description.SetType(type);
  return description;
}

}  // namespace Orvel::Audio::Plugin::ParamDescriptions
