/*
 * Checks the rounding of TCircularBuffer sizes and the latency delay lines built for one channel.
 * A delay test gives the lines their channels, then a delay, and drives them through DelayLineRun,
 * which wraps plain vectors in streams and a process context. Expected outputs are put together
 * from Ramp and Zeros, so a sample's value tells which input position it came from.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/containers/TCircularBuffer.h"
#include "dsp/streams/CAudioStreams.h"
#include "pluginhost/CLatencyDelayLines.h"

namespace {

using Orvel::Audio::DSP::CAudioStream;
using Orvel::Audio::DSP::CAudioStreamToStreams;
using Orvel::Audio::DSP::CProcessContext;
using Orvel::Audio::VSTHost::CLatencyDelayLines;

TEST(TCircularBuffer, SizesAreRoundedToPowersOfTwo) {
  const struct {
    int request;
    int size;
  } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 4}, {5, 8}, {8, 8}, {1000, 1024}};
  for (const auto& c : cases) {
    Orvel::Core::TCircularBuffer<float> buffer;
    buffer.SetSize(c.request);
    EXPECT_EQ(buffer.GetSize(), c.size) << c.request;
    // A power of two lets a mask stand for the modulo: a request of 5 gives size 8 and mask 7, so
    // index 8 & 7 wraps to 0.
    EXPECT_EQ(buffer.GetMask(), c.size - 1) << c.request;
  }
  Orvel::Core::TCircularBuffer<float> fresh;
  EXPECT_EQ(fresh.GetSize(), 1);
}

// One channel, in place of a host's block: the output of `op` for the given input.
class DelayLineRun {
 public:
  std::vector<float> Bypassed(CLatencyDelayLines& lines, std::vector<float> input) {
    // Prefilled with -1, which no expected output holds, so a sample left unwritten fails the
    // comparison.
    std::vector<float> output(input.size(), -1.0f);
    Run(input, output, [&](const CProcessContext& block) { lines.ProcessBypassed(block); });
    return output;
  }
  void Feed(CLatencyDelayLines& lines, std::vector<float> input) {
    std::vector<float> output(input.size(), -1.0f);
    Run(input, output, [&](const CProcessContext& block) { lines.Feed(block); });
  }
  std::vector<float> Tail(CLatencyDelayLines& lines, int count, bool& more) {
    std::vector<float> output(static_cast<size_t>(count), -1.0f);
    CAudioStream out(output.data(), count);
    CAudioStreamToStreams outputs(&out);
    // No inputs are set: the tail has to come from what the lines already hold.
    CProcessContext block;
    block.outputs = &outputs;
    block.samplesCount = count;
    more = lines.PlayTail(block);
    return output;
  }

 private:
  template <class Op>
  void Run(std::vector<float>& input, std::vector<float>& output, Op op) {
    const int n = static_cast<int>(input.size());
    CAudioStream in(input.data(), n);
    CAudioStream out(output.data(), n);
    CAudioStreamToStreams inputs(&in);
    CAudioStreamToStreams outputs(&out);
    CProcessContext block;
    block.inputs = &inputs;
    block.outputs = &outputs;
    block.samplesCount = n;
    op(block);
  }
};

// The tests start at 1, so a real sample can't be mistaken for silence.
std::vector<float> Ramp(int first, int count) {
  std::vector<float> v(static_cast<size_t>(count));
  std::iota(v.begin(), v.end(), static_cast<float>(first));
  return v;
}

std::vector<float> Zeros(int count) {
  return std::vector<float>(static_cast<size_t>(count), 0.0f);
}

std::vector<float> Join(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CLatencyDelayLines, BypassedOutputIsTheInputDelayed) {
  // With delay 5, the 12 inputs give 5 zeros and then 1 to 7. With delay 8 on lines of 8, the
  // sample due out sits where the new one goes, so it has to be read before it is overwritten.
  const struct {
    const char* name;
    int lineSize;
    int delay;
    std::vector<float> expected;
  } cases[] = {
      {"delay 5 on lines of 8", 8, 5, Join(Zeros(5), Ramp(1, 7))},
      {"delay equal to the line size", 8, 8, Join(Zeros(8), Ramp(1, 4))},
      {"delay 0 copies", 8, 0, Ramp(1, 12)},
  };
  for (const auto& c : cases) {
    CLatencyDelayLines lines(1);
    lines.SetChannels(c.lineSize, 1);
    lines.SetDelay(c.delay);
    EXPECT_EQ(lines.GetLineSize(0), c.lineSize) << c.name;
    DelayLineRun run;
    EXPECT_EQ(run.Bypassed(lines, Ramp(1, 12)), c.expected) << c.name;
  }
}

TEST(CLatencyDelayLines, ACopyStillRecordsTheInput) {
  CLatencyDelayLines lines(1);
  lines.SetChannels(8, 1);
  lines.SetDelay(0);
  DelayLineRun run;
  EXPECT_EQ(run.Bypassed(lines, Ramp(1, 4)), Ramp(1, 4));
  // The delay grows after 1 to 4 were merely copied; two samples back from the next block are 3
  // and 4.
  lines.SetDelay(2);
  EXPECT_EQ(run.Bypassed(lines, Zeros(4)), (std::vector<float>{3, 4, 0, 0}));
}

TEST(CLatencyDelayLines, TailPlaysTheHistoryThenSilence) {
  CLatencyDelayLines lines(1);
  lines.SetChannels(100, 1);
  lines.SetDelay(100);
  DelayLineRun run;
  run.Feed(lines, Ramp(1, 100));
  bool more = false;
  EXPECT_EQ(run.Tail(lines, 64, more), Ramp(1, 64));
  EXPECT_TRUE(more);
  // Of the 100 samples 64 are played, so 36 remain and 28 zeros fill the block; more turns false
  // in the very block where the history ends.
  EXPECT_EQ(run.Tail(lines, 64, more), Join(Ramp(65, 36), Zeros(28)));
  EXPECT_FALSE(more);
}

TEST(CLatencyDelayLines, ADelayBeyondTheLinesRestartsFromSilence) {
  CLatencyDelayLines lines(1);
  lines.SetChannels(8, 1);
  lines.SetDelay(4);
  DelayLineRun run;
  run.Feed(lines, Ramp(1, 8));
  // Delay 20 doesn't fit 8, so the lines grow to 32. Were the history kept, the fed 1 to 8 would
  // come out at positions 12 to 19 instead of zeros.
  lines.SetDelay(20);
  EXPECT_EQ(lines.GetLineSize(0), 32);
  EXPECT_EQ(run.Bypassed(lines, Ramp(1, 24)), Join(Zeros(20), Ramp(1, 4)));
}

}  // namespace
