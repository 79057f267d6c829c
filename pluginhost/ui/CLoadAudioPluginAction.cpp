#include "pluginhost/ui/CLoadAudioPluginAction.h"

#include <cmath>
#include <limits>

#include "SkinEngine/model/CAppNamedObjectsMTProxyFactory.h"
#include "SkinEngine/model/IDynamicObject.h"
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/clipboard/CObjectClipboard.h"
#include "core/string/CCharStringTokenizer.h"
#include "datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "gui/dialogs/CMessageBox.h"
#include "platform/x11/CClipboard.h"
#include "plugin/paths/CPickedFiles.h"
#include "pluginhost/CParamsMappingTable.h"
#include "pluginhost/CVSTAudioPluginPropertyValue.h"
#include "pluginhost/ui/CPluginEditorWindow.h"

// ---- CParameterListener

CParameterListener::CParameterListener(Orvel::DataModel::Objects::ICaptureParam* param,
                                       Orvel::System::IThreadInvoker* invoker)
    : mParam(param),
      mCaptureBegun(invoker, this, &CParameterListener::RunCaptureBegun),
      mValueChanged(invoker, this, &CParameterListener::RunValueChanged),
      mCaptureEnded(invoker, this, &CParameterListener::RunCaptureEnded) {
  if (mParam == nullptr) return;
  mParam->GetCaptureBegunEvent().AddListener(&mCaptureBegun);
  mParam->GetValueChangedEvent().AddListener(&mValueChanged);
  mParam->GetCaptureEndedEvent().AddListener(&mCaptureEnded);
}

CParameterListener::~CParameterListener() {
  CParameterListener::Disconnect();
}

void CParameterListener::Disconnect() {
  if (mParam == nullptr) return;
  mParam->GetCaptureBegunEvent().RemoveAllListener(&mCaptureBegun);
  mParam->GetValueChangedEvent().RemoveAllListener(&mValueChanged);
  mParam->GetCaptureEndedEvent().RemoveAllListener(&mCaptureEnded);
  mParam = nullptr;
}

namespace Orvel::Audio::PluginHost {

namespace LoadAudioPluginActionDetail {

// Whole numbers from skin values; anything not finite or out of range is none.
int Truncate(double value, int none) {
  if (!std::isfinite(value) || value >= static_cast<double>(std::numeric_limits<int>::max()) ||
      value <= static_cast<double>(std::numeric_limits<int>::min()))
    return none;
  return static_cast<int>(value);
}

const char* BitsText() {
  return sizeof(void*) == 4 ? "32-bit " : "64-bit ";
}

}  // namespace LoadAudioPluginActionDetail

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
                                                             AppEngine::ISkinModel* preferences)
    : mSkinWindow(skinWindow), mSkinData(skinData), mChangeReport(changeReport), mPreferences(preferences) {
  if (mChangeReport == nullptr) {
    mOwnChangeReport = std::make_unique<CSkinWindowChangeReport>(skinWindow);
    mChangeReport = mOwnChangeReport.get();
  }
}

CLoadAudioPluginActionFactory::~CLoadAudioPluginActionFactory() = default;

AppEngine::ICustomAction* CLoadAudioPluginActionFactory::Create(
    const Containers::IConstNamedAttributes& attributes) const {
  auto* action = new CLoadAudioPluginAction(mSkinWindow, mSkinData, mChangeReport, mPreferences);
  action->ReadAttributes(attributes);
  return action;
}

// ---- attributes and connection

CLoadAudioPluginAction::CLoadAudioPluginAction(AppEngine::CGUISkinWindow& skinWindow, AppEngine::ISkinUI& skinData,
                                               Core::ICommand* changeReport, AppEngine::ISkinModel* preferences)
    : mSkinWindow(skinWindow), mSkinData(skinData), mChangeReport(changeReport), mPreferences(preferences) {}

CLoadAudioPluginAction::~CLoadAudioPluginAction() = default;

void CLoadAudioPluginAction::ReadAttributes(const Containers::IConstNamedAttributes& attributes) {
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
    mIds[i] = value != nullptr ? value : "";
  }
  if (mIds[kSampleRate].Length() == 0) mIds[kSampleRate] = "dsp.sample_rate";
  if (mIds[kMaxBlockSize].Length() == 0) mIds[kMaxBlockSize] = "dsp.max_block_size";
  const char* prefix = attributes.GetValue("display_prefix");
  mDisplayPrefix = prefix != nullptr ? prefix : "";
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
  return static_cast<T*>(found);
}

}  // namespace LoadAudioPluginActionDetail

