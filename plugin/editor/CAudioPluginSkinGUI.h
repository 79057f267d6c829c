#pragma once
// The plug-in's editor: one skin window inside an isolating view made under the host's window. It opens the
// skin once; a later open re-parents the views into the new window. The views belong to the thread that first
// opened them (the host's), whose idle calls run the editor's run loop.
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/CTimerCommandAdapter.h"
#include "core/serialization/CMemDataObject.h"
#include "core/threads/CCriticalSection.h"
#include "core/undo/IHistoryManager.h"
#include "datamodel/actions/CAction.h"
#include "datamodel/actions/TActionWrapper.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"
#include "gui/native/CIsolationWidget.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CEditorMenus.h"
#include "plugin/editor/CEditorPresetCommands.h"
#include "plugin/editor/CEditorSettingsCommands.h"
#include "plugin/editor/CEditorSkinLoader.h"
#include "plugin/editor/CEditorState.h"
#include "plugin/editor/ICustomPluginGUI.h"
#include "plugin/midi/CConstMIDICCMessageTimerProxy.h"
#include "plugin/presets/IPresetsManager.h"

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orvel::AppEngine {
class ISkinModelExposure;
class ISkinModel;
class ICustomActionFactory;
class ICustomWidgetFactory;
}  // namespace Orvel::AppEngine

namespace Orvel::Audio::Plugin {

class CAudioPluginSkinGUI : public virtual ICustomPluginGUI, public IEditorMenuHost, public IEditorUndoSteps {
 public:
  // The editor's fixed actions, which skins bind by identifier and its menus list.
  enum EAction {
    kActionOpenMenu,
    kActionOpenPresetsMenu,
    kActionLoadPreset,
    kActionNextPreset,
    kActionPreviousPreset,
    kActionAbout,
    kActionSavePresetAs,
    kActionSaveAsDefault,
    kActionResetDefault,
    kActionManual,
    kActionWebsite,
    kActionResetMIDISettings,
    kActionLegalInformation,
    kActionCopy,
    kActionPaste,
    kActionCount
  };

  CAudioPluginSkinGUI();
  CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
  CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;
  ~CAudioPluginSkinGUI() override;

  // The editor's state ("GUI" of the plug-in's state): skin choice, modified flag, the skin's persistent objects.
  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    return const_cast<CAudioPluginSkinGUI*>(this)->SerializeTo(writer);
  }
  bool DeSerialize(const Serialization::IReadDataStream& reader) override { return DeSerializeFrom(reader); }

  void SetConnections(const IPluginGUIConnections* connections) override;
  bool Open(Core::WindowId parent) override;
  bool OpenHidden() override;
  void Close() override;
  void SetVisible(bool visible) override;
  // left, top, right, bottom: moves the isolating view to (left, top) and sizes it and the skin window.
  void SetRect(int left, int top, int right, int bottom) override;
  void Redraw() override;
  void GetSize(int& width, int& height) const override;
  const char* GetText() const override { return ""; }
  Core::ViewHandle GetNativeView() const override;
  Core::IEventProvider& GetSizeChangedEvent() override { return mSizeChangedEvent; }
  Core::IEventProvider& GetSettingsChangedEvent() override { return mState.GetSettingsChangedEvent(); }
  float GetOpacity() const override { return mSkinWindow.GetOpacity(); }
  Core::IEventProvider& GetOpacityChangedEvent() override { return *mSkinWindow.GetOpacityEvent(); }
  // The host state load's bracket (CEditorState).
  void BeginStateLoad() override { mState.BeginStateLoad(); }
  void EndStateLoad() override { mState.EndStateLoad(); }
  // The load as one undo step: at once on the GUI thread or with no skin open, else posted there after the
  // load's own work.
  void OnHostStateLoaded(std::unique_ptr<Serialization::ISerialize> before) override;
  void Idle() override;

  const IPluginGUIConnections& GetConnections() const { return mConnections; }
  AppEngine::CGUISkinWindow& GetSkinWindow() { return mSkinWindow; }
  GUI::CIsolationWidget& GetIsolationView() { return mIsolation; }

  DataModel::Objects::IConstAction& GetAction(EAction action);
  // Null while the connections name no undo history.
  DataModel::Objects::IConstAction* GetUndoAction() { return mUndoAction.get(); }
  DataModel::Objects::IConstAction* GetRedoAction() { return mRedoAction.get(); }

