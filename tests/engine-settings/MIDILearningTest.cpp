/*
 * Runs a CC message timer proxy and a MIDI learner against a real source message and records the
 * notifications they give off. Listeners append one letter per call to a shared string, so one
 * comparison checks both the number and the order of events. Time never passes by itself: a
 * hand-driven timer provider fires only when a test calls Tick.
 */
#include <gtest/gtest.h>

#include <map>

#include "plugin/midi/CConstMIDICCMessageTimerProxy.h"
#include "plugin/midi/CMIDICCMessage.h"
#include "plugin/midi/CMIDICCSetting.h"
#include "plugin/midi/CMIDILearner.h"

namespace {

using namespace Orvel::Audio::Plugin;
using Orvel::Core::ICommand;

// Records order of notifications by tag.
struct Recorder : ICommand {
  Recorder(std::string& log, char tag) : log(log), tag(tag) {}
  void Execute() override { log += tag; }
  // Held by reference, so several recorders write into one string and their relative order shows;
  // the string has to outlive them.
  std::string& log;
  char tag;
};

class ManualTimers : public Orvel::System::ITimerProvider {
 public:
  // Fails the test if a timer user forgets to unregister. The user must therefore be destroyed
  // before this provider, which is why the proxy sits in an inner scope.
  ~ManualTimers() override { EXPECT_TRUE(timers.empty()); }
  // Keyed by target: adding the same command again replaces its period instead of creating a
  // second entry.
  void AddTimer(int milliseconds, ICommand* target) override { timers[target] = milliseconds; }
  void RemoveTimer(ICommand* target, bool deleteTarget) override {
    timers.erase(target);
    if (deleteTarget) delete target;
  }
  // Runs the registered commands once whatever their period. A command must not remove its own
  // timer while executing, as that would invalidate the loop's iterator.
  void Tick() {
    for (auto& [command, period] : timers) command->Execute();
  }
  std::map<ICommand*, int> timers;
};

TEST(MIDICCMessageTimerProxy, PassesOnNotificationsOncePerTickReceivedFirst) {
  CMIDICCMessage message;
  ManualTimers timers;
  std::string log;
  Recorder received(log, 'r'), changed(log, 'c');
  {
    CConstMIDICCMessageTimerProxy proxy(&message, &timers);
    ASSERT_EQ(timers.timers.size(), 1u);
    EXPECT_EQ(timers.timers.begin()->second, 50);
    proxy.GetReceivedEvent().AddListener(&received);
    proxy.GetChangedEvent().AddListener(&changed);

    message.SetValue(10);
    // Two writes before one tick collapse into a single "rc", not "rcrc", while the value itself
    // is readable through the proxy at once.
    message.SetValue(20);
    EXPECT_EQ(log, "");  // nothing before the tick
    EXPECT_EQ(proxy.GetValue(), 20);
    timers.Tick();
    EXPECT_EQ(log, "rc");
    timers.Tick();
    EXPECT_EQ(log, "rc");
    message.SetValue(20);  // unchanged: received only
    timers.Tick();
    EXPECT_EQ(log, "rcr");

    proxy.SetRefreshTime(20);
    ASSERT_EQ(timers.timers.size(), 1u);
    EXPECT_EQ(timers.timers.begin()->second, 20);
    EXPECT_EQ(proxy.GetRefreshTime(), 20);
  }
  message.SetValue(5);  // the proxy has left the source
  EXPECT_EQ(log, "rcr");
}

TEST(MIDILearner, LearnsNumberThenChannelOnlyWhileEnabled) {
  CMIDICCMessage message;
  CInputMIDICCSetting target;
  std::string log;
  Recorder targetChanged(log, 't'), enabledChanged(log, 'e');
  target.GetChangedEvent().AddListener(&targetChanged);
  {
    CMIDILearner learner(&message, &target, false);
    learner.GetEnableChangedEvent()->AddListener(&enabledChanged);
    // The first two arguments are channel and number: (5, 74, 64) is learned below as channel 5,
    // number 74.
    message.SetQuietly(5, 74, 1);
    message.CopyFrom(message, true);
    EXPECT_EQ(target.GetNumber(), 0);
    EXPECT_EQ(log, "");

    learner.Enable(true);
    // Enabling twice is one change of state, hence a single 'e' in the log.
    learner.Enable(true);
    EXPECT_EQ(log, "e");
    CMIDICCMessage received;
    received.SetQuietly(5, 74, 64);
    message.CopyFrom(received, true);
    EXPECT_EQ(target.GetNumber(), 74);
    EXPECT_EQ(target.GetChannel(), 5);
    // One 't' for the number going from 0 to 74 and one for the channel.
    EXPECT_EQ(log, "ett");

    received.SetQuietly(5, 75, 64);  // learning goes on: only the number changes
    message.CopyFrom(received, false);
    EXPECT_EQ(target.GetNumber(), 75);
    EXPECT_EQ(log, "ettt");
  }
  message.SetNumber(3);  // the learner has unsubscribed
  EXPECT_EQ(target.GetNumber(), 75);
}

}  // namespace
