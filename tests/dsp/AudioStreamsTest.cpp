/*
 * Checks the audio stream views and the block operations over them: copy, add, clear and
 * crossfade. Test samples sit in plain vectors, streams point into them with a length, stride and
 * offset, and the operations write through the streams, so results are read straight from the
 * vectors. Buffers start with marker values such as 9 or 7, which show which samples were written.
 * The last tests cover the streams that own their storage, where size and capacity move
 * separately.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dsp/streams/AudioStreamOps.h"
#include "dsp/streams/CAudioStreams.h"
#include "dsp/streams/CDynamicAudioStream.h"
#include "dsp/streams/CDynamicAudioStreams.h"
#include "dsp/streams/CEmptyStreams.h"

using namespace Orvel::Audio::DSP;

namespace {

// Channels over std::vector storage, shown as a CAudioStreams with the given stride.
struct Channels {
  // The members are initialized in declaration order, data, streams, view, and each needs the one
  // before it. The parameter has been moved from by then, hence this->data.
  Channels(std::vector<std::vector<float>> data, int stride = 1)
      : data(std::move(data)),
        streams(new CAudioStream[this->data.size()]),
        view(static_cast<int>(this->data.size()), streams, true) {
    // Set receives the full buffer length, not the number of samples: 5 floats with stride 2 make
    // a stream of 2 samples.
    for (size_t i = 0; i < this->data.size(); ++i)
      streams[i].Set(this->data[i].data(), static_cast<int>(this->data[i].size()), stride);
  }
  std::vector<std::vector<float>> data;
  CAudioStream* streams;
  CAudioStreams view;
};

}  // namespace

TEST(AudioStream, SampleCountFollowsStride) {
  std::vector<float> buf(10);
  // The count is the length divided by the stride, rounded down, so 10 floats at stride 3 give 3.
  // Stride 0 can't divide and reports the whole length, 10.
  const struct { int stride, first, count; } cases[] = {{1, 0, 10}, {3, 0, 3}, {0, 0, 10}, {2, 0, 5}};
  for (const auto& c : cases) {
    CAudioStream s(buf.data(), 10, c.stride, c.first);
    EXPECT_EQ(s.GetSampleCount(), c.count) << c.stride;
  }
  CAudioStream offset(buf.data(), 8, 1, 2);
  EXPECT_EQ(offset.GetConstSamples(), buf.data() + 2);
  EXPECT_EQ(CAudioStream().GetSampleCount(), 0);
  EXPECT_EQ(CAudioStream().GetSamples(), nullptr);
}

// The view a block takes in one call says what the three calls say, for every kind of stream.
TEST(AudioStream, ViewAgreesWithTheSingleCalls) {
  std::vector<float> buf(12);
  CAudioStream strided(buf.data(), 12, 3, 1);
  CAudioStream empty;
  CDynamicAudioStream owned;
  owned.SetSize(7);
  CEmptyStream silence(5);
  // The four differ where a view could go wrong: an offset with stride 3, a null pointer, owned
  // storage, and silence with stride 0.
  for (const IAudioStream* stream : std::vector<const IAudioStream*>{&strided, &empty, &owned, &silence}) {
    const CAudioStreamView view = stream->GetView();
    EXPECT_EQ(view.samples, stream->GetConstSamples());
    EXPECT_EQ(view.count, stream->GetSampleCount());
    EXPECT_EQ(view.stride, stream->GetStride());
  }
}

TEST(AudioStream, CopyHandlesStridesNullsAndSelf) {
  std::vector<float> src = {1, 2, 3, 4, 5, 6};
  std::vector<float> dst(6, 9.0f);

  CAudioStream a(src.data(), 6, 2), d(dst.data(), 6, 1);
  // Stride 2 reads indexes 0, 2 and 4, and stride 1 packs them into the first three places; the
  // count is in samples, not floats.
  CopyAudioStream(a, d, 3);
  EXPECT_EQ(dst, (std::vector<float>{1, 3, 5, 9, 9, 9}));

  CAudioStream none;
  // A null source counts as silence: four zeros are written and the last two values stay.
  CopyAudioStream(none, d, 4);
  EXPECT_EQ(dst, (std::vector<float>{0, 0, 0, 0, 9, 9}));

  CopyAudioStream(a, none, 3);  // nowhere to write: no effect, no crash

  CAudioStream self(src.data(), 6, 1);
  CopyAudioStream(self, self, 6);
  EXPECT_EQ(src, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST(AudioStream, AddSkipsNullsAndEmptyCounts) {
  std::vector<float> src = {1, 2, 3};
  std::vector<float> dst = {10, 20, 30};
  CAudioStream a(src.data(), 3), d(dst.data(), 3), none;
  // Count 2 leaves the third value at 30, although both streams hold three samples.
  AddAudioStream(a, d, 2);
  EXPECT_EQ(dst, (std::vector<float>{11, 22, 30}));
  // Adding silence changes nothing, so here a null source leaves the target alone, whereas a copy
  // would zero it.
  AddAudioStream(none, d, 3);
  AddAudioStream(a, d, 0);
  AddAudioStream(a, none, 3);
  EXPECT_EQ(dst, (std::vector<float>{11, 22, 30}));
}

TEST(AudioStreams, CopyAndAddUseTheSmallerChannelCount) {
  Channels two({{1, 2}, {3, 4}});
  Channels one({{0, 0}});
  CopyAudioStreams(two.view, one.view, 2);
  EXPECT_EQ(one.data[0], (std::vector<float>{1, 2}));
  // Channel 0 now holds {1, 2} on both sides and doubles to {2, 4}; channel 1 has no partner and
  // keeps its values.
  AddAudioStreams(one.view, two.view, 2);
  EXPECT_EQ(two.data[0], (std::vector<float>{2, 4}));
  EXPECT_EQ(two.data[1], (std::vector<float>{3, 4}));
}

TEST(AudioStreams, ClearUsesEachChannelsOwnCountAndStride) {
  Channels strided({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}, 2);
  ClearAudioStreams(strided.view);
  // length 5, stride 2: two samples at 0 and 2; the rest untouched
  EXPECT_EQ(strided.data[0], (std::vector<float>{0, 2, 0, 4, 5}));
  EXPECT_EQ(strided.data[1], (std::vector<float>{0, 7, 0, 9, 10}));

  CEmptyStreams silent(2, 16);
  ClearAudioStreams(silent);  // read-only channels are skipped
}

TEST(AudioStreams, CrossfadeTable) {
  struct Case {
    const char* name;
    float position, step;
    int count;
    std::vector<float> expected;  // from = 0, to = 1, so output = the factor of each sample
    // The position after count steps, clamped to 0..1. The first case reaches 5 * 0.25 = 1.25 and
    // ends at 1; the third reaches 1 - 4 * 0.4 = -0.6 and ends at 0.
    float finalPosition;
    // False once the position has reached the end it moves towards. A zero step never gets there,
    // so a held fade keeps running.
    bool running;
  };
  const Case cases[] = {
      {"up to the end", 0.0f, 0.25f, 5, {0, 0.25f, 0.5f, 0.75f, 1}, 1.0f, false},
      {"held midway", 0.5f, 0.0f, 3, {0.5f, 0.5f, 0.5f}, 0.5f, true},
      {"down and clamped", 1.0f, -0.4f, 4, {1, 0.6f, 0.2f, 0}, 0.0f, false},
      {"partway", 0.0f, 0.1f, 3, {0, 0.1f, 0.2f}, 0.3f, true},
      {"empty block", 0.25f, 0.5f, 0, {}, 0.25f, true},
  };
  for (const auto& c : cases) {
    const size_t n = c.expected.size();
    Channels from({std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)});
    Channels to({std::vector<float>(n, 1.0f), std::vector<float>(n, 1.0f)});
    Channels out({std::vector<float>(n, 7.0f), std::vector<float>(n, 7.0f)});
    float position = c.position;
    // The position is passed by reference and moves once per block, not once per channel, so the
    // next block can carry on from it.
    const bool running = CrossfadeAudioStreams(from.view, to.view, out.view, c.count, position, c.step);
    for (int ch = 0; ch < 2; ++ch)  // every channel restarts from the same position
      for (size_t i = 0; i < n; ++i) EXPECT_FLOAT_EQ(out.data[ch][i], c.expected[i]) << c.name << " " << ch;
    EXPECT_FLOAT_EQ(position, c.finalPosition) << c.name;
    EXPECT_EQ(running, c.running) << c.name;
  }
}

TEST(AudioStreams, CrossfadeFromSilenceReadsZeros) {
  CEmptyStreams silence(1, 4);
  Channels to({{4, 4, 4, 4}});
  Channels out({{9, 9, 9, 9}});
  float position = 0.0f;
  // The factors are 0, 1/3, 2/3 and 1, so the constant 4 comes out as 0, 4/3, 8/3 and 4, and the
  // fade is finished.
  EXPECT_FALSE(CrossfadeAudioStreams(silence, to.view, out.view, 4, position, 1.0f / 3.0f));
  EXPECT_FLOAT_EQ(out.data[0][0], 0.0f);
  EXPECT_FLOAT_EQ(out.data[0][1], 4.0f / 3.0f);
  EXPECT_FLOAT_EQ(out.data[0][3], 4.0f);
}

TEST(AudioStreams, VectorsOverStreams) {
  // Without an array the requested count of 3 is dropped, so a loop over the channels does
  // nothing.
  EXPECT_EQ(CAudioStreams(3, nullptr, false).GetCount(), 0);
  EXPECT_EQ(CAudioStreamToStreams().GetCount(), 0);

  std::vector<float> buf(4);
  CAudioStream stream(buf.data(), 4);
  CAudioStreamToStreams one(&stream, false);
  EXPECT_EQ(one.GetCount(), 1);
  EXPECT_EQ(&one.Get(0), &stream);
  // The index is ignored: the single stream answers for every channel asked for here.
  EXPECT_EQ(&one.Get(5), &stream);

  CAudioStreamToStreams owning(new CAudioStream(new float[8](), 8, 1, 0, true), true);
  EXPECT_EQ(owning.Get(0).GetSampleCount(), 8);
}

TEST(AudioStreams, EmptyStreamsAreSilentAndReadOnly) {
  CEmptyStreams silent(2, 512);
  EXPECT_EQ(silent.GetCount(), 2);
  for (int ch = 0; ch < 2; ++ch) {
    const IAudioStream& s = static_cast<const CEmptyStreams&>(silent).Get(ch);
    EXPECT_EQ(s.GetSampleCount(), 512);
    EXPECT_EQ(s.GetStride(), 0);
    // With stride 0 the last sample is at 511 * 0 = 0, so one zero float can stand for a block of
    // any length.
    EXPECT_EQ(s.GetConstSamples()[511 * s.GetStride()], 0.0f);
    // The null writable pointer is what makes writers skip these channels.
    EXPECT_EQ(silent.Get(ch).GetSamples(), nullptr);
  }
}

TEST(DynamicAudioStream, GrowsKeepingSamplesAndShrinksOnlyWhenAsked) {
  CDynamicAudioStream s;
  EXPECT_EQ(s.GetSampleCount(), 0);
  ASSERT_TRUE(s.SetSize(3));
  for (int i = 0; i < 3; ++i) s.GetSamples()[i] = float(i + 1);
  ASSERT_TRUE(s.SetSize(10));
  EXPECT_EQ(s.GetSampleCount(), 10);
  EXPECT_EQ(s.GetSamples()[2], 3.0f);
  // Shrinking lowers only the count; the storage for 10 stays until the second argument asks for a
  // fit.
  s.SetSize(2);
  EXPECT_EQ(s.GetCapacity(), 10);
  s.SetSize(2, true);
  EXPECT_EQ(s.GetCapacity(), 2);
  EXPECT_EQ(s.GetSamples()[1], 2.0f);
  EXPECT_EQ(s.GetStride(), 1);
}

TEST(DynamicAudioStream, AssignmentCopiesSamplesAndFitsCapacity) {
  CDynamicAudioStream big, small;
  big.SetSize(4);
  small.SetSize(1);
  small.GetSamples()[0] = 5.0f;
  // Assignment also takes over the size, so the capacity falls to the one sample copied.
  big = small;
  EXPECT_EQ(big.GetSampleCount(), 1);
  EXPECT_EQ(big.GetCapacity(), 1);
  EXPECT_EQ(big.GetSamples()[0], 5.0f);
  CDynamicAudioStream copy(big);
  EXPECT_EQ(copy.GetSamples()[0], 5.0f);
}

TEST(DynamicAudioStreams, LoweredCountKeepsBuffersForLater) {
  CDynamicAudioStreams set;
  ASSERT_TRUE(set.SetSize(3, 64));
  // Remembers the buffer address, to show below that lowering the count to 1 didn't free the third
  // stream and that 32 samples reuse its room for 64.
  float* third = set.GetStream(2).GetSamples();
  ASSERT_TRUE(set.SetSize(1, 16));
  EXPECT_EQ(set.GetCount(), 1);
  ASSERT_TRUE(set.SetSize(3, 32));
  EXPECT_EQ(set.GetStream(2).GetSamples(), third);
  EXPECT_EQ(set.Get(2).GetSampleCount(), 32);
}
