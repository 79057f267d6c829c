// The per-parameter control setup actions a skin may bind: "Show_dsp.input<i>_ControlSetup" and
// "Show_dsp.output<i>_ControlSetup", each running the parameter's context menu.
#include <algorithm>
#include <string>
#include <utility>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/editor/CMIDIAutomSetupCommand.h"
#include "plugin/midicontroller/IMIDIController.h"

namespace Orvel::Audio::Plugin {

// Walks the input side and then the output side, adding one action for each parameter that has a
// MIDI setting and whose identifier the skin requests. Without a controller or a last MIDI message
// to hand to the commands, nothing is added.
void CAudioPluginSkinGUI::CreateControlSetupActions(AppEngine::ISkinModelExposure& exposure) {
  IMIDIController* controller = mConnections.GetMIDIController();
  if (controller == nullptr || mLastMIDIMessage == nullptr) return;
  struct Side {
    const char* prefix;
    Containers::IVector<IMIDICCSetting>& settings;
    const IConnectedConstParams* params;
    const IConnectedParams* inputs;
    Core::TIValue<bool>* useDefaults;
    bool output;
  };
  // Exactly one of the two parameter pointers can be set on a side; the other is a fixed null,
  // which the choices below test.
  const Side sides[] = {
      {"Show_dsp.input", controller->GetInputSettings(), nullptr, mConnections.GetInputParams(),
       mConnections.GetMIDIInputDefault(), false},
      {"Show_dsp.output", controller->GetOutputSettings(), mConnections.GetOutputParams(), nullptr,
       mConnections.GetMIDIOutputDefault(), true},
  };
  for (const Side& side : sides) {
    const int params = side.inputs != nullptr   ? side.inputs->GetCount()
                       : side.params != nullptr ? side.params->GetCount()
                                                : 0;
    // Guards both Get(i) calls: with 8 settings and 2 parameters only 0 and 1 are visited.
    const int count = std::min(side.settings.GetCount(), params);
    for (int i = 0; i < count; ++i) {
      std::string id = side.prefix + std::to_string(i) + "_ControlSetup";
      // Checked before anything is allocated, so unrequested parameters cost only the identifier.
      if (!exposure.IsRequested(id.c_str())) continue;
      const DataModel::Objects::IConstParamInfo& info =
          side.inputs != nullptr ? side.inputs->Get(i).GetInfo() : side.params->Get(i).GetInfo();
      auto* command =
          new CMIDIAutomSetupCommand(mSkinWindow, side.settings.Get(i), mLastMIDIMessage.get(), info,
                                     &mSkinWindow.GetSkinData(), side.useDefaults, side.output, &mChangeReportCommand);
      // The identifier moves into the list together with its action, which owns the command.
      mControlSetupActions.emplace_back(std::move(id), std::make_unique<DataModel::Objects::CAction>(command, 1));
    }
  }
}

}  // namespace Orvel::Audio::Plugin