bool CLoadAudioPluginAction::Connect(AppEngine::IAppModelConnect& model) {
  using LoadAudioPluginActionDetail::Find;
  namespace Id = AppEngine::InterfaceId;
  Disconnect();
  mInvoker = model.GetThreadInvoker();
  mPluginProperty = Find<CustomProperty>(model, mLog, mIds[kPluginProperty], Id::kCustomProperty);
  {
    Core::CCharString rest(mIds[kPluginProperty]);
    rest.ReplaceAll("dsp.input_property", "");
    int index = -1;
    mPluginPropertyIndex =
        rest.GetText() != nullptr && Core::CCharString::StrToInt(rest.GetText(), index) > 0 ? index : -1;
  }
  mSampleRate = Find<ConstParam>(model, mLog, mIds[kSampleRate], Id::kConstParam);
  mMaxBlockSize = Find<ConstParam>(model, mLog, mIds[kMaxBlockSize], Id::kConstParam);
  mInputsCount = Find<ConstParam>(model, mLog, Core::CCharString("dsp.connected_inputs_count"), Id::kConstParam);
  mOutputsCount = Find<ConstParam>(model, mLog, Core::CCharString("dsp.connected_outputs_count"), Id::kConstParam);
  mAlive = Find<ConstParam>(model, mLog, Core::CCharString("alive"), Id::kConstParam);

  const auto param = [&](EId field) -> Param* {
    return mIds[field].Length() > 0 ? Find<Param>(model, mLog, mIds[field], Id::kParam) : nullptr;
  };
  const auto string = [&](EId field) -> String* {
    return mIds[field].Length() > 0 ? Find<String>(model, mLog, mIds[field], Id::kString) : nullptr;
  };
  mNameString = string(kNameString);
  mErrorParam = param(kErrorParam);
  mLoadedParam = param(kLoadedParam);
  mBypassParam = param(kBypassParam);
  mShowEditorParam = param(kShowEditorParam);
  mHPositionParam = param(kHPositionParam);
  mVPositionParam = param(kVPositionParam);
  mTrackUndoParam = param(kTrackUndoParam);
  mFolderString = string(kFolderString);
  if (mIds[kMappingProperty].Length() > 0)
    mMappingProperty = Find<CustomProperty>(model, mLog, mIds[kMappingProperty], Id::kCustomProperty);
  mMessageString = string(kMessageString);

  for (const Core::CCharString& id : mMappingParamIds)
    mMappingParams.push_back(Find<Param>(model, mLog, id, Id::kParam));
  for (const Core::CCharString& id : mMappingNameIds)
    mMappingNames.push_back(Find<String>(model, mLog, id, Id::kString));
  for (const Core::CCharString& id : mMappingEnabledIds)
    mMappingEnabled.push_back(Find<Param>(model, mLog, id, Id::kParam));

  if (mPluginProperty != nullptr) {
    mPluginProperty->GetValueChangedEvent().AddListener(&mPluginPropertyListener);
    OnPluginPropertyChanged();
  }
  if (mMappingProperty != nullptr) {
    mMappingProperty->GetValueChangedEvent().AddListener(&mMappingPropertyListener);
    ApplyMapping();
  }
  if (mAlive != nullptr) mAlive->GetValueChangedEvent().AddListener(&mAliveListener);
  if (mTrackUndoParam != nullptr) mTrackUndoParam->GetValueChangedEvent().AddListener(&mTrackUndoListener);
  if (mBypassParam != nullptr) mBypassParam->GetValueChangedEvent().AddListener(&mBypassListener);
  if (mShowEditorParam != nullptr) mShowEditorParam->GetValueChangedEvent().AddListener(&mShowEditorListener);
  if (mHPositionParam != nullptr) mHPositionParam->GetValueChangedEvent().AddListener(&mPositionListener);
  if (mVPositionParam != nullptr) mVPositionParam->GetValueChangedEvent().AddListener(&mPositionListener);
  if (Core::IEventProvider* moved = mSkinWindow.GetWindowChangedEvent()) moved->AddListener(&mSkinViewMoved);
  return mPluginProperty != nullptr && mSampleRate != nullptr && mAlive != nullptr;
}

