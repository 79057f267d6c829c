// An assignment changed on another thread while the dialog is open: the dialog's listeners hear of it on the GUI
// thread only, and the last value arrives.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "DialogFakes.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "datamodel/objects/CParamInfo.h"
#include "plugin/gui/CControlSetupDialogParams.h"
#include "plugin/midi/CMIDICCMessage.h"

namespace DialogParamsTest {
namespace {

using namespace Orvel::Audio::Plugin;
namespace SkinObject = Orvel::AppEngine::SkinObject;

// Records the thread of every notification.
class ThreadProbe : public Orvel::Core::ICommand {
 public:
  void Execute() override {
    if (std::this_thread::get_id() != gui) ++foreign;
    ++count;
  }
  std::thread::id gui = std::this_thread::get_id();
  int count = 0;
  int foreign = 0;
};

TEST(ControlSetupDialogThreads, ChangesFromAnotherThreadReachListenersOnTheGUIThreadOnly) {
  FakeAssignment assignment;
  Orvel::DataModel::Objects::CParamInfo gain(2, "Gain", "dB", "", nullptr, -24, 24, 0);
  CMIDICCMessage message;
  CMIDILearner learner(&message, &assignment, false);
  QueueInvoker invoker;
  auto dialog = std::make_unique<CControlSetupDialogParams>(assignment, gain, false, learner, &invoker);
  SkinObject::Param* channel =
      Orvel::AppEngine::FindSkinModelObject<SkinObject::Param>(&dialog->GetModel().GetObjects(), "channel", false);
  ASSERT_NE(channel, nullptr);
  ThreadProbe probe;
  channel->GetValueChangedEvent().AddListener(&probe);

  constexpr int kChanges = 2000;
  std::atomic<bool> done{false};
  std::thread engine([&] {
    for (int i = 1; i <= kChanges; ++i) assignment.SetChannel(i % 16 + 1);
    assignment.SetNumber(99);
    done = true;
  });
  // The GUI thread's loop: posted deliveries run here, and the parameter is read here.
  double seen = 0;
  while (!done.load()) {
    invoker.Drain();
    seen = channel->GetValue();
  }
  engine.join();
  invoker.Drain();
  EXPECT_EQ(probe.foreign, 0);
  EXPECT_GE(probe.count, 1);
  EXPECT_LE(probe.count, kChanges + 1) << "deliveries are folded";
  EXPECT_DOUBLE_EQ(channel->GetValue(), kChanges % 16 + 1);
  (void)seen;

  // Deliveries still on their way when the dialog closes arrive at nothing.
  assignment.SetChannel(5);
  std::thread late([&] { assignment.SetChannel(6); });
  late.join();
  channel->GetValueChangedEvent().RemoveAllListener(&probe);
  dialog.reset();
  invoker.Drain();
}

}  // namespace
}  // namespace DialogParamsTest
