#pragma once
// The skin action that hosts a VST plug-in: it follows the skin property that holds the plug-in, publishes the
// plug-in's state through skin parameters, shows the plug-in's editor in a window of its own, offers the menu that
// loads, copies, pastes and removes plug-ins, and drives the skin's mapping controls from hosted parameters.
// Everything runs on the GUI thread except the hosted parameters' listeners, which only post to the skin's invoker.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "SkinEngine/model/InterfaceIds.h"
#include "SkinEngine/model/factory/ICustomAction.h"
#include "core/commands/TCommand.h"
#include "core/loop/TAsyncCommand.h"
#include "core/ownership/IRefCountItem.h"
#include "core/string/CCharString.h"
#include "datamodel/objects/CCaptureCustomProperty.h"
#include "dsp/info/IAudioInit.h"
#include "plugin/hosting/IAudioPlugin.h"

namespace Orvel::AppEngine {
class CGUISkinWindow;
class ISkinModel;
class ISkinUI;
}  // namespace Orvel::AppEngine
namespace Orvel::GUI {
class CPopupMenu;
}
namespace Orvel::System {
class IClipboard;
}

namespace Orvel::Audio::PluginHost {
class CParamsMappingTable;
class CPluginEditorWindow;
class IAudioPluginPropertyValue;
}  // namespace Orvel::Audio::PluginHost

// Listens to one hosted parameter from any thread; its operations run later on the GUI thread.
class CParameterListener {
 public:
  // Neither is owned; the parameter must stay until Disconnect.
  CParameterListener(Orvel::DataModel::Objects::ICaptureParam* param, Orvel::System::IThreadInvoker* invoker);
  CParameterListener(const CParameterListener&) = delete;
  CParameterListener& operator=(const CParameterListener&) = delete;
  // Stops listening; posts already made still reach this object, so delete it through the same invoker.
  virtual void Disconnect();
  virtual ~CParameterListener();

 protected:
  virtual void OnCaptureBegun() {}
  virtual void OnValueChanged() {}
  virtual void OnCaptureEnded() {}
  Orvel::DataModel::Objects::ICaptureParam* GetParam() const { return mParam; }

 private:
  void RunCaptureBegun() { OnCaptureBegun(); }
  void RunValueChanged() { OnValueChanged(); }
  void RunCaptureEnded() { OnCaptureEnded(); }

  Orvel::DataModel::Objects::ICaptureParam* mParam;
  Orvel::System::TAsyncCommand<CParameterListener> mCaptureBegun;
  Orvel::System::TAsyncCommand<CParameterListener> mValueChanged;
  Orvel::System::TAsyncCommand<CParameterListener> mCaptureEnded;
};

namespace Orvel::Audio::PluginHost {

class CLoadAudioPluginAction : public AppEngine::ICustomAction {
 public:
  using Param = AppEngine::SkinObject::Param;
  using ConstParam = AppEngine::SkinObject::ConstParam;
  using String = AppEngine::SkinObject::String;
  using CustomProperty = AppEngine::SkinObject::CustomProperty;

  // The position that means "none set": the window is centred.
  static constexpr double kNoPosition = 9999999;

  // Follows one hosted parameter while the user may learn it.
  class CParamLearner : public CParameterListener {
   public:
    CParamLearner(CLoadAudioPluginAction& action, int index, bool learnable);
    void SetLearnable(bool learnable) { mLearnable = learnable; }
    bool IsLearnable() const { return mLearnable; }
    int GetIndex() const { return mIndex; }

   protected:
    void OnCaptureBegun() override { Learn(); }
    void OnValueChanged() override { Learn(); }
    void OnCaptureEnded() override { Learn(); }

   private:
    void Learn();

    CLoadAudioPluginAction& mAction;
    int mIndex;
    bool mLearnable;
  };

  // Drives one mapping control from one hosted parameter.
  class CMappedParameter : public CParameterListener {
   public:
    CMappedParameter(DataModel::Objects::ICaptureParam* param, Param* control, System::IThreadInvoker* invoker);
    void Disconnect() override;
    void SetCaptured(bool captured) { mCaptured = captured; }
    Param* GetControl() const { return mControl; }

   protected:
    void OnCaptureBegun() override;
    void OnValueChanged() override;
    void OnCaptureEnded() override;

   private:
    Param* mControl;
    bool mCaptured = false;
  };

  // None of the references is owned. changeReport and preferences may be null.
  CLoadAudioPluginAction(AppEngine::CGUISkinWindow& skinWindow, AppEngine::ISkinUI& skinData,
                         Core::ICommand* changeReport, AppEngine::ISkinModel* preferences);
  CLoadAudioPluginAction(const CLoadAudioPluginAction&) = delete;
  CLoadAudioPluginAction& operator=(const CLoadAudioPluginAction&) = delete;
  // Memory only: the owner disconnects first.
  ~CLoadAudioPluginAction() override;

  // The element's attributes, with their two defaults.
  void ReadAttributes(const Containers::IConstNamedAttributes& attributes);

  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
  // True when the plug-in property, the sample rate and "alive" were found.
  bool Connect(AppEngine::IAppModelConnect& model) override;
  void Disconnect() override;
  // The action's menu.
  void Execute() override;

