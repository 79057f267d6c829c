#include "plugin/editor/CAudioPluginSkinGUI.h"

#include <cstdint>
#include <memory>

#include "core/events/TIValue.h"
#include "core/files/FileSystem.h"
#include "core/undo/IHistoryManager.h"
#include "datamodel/objects/ParamRounding.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/DialogWindows.h"
#include "platform/windowing/WindowSystem.h"
#include "plugin/editor/CEditorRunLoop.h"
#include "plugin/midicontroller/IMIDIController.h"
#include "plugin/model/IAudioPluginModel.h"
#include "plugin/paths/IAudioPluginDataPath.h"
#include "plugin/presets/IPresetsManager.h"
#include "plugin/settings/IAudioPluginDefaultSettings.h"

namespace Orvel::Audio::Plugin {

CAudioPluginSkinGUI::CAudioPluginSkinGUI() {
  mSkinWindow.SetDefaultRightClickCommand(&mOpenMenuAction);
  mSkinWindow.GetEditCompletedEvent().AddListener(&mEditCompletedListener);
  mSkinWindow.GetUserEditEvent().AddListener(&mUserEditListener);
  mOpenPresetsMenuAction.GetInfo().SetName("Presets");
  mLoadPresetAction.GetInfo().SetName("Load...");
  mNextPresetAction.GetInfo().SetName("Next Preset");
  mPreviousPresetAction.GetInfo().SetName("Previous Preset");
  mAboutAction.GetInfo().SetName("About");
  mSavePresetAsAction.GetInfo().SetName("Save As...");
  mSaveAsDefaultAction.GetInfo().SetName("Save As Default");
  mResetDefaultAction.GetInfo().SetName("Reset Default");
  mManualAction.GetInfo().SetName("User Manual");
  mWebsiteAction.GetInfo().SetName("Check for Updates");
  mLegalInformationAction.GetInfo().SetName("Legal Information");
  mCopyAction.GetInfo().SetName("Copy");
  mPasteAction.GetInfo().SetName("Paste");
}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI() {
  // Outside the editor lock, which a hand-off running now may be waiting for.
  mHandOff.SetThread(nullptr);
  mHandOff.CancelAll();
  {
    Core::CAutoLock lock(mLock);
    DestroyViews();
    SetConnections(nullptr);
    mSkinWindow.SetDefaultRightClickCommand(nullptr);
    mSkinWindow.GetEditCompletedEvent().RemoveAllListener(&mEditCompletedListener);
    mSkinWindow.GetUserEditEvent().RemoveAllListener(&mUserEditListener);
    // The actions go before the isolating view: none of their posts may outlive them.
    mIsolation.GetThreadInvokerImpl()->CancelAll();
    // The shared run loop may go with the release below; the poller's timer leaves it first.
    mIsolation.GetTimerProviderImpl()->SetRunLoop(nullptr);
  }
  if (mRunLoop != nullptr) CEditorRunLoop::Get().Release(mRunLoop);
  mRunLoop = nullptr;
}

void CAudioPluginSkinGUI::SetConnections(const IPluginGUIConnections* connections) {
  Core::CAutoLock lock(mLock);
  if (IPresetsManager* presets = mConnections.GetPresetsManager())
    presets->GetProgramChangedEvent().RemoveAllListener(&mPresetNamePoller);
  if (IAudioPluginModel* model = mConnections.GetPluginModel()) {
    model->GetPersistentValuesChangedEvent().RemoveAllListener(&mSkinWindow.mUserEditPostCommand);
    model->GetFlaggedPersistentValuesChangedEvent().RemoveAllListener(&mSkinWindow.mChangeRecordCommand);
  }
  DestroyViews();
  mRedoAction.reset();
  mUndoAction.reset();
  mLastMIDIMessage.reset();
  mConnections.CopyFrom(connections);
  Serialization::IHistoryManager* history = connections != nullptr ? mConnections.GetHistoryManager() : nullptr;
  mSkinWindow.SetEditHistory(history);
  if (connections != nullptr) {
    if (IAudioPluginModel* model = mConnections.GetPluginModel()) {
      model->GetPersistentValuesChangedEvent().AddListener(&mSkinWindow.mUserEditPostCommand);
      model->GetFlaggedPersistentValuesChangedEvent().AddListener(&mSkinWindow.mChangeRecordCommand);
    }
    if (history != nullptr) {
      using History = Serialization::IHistoryManager;
      mUndoAction = std::make_unique<CHistoryAction>(mIsolation.GetThreadInvoker(), history, &History::Undo,
                                                     &History::CanUndo, &History::GetCanUndoChangedEvent);
      mUndoAction->GetInfo().SetName("Undo");
      mRedoAction = std::make_unique<CHistoryAction>(mIsolation.GetThreadInvoker(), history, &History::Redo,
                                                     &History::CanRedo, &History::GetCanRedoChangedEvent);
      mRedoAction->GetInfo().SetName("Redo");
    }
    if (IMIDIController* midi = mConnections.GetMIDIController())
      mLastMIDIMessage =
          std::make_unique<CConstMIDICCMessageTimerProxy>(&midi->GetLastMessage(), mSkinWindow.GetTimerProvider());
    if (IPresetsManager* presets = mConnections.GetPresetsManager()) {
      presets->GetProgramChangedEvent().AddListener(&mPresetNamePoller);
      PollPresetName();
    }
    const bool savesEnabled = mConnections.GetFlags().stateSavingEnabled;
    mSavePresetAsAction.SetEnabled(savesEnabled);
    mSaveAsDefaultAction.SetEnabled(savesEnabled);
  }
  // The global skin; without one (or without settings) the open falls back to the data folder's default.
  mSkinLoader.TakeConnectedSkinPath();
}

bool CAudioPluginSkinGUI::Open(Core::WindowId parent) {
  if (parent == Core::WindowId::kNone) return false;
  Core::CAutoLock lock(mLock);
  // The host attaches the editor again, maybe to another window: the views move, the skin stays loaded.
  if (mIsolation.IsCreated() && mSkinWindow.IsCreated() && mIsolation.MoveToForeignParent(parent)) {
    mIsolation.SetSize(mSkinWindow.GetSize());
    mSkinWindow.ReapplyOpacity();
    return true;
  }
  // Views lost with a window the host destroyed are made again. A parent that does not exist opens nothing.
  DestroyViews();
  if (OpenIn(parent)) return true;
  DestroyViews();
  return false;
}

bool CAudioPluginSkinGUI::OpenHidden() {
  Core::CAutoLock lock(mLock);
  if (mIsolation.IsCreated()) return true;
  const GUI::WindowSystem::WindowId root = GUI::WindowSystem::GetRootWindowId();
  if (root == GUI::WindowSystem::WindowId::kNone) return false;
  return OpenIn(root);
}

bool CAudioPluginSkinGUI::OpenIn(GUI::WindowSystem::WindowId parent) {
  if (mRunLoop == nullptr) {
    // The thread that first opens the editor becomes its GUI thread.
    mRunLoop = CEditorRunLoop::Get().Acquire();
    // Once per process: a responder installed since (a test's) stays.
    if (GUI::Dialogs::GetMessageBoxView() == nullptr || GUI::Dialogs::GetFileDialogView() == nullptr)
      GUI::Dialogs::InstallDialogWindows();
  }
  // Not empty: an X window needs a size; the skin's follows once it is loaded.
  mIsolation.SetPosition(Core::C2DPoint(0, 0));
  constexpr int kSide = static_cast<int>(AppEngine::CGUISkinWindow::kEmptySkinSide);
  mIsolation.SetSize(Core::C2DSize(kSide, kSide));
  mIsolation.Show(false);
  if (!mIsolation.Create(parent)) return false;
  if (mHandOff.GetThread() == nullptr) mHandOff.SetThread(mIsolation.GetThreadInvokerImpl()->GetThread());
  mSkinWindow.GetSizeChangedEvent().AddListener(&mSizeListener);
  mSizeListening = true;
  // Loads that came while closed name the skin and its state.
  mState.SettlePendingLoads();
  LoadSkin();
  // Without a skin the view stays empty, at a size hosts can make a window of: an empty rectangle is an X error
  // that a host's error handler may take for its own and quit on.
  const Core::C2DSize loaded = mSkinWindow.GetSize();
  if (!(loaded.width >= 1 && loaded.height >= 1)) mSkinWindow.SetSize(Core::C2DSize(kSide, kSide));
  mIsolation.SetSize(mSkinWindow.GetSize());
  mIsolation.BringToFront();
  if (Serialization::IHistoryManager* history = mConnections.GetHistoryManager()) history->UpdateCurrent();
  return true;
}

void CAudioPluginSkinGUI::Close() {
  Core::CAutoLock lock(mLock);
  DestroyViews();
  // A load still waiting for the GUI thread goes into the saved state now, before any later load.
  mState.SettlePendingLoads();
}

void CAudioPluginSkinGUI::DestroyViews() {
  if (mSizeListening) mSkinWindow.GetSizeChangedEvent().RemoveAllListener(&mSizeListener);
  mSizeListening = false;
  if (mSkinWindow.IsCreated()) mSkinWindow.Destroy();
  mControlSetupActions.clear();
  if (mIsolation.IsCreated()) mIsolation.Destroy();
}

void CAudioPluginSkinGUI::SetVisible(bool visible) {
  if (visible != mIsolation.IsShown()) mIsolation.Show(visible);
}

void CAudioPluginSkinGUI::SetRect(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  const Core::C2DSize size(right - left, bottom - top);
  mIsolation.SetPosition(Core::C2DPoint(left, top));
  mIsolation.SetSize(size);
  mSkinWindow.SetSize(size);
}

void CAudioPluginSkinGUI::GetSize(int& width, int& height) const {
  Core::C2DSize size = mSkinWindow.GetSize();
  // Asked while a box of the skin's load still waits for its answer: the empty view's size, never an empty one.
  if (!(size.width >= 1 && size.height >= 1) && mIsolation.IsCreated()) size = mIsolation.GetSize();
  width = static_cast<int>(size.width);
  height = static_cast<int>(size.height);
}

Core::ViewHandle CAudioPluginSkinGUI::GetNativeView() const {
  return mIsolation.IsCreated() ? mIsolation.GetNativeHandle() : nullptr;
}

void CAudioPluginSkinGUI::OnSkinSizeChanged() {
  if (!mSkinWindow.IsCreated()) return;
  mIsolation.SetSize(mSkinWindow.GetSize());
  // Never from inside the skin window's own size change: the host hears of it from the run loop.
  if (System::IThreadInvoker* invoker = mIsolation.GetThreadInvoker()) invoker->InvokeAsync(&mSizeNotifier, false);
}

void CAudioPluginSkinGUI::PostToGUIThread(void (CAudioPluginSkinGUI::*member)()) {
  mHandOff.InvokeAsync(new Core::TCommand<CAudioPluginSkinGUI>(this, member), true);
}

void CAudioPluginSkinGUI::RequestUndoStep() {
  Core::CAutoLock lock(mLock);
  if (mSkinWindow.IsCreated()) PostToGUIThread(&CAudioPluginSkinGUI::StoreUndoStep);
}

void CAudioPluginSkinGUI::StoreUndoStep() {
  if (Serialization::IHistoryManager* history = mConnections.GetHistoryManager()) history->Store();
}

// Owned by the hand-off invoker, with the state before the load; counted until it ran or was dropped.
class CAudioPluginSkinGUI::CLoadStepCommand final : public Core::ICommand {
 public:
  CLoadStepCommand(CAudioPluginSkinGUI& editor, std::unique_ptr<Serialization::ISerialize> before)
      : mEditor(editor), mBefore(std::move(before)) {
    ++mEditor.mLoadStepsPosted;
  }
  ~CLoadStepCommand() override { --mEditor.mLoadStepsPosted; }
  CLoadStepCommand(const CLoadStepCommand&) = delete;
  CLoadStepCommand& operator=(const CLoadStepCommand&) = delete;
  void Execute() override { mEditor.StoreLoadStep(mBefore.get()); }

