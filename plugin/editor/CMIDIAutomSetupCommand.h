#pragma once
// The context menu of one parameter a skin shows: "MIDI Learn", "MIDI Unlearn", "Enable Automation" (outputs
// only) and "Settings...", which opens the parameter's control setup dialog (made once, shown again at the mouse).
// Every change made here counts as a user edit of the preset and clears the preset's use-defaults flag. GUI thread
// only.
#include <cstdint>
#include <memory>

#include "core/commands/ICommand.h"
#include "core/commands/TCommand.h"
#include "core/events/TIValue.h"
#include "core/geometry/C2DPoint.h"
#include "core/undo/IHistoryManager.h"
#include "datamodel/capture/ICapture.h"
#include "datamodel/objects/IConstParamInfo.h"
#include "plugin/editor/CEditorState.h"
#include "plugin/editor/CGUIControlSetupDialog.h"
#include "plugin/midi/CMIDILearner.h"

namespace Orvel::GUI {
class CPopupMenu;
class IWidget;
}  // namespace Orvel::GUI

namespace Orvel::Audio::Plugin {

class CMIDIAutomSetupCommand : public virtual Core::ICommand {
 public:
  enum EItem { kItemLearn, kItemUnlearn, kItemAutomation, kItemSettings };

  // Nothing is owned; everything outlives the command. ccSource, skinUI, useDefaults, changeReport and history
  // may be null. The change report hears every change of the assignment and of the flag. With a history, what
  // the learner writes joins the undo step of "MIDI Learn" (index: the assignment's place on its side). A learn
  // ended before any controller came sets back the assignment, the flag and presetState's modified mark.
  CMIDIAutomSetupCommand(GUI::IWidget& window, IMIDICCSetting& setting, IConstMIDICCMessage* ccSource,
                         const DataModel::Objects::IConstParamInfo& param, Core::ICapture* skinUI,
                         Core::TIValue<bool>* useDefaults, bool output, Core::ICommand* changeReport,
                         Serialization::IHistoryManager* history = nullptr, int index = 0,
                         CEditorState* presetState = nullptr);
  CMIDIAutomSetupCommand(const CMIDIAutomSetupCommand&) = delete;
  CMIDIAutomSetupCommand& operator=(const CMIDIAutomSetupCommand&) = delete;
  ~CMIDIAutomSetupCommand() override;

  // Shows the menu at the mouse and carries out the choice, inside one capture on the skin UI.
  void Execute() override;

  bool IsLearning() const { return mLearner != nullptr; }
  CGUIControlSetupDialog* GetDialog() { return mDialog.get(); }

 protected:
  // The chosen index, or -1 when the menu was dismissed.
  virtual int ShowMenu(GUI::CPopupMenu& menu, const Core::C2DPoint& point);
  // In the window's coordinates.
  virtual Core::C2DPoint GetMousePosition();

 private:
  void ClearUseDefaults();
  void OpenDialog(const Core::C2DPoint& point);
  void OnDialogChanged();
  void OnSettingChanged();
  void OnControllerReceived();
  void StopLearning();
  void CancelLearn();
  void OnGestureEnded();

  GUI::IWidget& mWindow;
  IMIDICCSetting& mSetting;
  IConstMIDICCMessage* mCCSource;
  const DataModel::Objects::IConstParamInfo& mParamInfo;
  Core::ICapture* mSkinUI;
  Core::TIValue<bool>* mUseDefaults;
  bool mOutput;
  std::unique_ptr<CMIDILearner> mLearner;
  std::unique_ptr<CGUIControlSetupDialog> mDialog;
  Core::ICommand* mChangeReport;
  Core::TCommand<CMIDIAutomSetupCommand> mDialogListener{this, &CMIDIAutomSetupCommand::OnDialogChanged};
  Serialization::IHistoryManager* mHistory;
  int mIndex;
  // The undo step that "MIDI Learn" stored; 0 while not learning, or until a learn that changed nothing has
  // learned a controller (that makes its step).
  std::uint64_t mLearnStep = 0;
  // The assignment when learning began.
  struct CAssignment {
    int channel = 0;
    int number = 0;
    bool enabled = false;
    bool followsDefaults = false;
    bool modified = false;
  } mBefore;
  CEditorState* mPresetState;
  // A controller reached the learner since learning began.
  bool mReceived = false;
  // The assignment is set back for a moment by this command itself.
  bool mSettingBack = false;
  Core::TCommand<CMIDIAutomSetupCommand> mSettingListener{this, &CMIDIAutomSetupCommand::OnSettingChanged};
  Core::TCommand<CMIDIAutomSetupCommand> mReceivedListener{this, &CMIDIAutomSetupCommand::OnControllerReceived};
  // What the last choice leaves for after the gesture that held it.
  bool mCancelPending = false;
  bool mLearnStepPending = false;
  std::uint64_t mStepBefore = 0;
  Core::TCommand<CMIDIAutomSetupCommand> mGestureEndedListener{this, &CMIDIAutomSetupCommand::OnGestureEnded};
};

}  // namespace Orvel::Audio::Plugin