  // The current preset's name as last polled ("" when there is none) and the preset "modified" flag.
  const char* GetPresetName() const { return mPresetName.c_str(); }
  bool IsChangedSincePresetLoaded() const { return mState.IsChangedSincePresetLoaded(); }
  Core::IEventProvider& GetPresetNameChangedEvent() { return mPresetNameChangedEvent; }
  // The MIDI controller's last control change, refreshed on the skin window's timers; null without a controller.
  const IConstMIDICCMessage* GetLastMIDIMessage() const { return mLastMIDIMessage.get(); }
  // After a preset command changed the engine's state: an undo step is stored later on the GUI thread, and only
  // while the views exist.
  void RequestUndoStep() override;

  // Ticks on the isolating view's timers; marked by the presets manager's program-changed event.
  System::CTimerCommandAdapter& GetPresetNamePoller() { return mPresetNamePoller; }
  // Carries the work handed from host threads to the GUI thread (state loads, undo steps).
  GUI::CRunLoopThreadInvoker& GetHandOffInvoker() { return mHandOff; }

  using CPresetNameValue =
      DataModel::TConstCaptureValueWrapper<CAudioPluginSkinGUI, DataModel::Objects::IConstStringInfo,
                                           DataModel::Objects::CStringInfo, const char*>;
  using CPresetModifiedValue =
      DataModel::TConstCaptureValueWrapper<CAudioPluginSkinGUI, DataModel::Objects::IConstParamInfo,
                                           DataModel::Objects::CParamInfo, bool>;
  // "current_preset.name" and "current_preset.modified" for a skin's model, which disconnects and deletes them.
  CPresetNameValue* CreatePresetNameValue();
  CPresetModifiedValue* CreatePresetModifiedValue();

  // The skinned about box from the data folder's "About/about.xml", else a text box.
  virtual void ShowAbout() { mSettingsCommands.ShowAbout(); }
  // The menus and the pages they open.
  void OpenSkinsWebPage() override { mMenus.OpenSkinsWebPage(); }
  virtual void OpenWebsite() { mMenus.OpenWebsite(); }
  virtual void OpenManual() { mMenus.OpenManual(); }
  virtual void OpenMenu() { mMenus.OpenMenu(); }
  virtual void OpenPresetsMenu() { mMenus.OpenPresetsMenu(); }
  virtual void OpenLegalInformation() { mMenus.OpenLegalInformation(); }
  // Says why a document or web page did not open.
  void ReportOpenFailure(const std::string& message) override;

  // The editor's state (CEditorState).
  static constexpr int kStateVersion = CEditorState::kStateVersion;
  bool SerializeTo(Serialization::IWriteDataStream& writer) { return mState.SerializeTo(writer); }
  bool WriteState(Serialization::IWriteDataStream& writer) { return mState.WriteState(writer); }
  // Any thread. Values apply at once; with a skin open, its reload and state follow on the GUI thread.
  bool DeSerializeFrom(const Serialization::IReadDataStream& reader) { return mState.DeSerializeFrom(reader); }
  // Reads and applies everything on the calling thread.
  void ReadState(const Serialization::IReadDataStream& reader) { mState.ReadState(reader); }
  // Skin states of loads that wait for the GUI thread (0 or 1).
  int GetPendingStateCount() const { return mState.GetPendingStateCount(); }
  // The skin choice and its loads (CEditorSkinLoader).
  // The fall-back chain with its messages; true when some skin runs at the end.
  bool LoadSkin() { return mSkinLoader.LoadSkin(); }
  // Until a chosen file loads (true) or the user cancels (false).
  bool ChooseSkin() { return mSkinLoader.ChooseSkin(); }
  // One attempt at the current skin path.
  bool OpenSkinFile() { return mSkinLoader.OpenSkinFile(); }
  // ICustomPluginGUI: on the skin window's factories and variables.
  void SetSkinDefine(const char* name, const char* value) override { mSkinLoader.SetSkinDefine(name, value); }
  bool AddCustomActionFactory(const char* name, AppEngine::ICustomActionFactory* factory, int ownership) override {
    return mSkinLoader.AddCustomActionFactory(name, factory, ownership);
  }
  bool RegisterCustomWidget(const char* name, const AppEngine::ICustomWidgetFactory* factory, int ownership) override {
    return mSkinLoader.RegisterCustomWidget(name, factory, ownership);
  }

  // The preset commands; without what they need they do nothing.
  void LoadPreset() { mPresetCommands.LoadPreset(); }
  void NextPreset() { mPresetCommands.NextPreset(); }
  void PreviousPreset() { mPresetCommands.PreviousPreset(); }
  void SavePresetAs() { mPresetCommands.SavePresetAs(); }
  void SaveAsDefaultPreset() { mPresetCommands.SaveAsDefaultPreset(); }
  void ResetDefaultPreset() { mPresetCommands.ResetDefaultPreset(); }
  void ResetPresetMIDISettings() { mPresetCommands.ResetPresetMIDISettings(); }
  void CopyPreset() { mPresetCommands.CopyPreset(); }
  void PastePreset() { mPresetCommands.PastePreset(); }
  bool CanPastePreset() const { return mPresetCommands.CanPastePreset(); }