 private:
  CAudioPluginSkinGUI& mEditor;
  std::unique_ptr<Serialization::ISerialize> mBefore;
};

void CAudioPluginSkinGUI::OnHostStateLoaded(std::unique_ptr<Serialization::ISerialize> before) {
  if (mConnections.GetHistoryManager() == nullptr) return;
  // The history is the GUI thread's, and with no skin open the lock holder's. A box of the GUI thread may wait
  // with the lock held; before the first open nothing does.
  bool locked = true;
  if (mHandOff.GetThread() == nullptr)
    mLock.Lock();
  else
    locked = mLock.TryLock();
  if (locked) {
    // Never before the loads still posted: each step starts from the one before it.
    const bool onGUIThreadOrClosed = !mSkinWindow.IsCreated() || mSkinWindow.IsGUIThread();
    const bool here = onGUIThreadOrClosed && mLoadStepsPosted.load() == 0;
    if (here) StoreLoadStep(before.get());
    mLock.Unlock();
    if (here) return;
  }
  mHandOff.InvokeAsync(new CLoadStepCommand(*this, std::move(before)), true);
}

void CAudioPluginSkinGUI::StoreLoadStep(const Serialization::ISerialize* before) {
  Core::CAutoLock lock(mLock);
  if (Serialization::IHistoryManager* history = mConnections.GetHistoryManager()) history->StoreLoad(before);
}

void CAudioPluginSkinGUI::PollPresetName() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr) return;
  std::unique_ptr<char[]> name(presets->GetProgramName());
  const char* text = name != nullptr ? name.get() : "";
  if (mPresetName == text) return;
  mPresetName = text;
  mPresetNameChangedEvent.Notify();
}

