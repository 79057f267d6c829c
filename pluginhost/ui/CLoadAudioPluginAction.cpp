/*
 * Ties a skin to one hosted plug-in: it finds the skin's objects by id, shares them with the
 * helpers for loading, editor, mapping, clipboard and undo, and follows the plug-in property.
 * Loading a file, pasting and removing all work by setting that property; its listener then swaps
 * the plug-in, refreshes the name, error, bypass and loaded values and restores the editor.
 * ReadAttributes has to come before Connect, which looks up the ids it stored, and Disconnect
 * undoes Connect and releases the plug-in.
 */
#include "pluginhost/ui/CLoadAudioPluginAction.h"

#include "SkinEngine/model/IDynamicObject.h"
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/string/CCharStringTokenizer.h"
#include "datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "pluginhost/IAudioPluginPropertyValue.h"
#include "pluginhost/ui/CPluginEditorWindow.h"

namespace Orvel::Audio::PluginHost {

using LoadAudioPluginActionDetail::WriteCaptured;

// ---- factory

// The editor's change report when the factory is given none: the skin window's two, in order.
class CLoadAudioPluginActionFactory::CSkinWindowChangeReport final : public Core::ICommand {
 public:
  explicit CSkinWindowChangeReport(AppEngine::CGUISkinWindow& window) : mWindow(window) {}
  void Execute() override {
    mWindow.mUserEditPostCommand.Execute();
    mWindow.mChangeRecordCommand.Execute();
  }

