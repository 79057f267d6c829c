#include "plugin/editor/CMIDIAutomSetupCommand.h"

#include "gui/menu/CPopupMenu.h"
#include "gui/widgets/IWidget.h"
#include "platform/windowing/GUIUtils.h"
#include "plugin/state/CLearnedAssignment.h"

namespace Orvel::Audio::Plugin {

CMIDIAutomSetupCommand::CMIDIAutomSetupCommand(GUI::IWidget& window, IMIDICCSetting& setting,
                                               IConstMIDICCMessage* ccSource,
                                               const DataModel::Objects::IConstParamInfo& param, Core::ICapture* skinUI,
                                               Core::TIValue<bool>* useDefaults, bool output,
                                               Core::ICommand* changeReport, Serialization::IHistoryManager* history,
                                               int index, CEditorState* presetState)
    : mWindow(window),
      mSetting(setting),
      mCCSource(ccSource),
      mParamInfo(param),
      mSkinUI(skinUI),
      mUseDefaults(useDefaults),
      mOutput(output),
      mChangeReport(changeReport),
      mHistory(history),
      mIndex(index),
      mPresetState(presetState) {
  if (mHistory != nullptr) mSetting.GetChangedEvent().AddListener(&mSettingListener);
  if (mSkinUI != nullptr) mSkinUI->GetCaptureEndedEvent().AddListener(&mGestureEndedListener);
  if (mChangeReport == nullptr) return;
  mSetting.GetChangedEvent().AddListener(mChangeReport);
  if (mUseDefaults != nullptr) mUseDefaults->GetValueChangedEvent().AddListener(mChangeReport);
}

CMIDIAutomSetupCommand::~CMIDIAutomSetupCommand() {
  if (mDialog != nullptr) mDialog->GetChangeEvent().RemoveAllListener(&mDialogListener);
  StopLearning();
  mDialog.reset();
  if (mHistory != nullptr) mSetting.GetChangedEvent().RemoveAllListener(&mSettingListener);
  if (mSkinUI != nullptr) mSkinUI->GetCaptureEndedEvent().RemoveAllListener(&mGestureEndedListener);
  if (mChangeReport == nullptr) return;
  mSetting.GetChangedEvent().RemoveAllListener(mChangeReport);
  if (mUseDefaults != nullptr) mUseDefaults->GetValueChangedEvent().RemoveAllListener(mChangeReport);
}

int CMIDIAutomSetupCommand::ShowMenu(GUI::CPopupMenu& menu, const Core::C2DPoint& point) {
  return menu.Popup(mWindow, point);
}

Core::C2DPoint CMIDIAutomSetupCommand::GetMousePosition() {
  return GUI::GUIUtils::GetMousePosition(mWindow.GetNativeHandle());
}

void CMIDIAutomSetupCommand::ClearUseDefaults() {
  if (mUseDefaults != nullptr) mUseDefaults->SetValue(false);
}

void CMIDIAutomSetupCommand::Execute() {
  if (mSkinUI != nullptr) mSkinUI->BeginCapture();
  const bool wasLearning = mLearner != nullptr;
  const std::uint64_t stepBefore = mHistory != nullptr ? mHistory->GetCurrentStepId() : 0;
  bool cancelled = false;
  GUI::CPopupMenu menu;
  menu.AddTextItem("MIDI Learn");
  menu.AddTextItem("MIDI Unlearn");
  menu.AddTextItem("Enable Automation");
  menu.AddTextItem("Settings...");
  menu.CheckItem(kItemLearn, mLearner != nullptr);
  menu.CheckItem(kItemAutomation, mSetting.IsAutomationEnabled());
  menu.EnableItem(kItemAutomation, mOutput);
  const Core::C2DPoint point = GetMousePosition();
  switch (ShowMenu(menu, point)) {
    case kItemLearn:
      if (mLearner != nullptr) {
        cancelled = !mReceived;
        StopLearning();
        if (!cancelled) mLearnStep = 0;
      } else {
        mBefore = CAssignment{mSetting.GetChannel(), mSetting.GetNumber(), mSetting.IsMIDIEnabled(),
                              mUseDefaults != nullptr && mUseDefaults->GetValue(),
                              mPresetState != nullptr && mPresetState->IsChangedSincePresetLoaded()};
        mReceived = false;
        mLearner = std::make_unique<CMIDILearner>(mCCSource, &mSetting, false);
        if (mCCSource != nullptr) mCCSource->GetChangedEvent().AddListener(&mReceivedListener);
        mLearner->SetEnabled(true);
        ClearUseDefaults();
        mSetting.SetMIDIEnabled(true);
      }
      break;
    case kItemUnlearn:
      StopLearning();
      mLearnStep = 0;
      mSetting.SetMIDIEnabled(false);
      break;
    case kItemAutomation:
      // A disabled item is never chosen by the user; a script may still pick it.
      if (mOutput) {
        ClearUseDefaults();
        mSetting.SetAutomationEnabled(!mSetting.IsAutomationEnabled());
      }
      break;
    case kItemSettings:
      OpenDialog(point);
      break;
    default:
      break;
  }
  if (mSkinUI != nullptr) mSkinUI->EndCapture();
  mCancelPending = cancelled;
  mLearnStepPending = !wasLearning && mLearner != nullptr;
  mStepBefore = stepBefore;
  // A skin button's own gesture may hold this one: what follows waits for its end.
  if (mSkinUI == nullptr || !mSkinUI->IsCaptured()) OnGestureEnded();
}

void CMIDIAutomSetupCommand::OnGestureEnded() {
  // After the gesture: setting back is no edit of the user's, it neither marks the preset nor makes a step.
  if (mCancelPending) CancelLearn();
  mCancelPending = false;
  // The learn's own step, whether or not ending the gesture stored it; a learn that changed nothing gets its
  // step from the first controller it learns.
  if (mLearnStepPending && mLearner != nullptr && mHistory != nullptr) {
    mHistory->Store();
    const std::uint64_t step = mHistory->GetCurrentStepId();
    mLearnStep = step != mStepBefore ? step : 0;
  }
  mLearnStepPending = false;
}

void CMIDIAutomSetupCommand::StopLearning() {
  if (mLearner != nullptr && mCCSource != nullptr) mCCSource->GetChangedEvent().RemoveAllListener(&mReceivedListener);
  mLearner.reset();
}

void CMIDIAutomSetupCommand::CancelLearn() {
  // No controller came: the assignment and its side's use of the defaults are as they were, and the learn's
  // step goes, or holds nothing when other steps came after it.
  if (mHistory != nullptr && mLearnStep != 0 && !mHistory->Forget(mLearnStep))
    mHistory->AmendFrom(mLearnStep, CLearnedAssignment(mBefore.channel, mBefore.number, mBefore.enabled,
                                                       mBefore.followsDefaults, mIndex, mOutput));
  mLearnStep = 0;
  mSetting.SetNumber(mBefore.number);
  mSetting.SetChannel(mBefore.channel);
  mSetting.SetMIDIEnabled(mBefore.enabled);
  if (mUseDefaults != nullptr) mUseDefaults->SetValue(mBefore.followsDefaults);
  if (mPresetState != nullptr) mPresetState->SetChangedSincePresetLoaded(mBefore.modified);
}

void CMIDIAutomSetupCommand::OnControllerReceived() {
  if (mLearner != nullptr) mReceived = true;
}

void CMIDIAutomSetupCommand::OpenDialog(const Core::C2DPoint& point) {
  if (mDialog == nullptr) {
    mDialog = std::make_unique<CGUIControlSetupDialog>(mSetting, mCCSource, mParamInfo, mSkinUI, mOutput);
    mDialog->GetChangeEvent().AddListener(&mDialogListener);
  }
  if (!mDialog->IsCreated()) {
    mDialog->Show(false);
    if (!mDialog->CreateInWidget(mWindow)) return;
  }
  mDialog->BringToFront();
  Core::C2DPoint screen = mWindow.GetScreenPosition();
  screen.x += point.x;
  screen.y += point.y;
  mDialog->SetPosition(screen);
  mDialog->Show(true);
}

void CMIDIAutomSetupCommand::OnDialogChanged() {
  if (mUseDefaults == nullptr) return;
  // Inside the dialog's own gesture: ending a bracket here would end that gesture before its edit.
  const bool bracket = mSkinUI != nullptr && !mSkinUI->IsCaptured();
  if (bracket) mSkinUI->BeginCapture();
  mUseDefaults->SetValue(false);
  if (bracket) mSkinUI->EndCapture();
}

void CMIDIAutomSetupCommand::OnSettingChanged() {
  // Only what the learner writes between gestures (the last message's channel and number); a gesture's own
  // changes make their own step, and an undo or redo writes what its step holds.
  if (mLearner == nullptr || mCCSource == nullptr || mSettingBack) return;
  if (mSkinUI != nullptr && mSkinUI->IsCaptured()) return;
  if (mSetting.GetChannel() != mCCSource->GetChannel() || mSetting.GetNumber() != mCCSource->GetNumber()) return;
  if (mLearnStep == 0) {
    // A step of its own that holds only the learned assignment: what the host or MIDI moved since the current
    // step joins the steps first, with the assignment as it was before.
    const int channel = mSetting.GetChannel(), number = mSetting.GetNumber();
    mSettingBack = true;
    mSetting.SetNumber(mBefore.number);
    mSetting.SetChannel(mBefore.channel);
    mHistory->UpdateCurrent();
    mSetting.SetNumber(number);
    mSetting.SetChannel(channel);
    mSettingBack = false;
    mHistory->Store();
    mLearnStep = mHistory->GetCurrentStepId();
    return;
  }
  mHistory->AmendFrom(mLearnStep, CLearnedAssignment(mSetting.GetChannel(), mSetting.GetNumber(), mIndex, mOutput));
}

}  // namespace Orvel::Audio::Plugin
