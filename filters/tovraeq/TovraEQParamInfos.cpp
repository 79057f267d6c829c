/*
 * Describes the equalizer's parameters one index at a time: a range check first, then a linear
 * mapping, then a branch by index that sets type, range, default, unit, name and text conversion.
 * The two-state parameters go through one helper. Names come from TovraEQParamName, so the index
 * order here has to match the order used there.
 */
#include "filters/tovraeq/TovraEQParamInfos.h"
#include "datamodel/objects/ParamRounding.h"

#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamValueToText.h"
#include "filters/tovraeq/TovraEQValues.h"

namespace PluginsFilters {

using Orvel::DataModel::Objects::CEnumToText;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::CParamValueToText;

namespace {

using Orvel::DataModel::Objects::kParamTypeBoolean;
using Orvel::DataModel::Objects::kParamTypeReal;

void SetupSwitch(CParamInfo& info, int index, double defaultValue, const char* names) {
  info.SetType(kParamTypeBoolean);
  info.SetMin(0.0);
  info.SetMax(1.0);
  info.SetDefault(defaultValue);
  info.SetUnit("");
  info.SetName(TovraEQParamName(index));
  info.SetValueToText(new CEnumToText(names, 0), true);
}

}  // namespace

void SetupTovraEQParamInfo(int index, CParamInfo& info) {
  if (index < 0 || index >= kTovraEQParamCount) return;
  // The mapper comes from info itself and is passed with false, whereas the converters allocated
  // below are passed with true.
  info.SetPositionMapper(info.GetLinearMapper(), false);
  // Index 0 passes this test too. The range of -40 to 40 dB stays inside the -60 to 60 dB table of
  // TovraEQDecibelsToLinear, so no permitted setting is clipped.
  if (index <= kTovraEQFirstBand + 7) {  // "Gain" and the eight bands
    info.SetType(kParamTypeReal);
    info.SetMin(-40.0);
    info.SetMax(40.0);
    info.SetDefault(0.0);
    info.SetUnit("dB");
    info.SetName(TovraEQParamName(index));
    info.SetValueToText(new CParamValueToText("%.2f", false, "{value}"), true);
  } else if (index == kTovraEQShape) {
    // The order of the names matters: ComputeTovraEQMagnitudes takes a value above 0.5 as Notch.
    SetupSwitch(info, index, 0.0, "Normal;Notch");
  } else if (index == kTovraEQMode) {
    SetupSwitch(info, index, 0.0, "Smooth;Sharp");
  } else if (index == kTovraEQMix) {
    info.SetType(kParamTypeReal);
    info.SetMin(0.0);
    info.SetMax(100.0);
    info.SetDefault(100.0);
    info.SetUnit("%");
    info.SetName(TovraEQParamName(index));
    info.SetValueToText(new CParamValueToText("%.0f", false, "{value}"), true);
  } else {
    SetupSwitch(info, index, 1.0, "Off;On");
  }
}

}  // namespace PluginsFilters