  // Loading, replacing and unloading.
  void LoadPluginFile(const char* path, int32_t shellId);
  void ChoosePluginFile();
  void CopyPlugin();
  bool CanPastePlugin() const;
  void PastePlugin();
  void RemovePlugin();
  void ToggleEditor();
  void CenterEditor();
  void ToggleBypass();
  void ToggleTrackUndo();
  void ShowEditor(bool show, bool writeParam);
  void ShowEditorOrReportError(bool show, bool writeParam);

  // Mapping and learning.
  bool ToggleMapping(CParamsMappingTable& table, int paramIndex);
  bool MapParameter(int paramIndex);
  void MapParameterCommand(int paramIndex);
  void MapAllParameters();
  void ToggleLearnMode();

  // Null: the system clipboard. Not owned.
  void SetClipboard(System::IClipboard* clipboard) { mClipboard = clipboard; }

  // What the menu and the tests read.
  const Core::CCharString& GetId(int field) const { return mIds[field]; }
  const std::vector<Core::CCharString>& GetMappingParamIds() const { return mMappingParamIds; }
  const std::vector<Core::CCharString>& GetMappingNameIds() const { return mMappingNameIds; }
  const std::vector<Core::CCharString>& GetMappingEnabledIds() const { return mMappingEnabledIds; }
  const Core::CCharString& GetDisplayPrefix() const { return mDisplayPrefix; }
  int GetPluginPropertyIndex() const { return mPluginPropertyIndex; }
  int GetMappingControlsCount() const { return static_cast<int>(mMappingParams.size()); }
  const Param* GetMappingControl(int index) const { return mMappingParams[static_cast<size_t>(index)]; }
  int GetMappedCount() const { return static_cast<int>(mMapped.size()); }
  int GetLearnersCount() const { return static_cast<int>(mLearners.size()); }
  bool IsLearning() const { return mLearnMode; }
  bool IsTrackingUndo() const { return mUndoTracking.load(); }
  int GetGestureCount() const { return mGestureCount; }
  // The loaded plug-in, or null.
  Plugin::IAudioPlugin* GetLoadedPlugin() const;
  CPluginEditorWindow* GetEditorWindow() const { return mEditorWindow.get(); }
  bool IsEditorOpen() const;

  // The identifier fields, in attribute order.
  enum EId {
    kPluginProperty,
    kSampleRate,
    kMaxBlockSize,
    kNameString,
    kErrorParam,
    kBypassParam,
    kLoadedParam,
    kShowEditorParam,
    kHPositionParam,
    kVPositionParam,
    kTrackUndoParam,
    kFolderString,
    kMappingProperty,
    kMessageString,
    kIdCount
  };

 protected:
  // Shows the menu and runs the chosen entry; the index chosen or -1. Tests list the menu instead.
  virtual int PopupMenu(GUI::CPopupMenu& menu);
  // Builds the whole menu; the entries live in holder, which must outlive the menu.
  class CMenuEntries;
  void FillMenu(GUI::CPopupMenu& menu, CMenuEntries& entries);

 private:
  // Loading and the editor.
  void OnPluginPropertyChanged();
  // Loads the plug-in a stored value names and nobody has loaded yet, on this (the GUI) thread.
  void LoadStoredPlugin(IAudioPluginPropertyValue& value);
  void UnloadPlugin();
  void ConfigureAudio(DSP::IAudioInit& value);
  void ConnectPreferences(IAudioPluginPropertyValue& value);
  void OpenEditorWindow(void* parent);
  void ApplyEditorPosition();
  void OnEditorWindowClosed();
  void OnEditorWindowMoved();
  void OnShowEditorParamChanged();
  void OnAliveChanged();
  void OnSkinViewMovedToWindow();
  void OnBypassParamChanged();
  void OnTrackUndoParamChanged();
  void DeleteEditorWindow();
  void WriteShowEditor(double value, bool bracket);
  bool IsEditorShown() const;
  IAudioPluginPropertyValue* GetPropertyValue() const;
  bool IsAlive() const;

  // Undo tracking.
  void OnHostedCaptureBegun();
  void OnHostedValueChanged();
  void OnHostedCaptureEnded();
  void CountGestureBegun();
  void NoteHostedChange();
  void CountGestureEnded();
  void ListenToHostedParams(bool listen);

  // Mapping.
  void OnMappingPropertyChanged() { ApplyMapping(); }
  void ApplyMapping();
  void ClearMappedParameters();
  void StartLearning();
  void StopLearning();
  const CParamsMappingTable* GetMappingTable() const;
  // The listener goes through the invoker when there is one, so that its queued calls run first.
  void DeleteListener(CParameterListener* listener);
  // value written inside a capture of the object.
  static void WriteCaptured(Param* param, double value);
  static void WriteCaptured(String* string, const char* text);

  friend class CParamLearner;

  Core::CCharString mIds[kIdCount];
  std::vector<Core::CCharString> mMappingParamIds;
  std::vector<Core::CCharString> mMappingNameIds;
  std::vector<Core::CCharString> mMappingEnabledIds;
  Core::CCharString mDisplayPrefix;