  // The editor's parts, reached directly for what only they offer; they live as long as the editor.
  CEditorMenus& GetMenus() { return mMenus; }
  CEditorPresetCommands& GetPresetCommands() { return mPresetCommands; }
  CEditorSettingsCommands& GetSettingsCommands() { return mSettingsCommands; }
  CEditorSkinLoader& GetSkinLoader() { return mSkinLoader; }
  CEditorState& GetEditorState() { return mState; }

 protected:
  // Steps of every skin load a derived editor may join; empty here.
  virtual void OnSkinDefines(Containers::INamedAttributes& defines);
  virtual void OnSkinPreParsed(AppEngine::ISkinModelExposure& request);
  virtual void OnExposeObjects(AppEngine::ISkinModelExposure& request, AppEngine::ISkinModel& skinModel);
  virtual void OnSkinOpened();

 private:
  // The editor's part of every skin load: its hooks, its objects for the skin and the preset's modified flag.
  class CSkinLoadSteps final : public IEditorSkinLoadSteps {
   public:
    explicit CSkinLoadSteps(CAudioPluginSkinGUI& editor) : mEditor(editor) {}
    void OnSkinClosed() override;
    void OnSkinDefines(Containers::INamedAttributes& defines) override;
    void OnSkinPreParsed(AppEngine::ISkinModelExposure& exposure) override;
    void OnSkinOpened() override;
    void OnPresetSkinChanged() override;

   private:
    CAudioPluginSkinGUI& mEditor;
  };

  // What the skin asks for of the editor's actions and values and of the plug-in's objects
  // (CAudioPluginSkinGUISkinObjects.cpp).
  void RegisterSkinObjects(AppEngine::ISkinModelExposure& exposure);
  // The context menus of the parameters the skin asks for.
  void CreateControlSetupActions(AppEngine::ISkinModelExposure& exposure);

  using CAsyncAction = DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI>;
  using CPlainAction = DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI>;
  using CHistoryAction = CEditorHistoryAction;

  void PollPresetName();
  // Owned by the hand-off invoker; still run when the views close first, dropped when the editor goes.
  void PostToGUIThread(void (CAudioPluginSkinGUI::*member)());
  void OnEditCompleted() { mState.SetChangedSincePresetLoaded(true); }
  // Both of the skin window's change reports: the user edit posted, and the change recorded for the running edit.
  void ReportChange();
  void TurnInputDefaultsOff() { TurnDefaultsOff(mConnections.GetMIDIInputDefault()); }
  void TurnOutputDefaultsOff() { TurnDefaultsOff(mConnections.GetMIDIOutputDefault()); }
  void TurnDefaultsOff(Core::TIValue<bool>* useDefaults);
  void OnUserEdit();
  void StoreUndoStep();
  class CLoadStepCommand;
  void StoreLoadStep(const Serialization::ISerialize* before);

  bool OpenIn(GUI::WindowSystem::WindowId parent);
  void DestroyViews();
  void OnSkinSizeChanged();
  void NotifySizeChanged() { mSizeChangedEvent.Notify(); }