void CLoadAudioPluginAction::Disconnect() {
  if (Core::IEventProvider* moved = mSkinWindow.GetWindowChangedEvent()) moved->RemoveAllListener(&mSkinViewMoved);
  const auto leave = [](auto* object, Core::ICommand* command) {
    if (object != nullptr) object->GetValueChangedEvent().RemoveAllListener(command);
  };
  leave(mPluginProperty, &mPluginPropertyListener);
  leave(mMappingProperty, &mMappingPropertyListener);
  leave(mTrackUndoParam, &mTrackUndoListener);
  leave(mBypassParam, &mBypassListener);
  leave(mShowEditorParam, &mShowEditorListener);
  leave(mHPositionParam, &mPositionListener);
  leave(mVPositionParam, &mPositionListener);
  leave(mAlive, &mAliveListener);
  mPluginProperty = nullptr;
  mErrorParam = nullptr;
  mLoadedParam = nullptr;
  mBypassParam = nullptr;
  mShowEditorParam = nullptr;
  mTrackUndoParam = nullptr;
  mHPositionParam = nullptr;
  mVPositionParam = nullptr;
  mMappingProperty = nullptr;
  mAlive = nullptr;
  mSampleRate = nullptr;
  mMaxBlockSize = nullptr;
  mInputsCount = nullptr;
  mOutputsCount = nullptr;
  DeleteEditorWindow();
  // Without the invoker the unloading below deletes listeners at once: the skin's queue is gone by now.
  mInvoker = nullptr;
  UnloadPlugin();
  mNameString = nullptr;
  mFolderString = nullptr;
  mMessageString = nullptr;
  mMappingParams.clear();
  mMappingNames.clear();
  mMappingEnabled.clear();
}

// ---- state

Plugin::IAudioPlugin* CLoadAudioPluginAction::GetLoadedPlugin() const {
  return mPlugin != nullptr ? mPlugin->Get() : nullptr;
}

IAudioPluginPropertyValue* CLoadAudioPluginAction::GetPropertyValue() const {
  if (mPluginProperty == nullptr) return nullptr;
  const DataModel::Objects::IDynamicPropertyValue& value = mPluginProperty->GetValue();
  return static_cast<IAudioPluginPropertyValue*>(
      const_cast<void*>(value.GetInterface(IAudioPluginPropertyValue::InterfaceId)));
}

bool CLoadAudioPluginAction::IsAlive() const {
  // A skin without "alive" is taken as running.
  return mAlive == nullptr || mAlive->GetValue() != 0;
}

bool CLoadAudioPluginAction::IsEditorOpen() const {
  return mEditorWindow != nullptr && mEditorWindow->IsCreated();
}

bool CLoadAudioPluginAction::IsEditorShown() const {
  return mShowEditorParam != nullptr ? mShowEditorParam->GetValue() != 0 : IsEditorOpen();
}

void CLoadAudioPluginAction::WriteCaptured(Param* param, double value) {
  if (param == nullptr) return;
  param->BeginCapture();
  param->SetValue(value);
  param->EndCapture();
}

void CLoadAudioPluginAction::WriteCaptured(String* string, const char* text) {
  if (string == nullptr) return;
  string->BeginCapture();
  string->SetValue(text != nullptr ? text : "");
  string->EndCapture();
}

void CLoadAudioPluginAction::WriteShowEditor(double value, bool bracket) {
  if (mShowEditorParam == nullptr) return;
  mShowEditorSync = false;
  if (bracket) mSkinData.BeginCapture();
  WriteCaptured(mShowEditorParam, value);
  if (bracket) mSkinData.EndCapture();
  mShowEditorSync = true;
}

// ---- loading, replacing, unloading

void CLoadAudioPluginAction::LoadStoredPlugin(IAudioPluginPropertyValue& value) {
  auto* vst = static_cast<CVSTAudioPluginPropertyValue*>(value.GetInterface(CVSTAudioPluginPropertyValue::ClassId));
  if (vst == nullptr || !vst->IsLoadPending()) return;
  ConnectPreferences(*vst);
  if (vst->GetAudioInfo().sampleRate == -1.0) ConfigureAudio(*vst);
  vst->LoadStoredPlugin();
}