void CAudioPluginSkinGUI::OnUserEdit() {
  // A change while the user holds a control is the user's: the preset is modified. The host hears of every change.
  if (mSkinWindow.GetSkinData().IsCaptured()) mState.SetChangedSincePresetLoaded(true);
  mState.RecordSettledPart();
  mState.NotifySettingsChanged();
}

void CAudioPluginSkinGUI::ReportChange() {
  mSkinWindow.mUserEditPostCommand.Execute();
  mSkinWindow.mChangeRecordCommand.Execute();
}

void CAudioPluginSkinGUI::TurnDefaultsOff(Core::TIValue<bool>* useDefaults) {
  // Only the user's own edit: the copies the engine makes from the defaults reach the same settings, and the
  // preset keeps following the defaults through those.
  if (useDefaults == nullptr || !mSkinWindow.GetSkinData().IsCaptured()) return;
  if (useDefaults->GetValue()) useDefaults->SetValue(false);
}

void CAudioPluginSkinGUI::Redraw() {
  if (mSkinWindow.IsCreated()) mSkinWindow.Invalidate();
}

CAudioPluginSkinGUI::CPresetNameValue* CAudioPluginSkinGUI::CreatePresetNameValue() {
  DataModel::Objects::CStringInfo info;
  info.SetName("Preset Name");
  info.SetDefaultText("No Name");
  auto* value = new CPresetNameValue(this, &CAudioPluginSkinGUI::GetPresetName, &mPresetNameChangedEvent);
  value->GetInfoImpl().CopyFrom(info);
  return value;
}