  Core::TCommand<CAudioPluginSkinGUI> mSizeListener{this, &CAudioPluginSkinGUI::OnSkinSizeChanged};
  Core::TCommand<CAudioPluginSkinGUI> mSizeNotifier{this, &CAudioPluginSkinGUI::NotifySizeChanged};
  Core::CEventProvider mSizeChangedEvent;
  AppEngine::CGUISkinWindow mSkinWindow;
  // Declared after the commands it may still hold posted: its invoker cancels them first when it goes.
  GUI::CIsolationWidget mIsolation;
  // Host loads whose undo step waits for the GUI thread; before the invoker that holds them.
  std::atomic<int> mLoadStepsPosted{0};
  // Not the view's own invoker: the hand-off work takes the editor lock while its invoker holds its run lock, and
  // the view cancels its invoker's calls while the editor lock is held (closing). Bound with the first open.
  GUI::CRunLoopThreadInvoker mHandOff;
  CGUIConnections mConnections;
  mutable System::CCriticalSection mLock;
  CSkinLoadSteps mSkinLoadSteps{*this};
  // The skin choice and its loads; the state the editor keeps, which includes that choice.
  CEditorSkinLoader mSkinLoader{mSkinLoadSteps, mConnections, mSkinWindow, mIsolation, mHandOff};
  CEditorState mState{mSkinLoader, mSkinWindow, mHandOff, mLock};
  // The preset commands and the settings dialogs, handed what they change and the editor's seams they call.
  CEditorPresetCommands mPresetCommands{*this, mState, mPresetName, mConnections, mSkinWindow};
  CEditorSettingsCommands mSettingsCommands{mSkinLoader, mState, mConnections, mSkinWindow, mIsolation};
  // Built after the isolating view, whose invoker the posted ones use; the destructor cancels their posts first.
  CAsyncAction mOpenMenuAction{mIsolation.GetThreadInvoker(), this, &CAudioPluginSkinGUI::OpenMenu};
  CAsyncAction mOpenPresetsMenuAction{mIsolation.GetThreadInvoker(), this, &CAudioPluginSkinGUI::OpenPresetsMenu};
  CAsyncAction mLoadPresetAction{mIsolation.GetThreadInvoker(), this, &CAudioPluginSkinGUI::LoadPreset};
  CAsyncAction mNextPresetAction{mIsolation.GetThreadInvoker(), this, &CAudioPluginSkinGUI::NextPreset};
  CAsyncAction mPreviousPresetAction{mIsolation.GetThreadInvoker(), this, &CAudioPluginSkinGUI::PreviousPreset};
  CAsyncAction mAboutAction{mIsolation.GetThreadInvoker(), this, &CAudioPluginSkinGUI::ShowAbout};
  CPlainAction mSavePresetAsAction{this, &CAudioPluginSkinGUI::SavePresetAs};
  CPlainAction mSaveAsDefaultAction{this, &CAudioPluginSkinGUI::SaveAsDefaultPreset};
  CPlainAction mResetDefaultAction{this, &CAudioPluginSkinGUI::ResetDefaultPreset};
  CPlainAction mManualAction{this, &CAudioPluginSkinGUI::OpenManual};
  CPlainAction mWebsiteAction{this, &CAudioPluginSkinGUI::OpenWebsite};
  CPlainAction mResetMIDISettingsAction{this, &CAudioPluginSkinGUI::ResetPresetMIDISettings};
  CPlainAction mLegalInformationAction{this, &CAudioPluginSkinGUI::OpenLegalInformation};
  CPlainAction mCopyAction{this, &CAudioPluginSkinGUI::CopyPreset};
  CPlainAction mPasteAction{this, &CAudioPluginSkinGUI::PastePreset, &CAudioPluginSkinGUI::CanPastePreset};
  std::unique_ptr<CHistoryAction> mUndoAction;
  std::unique_ptr<CHistoryAction> mRedoAction;
  // The menus, handed what they list and call; after the actions they list.
  CEditorMenus mMenus{
      *this,
      *this,
      mSettingsCommands,
      {mLoadPresetAction, mSavePresetAsAction, mCopyAction, mPasteAction, mSaveAsDefaultAction, mResetDefaultAction,
       mManualAction, mWebsiteAction, mLegalInformationAction, mAboutAction, mUndoAction, mRedoAction},
      mSkinLoader,
      mState,
      mConnections,
      mSkinWindow};
  std::unique_ptr<CConstMIDICCMessageTimerProxy> mLastMIDIMessage;
  Core::TCommand<CAudioPluginSkinGUI> mChangeReportCommand{this, &CAudioPluginSkinGUI::ReportChange};
  Core::TCommand<CAudioPluginSkinGUI> mInputDefaultsOffCommand{this, &CAudioPluginSkinGUI::TurnInputDefaultsOff};
  Core::TCommand<CAudioPluginSkinGUI> mOutputDefaultsOffCommand{this, &CAudioPluginSkinGUI::TurnOutputDefaultsOff};
  Core::TCommand<CAudioPluginSkinGUI> mEditCompletedListener{this, &CAudioPluginSkinGUI::OnEditCompleted};
  Core::TCommand<CAudioPluginSkinGUI> mUserEditListener{this, &CAudioPluginSkinGUI::OnUserEdit};
  System::CTimerCommandAdapter mPresetNamePoller{
      mIsolation.GetTimerProvider(),
      new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::PollPresetName), true};
  Core::CEventProvider mPresetNameChangedEvent;
  std::string mPresetName;
  bool mSizeListening = false;
  // The run loop of the thread that first opened the editor (its GUI thread), while it uses it.
  GUI::CRunLoop* mRunLoop = nullptr;
  // The per-parameter control setup actions of the loaded skin, by identifier; they own their commands.
  std::vector<std::pair<std::string, std::unique_ptr<DataModel::Objects::CAction>>> mControlSetupActions;
};

}  // namespace Orvel::Audio::Plugin