void CLoadAudioPluginAction::OnPluginPropertyChanged() {
  const bool wasShown = IsEditorShown();
  Core::IRefCountItem<Plugin::IAudioPlugin*>* next = nullptr;
  IAudioPluginPropertyValue* value = GetPropertyValue();
  if (value != nullptr) {
    // A plug-in named by a state or a paste is loaded here, where it is first needed.
    LoadStoredPlugin(*value);
    next = value->GetPlugin();
    // A clone sharing the holder: nothing changed.
    if (next == mPlugin && mPlugin != nullptr) return;
  }
  const bool nextHasPlugin = next != nullptr && next->Get() != nullptr;
  if (mPlugin != nullptr) {
    if (mEditorWindow != nullptr && !nextHasPlugin) {
      DeleteEditorWindow();
      WriteCaptured(mHPositionParam, kNoPosition);
      WriteCaptured(mVPositionParam, kNoPosition);
      WriteShowEditor(0.0, true);
    } else if (mEditorWindow != nullptr) {
      mEditorWindow->SetEditor(nullptr, nullptr, nullptr);
    }
    UnloadPlugin();
  }
  if (value != nullptr) {
    mPlugin = next;
    if (mPlugin != nullptr) mPlugin->Retain();
  }
  if (Plugin::IAudioPlugin* plugin = GetLoadedPlugin()) {
    ListenToHostedParams(true);
    if (mNameString != nullptr) mNameString->SetValue(plugin->GetInfo().GetName());
    if (mErrorParam != nullptr) mErrorParam->SetValue(0.0);
    if (mBypassParam != nullptr) mBypassParam->SetValue(plugin->GetProcessor().IsBypassed() ? 1.0 : 0.0);
    if (mLearnMode) StartLearning();
    ApplyMapping();
  } else if (mPluginProperty != nullptr) {
    if (value != nullptr) {
      if (mNameString != nullptr) mNameString->SetValue("Plug-In Missing!");
      if (mErrorParam != nullptr) mErrorParam->SetValue(1.0);
    } else {
      if (mNameString != nullptr) mNameString->SetValue("No Plug-in");
      if (mErrorParam != nullptr) mErrorParam->SetValue(0.0);
    }
    if (mBypassParam != nullptr) mBypassParam->SetValue(0.0);
  }
  if (mLoadedParam != nullptr) mLoadedParam->SetValue(GetLoadedPlugin() != nullptr ? 1.0 : 0.0);
  ShowEditor(wasShown, false);
}

void CLoadAudioPluginAction::ListenToHostedParams(bool listen) {
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (plugin == nullptr) return;
  Containers::IVector<DataModel::Objects::ICaptureParam>& params = plugin->GetProcessor().GetParams();
  for (int i = 0; i < params.GetCount(); ++i) {
    DataModel::Objects::ICaptureParam& param = params.Get(i);
    if (listen) {
      param.GetCaptureBegunEvent().AddListener(&mHostedCaptureBegun);
      param.GetValueChangedEvent().AddListener(&mHostedValueChanged);
      param.GetCaptureEndedEvent().AddListener(&mHostedCaptureEnded);
    } else {
      param.GetCaptureBegunEvent().RemoveAllListener(&mHostedCaptureBegun);
      param.GetValueChangedEvent().RemoveAllListener(&mHostedValueChanged);
      param.GetCaptureEndedEvent().RemoveAllListener(&mHostedCaptureEnded);
    }
  }
}

void CLoadAudioPluginAction::UnloadPlugin() {
  mLearnMode = false;
  StopLearning();
  ClearMappedParameters();
  if (mPlugin != nullptr) {
    ListenToHostedParams(false);
    mPlugin->Release();
    mPlugin = nullptr;
  }
  mGestureCount = 0;
  mChangedDuringGesture = false;
}

void CLoadAudioPluginAction::ConfigureAudio(DSP::IAudioInit& value) {
  using LoadAudioPluginActionDetail::Truncate;
  DSP::AudioInitInfo info;
  info.sampleRate = mSampleRate != nullptr ? mSampleRate->GetValue() : -1.0;
  if (!std::isfinite(info.sampleRate)) info.sampleRate = -1.0;
  info.maxBlockSize = mMaxBlockSize != nullptr ? Truncate(mMaxBlockSize->GetValue(), 0) : 0;
  info.inputsCount = mInputsCount != nullptr ? Truncate(mInputsCount->GetValue(), -1) : -1;
  info.outputsCount = mOutputsCount != nullptr ? Truncate(mOutputsCount->GetValue(), -1) : -1;
  value.Init(info);
}

