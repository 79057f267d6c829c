/*
 * Tests reading and changing the bytes of short MIDI events, and the two events raised by a CC
 * message object. The event tests place raw bytes and a size in a buffer, then check that the
 * helper functions respect that size.
 */
#include <gtest/gtest.h>

#include "plugin/midi/CMIDICCMessage.h"
#include "plugin/midi/MIDIEventUtils.h"

namespace {

using namespace Orvel::Audio::MIDI;
using Orvel::Audio::Plugin::CMIDICCMessage;

// All three bytes are written whatever the size, so a test can place data beyond the size and
// check that it is ignored.
CMIDIEvent MakeEvent(int size, unsigned char status, unsigned char data1 = 0, unsigned char data2 = 0) {
  CMIDIEvent event;
  event.SetSize(size);
  event.GetData()[0] = status;
  event.GetData()[1] = data1;
  event.GetData()[2] = data2;
  return event;
}

TEST(MIDIEvent, ReadsTypeChannelAndDataBytesWithinItsSize) {
  struct Case {
    int size;
    unsigned char status, data1, data2;
    int type, channel, value1, value2;
  } cases[] = {
      {3, 0x80, 60, 0, 0, 0, 60, 0},         {3, 0x9F, 60, 100, 1, 15, 60, 100},
      {3, 0xB9, 74, 127, 2, 9, 74, 127},     {2, 0xC3, 5, 99, 3, 3, 5, -1},  // two bytes: no second data byte
      {3, 0xE0, 0xFF, 0xFF, 4, 0, 127, 127},  // pitch bend is "other"; data bytes are 7-bit
      {0, 0xB0, 1, 2, 4, -1, -1, -1},         // no data at all
  };
  for (const Case& c : cases) {
    CMIDIEvent event = MakeEvent(c.size, c.status, c.data1, c.data2);
    SCOPED_TRACE(testing::Message() << "status " << int(c.status) << " size " << c.size);
    EXPECT_EQ(GetMIDIMessageType(event), c.type);
    EXPECT_EQ(GetMIDIChannel(event), c.channel);
    EXPECT_EQ(GetMIDIData1(event), c.value1);
    EXPECT_EQ(GetMIDIData2(event), c.value2);
  }
}

TEST(MIDIEvent, SettersKeepTheOtherNibbleAndIgnoreMissingBytes) {
  CMIDIEvent event = MakeEvent(3, 0x93, 1, 2);
  SetMIDIMessageType(event, 2);
  EXPECT_EQ(event.GetData()[0], 0xB3);
  SetMIDIMessageType(event, 7);  // unknown type: unchanged
  EXPECT_EQ(event.GetData()[0], 0xB3);
  // Only the low four bits are used, so 0x1C gives channel 0xC and the type nibble stays 0xB.
  SetMIDIChannel(event, 0x1C);
  EXPECT_EQ(event.GetData()[0], 0xBC);
  SetMIDIData1(event, 0xFF);
  EXPECT_EQ(event.GetData()[1], 0x7F);

  CMIDIEvent shortEvent = MakeEvent(2, 0xB0, 10, 20);
  SetMIDIData2(shortEvent, 99);
  // The third byte is in the buffer but outside the size of 2, so the setter leaves the 20 alone.
  EXPECT_EQ(shortEvent.GetData()[2], 20);
  EXPECT_EQ(GetMIDIData2(shortEvent), -1);
}

TEST(MIDIEvent, SizeStaysWithinTheFourBytesHeld) {
  CMIDIEvent event;
  EXPECT_EQ(event.GetSize(), 3);
  // Sizes are limited to 0..kMaxSize, so too large a size becomes the maximum and a negative one
  // becomes 0.
  event.SetSize(1000);
  EXPECT_EQ(event.GetSize(), CMIDIEvent::kMaxSize);
  event.SetSize(-4);
  EXPECT_EQ(event.GetSize(), 0);
}

struct EventCounter : Orvel::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

TEST(MIDICCMessage, ChangedFiresOnChangeOrForceReceivedAlways) {
  CMIDICCMessage message, source;
  EventCounter changed, received;
  message.GetChangedEvent().AddListener(&changed);
  message.GetReceivedEvent().AddListener(&received);

  message.SetNumber(0);  // same value
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(received.count, 1);

  message.CopyFrom(source, false);  // identical, not forced
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(received.count, 2);
  // Forcing raises the changed event even though both messages hold equal values.
  message.CopyFrom(source, true);
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(received.count, 3);

  source.SetQuietly(5, 74, 100);
  // Three values differ, yet one copy raises the changed event once.
  message.CopyFrom(source, false);
  EXPECT_EQ(changed.count, 2);
  EXPECT_EQ(message.GetChannel(), 5);
  EXPECT_EQ(message.GetNumber(), 74);
  EXPECT_EQ(message.GetValue(), 100);
}

}  // namespace
