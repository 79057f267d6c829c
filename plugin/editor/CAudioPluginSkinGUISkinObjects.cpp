// What the editor gives every skin it loads: its hooks, its actions and preset values, the per-parameter control
// setup actions ("Show_dsp.input<i>_ControlSetup" and "Show_dsp.output<i>_ControlSetup", each running the
// parameter's context menu) and the plug-in's objects, each as the skin asks for it.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/ModelMirroring.h"
#include "SkinEngine/plugin/ExposePluginObjects.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/editor/CMIDIAutomSetupCommand.h"
#include "plugin/midicontroller/IMIDIController.h"
#include "plugin/model/IAudioPluginModel.h"

namespace Orvel::Audio::Plugin {

// Setup actions are built for one skin load and receive pointers to that skin's data, so they go
// when the skin closes. Left in the list, they would be added again by the next
// RegisterSkinObjects, which hands over every entry it finds.
void CAudioPluginSkinGUI::CSkinLoadSteps::OnSkinClosed() {
  mEditor.mControlSetupActions.clear();
}

void CAudioPluginSkinGUI::CSkinLoadSteps::OnSkinDefines(Containers::INamedAttributes& defines) {
  mEditor.OnSkinDefines(defines);
}

// A derived editor's hook runs first, so it sees the request before any of the editor's own
// objects are in the model.
void CAudioPluginSkinGUI::CSkinLoadSteps::OnSkinPreParsed(AppEngine::ISkinModelExposure& exposure) {
  mEditor.OnSkinPreParsed(exposure);
  mEditor.RegisterSkinObjects(exposure);
}

void CAudioPluginSkinGUI::CSkinLoadSteps::OnSkinOpened() {
  mEditor.OnSkinOpened();
}

// A new skin choice for the preset counts as an edit of the preset, so it sets the modified flag.
void CAudioPluginSkinGUI::CSkinLoadSteps::OnPresetSkinChanged() {
  mEditor.mState.SetChangedSincePresetLoaded(true);
}

void CAudioPluginSkinGUI::OnSkinDefines(Containers::INamedAttributes& /*defines*/) {}
void CAudioPluginSkinGUI::OnSkinPreParsed(AppEngine::ISkinModelExposure& /*request*/) {}
void CAudioPluginSkinGUI::OnExposeObjects(AppEngine::ISkinModelExposure& /*request*/,
                                          AppEngine::ISkinModel& /*skinModel*/) {}
void CAudioPluginSkinGUI::OnSkinOpened() {}

// Picks the fixed actions first, then builds the setup actions and preset values, and only then
// fills the model with plug-in objects, actions and mirrored models. What the skin did not request
// is not created or added by the editor itself.
void CAudioPluginSkinGUI::RegisterSkinObjects(AppEngine::ISkinModelExposure& exposure) {
  AppEngine::ISkinModel& model = mSkinWindow.GetSkinData().GetSkinModel();
  const bool history = mConnections.GetHistoryManager() != nullptr;
  const bool presets = mConnections.GetPresetsManager() != nullptr;
  struct Entry {
    const char* id;
    DataModel::Objects::IConstAction* action;
    bool available;
  };
  // The identifiers are what skins bind, so renaming one breaks skins that use it. They need not
  // match the members: "SavePreset" runs SavePresetAs. Without a history manager "Undo" and "Redo"
  // are dropped even when requested, and a null action is dropped too.
  const Entry entries[] = {
      {"OpenMenu", &mOpenMenuAction, true},
      {"OpenPresetsMenu", &mOpenPresetsMenuAction, true},
      {"DisplayAbout", &mAboutAction, true},
      {"OpenManual", &mManualAction, true},
      {"OpenWebsite", &mWebsiteAction, true},
      {"Undo", mUndoAction.get(), history},
      {"Redo", mRedoAction.get(), history},
      {"LoadPreset", &mLoadPresetAction, presets},
      {"SavePreset", &mSavePresetAsAction, presets},
      {"SaveAsDefaultPreset", &mSaveAsDefaultAction, presets},
      {"NextPreset", &mNextPresetAction, presets},
      {"PreviousPreset", &mPreviousPresetAction, presets},
      {"ResetPresetMIDISettings", &mResetMIDISettingsAction, true},
  };
  std::vector<const Entry*> collected;
  for (const Entry& entry : entries)
    if (entry.available && entry.action != nullptr && exposure.IsRequested(entry.id)) collected.push_back(&entry);

  if (mConnections.GetMIDIController() != nullptr && mLastMIDIMessage != nullptr) {
    CreateControlSetupActions(exposure);
    // Zero flags mean the skin does not ask for the name, and then no value is created. The final
    // 1 passes the new value to the model, which deletes it.
    if (int flags = exposure.GetNameRequestFlags("current_preset.name")) {
      model.AddString("current_preset.name",
                      static_cast<AppEngine::SkinObject::ConstStringWrapper*>(CreatePresetNameValue()), flags, 1);
    }
    if (int flags = exposure.GetParamRequestFlags("current_preset.modified")) {
      model.AddParam("current_preset.modified",
                     static_cast<AppEngine::SkinObject::ConstParamWrapper*>(CreatePresetModifiedValue()), flags, 1);
    }
    OnExposeObjects(exposure, model);
  }

  // The last two commands have the same type, so swapping them would still compile but turn off
  // the MIDI defaults of the wrong side.
  AppEngine::ExposePluginObjects(mConnections, model, &exposure, &mSkinWindow.mUserEditPostCommand,
                                 &mSkinWindow.mChangeRecordCommand, &mInputDefaultsOffCommand,
                                 &mOutputDefaultsOffCommand);
  // The 0 leaves ownership with the editor: these actions are its members, and those in the next
  // loop belong to mControlSetupActions.
  for (const Entry* entry : collected) model.AddAction(entry->id, entry->action, 0);
  for (const auto& [id, action] : mControlSetupActions) model.AddAction(id.c_str(), action.get(), 0);
  if (IAudioPluginModel* plugin = mConnections.GetPluginModel()) {
    // The plug-in's models live on the model thread: the skin reads and writes their objects through thread
    // proxies, which also carry the companions (".info", ".max", ...) the skin names.
    AppEngine::ISkinModel* sources[] = {plugin->GetModel(), plugin->GetSharedModel(), plugin->GetGlobalModel()};
    // Any of the three models may be null and is then skipped.
    for (AppEngine::ISkinModel* source : sources)
      if (source != nullptr) AppEngine::MirrorModelObjects(model, *source, &exposure);
  }
}

void CAudioPluginSkinGUI::CreateControlSetupActions(AppEngine::ISkinModelExposure& exposure) {
  IMIDIController* controller = mConnections.GetMIDIController();
  if (controller == nullptr || mLastMIDIMessage == nullptr) return;
  // A side fills either params or inputs, since outputs are reached through a read-only interface
  // and inputs through a writable one.
  struct Side {
    const char* prefix;
    Containers::IVector<IMIDICCSetting>& settings;
    const IConnectedConstParams* params;
    const IConnectedParams* inputs;
    Core::TIValue<bool>* useDefaults;
    bool output;
  };
  const Side sides[] = {
      {"Show_dsp.input", controller->GetInputSettings(), nullptr, mConnections.GetInputParams(),
       mConnections.GetMIDIInputDefault(), false},
      {"Show_dsp.output", controller->GetOutputSettings(), mConnections.GetOutputParams(), nullptr,
       mConnections.GetMIDIOutputDefault(), true},
  };
  for (const Side& side : sides) {
    // With neither list connected the count is 0, so the loop below never reaches its dereference
    // of params.
    const int params = side.inputs != nullptr   ? side.inputs->GetCount()
                       : side.params != nullptr ? side.params->GetCount()
                                                : 0;
    // Setting i belongs to parameter i, so the shorter list sets the limit: 4 settings and 6
    // parameters give input0 to input3.
    const int count = std::min(side.settings.GetCount(), params);
    for (int i = 0; i < count; ++i) {
      std::string id = side.prefix + std::to_string(i) + "_ControlSetup";
      if (!exposure.IsRequested(id.c_str())) continue;
      const DataModel::Objects::IConstParamInfo& info =
          side.inputs != nullptr ? side.inputs->Get(i).GetInfo() : side.params->Get(i).GetInfo();
      auto* command = new CMIDIAutomSetupCommand(mSkinWindow, side.settings.Get(i), mLastMIDIMessage.get(), info,
                                                 &mSkinWindow.GetSkinData(), side.useDefaults, side.output,
                                                 &mChangeReportCommand, mConnections.GetHistoryManager(), i, &mState);
      // The 1 makes the action own the command, and the list owns the action.
      mControlSetupActions.emplace_back(std::move(id), std::make_unique<DataModel::Objects::CAction>(command, 1));
    }
  }
}

}  // namespace Orvel::Audio::Plugin