 private:
  AppEngine::CGUISkinWindow& mWindow;
};

CLoadAudioPluginActionFactory::CLoadAudioPluginActionFactory(AppEngine::CGUISkinWindow& skinWindow,
                                                             AppEngine::ISkinUI& skinData, Core::ICommand* changeReport,
                                                             AppEngine::ISkinModel* preferences, bool mayHost)
    : mSkinWindow(skinWindow),
      mSkinData(skinData),
      mChangeReport(changeReport),
      mPreferences(preferences),
      mMayHost(mayHost) {
  // The created actions get this report as a plain pointer. When the factory owns it, the factory
  // has to outlive the actions that use it.
  if (mChangeReport == nullptr) {
    mOwnChangeReport = std::make_unique<CSkinWindowChangeReport>(skinWindow);
    mChangeReport = mOwnChangeReport.get();
  }
}

// Defined here because the owned report's class is complete only in this file, and deleting it
// needs the complete type.
CLoadAudioPluginActionFactory::~CLoadAudioPluginActionFactory() = default;

AppEngine::ICustomAction* CLoadAudioPluginActionFactory::Create(
    const Containers::IConstNamedAttributes& attributes) const {
  auto* action = new CLoadAudioPluginAction(mSkinWindow, mSkinData, mChangeReport, mPreferences);
  // Has to be set before Connect, which may already load a stored plug-in.
  action->SetHostingAllowed(mMayHost);
  action->ReadAttributes(attributes);
  return action;
}

// ---- attributes and connection

CLoadAudioPluginAction::CLoadAudioPluginAction(AppEngine::CGUISkinWindow& skinWindow, AppEngine::ISkinUI& skinData,
                                               Core::ICommand* changeReport, AppEngine::ISkinModel* preferences)
    : mSkinWindow(skinWindow),
      mLoader(*this, mSkin, skinWindow, preferences),
      mEditor(*this, mSkin, skinWindow, skinData, mDisplayPrefix),
      mMapping(*this, mSkin, skinWindow, skinData, mMappingEnabledIds),
      mClipboard(*this, mSkin, mLoader),
      mUndo(mSkin, skinData, changeReport) {}

CLoadAudioPluginAction::~CLoadAudioPluginAction() = default;

void CLoadAudioPluginAction::ReadAttributes(const Containers::IConstNamedAttributes& attributes) {
  // Name i fills mIds[i], so the order here has to match the EId constants; an id added there
  // needs its name at the same place.
  static constexpr const char* kNames[kIdCount] = {"plugin_property_id",
                                                   "sample_rate_param_id",
                                                   "max_block_size_param_id",
                                                   "plugin_name_string_id",
                                                   "plugin_error_param_id",
                                                   "plugin_bypass_param_id",
                                                   "plugin_loaded_param_id",
                                                   "plugin_show_editor_param_id",
                                                   "plugin_editor_h_position_param_id",
                                                   "plugin_editor_v_position_param_id",
                                                   "track_plugin_undo_param_id",
                                                   "vst_path_string_id",
                                                   "param_mapping_property_id",
                                                   "message_string_id"};
  for (int i = 0; i < kIdCount; ++i) {
    const char* value = attributes.GetValue(kNames[i]);
    // A missing attribute becomes an empty id, which Connect takes as an optional object the skin
    // does not use.
    mIds[i] = value != nullptr ? value : "";
  }
  // These two ids have defaults, so a skin that leaves them out still gets its audio
  // configuration.
  if (mIds[kSampleRate].Length() == 0) mIds[kSampleRate] = "dsp.sample_rate";
  if (mIds[kMaxBlockSize].Length() == 0) mIds[kMaxBlockSize] = "dsp.max_block_size";
  const char* prefix = attributes.GetValue("display_prefix");
  mDisplayPrefix = prefix != nullptr ? prefix : "";
  // Splits a value at its semicolons, so "a;b" gives two ids. The list is cleared first, so that
  // reading attributes again replaces the ids; a missing or empty attribute leaves it empty.
  const auto readList = [&attributes](const char* name, std::vector<Core::CCharString>& list) {
    list.clear();
    const char* value = attributes.GetValue(name);
    if (value == nullptr || value[0] == '\0') return;
    const Core::CCharString source(value);
    Core::CCharStringTokenizer tokens(source, ';');
    for (tokens.First(); !tokens.IsDone(); tokens.Next()) list.emplace_back(tokens.GetToken());
  };
  readList("mapping_parameters_ids", mMappingParamIds);
  readList("mapping_parameters_names_strings_ids", mMappingNameIds);
  readList("mapping_enabled_param_ids", mMappingEnabledIds);
}

// The log is not owned and may be null. The previous one is returned so that the caller can put it
// back.
Core::IMessageLog* CLoadAudioPluginAction::SetMessageLog(Core::IMessageLog* log) {
  Core::IMessageLog* previous = mLog;
  mLog = log;
  return previous;
}

namespace LoadAudioPluginActionDetail {

// The object under id offering the interface, or null after a report to the log.
template <class T>
T* Find(AppEngine::IAppModelConnect& model, Core::IMessageLog* log, const Core::CCharString& id,
        const char* interfaceId) {
  const char* text = id.GetText() != nullptr ? id.GetText() : "";
  Runtime::IDynamicObject* object = model.GetObject(text);
  void* found = object != nullptr ? object->GetInterface(interfaceId) : nullptr;
  if (found == nullptr && log != nullptr) {
    Core::CCharString message(text);
    // The id is text, never a format.
    message.Append(object == nullptr ? ": Unknown identifier (object does not exist)."
                                     : ": Unknown object identifier (wrong object type).");
    log->AddMessage(Core::kMessageError, message.GetText(), 0);
  }
  // The cast comes from a void pointer, so interfaceId has to be the one that belongs to T; the
  // compiler cannot notice a mismatch.
  return static_cast<T*>(found);
}

}  // namespace LoadAudioPluginActionDetail

bool CLoadAudioPluginAction::Connect(AppEngine::IAppModelConnect& model) {
  using LoadAudioPluginActionDetail::Find;
  namespace Id = AppEngine::InterfaceId;
  // Leaves the earlier model first, so that connecting again does not add the listeners and the
  // mapping entries a second time.
  Disconnect();
  // Set before the property is read below, because a plug-in loaded there gets listeners that post
  // through this invoker.
  mSkin.invoker = model.GetThreadInvoker();
  mSkin.pluginProperty = Find<CustomProperty>(model, mLog, mIds[kPluginProperty], Id::kCustomProperty);
  {
    // The index is what remains of the property id without its fixed part: "dsp.input_property2"
    // leaves "2" and gives 2. When no number can be read from the rest, the index is -1.
    Core::CCharString rest(mIds[kPluginProperty]);
    rest.ReplaceAll("dsp.input_property", "");
    int index = -1;
    mSkin.pluginPropertyIndex =
        rest.GetText() != nullptr && Core::CCharString::StrToInt(rest.GetText(), index) > 0 ? index : -1;
  }
  mSkin.sampleRate = Find<ConstParam>(model, mLog, mIds[kSampleRate], Id::kConstParam);
  mSkin.maxBlockSize = Find<ConstParam>(model, mLog, mIds[kMaxBlockSize], Id::kConstParam);
  // These two and "alive" have fixed ids, which no attribute can change.
  mSkin.inputsCount = Find<ConstParam>(model, mLog, Core::CCharString("dsp.connected_inputs_count"), Id::kConstParam);
  mSkin.outputsCount = Find<ConstParam>(model, mLog, Core::CCharString("dsp.connected_outputs_count"), Id::kConstParam);
  mSkin.alive = Find<ConstParam>(model, mLog, Core::CCharString("alive"), Id::kConstParam);

  // An empty id gives null without a lookup, so the log reports only ids that were named but could
  // not be resolved.
  const auto param = [&](EId field) -> Param* {
    return mIds[field].Length() > 0 ? Find<Param>(model, mLog, mIds[field], Id::kParam) : nullptr;
  };
  const auto string = [&](EId field) -> String* {
    return mIds[field].Length() > 0 ? Find<String>(model, mLog, mIds[field], Id::kString) : nullptr;
  };
  mSkin.nameString = string(kNameString);
  mSkin.errorParam = param(kErrorParam);
  mSkin.loadedParam = param(kLoadedParam);
  mSkin.bypassParam = param(kBypassParam);
  mSkin.showEditorParam = param(kShowEditorParam);
  mSkin.hPositionParam = param(kHPositionParam);
  mSkin.vPositionParam = param(kVPositionParam);
  mSkin.trackUndoParam = param(kTrackUndoParam);
  mSkin.folderString = string(kFolderString);
  if (mIds[kMappingProperty].Length() > 0)
    mSkin.mappingProperty = Find<CustomProperty>(model, mLog, mIds[kMappingProperty], Id::kCustomProperty);
  mSkin.messageString = string(kMessageString);

  // A failed lookup still adds its null, so that entry i keeps belonging to id i. Code that reads
  // these three lists has to expect null entries.
  for (const Core::CCharString& id : mMappingParamIds)
    mSkin.mappingParams.push_back(Find<Param>(model, mLog, id, Id::kParam));
  for (const Core::CCharString& id : mMappingNameIds)
    mSkin.mappingNames.push_back(Find<String>(model, mLog, id, Id::kString));
  for (const Core::CCharString& id : mMappingEnabledIds)
    mSkin.mappingEnabled.push_back(Find<Param>(model, mLog, id, Id::kParam));

  // Listening starts after the lookups, because the call below already writes the skin's values
  // and applies the mapping. It is made by hand since the property may hold a value from before
  // the listener was added.
  if (mSkin.pluginProperty != nullptr) {
    mSkin.pluginProperty->GetValueChangedEvent().AddListener(&mPluginPropertyListener);
    OnPluginPropertyChanged();
  }
  if (mSkin.mappingProperty != nullptr) {
    mSkin.mappingProperty->GetValueChangedEvent().AddListener(mMapping.GetMappingPropertyListener());
    mMapping.ApplyMapping();
  }
  if (mSkin.alive != nullptr) mSkin.alive->GetValueChangedEvent().AddListener(mEditor.GetAliveListener());
  if (mSkin.trackUndoParam != nullptr)
    mSkin.trackUndoParam->GetValueChangedEvent().AddListener(mUndo.GetTrackUndoListener());
  // Added after the first pass over the property, so the bypass value written there does not come
  // back as a change.
  if (mSkin.bypassParam != nullptr) mSkin.bypassParam->GetValueChangedEvent().AddListener(&mBypassListener);
  if (mSkin.showEditorParam != nullptr)
    mSkin.showEditorParam->GetValueChangedEvent().AddListener(mEditor.GetShowEditorListener());
  // Both positions share one listener, so a change of either runs the same handler.
  if (mSkin.hPositionParam != nullptr)
    mSkin.hPositionParam->GetValueChangedEvent().AddListener(mEditor.GetPositionListener());
  if (mSkin.vPositionParam != nullptr)
    mSkin.vPositionParam->GetValueChangedEvent().AddListener(mEditor.GetPositionListener());
  if (Core::IEventProvider* moved = mSkinWindow.GetWindowChangedEvent())
    moved->AddListener(mEditor.GetSkinViewMovedListener());
  // Only these three objects decide the result. On false the objects that were found stay
  // connected until Disconnect.
  return mSkin.pluginProperty != nullptr && mSkin.sampleRate != nullptr && mSkin.alive != nullptr;
}

// Connect calls this first, even on an action that was never connected, so each step has to cope
// with objects that are null.
void CLoadAudioPluginAction::Disconnect() {
  if (Core::IEventProvider* moved = mSkinWindow.GetWindowChangedEvent())
    moved->RemoveAllListener(mEditor.GetSkinViewMovedListener());
  const auto leave = [](auto* object, Core::ICommand* command) {
    if (object != nullptr) object->GetValueChangedEvent().RemoveAllListener(command);
  };
  // The listeners come off while the pointers are still set; once these are cleared, the objects
  // can no longer be reached.
  leave(mSkin.pluginProperty, &mPluginPropertyListener);
  leave(mSkin.mappingProperty, mMapping.GetMappingPropertyListener());
  leave(mSkin.trackUndoParam, mUndo.GetTrackUndoListener());
  leave(mSkin.bypassParam, &mBypassListener);
  leave(mSkin.showEditorParam, mEditor.GetShowEditorListener());
  leave(mSkin.hPositionParam, mEditor.GetPositionListener());
  leave(mSkin.vPositionParam, mEditor.GetPositionListener());
  leave(mSkin.alive, mEditor.GetAliveListener());
  // Cleared ahead of the editor and the plug-in, so that taking those down cannot write to the
  // skin's parameters any more.
  mSkin.pluginProperty = nullptr;
  mSkin.errorParam = nullptr;
  mSkin.loadedParam = nullptr;
  mSkin.bypassParam = nullptr;
  mSkin.showEditorParam = nullptr;
  mSkin.trackUndoParam = nullptr;
  mSkin.hPositionParam = nullptr;
  mSkin.vPositionParam = nullptr;
  mSkin.mappingProperty = nullptr;
  mSkin.alive = nullptr;
  mSkin.sampleRate = nullptr;
  mSkin.maxBlockSize = nullptr;
  mSkin.inputsCount = nullptr;
  mSkin.outputsCount = nullptr;
  // The window goes before the plug-in, because it may still show that plug-in's editor.
  mEditor.DeleteEditorWindow();
  // Without the invoker the unloading below deletes listeners at once: the skin's queue is gone by now.
  mSkin.invoker = nullptr;
  UnloadPlugin();
  mSkin.nameString = nullptr;
  mSkin.folderString = nullptr;
  mSkin.messageString = nullptr;
  // The mapping controls are dropped after UnloadPlugin, which first removes the mapped parameters
  // that drive them.
  mSkin.mappingParams.clear();
  mSkin.mappingNames.clear();
  mSkin.mappingEnabled.clear();
}

// ---- state

Plugin::IAudioPlugin* CLoadAudioPluginAction::GetLoadedPlugin() const {
  // Null has two causes: there is no holder, or there is a holder whose plug-in could not be
  // loaded.
  return mPlugin != nullptr ? mPlugin->Get() : nullptr;
}

IAudioPluginPropertyValue* CLoadAudioPluginAction::GetPropertyValue() const {
  if (mSkin.pluginProperty == nullptr) return nullptr;
  const DataModel::Objects::IDynamicPropertyValue& value = mSkin.pluginProperty->GetValue();
  // Null when the value is of another kind, such as the empty one RemovePlugin sets. The const is
  // cast away because LoadStoredPlugin loads into the stored value in place.
  return static_cast<IAudioPluginPropertyValue*>(
      const_cast<void*>(value.GetInterface(IAudioPluginPropertyValue::InterfaceId)));
}

bool CLoadAudioPluginAction::IsEditorOpen() const {
  return mEditor.IsEditorOpen();
}

// ---- loading, replacing, unloading

void CLoadAudioPluginAction::OnPluginPropertyChanged() {
  // Read at the start because the window may be deleted or emptied below; the last line uses it to
  // bring the editor back.
  const bool wasShown = mEditor.IsEditorShown();
  Core::IRefCountItem<Plugin::IAudioPlugin*>* next = nullptr;
  IAudioPluginPropertyValue* value = GetPropertyValue();
  if (value != nullptr) {
    // A plug-in named by a state or a paste is loaded here, where it is first needed.
    mLoader.LoadStoredPlugin(*value);
    next = value->GetPlugin();
    // A clone sharing the holder: nothing changed.
    if (next == mPlugin && mPlugin != nullptr) return;
  }
  // A holder alone is not enough, since it may be empty when its plug-in is missing. Only a real
  // plug-in lets the window stay for reuse.
  const bool nextHasPlugin = next != nullptr && next->Get() != nullptr;
  if (mPlugin != nullptr) {
    // Nothing follows that could fill the window, so it is deleted, the stored position is reset
    // and the show parameter is written as 0.
    if (mEditor.GetWindow() != nullptr && !nextHasPlugin) {
      mEditor.DeleteEditorWindow();
      WriteCaptured(mSkin.hPositionParam, kNoPosition);
      WriteCaptured(mSkin.vPositionParam, kNoPosition);
      mEditor.WriteShowEditor(0.0, true);
    } else if (mEditor.GetWindow() != nullptr) {
      // The window stays for the next plug-in, but has to let go of the old editor before
      // UnloadPlugin releases the plug-in behind it.
      mEditor.GetWindow()->SetEditor(nullptr, nullptr, nullptr);
    }
    UnloadPlugin();
  }
  if (value != nullptr) {
    // The holder belongs to the value, so the action takes a reference of its own, which
    // UnloadPlugin gives back. With no value mPlugin stays null.
    mPlugin = next;
    if (mPlugin != nullptr) mPlugin->Retain();
  }
  if (Plugin::IAudioPlugin* plugin = GetLoadedPlugin()) {
    mUndo.ListenToHostedParams(plugin, true);
    mRaisedEvents.Follow(plugin);
    if (mSkin.nameString != nullptr) mSkin.nameString->SetValue(plugin->GetInfo().GetName());
    if (mSkin.errorParam != nullptr) mSkin.errorParam->SetValue(0.0);
    // The plug-in's own state goes to the skin here, so a newly loaded plug-in is not bypassed by
    // what the parameter held before.
    if (mSkin.bypassParam != nullptr) mSkin.bypassParam->SetValue(plugin->GetProcessor().IsBypassed() ? 1.0 : 0.0);
    // UnloadPlugin ends learn mode, so this is reached when no holder was there before: learning
    // switched on without a plug-in starts now.
    if (mMapping.IsLearning()) mMapping.StartLearning();
    mMapping.ApplyMapping();
  } else if (mSkin.pluginProperty != nullptr) {
    // A value without a plug-in names one that is not loaded, for instance because hosting is
    // refused, and counts as an error. No value means an empty slot, which does not.
    if (value != nullptr) {
      if (mSkin.nameString != nullptr) mSkin.nameString->SetValue("Plug-In Missing!");
      if (mSkin.errorParam != nullptr) mSkin.errorParam->SetValue(1.0);
    } else {
      if (mSkin.nameString != nullptr) mSkin.nameString->SetValue("No Plug-in");
      if (mSkin.errorParam != nullptr) mSkin.errorParam->SetValue(0.0);
    }
    if (mSkin.bypassParam != nullptr) mSkin.bypassParam->SetValue(0.0);
  }
  if (mSkin.loadedParam != nullptr) mSkin.loadedParam->SetValue(GetLoadedPlugin() != nullptr ? 1.0 : 0.0);
  ShowEditor(wasShown, false);
}

void CLoadAudioPluginAction::UnloadPlugin() {
  // Learners and mapped parameters listen to the plug-in's parameters, so they go before the
  // release, which may destroy those.
  mMapping.EndLearnMode();
  mMapping.StopLearning();
  mMapping.ClearMappedParameters();
  if (mPlugin != nullptr) {
    mRaisedEvents.Follow(nullptr);
    // GetLoadedPlugin reads mPlugin, so the listeners have to come off before it is released and
    // set to null.
    mUndo.ListenToHostedParams(GetLoadedPlugin(), false);
    mPlugin->Release();
    mPlugin = nullptr;
  }
  // A gesture still open in the old plug-in would otherwise keep the count above zero, and later
  // gestures would never finish.
  mUndo.ResetGestures();
}

void CLoadAudioPluginAction::RemovePlugin() {
  if (mSkin.pluginProperty == nullptr) return;
  MapParameter(-1);
  const DataModel::Objects::CEmptyDynamicPropertyValue empty;
  mSkin.pluginProperty->BeginCapture();
  // Nothing is unloaded here directly. The property's listener finds no plug-in value, deletes the
  // editor window, unloads the plug-in and shows "No Plug-in".
  mSkin.pluginProperty->SetValue(empty);
  mSkin.pluginProperty->EndCapture();
}

// ---- what the helpers do

void CLoadAudioPluginAction::LoadPluginFile(const char* path, int32_t shellId) {
  // The methods from here to ToggleLearnMode only pass on to a helper. The helpers use some of
  // them too: the loader and the clipboard reach the mapping and the editor through the action and
  // need not know those helpers.
  mLoader.LoadPluginFile(path, shellId);
}

void CLoadAudioPluginAction::CopyPlugin() {
  mClipboard.CopyPlugin();
}

bool CLoadAudioPluginAction::CanPastePlugin() const {
  return mClipboard.CanPastePlugin();
}

void CLoadAudioPluginAction::PastePlugin() {
  mClipboard.PastePlugin();
}

void CLoadAudioPluginAction::ToggleEditor() {
  mEditor.ToggleEditor();
}

void CLoadAudioPluginAction::CenterEditor() {
  mEditor.CenterEditor();
}

void CLoadAudioPluginAction::ShowEditor(bool show, bool writeParam) {
  mEditor.ShowEditor(show, writeParam);
}

void CLoadAudioPluginAction::ShowEditorOrReportError(bool show, bool writeParam) {
  mEditor.ShowEditorOrReportError(show, writeParam);
}

void CLoadAudioPluginAction::ToggleTrackUndo() {
  mUndo.ToggleTrackUndo();
}

bool CLoadAudioPluginAction::ToggleMapping(CParamsMappingTable& table, int paramIndex) {
  return mMapping.ToggleMapping(table, paramIndex);
}

bool CLoadAudioPluginAction::MapParameter(int paramIndex) {
  return mMapping.MapParameter(paramIndex);
}

void CLoadAudioPluginAction::MapParameterCommand(int paramIndex) {
  mMapping.MapParameterCommand(paramIndex);
}

void CLoadAudioPluginAction::MapAllParameters() {
  mMapping.MapAllParameters();
}

void CLoadAudioPluginAction::ToggleLearnMode() {
  mMapping.ToggleLearnMode();
}

// ---- bypass

void CLoadAudioPluginAction::OnBypassParamChanged() {
  // A change made while no plug-in is loaded does not last, because the next plug-in writes its
  // own state over the parameter.
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (mSkin.bypassParam != nullptr && plugin != nullptr)
    plugin->GetProcessor().SetBypass(mSkin.bypassParam->GetValue() != 0);
}

void CLoadAudioPluginAction::ToggleBypass() {
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (plugin == nullptr) return;
  // Starts from the plug-in's state and not from the parameter, so it also works in a skin without
  // a bypass parameter. Where there is one, its listener sets the same state once more, which
  // changes nothing.
  const bool bypass = !plugin->GetProcessor().IsBypassed();
  plugin->GetProcessor().SetBypass(bypass);
  if (mSkin.bypassParam != nullptr) mSkin.bypassParam->SetValue(bypass ? 1.0 : 0.0);
}

}  // namespace Orvel::Audio::PluginHost
