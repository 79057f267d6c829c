/*
 * Checks what a transport reader makes of the host's time record. The fixture gives the fake host
 * a pointer to its own `info`; a test fills in fields and validity flags, builds a reader on the
 * effect and compares the getters. The host is asked at a reader's first read, and that one answer
 * serves the later reads.
 */
#include <gtest/gtest.h>

#include "tests/vst/FakeHost.h"
#include "vst/base/CEffectBase.h"
#include "vst/transport/CVSTTransportInfo.h"

namespace {

using OrvelExt::VSTPlugin::CVSTTransportInfo;
using VstTest::Host;

class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Host().Clear();
    Host().timeInfo = &info;
  }
  // Clear leaves timeInfo alone and the host state outlives the fixture, so the pointer to `info`
  // has to be dropped here.
  void TearDown() override { Host().timeInfo = nullptr; }
  Vst::CEffectBase effect{&VstTest::FakeHostCallback, 1, 1};
  Vst::VstTimeInfo info{};
};

TEST_F(TransportTest, AsksOnceWithTheMaskAndOnlyWhenRead) {
  info.flags = Vst::kVstTempoValid;
  info.tempo = 120.0;
  // Set without its flag: a getter that ignored the flags would return 7.
  info.ppqPos = 7.0;
  { CVSTTransportInfo unused(&effect); }
  EXPECT_EQ(Host().timeQueries, 0);
  CVSTTransportInfo t(&effect);
  EXPECT_DOUBLE_EQ(t.GetTempo(), 120.0);
  EXPECT_DOUBLE_EQ(t.GetPPQPosition(), 0.0);  // not flagged valid
  EXPECT_EQ(t.GetTimeSigNumerator(), 0);
  EXPECT_EQ(Host().timeQueries, 1);
  EXPECT_EQ(Host().lastTimeMask, 0xBE00);
}

TEST_F(TransportTest, PositionsAndStates) {
  info.flags = Vst::kVstPpqPosValid | Vst::kVstBarsValid | Vst::kVstCyclePosValid | Vst::kVstTimeSigValid |
               Vst::kVstTransportPlaying | Vst::kVstTransportRecording;
  info.samplePos = 99.5;
  // A zero rate has to give zero seconds instead of a division by zero.
  info.sampleRate = 0.0;
  info.ppqPos = 3.5;
  info.barStartPos = 2.0;
  info.cycleStartPos = 4.0;
  info.cycleEndPos = 8.0;
  info.timeSigNumerator = 7;
  info.timeSigDenominator = 8;
  CVSTTransportInfo t(&effect);
  EXPECT_EQ(t.GetSamplePosition(), 100);
  EXPECT_DOUBLE_EQ(t.GetTimeInSeconds(), 0.0);
  EXPECT_DOUBLE_EQ(t.GetPPQPosition(), 3.5);
  EXPECT_DOUBLE_EQ(t.GetBarStartPosition(), 2.0);
  EXPECT_DOUBLE_EQ(t.GetCycleStartPosition(), 4.0);
  EXPECT_DOUBLE_EQ(t.GetCycleEndPosition(), 8.0);
  EXPECT_EQ(t.GetTimeSigNumerator(), 7);
  EXPECT_EQ(t.GetTimeSigDenominator(), 8);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_TRUE(t.IsRecording());
  EXPECT_FALSE(t.IsCycleActive());
  EXPECT_EQ(t.GetSMPTEFrameRate(), 0);  // SMPTE not valid
  // Changed after the first reads and still seen, so the reader looks at the host's record in
  // place. 99.5 / 50 = 1.99 comes from the unrounded position; the rounded 100 would give 2.
  info.sampleRate = 50.0;
  EXPECT_DOUBLE_EQ(t.GetTimeInSeconds(), 1.99);
}

TEST_F(TransportTest, SmpteCodes) {
  const int expected[] = {1, 2, 3, 5, 4, 6, 1, 1, 7, 8, 9, 10, 0, 0};
  info.flags = Vst::kVstSmpteValid;
  info.smpteOffset = 80;
  for (int index = -1; index <= 14; ++index) {
    info.smpteFrameRate = index;
    CVSTTransportInfo t(&effect);
    // -1 and 14 lie just outside the 14 entries, so the range test must come before the lookup.
    EXPECT_EQ(t.GetSMPTEFrameRate(), index >= 0 && index <= 13 ? expected[index] : 0) << index;
    EXPECT_DOUBLE_EQ(t.GetSMPTEOffset(), 1.0);
  }
}

TEST_F(TransportTest, NoTimeInformation) {
  Host().timeInfo = nullptr;
  CVSTTransportInfo t(&effect);
  EXPECT_EQ(t.GetTempo(), 0.0);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(t.GetSamplePosition(), 0);
  EXPECT_EQ(t.GetTimeInSeconds(), 0.0);
  EXPECT_EQ(t.GetSMPTEFrameRate(), 0);
  // The null answer is remembered too: five reads, one query.
  EXPECT_EQ(Host().timeQueries, 1);
}

}  // namespace