  using Listener = Core::TCommand<CLoadAudioPluginAction>;
  Listener mPluginPropertyListener{this, &CLoadAudioPluginAction::OnPluginPropertyChanged};
  Listener mMappingPropertyListener{this, &CLoadAudioPluginAction::OnMappingPropertyChanged};
  Listener mTrackUndoListener{this, &CLoadAudioPluginAction::OnTrackUndoParamChanged};
  Listener mAliveListener{this, &CLoadAudioPluginAction::OnAliveChanged};
  Listener mBypassListener{this, &CLoadAudioPluginAction::OnBypassParamChanged};
  Listener mShowEditorListener{this, &CLoadAudioPluginAction::OnShowEditorParamChanged};
  Listener mPositionListener{this, &CLoadAudioPluginAction::ApplyEditorPosition};
  Listener mHostedCaptureBegun{this, &CLoadAudioPluginAction::OnHostedCaptureBegun};
  Listener mHostedValueChanged{this, &CLoadAudioPluginAction::OnHostedValueChanged};
  Listener mHostedCaptureEnded{this, &CLoadAudioPluginAction::OnHostedCaptureEnded};
  Listener mCountGestureBegun{this, &CLoadAudioPluginAction::CountGestureBegun};
  Listener mNoteHostedChange{this, &CLoadAudioPluginAction::NoteHostedChange};
  Listener mCountGestureEnded{this, &CLoadAudioPluginAction::CountGestureEnded};
  Listener mSkinViewMoved{this, &CLoadAudioPluginAction::OnSkinViewMovedToWindow};

  Core::IMessageLog* mLog = nullptr;
  std::atomic<System::IThreadInvoker*> mInvoker{nullptr};

  CustomProperty* mPluginProperty = nullptr;
  ConstParam* mSampleRate = nullptr;
  ConstParam* mMaxBlockSize = nullptr;
  ConstParam* mInputsCount = nullptr;
  ConstParam* mOutputsCount = nullptr;
  String* mNameString = nullptr;
  Param* mErrorParam = nullptr;
  Param* mLoadedParam = nullptr;
  Param* mBypassParam = nullptr;
  Param* mShowEditorParam = nullptr;
  Param* mHPositionParam = nullptr;
  Param* mVPositionParam = nullptr;
  Param* mTrackUndoParam = nullptr;
  String* mFolderString = nullptr;
  ConstParam* mAlive = nullptr;
  CustomProperty* mMappingProperty = nullptr;
  std::vector<Param*> mMappingParams;
  std::vector<Param*> mMappingEnabled;
  std::vector<String*> mMappingNames;
  String* mMessageString = nullptr;

  std::vector<std::unique_ptr<CMappedParameter>> mMapped;
  std::vector<std::unique_ptr<CParamLearner>> mLearners;
  std::unique_ptr<CPluginEditorWindow> mEditorWindow;
  Listener mEditorClosedListener{this, &CLoadAudioPluginAction::OnEditorWindowClosed};
  Listener mEditorMovedListener{this, &CLoadAudioPluginAction::OnEditorWindowMoved};

  Core::IRefCountItem<Plugin::IAudioPlugin*>* mPlugin = nullptr;
  AppEngine::CGUISkinWindow& mSkinWindow;
  AppEngine::ISkinUI& mSkinData;
  Core::ICommand* mChangeReport;
  int mGestureCount = 0;
  bool mChangedDuringGesture = false;
  AppEngine::ISkinModel* mPreferences;
  std::atomic<bool> mUndoTracking{true};
  bool mShowEditorSync = true;
  int mPluginPropertyIndex = -1;
  bool mLearnMode = false;
  System::IClipboard* mClipboard = nullptr;
};

class CLoadAudioPluginActionFactory : public AppEngine::ICustomActionFactory {
 public:
  // None is owned. A null changeReport runs the skin window's own two change reports; preferences may be null.
  CLoadAudioPluginActionFactory(AppEngine::CGUISkinWindow& skinWindow, AppEngine::ISkinUI& skinData,
                                Core::ICommand* changeReport, AppEngine::ISkinModel* preferences);
  CLoadAudioPluginActionFactory(const CLoadAudioPluginActionFactory&) = delete;
  CLoadAudioPluginActionFactory& operator=(const CLoadAudioPluginActionFactory&) = delete;
  ~CLoadAudioPluginActionFactory() override;

  // Keeps no log: always null.
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override { return nullptr; }
  // Never null.
  AppEngine::ICustomAction* Create(const Containers::IConstNamedAttributes& attributes) const override;

 protected:
  AppEngine::CGUISkinWindow& mSkinWindow;
  AppEngine::ISkinUI& mSkinData;
  Core::ICommand* mChangeReport;
  AppEngine::ISkinModel* mPreferences;

 private:
  class CSkinWindowChangeReport;
  std::unique_ptr<Core::ICommand> mOwnChangeReport;
};

// The custom action type's name in skins.
inline constexpr const char* kLoadPluginActionType = "load_plugin_action";

}  // namespace Orvel::Audio::PluginHost
