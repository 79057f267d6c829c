#pragma once
// The normalised 0..1 form of a parameter value that hosts and MIDI controllers see: the position of the value
// between the positions of the assignment's min and max, shaped by the assignment's response curve. Without an
// assignment the parameter's own range and a linear curve apply.
#include "datamodel/objects/IConstParamInfo.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Orvel::Audio::Plugin {

// Clamped to 0..1 before the curve's inverse; a NaN position gives 1.
double ParamValueToNormalized(const DataModel::Objects::IConstParamInfo& info, const IMIDICCSetting* setting,
                              double value);
// x is not clamped; the caller keeps it inside 0..1. A finite result lies inside the parameter's range.
double NormalizedToParamValue(const DataModel::Objects::IConstParamInfo& info, const IMIDICCSetting* setting, double x);

}  // namespace Orvel::Audio::Plugin
