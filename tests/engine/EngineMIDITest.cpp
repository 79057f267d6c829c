/*
 * Checks both directions of an engine's control change handling over a fake filter. Incoming tests
 * bind input settings with Assign, hand raw three-byte events to HandleMIDIEvent and read the
 * outcome from the rig's parameters, where setting n drives parameter n. The outgoing test sets a
 * value on the filter and reads the bytes that MakeMIDIOutputEvent builds from it.
 */
#include <gtest/gtest.h>

#include "tests/engine/EngineFixtures.h"

using namespace EngineTest;
using Orvel::Audio::MIDI::CMIDIEvent;
using Orvel::Audio::Plugin::CMIDICCMessage;
using Orvel::Audio::Plugin::IMIDICCSetting;

namespace {

// The low four bits of status hold the channel counted from 0, so 0xB9 is a control change on
// channel 10. Data bytes are cast without masking, so callers keep them within 0 to 127.
CMIDIEvent Event(int status, int data1, int data2) {
  CMIDIEvent event;
  event.SetSize(3);
  event.GetData()[0] = static_cast<unsigned char>(status);
  event.GetData()[1] = static_cast<unsigned char>(data1);
  event.GetData()[2] = static_cast<unsigned char>(data2);
  return event;
}

// Channels count from 1 here, and 0 matches any of them on input. Type 0 is the one that reacts to
// control changes.
void Assign(IMIDICCSetting& setting, int channel, int number, double min, double max, int type = 0) {
  setting.SetMIDIEnabled(true);
  setting.SetType(type);
  setting.SetChannel(channel);
  setting.SetNumber(number);
  setting.SetCurve(6);
  setting.SetMin(min);
  setting.SetMax(max);
}

TEST(EngineMIDI, ControlChangesMoveTheAssignedParameters) {
  struct Case {
    int settingChannel;
    int settingType;
    bool enabled;
    int eventStatus;
    int eventNumber;
    bool moves;
  };
  const Case cases[] = {
      {0, 0, true, 0xB9, 7, true},    // any channel
      {10, 0, true, 0xB9, 7, true},   // event channel 9 is MIDI channel 10
      {11, 0, true, 0xB9, 7, false},  // another channel
      {10, 0, true, 0xB9, 8, false},  // another controller
      {0, 1, true, 0xB9, 7, false},   // "NoteOnOff"
      {0, 2, true, 0xB9, 7, false},   // "Note"
      {0, 0, false, 0xB9, 7, false},  // MIDI off
  };
  for (const Case& c : cases) {
    // A new rig for each case puts parameter 1 back at 0.0, so a move cannot carry over into the
    // next case.
    Rig rig;
    IMIDICCSetting& setting = rig.engine->GetMIDIController().GetInputSettings().Get(1);
    Assign(setting, c.settingChannel, 7, -40.0, 40.0, c.settingType);
    // Has to follow Assign, which switches MIDI on regardless.
    setting.SetMIDIEnabled(c.enabled);
    CMIDICCMessage message;
    // True means a control change was recognised and written to message; it comes back even when
    // no setting matches and no parameter moves.
    EXPECT_TRUE(rig.engine->HandleMIDIEvent(Event(c.eventStatus, c.eventNumber, 127), message));
    EXPECT_EQ(message.GetChannel(), (c.eventStatus & 0x0F) + 1);
    EXPECT_EQ(message.GetNumber(), c.eventNumber);
    EXPECT_EQ(message.GetValue(), 127);
    EXPECT_EQ(rig.params->At(1).GetValue(), c.moves ? 40.0 : 0.0) << c.settingChannel << " " << c.settingType;
  }
}

TEST(EngineMIDI, FullScaleAndZeroReachTheSettingsRange) {
  Rig rig;
  Assign(rig.engine->GetMIDIController().GetInputSettings().Get(1), 0, 20, -40.0, 40.0);
  Assign(rig.engine->GetMIDIController().GetInputSettings().Get(2), 0, 20, -12.0, 6.0);  // one CC, two targets
  CMIDICCMessage message;
  rig.engine->HandleMIDIEvent(Event(0xB0, 20, 127), message);
  // The same 127 lands on each setting's own maximum, so one event scales separately for every
  // target.
  EXPECT_NEAR(rig.params->At(1).GetValue(), 40.0, 1e-9);
  EXPECT_NEAR(rig.params->At(2).GetValue(), 6.0, 1e-9);
  rig.engine->HandleMIDIEvent(Event(0xB0, 20, 0), message);
  EXPECT_NEAR(rig.params->At(1).GetValue(), -40.0, 1e-9);
  EXPECT_NEAR(rig.params->At(2).GetValue(), -12.0, 1e-9);
}

TEST(EngineMIDI, AnEditGestureInProgressStaysOpen) {
  Rig rig;
  Assign(rig.engine->GetMIDIController().GetInputSettings().Get(1), 0, 1, -40.0, 40.0);
  CRawParam& param = rig.params->At(1);
  CMIDICCMessage message;
  rig.engine->HandleMIDIEvent(Event(0xB0, 1, 64), message);
  // With no gesture open, the engine brackets the change with one begin and one end of its own.
  EXPECT_EQ(param.begins.load(), 1);
  EXPECT_EQ(param.ends.load(), 1);
  EXPECT_FALSE(param.IsCaptured());

  param.BeginCapture();  // the user holds the knob
  rig.engine->HandleMIDIEvent(Event(0xB0, 1, 100), message);
  EXPECT_TRUE(param.IsCaptured());
  // The second begin is the test's own BeginCapture. The engine only sets the value, because an
  // end from it would close the gesture under the user's hand.
  EXPECT_EQ(param.begins.load(), 2);
  EXPECT_EQ(param.ends.load(), 1);
  EXPECT_EQ(param.sets.load(), 2);
}

TEST(EngineMIDI, OtherEventsAndUnconnectedEnginesAreLeftAlone) {
  Rig rig;
  Assign(rig.engine->GetMIDIController().GetInputSettings().Get(1), 0, 1, -40.0, 40.0);
  CMIDICCMessage message;
  // Marker values that differ from the note's channel 1, number 1 and value 100, so a refused
  // event that still wrote to message would show.
  message.SetQuietly(3, 4, 5);
  EXPECT_FALSE(rig.engine->HandleMIDIEvent(Event(0x90, 1, 100), message));  // note on
  CMIDIEvent empty;
  empty.SetSize(0);
  EXPECT_FALSE(rig.engine->HandleMIDIEvent(empty, message));
  EXPECT_EQ(message.GetChannel(), 3);
  EXPECT_EQ(message.GetNumber(), 4);
  EXPECT_EQ(message.GetValue(), 5);
  EXPECT_EQ(rig.params->At(1).sets.load(), 0);

  CFakeStaticSettings settings;
  Plugin::PluginDefinition definition;
  definition.filter = new CFakeFilter();
  // ConnectAdapters is not called on this engine, so even a valid control change is refused.
  CTestEngine unconnected(definition, &settings);
  EXPECT_FALSE(unconnected.HandleMIDIEvent(Event(0xB0, 1, 100), message));
}

TEST(EngineMIDI, OutputsGoOutRoundedOnceUntilInit) {
  struct Case {
    double normalized;
    int sent;
  };
  Rig rig;
  rig.Init();
  IMIDICCSetting& setting = rig.engine->GetMIDIController().GetOutputSettings().Get(0);
  Assign(setting, 3, 42, 0.0, 1.0);
  // Rounding is to the nearest step of 127: 0.996 gives 126.49 and goes out as 126, while 0.5
  // gives 63.5 and goes out as 64, where truncation would give 63.
  for (Case c : {Case{1.0, 127}, Case{0.996, 126}, Case{0.5, 64}, Case{0.0, 0}}) {
    rig.engine->filter->SetOutputValue(0, c.normalized);
    CMIDIEvent event;
    ASSERT_TRUE(rig.engine->MakeMIDIOutputEvent(0, event)) << c.normalized;
    EXPECT_EQ(event.GetData()[0], 0xB2);
    EXPECT_EQ(event.GetData()[1], 42);
    EXPECT_EQ(event.GetData()[2], c.sent) << c.normalized;
    EXPECT_EQ(event.GetTime(), 0.0);
    EXPECT_FALSE(rig.engine->MakeMIDIOutputEvent(0, event)) << "sent twice";
  }
  // Init forgets what was last sent, so the unchanged 0.0 goes out a second time.
  rig.Init();
  CMIDIEvent again;
  EXPECT_TRUE(rig.engine->MakeMIDIOutputEvent(0, again));
  EXPECT_EQ(again.GetData()[2], 0);

  // Out of range, disabled, or "any channel" (sent on the first).
  EXPECT_FALSE(rig.engine->MakeMIDIOutputEvent(1, again));
  EXPECT_FALSE(rig.engine->MakeMIDIOutputEvent(-1, again));
  setting.SetChannel(0);
  rig.engine->filter->SetOutputValue(0, 0.5);
  ASSERT_TRUE(rig.engine->MakeMIDIOutputEvent(0, again));
  EXPECT_EQ(again.GetData()[0], 0xB0);
  setting.SetMIDIEnabled(false);
  // A changed value, so that the refusal comes from the disabled setting and not from the rule
  // against repeats.
  rig.engine->filter->SetOutputValue(0, 0.25);
  EXPECT_FALSE(rig.engine->MakeMIDIOutputEvent(0, again));
}

}  // namespace
