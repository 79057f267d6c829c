#pragma once
// The parameters of the per-control MIDI setup dialog, in the dialog's own skin model: "automationEnabled" (outputs
// only), "midiEnabled", "channel", "number", "curve", "min", "max" over the parameter's assignment, and "learn" over
// the dialog's MIDI learner. Every change of the assignment, on whatever thread, reaches all of them, and through
// them the dialog's widgets, on the GUI thread.
#include "SkinEngine/model/CSkinModel.h"
#include "plugin/gui/CGUIThreadRelay.h"
#include "plugin/midi/CMIDILearner.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Orvel::Audio::Plugin {

class CControlSetupDialogParams {
 public:
  // Made on the GUI thread, whose invoker passes changes made elsewhere. The assignment and the learner must
  // outlive these parameters.
  CControlSetupDialogParams(IMIDICCSetting& setting, const DataModel::Objects::IConstParamInfo& param, bool output,
                            CMIDILearner& learner, System::IThreadInvoker* guiInvoker,
                            System::ITimerProvider* guiTimer = nullptr);
  CControlSetupDialogParams(const CControlSetupDialogParams&) = delete;
  CControlSetupDialogParams& operator=(const CControlSetupDialogParams&) = delete;

  AppEngine::CSkinModel& GetModel() { return mModel; }
  // On the GUI thread: passes on a change of the assignment that could not be posted.
  bool DeliverPending() { return mRelay.DeliverPending(); }

 private:
  CGUIThreadRelay mRelay;
  // Goes before the relay its parameters listen to.
  AppEngine::CSkinModel mModel;
};

}  // namespace Orvel::Audio::Plugin
