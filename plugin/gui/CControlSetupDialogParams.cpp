/*
 * Fills the dialog's skin model with one named parameter per field of a MIDI assignment, plus a
 * switch for the learner. Writes go straight to the assignment through its setters; changes come
 * back through the relay, whose event the assignment's parameters share as their source. The
 * learner reports through its own event instead.
 */
#include "plugin/gui/CControlSetupDialogParams.h"

#include "datamodel/objects/CParamInfo.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"
#include "plugin/gui/MIDICCSettingParams.h"
#include "plugin/gui/ParamDescriptions.h"

namespace Orvel::Audio::Plugin {

namespace {

// The name, ".info" and ".default".
constexpr int kFlags = 7;

}  // namespace

CControlSetupDialogParams::CControlSetupDialogParams(IMIDICCSetting& setting,
                                                     const DataModel::Objects::IConstParamInfo& param, bool output,
                                                     CMIDILearner& learner, System::IThreadInvoker* guiInvoker,
                                                     System::ITimerProvider* guiTimer)
    : mRelay(setting.GetChangedEvent(), guiInvoker), mModel(guiTimer, guiInvoker, nullptr) {
  // The relay's event, not the assignment's own: that one fires on whatever thread made the change
  // and would carry it into the widgets.
  Core::IEventProvider* changed = &mRelay.GetEvent();
  const auto add = [&](const char* name, MIDIParamWrapper* wrapper) { mModel.AddParam(name, wrapper, kFlags, 1); };
  // An input has no automation switch, so its model has no parameter of this name.
  if (output)
    add("automationEnabled", CreateMIDICCFieldParam(setting, EMIDICCField::kAutomationEnabled, true, changed));
  add("midiEnabled", CreateMIDICCFieldParam(setting, EMIDICCField::kMIDIEnabled, output, changed));
  add("channel", CreateMIDICCFieldParam(setting, EMIDICCField::kChannel, output, changed));
  add("number", CreateMIDICCFieldParam(setting, EMIDICCField::kNumber, output, changed));
  add("curve", CreateMIDICCFieldParam(setting, EMIDICCField::kCurve, output, changed));
  add("min", CreateMIDICCLimitParam(setting, param, false, changed));
  add("max", CreateMIDICCLimitParam(setting, param, true, changed));

  using DataModel::Objects::CParamInfo;
  using Learn = DataModel::TCaptureValueWrapper<CMIDILearner, DataModel::Objects::IConstParamInfo, CParamInfo, bool,
                                                bool, Core::IEventProvider>;
  // The two nulls stand where a capturing owner passes its begin and end functions; this plain
  // switch has none.
  auto* learn = new Learn(&learner, &CMIDILearner::IsEnabled, &CMIDILearner::SetEnabled, nullptr, nullptr,
                          learner.GetEnableChangedEvent());
  learn->GetInfoImpl().CopyFrom(ParamDescriptions::Describe(0, 1, 0, ParamDescriptions::kBoolean));
  add("learn", learn);
}

}  // namespace Orvel::Audio::Plugin