void CLoadAudioPluginAction::ConnectPreferences(IAudioPluginPropertyValue& value) {
  if (mPreferences == nullptr) return;
  AppEngine::CAppNamedObjectsMTProxyFactory factory(*mPreferences, nullptr);
  value.ConnectPreferences(factory, nullptr);
}

void CLoadAudioPluginAction::LoadPluginFile(const char* path, int32_t shellId) {
  CVSTAudioPluginPropertyValue value;
  ConnectPreferences(value);
  ConfigureAudio(value);
  if (value.LoadPlugin(path, shellId)) {
    // Picked by the user: a state or a paste naming it later may load it too.
    Plugin::CPickedFiles::GetShared().Add(Plugin::EPickedKind::kPlugin, path);
    if (mPluginProperty == nullptr || mPluginProperty->GetValue().IsEqual(value)) return;
    MapParameter(-1);
    mPluginProperty->BeginCapture();
    mPluginProperty->SetValue(value);
    mPluginProperty->EndCapture();
    if (!IsEditorOpen()) ShowEditorOrReportError(true, true);
    return;
  }
  Core::CCharString text("Could not load \"");
  text.Append(value.GetName());
  text.Append("\"\n\nPlease check that this is a compatible ");
  text.Append(LoadAudioPluginActionDetail::BitsText());
  text.Append("VST plug-in.");
  GUI::GUIUtils::ShowAlert(&mSkinWindow, text.GetText(), "Error Loading the Plug-In", GUI::EMessageKind::kError);
}

namespace LoadAudioPluginActionDetail {

constexpr const char* kClipboardKind = "AudioPlugin";

System::IClipboard* ClipboardOr(System::IClipboard* given) {
  return given != nullptr ? given : System::CClipboard::GetSystemClipboard();
}

}  // namespace LoadAudioPluginActionDetail

void CLoadAudioPluginAction::CopyPlugin() {
  using namespace LoadAudioPluginActionDetail;
  IAudioPluginPropertyValue* value = GetPropertyValue();
  System::IClipboard* system = ClipboardOr(mClipboard);
  if (value == nullptr || system == nullptr) return;
  Serialization::CObjectClipboard clipboard(system);
  clipboard.Clear();
  clipboard.CopyObject(*value, IAudioPluginPropertyValue::InterfaceId, kClipboardKind);
}

bool CLoadAudioPluginAction::CanPastePlugin() const {
  using namespace LoadAudioPluginActionDetail;
  System::IClipboard* system = ClipboardOr(mClipboard);
  if (system == nullptr) return false;
  Serialization::CObjectClipboard clipboard(system);
  return clipboard.CanPaste(IAudioPluginPropertyValue::InterfaceId, kClipboardKind);
}

void CLoadAudioPluginAction::PastePlugin() {
  using namespace LoadAudioPluginActionDetail;
  System::IClipboard* system = ClipboardOr(mClipboard);
  if (mPluginProperty == nullptr || system == nullptr) return;
  Serialization::CObjectClipboard clipboard(system);
  std::unique_ptr<IAudioPluginPropertyValue> value(static_cast<IAudioPluginPropertyValue*>(
      clipboard.PasteNew(IAudioPluginPropertyValue::InterfaceId, kClipboardKind)));
  if (value == nullptr) return;
  ConnectPreferences(*value);
  ConfigureAudio(*value);
  // The pasted content names its plug-in like a restored state does, and passes the same gate.
  if (!clipboard.PasteInto(*value, IAudioPluginPropertyValue::InterfaceId, kClipboardKind)) return;
  MapParameter(-1);
  mPluginProperty->SetValue(*value);
  if (!IsEditorOpen()) ShowEditorOrReportError(true, true);
}

void CLoadAudioPluginAction::RemovePlugin() {
  if (mPluginProperty == nullptr) return;
  MapParameter(-1);
  const DataModel::Objects::CEmptyDynamicPropertyValue empty;
  mPluginProperty->BeginCapture();
  mPluginProperty->SetValue(empty);
  mPluginProperty->EndCapture();
}

// ---- the editor window

void CLoadAudioPluginAction::DeleteEditorWindow() {
  if (mEditorWindow == nullptr) return;
  if (Core::IEventProvider* closed = mEditorWindow->GetUserCloseEvent())
    closed->RemoveAllListener(&mEditorClosedListener);
  if (Core::IEventProvider* moved = mEditorWindow->GetFrameChangedEvent())
    moved->RemoveAllListener(&mEditorMovedListener);
  mEditorWindow->Close();
  mEditorWindow.reset();
}