CAudioPluginSkinGUI::CPresetModifiedValue* CAudioPluginSkinGUI::CreatePresetModifiedValue() {
  const DataModel::Objects::CParamInfo info(DataModel::Objects::kParamTypeBoolean, "Preset Modified", "", "", nullptr,
                                            0.0, 1.0, 0.0);
  auto* value = new CPresetModifiedValue(this, &CAudioPluginSkinGUI::IsChangedSincePresetLoaded,
                                         &mState.GetModifiedChangedEvent());
  value->GetInfoImpl().CopyFrom(info);
  return value;
}

DataModel::Objects::IConstAction& CAudioPluginSkinGUI::GetAction(EAction action) {
  switch (action) {
    case kActionOpenMenu:
      return mOpenMenuAction;
    case kActionOpenPresetsMenu:
      return mOpenPresetsMenuAction;
    case kActionLoadPreset:
      return mLoadPresetAction;
    case kActionNextPreset:
      return mNextPresetAction;
    case kActionPreviousPreset:
      return mPreviousPresetAction;
    case kActionAbout:
      return mAboutAction;
    case kActionSavePresetAs:
      return mSavePresetAsAction;
    case kActionSaveAsDefault:
      return mSaveAsDefaultAction;
    case kActionResetDefault:
      return mResetDefaultAction;
    case kActionManual:
      return mManualAction;
    case kActionWebsite:
      return mWebsiteAction;
    case kActionResetMIDISettings:
      return mResetMIDISettingsAction;
    case kActionLegalInformation:
      return mLegalInformationAction;
    case kActionCopy:
      return mCopyAction;
    case kActionPaste:
    case kActionCount:
      break;
  }
  return mPasteAction;
}

void CAudioPluginSkinGUI::Idle() {
  if (mRunLoop != nullptr) CEditorRunLoop::Get().Pump();
}

}  // namespace Orvel::Audio::Plugin
