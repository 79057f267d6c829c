/*
 * Wraps the getters and setters of a MIDI assignment as parameters with a range, a default and a
 * type. One function picks the field and hands its accessor pair to a shared template, which
 * builds the wrapper; the row class calls the same makers and owns what they return. The curve
 * names and column headings for these parameters also differ between inputs and outputs.
 */
#include "plugin/gui/MIDICCSettingParams.h"

#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/ScaleFunctions.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"
#include "plugin/gui/ParamDescriptions.h"

namespace Orvel::Audio::Plugin {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using S = IMIDICCSetting;

using namespace ParamDescriptions;

// T is the accessors' own type (bool, int or double), while callers see the wrapper as a double
// parameter. The description is copied, so a temporary may be passed; the setting is taken by
// address and must outlive the wrapper.
template <class T>
MIDIParamWrapper* Make(S& setting, T (S::*getter)() const, void (S::*setter)(T), Core::IEventProvider* source,
                       const IConstParamInfo& description) {
  using Wrapper = DataModel::TCaptureValueWrapper<S, IConstParamInfo, CParamInfo, T, T, Core::IEventProvider>;
  auto* wrapper = new Wrapper(&setting, getter, setter, nullptr, nullptr, source);
  wrapper->GetInfoImpl().CopyFrom(description);
  return wrapper;
}

}  // namespace

MIDIParamWrapper* CreateMIDICCFieldParam(IMIDICCSetting& setting, EMIDICCField field, bool output,
                                         Core::IEventProvider* source) {
  switch (field) {
    case EMIDICCField::kAutomationEnabled:
      return Make<bool>(setting, &S::IsAutomationEnabled, &S::SetAutomationEnabled, source,
                        Describe(0, 1, 0, kBoolean));
    case EMIDICCField::kMIDIEnabled:
      return Make<bool>(setting, &S::IsMIDIEnabled, &S::SetMIDIEnabled, source, Describe(0, 1, 0, kBoolean));
    case EMIDICCField::kChannel: {
      // The lowest channel is also the default: 1 to 16 with default 1 for an output, 0 to 16 with
      // default 0 for an input.
      const double first = output ? 1 : 0;
      return Make<int>(setting, &S::GetChannel, &S::SetChannel, source, Describe(first, 16, first, kInteger));
    }
    case EMIDICCField::kNumber:
      return Make<int>(setting, &S::GetNumber, &S::SetNumber, source, Describe(0, 127, 65, kInteger));
    // Leaves the switch for the return below it, so that every path gives a wrapper.
    case EMIDICCField::kCurve:
      break;
  }
  return Make<int>(setting, &S::GetCurve, &S::SetCurve, source, Describe(0, 12, 6, kInteger));
}

MIDIParamWrapper* CreateMIDICCLimitParam(IMIDICCSetting& setting, const IConstParamInfo& param, bool max,
                                         Core::IEventProvider* source) {
  CParamInfo description(param);
  // Only the copy's default changes; the range stays the parameter's. For one from -12 to 12, both
  // limits run from -12 to 12, the maximum defaulting to 12 and the minimum to -12.
  description.SetDefault(max ? param.GetMax() : param.GetMin());
  if (max) return Make<double>(setting, &S::GetMax, &S::SetMax, source, description);
  return Make<double>(setting, &S::GetMin, &S::SetMin, source, description);
}

const char* GetMIDICurveText(int curve, bool output) {
  constexpr int kCount = DataModel::Objects::kScaleCount;
  if (curve < 0 || curve >= kCount) return nullptr;
  // Mirrors the index for an output: with 13 curves, entry 0 shows label 12, entry 12 shows label
  // 0, and entry 6 keeps its own.
  return DataModel::Objects::GetScaleLabel(output ? kCount - 1 - curve : curve);
}

std::vector<MIDICCColumnHeading> GetMIDICCColumnHeadings(bool output) {
  std::vector<MIDICCColumnHeading> headings;
  if (output) headings.push_back({"Enable", "Autom."});
  headings.push_back({"Enable", "MIDI"});
  headings.push_back({"Channel", output ? "(1-16)" : "(0-16)"});
  headings.push_back({"CC", "(0-127)"});
  headings.push_back({"Control", "Response"});
  headings.push_back({"Control", "Min"});
  headings.push_back({"Control", "Max"});
  return headings;
}

CMIDICCRowParams::CMIDICCRowParams(IMIDICCSetting& setting, const IConstParamInfo& param, bool output) {
  for (EMIDICCField field : {EMIDICCField::kAutomationEnabled, EMIDICCField::kMIDIEnabled, EMIDICCField::kChannel,
                             EMIDICCField::kNumber, EMIDICCField::kCurve}) {
    // Fields are stored by their enum value, so the skipped slot stays null and the later ones
    // keep their index.
    if (field == EMIDICCField::kAutomationEnabled && !output) continue;
    mFields[static_cast<int>(field)].reset(CreateMIDICCFieldParam(setting, field, output, nullptr));
  }
  mMin.reset(CreateMIDICCLimitParam(setting, param, false, nullptr));
  mMax.reset(CreateMIDICCLimitParam(setting, param, true, nullptr));
}

MIDIParamWrapper* CMIDICCRowParams::Get(EMIDICCField field) const {
  return mFields[static_cast<int>(field)].get();
}

}  // namespace Orvel::Audio::Plugin