void CLoadAudioPluginAction::ShowEditor(bool show, bool writeParam) {
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (plugin != nullptr) {
    if (show) {
      OpenEditorWindow(mSkinWindow.GetOwnerWindow());
    } else if (mEditorWindow != nullptr) {
      mEditorWindow->Close();
    }
  }
  if (writeParam && mShowEditorParam != nullptr) {
    mShowEditorSync = false;
    WriteCaptured(mShowEditorParam, show && plugin != nullptr ? 1.0 : 0.0);
    mShowEditorSync = true;
  }
}

void CLoadAudioPluginAction::OpenEditorWindow(void* parent) {
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (plugin == nullptr) return;
  if (mEditorWindow == nullptr) {
    mEditorWindow = std::make_unique<CPluginEditorWindow>();
    if (Core::IEventProvider* closed = mEditorWindow->GetUserCloseEvent()) closed->AddListener(&mEditorClosedListener);
    if (Core::IEventProvider* moved = mEditorWindow->GetFrameChangedEvent()) moved->AddListener(&mEditorMovedListener);
    mEditorWindow->SetTitlePrefix(mDisplayPrefix.GetText());
  }
  mEditorWindow->Show(false);
  Core::IEventProvider* moved = mEditorWindow->GetFrameChangedEvent();
  if (moved != nullptr) moved->RemoveAllListener(&mEditorMovedListener);
  mEditorWindow->SetEditor(plugin->GetEditor(), &plugin->GetInfo(), parent);
  if (moved != nullptr) moved->AddListener(&mEditorMovedListener);
  ApplyEditorPosition();
  if (mEditorWindow->IsCreated()) mEditorWindow->Show(IsAlive());
}

void CLoadAudioPluginAction::ApplyEditorPosition() {
  using LoadAudioPluginActionDetail::Truncate;
  if (mEditorWindow == nullptr || !mEditorWindow->IsCreated() || !IsAlive()) return;
  const Core::C2DPoint current = mEditorWindow->GetPosition();
  const int none = static_cast<int>(kNoPosition);
  int x = static_cast<int>(current.x);
  int y = static_cast<int>(current.y);
  if (mHPositionParam != nullptr) x = Truncate(mHPositionParam->GetValue(), none);
  if (mVPositionParam != nullptr) y = Truncate(mVPositionParam->GetValue(), none);
  if (x == static_cast<int>(current.x) && y == static_cast<int>(current.y)) return;
  Core::IEventProvider* moved = mEditorWindow->GetFrameChangedEvent();
  if (moved != nullptr) moved->RemoveAllListener(&mEditorMovedListener);
  if (x == none || y == none) {
    GUI::CenterWindow(*mEditorWindow);
  } else {
    mEditorWindow->SetPosition(Core::C2DPoint(static_cast<float>(x), static_cast<float>(y)));
  }
  if (moved != nullptr) moved->AddListener(&mEditorMovedListener);
}

void CLoadAudioPluginAction::OnEditorWindowMoved() {
  if (mEditorWindow == nullptr || !mEditorWindow->IsCreated()) return;
  const Core::C2DPoint position = mEditorWindow->GetPosition();
  Param* h = mHPositionParam;
  Param* v = mVPositionParam;
  // Our own writes must not move the window again.
  mHPositionParam = nullptr;
  mVPositionParam = nullptr;
  const double x = std::trunc(position.x);
  const double y = std::trunc(position.y);
  if (h != nullptr && h->GetValue() != x) WriteCaptured(h, x);
  if (v != nullptr && v->GetValue() != y) WriteCaptured(v, y);
  mHPositionParam = h;
  mVPositionParam = v;
}

void CLoadAudioPluginAction::OnEditorWindowClosed() {
  WriteShowEditor(0.0, true);
}

void CLoadAudioPluginAction::OnShowEditorParamChanged() {
  if (mShowEditorSync && mShowEditorParam != nullptr) ShowEditor(mShowEditorParam->GetValue() != 0, false);
}

void CLoadAudioPluginAction::OnAliveChanged() {
  if (mEditorWindow == nullptr || mAlive == nullptr || mAlive->GetValue() == 0) return;
  ApplyEditorPosition();
  if (mEditorWindow->IsCreated()) mEditorWindow->Show(true);
}

void CLoadAudioPluginAction::OnSkinViewMovedToWindow() {
  if (!IsEditorOpen()) return;
  GUI::NativeHandle owner = mSkinWindow.GetOwnerWindow();
  if (owner == nullptr) return;
  mEditorWindow->SetOwnerWindow(owner);
  mEditorWindow->ShowOnTop();
}

void CLoadAudioPluginAction::ToggleEditor() {
  ShowEditorOrReportError(!IsEditorShown(), true);
}

void CLoadAudioPluginAction::ShowEditorOrReportError(bool show, bool writeParam) {
  ShowEditor(show, writeParam);
  if (GetLoadedPlugin() != nullptr) return;
  IAudioPluginPropertyValue* value = GetPropertyValue();
  if (value == nullptr || value->GetInterface(CVSTAudioPluginPropertyValue::ClassId) == nullptr) return;
  const auto* vst =
      static_cast<const CVSTAudioPluginPropertyValue*>(value->GetInterface(CVSTAudioPluginPropertyValue::ClassId));
  Core::CCharString heading("Error Loading ");
  heading.Append(value->GetName());
  Core::CCharString text("Could not load the following plug-in:\n");
  text.Append(vst->GetPath());
  text.Append("\n\nPlease check that your VST plug-in is properly installed and ");
  text.Append(LoadAudioPluginActionDetail::BitsText());
  text.Append("compatible.\n\nYou may also want to verify your vst plug-ins directory in the preferences.");
  GUI::GUIUtils::ShowAlert(&mSkinWindow, text.GetText(), heading.GetText(), GUI::EMessageKind::kInformation);
}

void CLoadAudioPluginAction::CenterEditor() {
  if (!IsEditorOpen()) ShowEditor(true, true);
  if (!IsEditorOpen()) return;
  GUI::CenterWindow(*mEditorWindow);
  mEditorWindow->ShowOnTop();
}

// ---- bypass and undo tracking

void CLoadAudioPluginAction::OnBypassParamChanged() {
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (mBypassParam != nullptr && plugin != nullptr) plugin->GetProcessor().SetBypass(mBypassParam->GetValue() != 0);
}

void CLoadAudioPluginAction::ToggleBypass() {
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (plugin == nullptr) return;
  const bool bypass = !plugin->GetProcessor().IsBypassed();
  plugin->GetProcessor().SetBypass(bypass);
  if (mBypassParam != nullptr) mBypassParam->SetValue(bypass ? 1.0 : 0.0);
}

void CLoadAudioPluginAction::OnTrackUndoParamChanged() {
  if (mTrackUndoParam != nullptr) mUndoTracking = mTrackUndoParam->GetValue() != 0;
}

void CLoadAudioPluginAction::ToggleTrackUndo() {
  const bool tracking = !mUndoTracking.load();
  mUndoTracking = tracking;
  WriteCaptured(mTrackUndoParam, tracking ? 1.0 : 0.0);
}

void CLoadAudioPluginAction::OnHostedCaptureBegun() {
  System::IThreadInvoker* invoker = mInvoker.load();
  if (invoker != nullptr && mUndoTracking.load()) invoker->InvokeAsync(&mCountGestureBegun, false);
}

void CLoadAudioPluginAction::OnHostedValueChanged() {
  System::IThreadInvoker* invoker = mInvoker.load();
  if (invoker != nullptr) invoker->InvokeAsync(&mNoteHostedChange, false);
}

void CLoadAudioPluginAction::OnHostedCaptureEnded() {
  System::IThreadInvoker* invoker = mInvoker.load();
  if (invoker != nullptr && mUndoTracking.load()) invoker->InvokeAsync(&mCountGestureEnded, false);
}

void CLoadAudioPluginAction::CountGestureBegun() {
  ++mGestureCount;
}

void CLoadAudioPluginAction::NoteHostedChange() {
  if (mUndoTracking.load()) mChangedDuringGesture = true;
  if (mChangeReport != nullptr) mChangeReport->Execute();
}

void CLoadAudioPluginAction::CountGestureEnded() {
  if (mGestureCount > 0) --mGestureCount;
  if (mGestureCount != 0 || !mChangedDuringGesture) return;
  mChangedDuringGesture = false;
  if (!mUndoTracking.load()) return;
  mSkinData.BeginCapture();
  if (mChangeReport != nullptr) mChangeReport->Execute();
  mSkinData.EndCapture();
}

}  // namespace Orvel::Audio::PluginHost
