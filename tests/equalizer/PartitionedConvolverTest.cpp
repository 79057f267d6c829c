#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dsp/convolution/CPartitionedConvolver.h"
#include "dsp/simd/SimdKernels.h"
#include "tests/equalizer/TovraEQTestUtil.h"
#include "tests/support/AllocCounter.h"

using namespace Orvel::Audio::DSP::Algorithm;

namespace {

enum class ERun { Steady, Ramping, ChangeMidRamp, SilenceSkipped };

const char* Name(ERun run) {
  switch (run) {
    case ERun::Steady:
      return "steady";
    case ERun::Ramping:
      return "ramping";
    case ERun::ChangeMidRamp:
      return "change mid-ramp";
    case ERun::SilenceSkipped:
      return "silence skipped";
  }
  return "";
}

// Fraction of a ramp over `count` samples reached at sample i: 0 for sample 0, then steps of 4/count
// after samples 0, 4, 8, ..., the last one landing on 1.
float RampFraction(int i, int count) {
  const int k = (i + 3) / 4;
  if (k == 0) return 0.0f;
  return 4 * k >= count ? 1.0f : static_cast<float>(4.0 * k / count);
}

// Drives a convolver through blocks and keeps, per output sample, the kernel that sample used, so that a
// double-precision direct sum can check it.
struct CDriver {
  CDriver(int L, int channels, int partition, ERun run, bool inPlace, unsigned seed, const CSimdKernels* set = nullptr,
          int misalign = 0)
      : L(L), channels(channels), run(run), inPlace(inPlace), seed(seed), misalign(misalign) {
    if (set) conv.UseKernelSet(*set);
    EXPECT_TRUE(conv.Prepare(L, channels, partition));
    h0 = Kernel();
    h1 = Kernel();
    conv.SetKernel(0, h0.data());
    conv.SetKernel(1, h1.data());
    x.resize(channels);
    y.resize(channels);
  }

  std::vector<float> Kernel() { return TovraEQTest::Noise(L, seed++); }

  // Runs one block of `count` samples.
  void Block(int count) {
    if (run == ERun::SilenceSkipped && count % 3 == 0) {
      conv.FeedSilence(count);
      for (int c = 0; c < channels; ++c) {
        x[c].insert(x[c].end(), count, 0.0f);
        y[c].insert(y[c].end(), count, 0.0f);
      }
      kernels.insert(kernels.end(), count, -1);
      return;
    }
    std::vector<std::vector<float>> in(channels), out(channels), alt(channels);
    std::vector<CConvolverInput> inputs(channels);
    std::vector<float*> out0(channels), out1(channels);
    for (int c = 0; c < channels; ++c) {
      // `misalign` floats ahead of every buffer, so that none starts where a vector would.
      in[c] = TovraEQTest::Noise(count + misalign, seed++);
      x[c].insert(x[c].end(), in[c].begin() + misalign, in[c].end());
      out[c].assign(count + misalign, 0.0f);
      alt[c].assign(count + misalign, 0.0f);
      inputs[c].samples = in[c].data() + misalign;
      out0[c] = (inPlace ? in[c].data() : out[c].data()) + misalign;
      out1[c] = alt[c].data() + misalign;
    }
    const bool ramps = run == ERun::Ramping || run == ERun::ChangeMidRamp;
    // A change mid-ramp splits the block: the first part ramps towards h1, then the kernel reached becomes
    // the start of a ramp to a new kernel over the rest.
    const int split = run == ERun::ChangeMidRamp && count > 1 ? count / 2 + 1 : count;
    int done = 0;
    for (int part = 0; done < count; ++part) {
      const int n = part == 0 ? split : count - split;
      std::vector<CConvolverInput> partIn(inputs);
      std::vector<float*> p0(out0), p1(out1);
      for (int c = 0; c < channels; ++c) {
        partIn[c].samples += done;
        p0[c] += done;
        p1[c] += done;
      }
      conv.Process(partIn.data(), n, p0.data(), ramps ? p1.data() : nullptr);
      for (int i = 0; i < n; ++i) {
        const float fUsed = ramps ? (part == 0 ? RampFraction(i, count) : RampFraction(i, n)) : 0.0f;
        for (int c = 0; c < channels; ++c) {
          const float a = p0[c][i], b = p1[c][i];
          y[c].push_back(fUsed == 0.0f ? a : fUsed == 1.0f ? b : a + fUsed * (b - a));
        }
        // The kernel this sample used, in double: h0 + f (h1 - h0).
        kernels.push_back(static_cast<int>(used.size()));
        std::vector<double> h(L);
        for (int j = 0; j < L; ++j) h[j] = h0[j] + static_cast<double>(fUsed) * (static_cast<double>(h1[j]) - h0[j]);
        used.push_back(std::move(h));
      }
      done += n;
      if (!ramps) break;
      if (part == 0 && done < count) {
        // Reached kernel (float, as a caller would hold it) becomes the new start.
        const float f = RampFraction(n, count);
        for (int j = 0; j < L; ++j) h0[j] = h0[j] + f * (h1[j] - h0[j]);
        h1 = Kernel();
        conv.SetKernel(0, h0.data());
        conv.SetKernel(1, h1.data());
      }
    }
    if (ramps) {
      // The ramp ends on kernel 1, which becomes kernel 0; the next ramp heads for a new kernel.
      conv.SwapKernels();
      h0 = h1;
      h1 = Kernel();
      conv.SetKernel(1, h1.data());
    } else if (run == ERun::Steady && count % 5 == 0) {
      // A new kernel taken at once between blocks.
      h0 = Kernel();
      conv.SetKernel(0, h0.data());
    }
  }

  // Largest error of any output sample against the direct sum in double, over its bound.
  double WorstError(bool whole = false) const {
    double worst = 0.0;
    const int total = static_cast<int>(kernels.size());
    for (int c = 0; c < channels; ++c) {
      for (int i = 0; i < total; ++i) {
        if (kernels[i] < 0) continue;
        worst = std::max(worst,
                         TovraEQTest::ErrorOverBound(used[kernels[i]], x[c], i, y[c][i], conv.GetPartition(), whole));
      }
    }
    return worst;
  }

  int L, channels;
  ERun run;
  bool inPlace;
  unsigned seed;
  int misalign;
  CPartitionedConvolver conv;
  std::vector<float> h0, h1;
  std::vector<std::vector<float>> x, y;
  std::vector<int> kernels;  // per sample: index into used, -1 for skipped silence
  std::vector<std::vector<double>> used;
};

struct CCase {
  int L;
  int partition;
};

TEST(PartitionedConvolver, EqualsTheDirectSumForEveryRunAndBlockSequence) {
  const CCase cases[] = {{256, 0}, {256, 16}, {256, 64}, {256, 128}, {512, 64}, {1024, 32}, {1024, 128}};
  // Block lengths from 1 up, none a power of two but a few, changing from block to block.
  const int sequence[] = {1, 7, 64, 3, 130, 2, 300, 5, 257, 4, 99, 1, 1, 1, 513, 33, 6, 200, 31, 700};
  for (const CCase& k : cases) {
    for (ERun run : {ERun::Steady, ERun::Ramping, ERun::ChangeMidRamp, ERun::SilenceSkipped}) {
      for (bool inPlace : {false, true}) {
        SCOPED_TRACE(std::string(Name(run)) + (inPlace ? ", in place" : "") + ", L " + std::to_string(k.L) +
                     ", partition " + std::to_string(k.partition));
        CDriver driver(k.L, 2, k.partition, run, inPlace, 17u + k.L + k.partition);
        for (int count : sequence) driver.Block(count);
        EXPECT_LE(driver.WorstError(), 1.0);
      }
    }
  }
}

// Host blocks of whole sub-blocks take every output from the transforms, the head's partition included; a block
// that is not a multiple moves the sub-blocks off the host's grid, where the direct head serves again until
// whole ones come round. Every kernel set, three channels and, with sub-blocks of 64, one, buffers off the vector
// grid.
TEST(PartitionedConvolver, WholeSubBlocksEqualTheDirectSumWithEveryKernelSet) {
  const CCase cases[] = {{256, 64}, {512, 64}, {1024, 64}, {512, 128}, {256, 128}, {512, 256}, {1024, 256}};
  const int sequence[] = {64, 128, 512, 2048, 64, 100, 28, 192, 37, 91, 256, 1, 63, 64, 1024};
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k) {
    for (const CCase& c : cases) {
      for (ERun run : {ERun::Steady, ERun::Ramping}) {
        for (int channels : {3, 1}) {
          if (channels == 1 && c.partition != 64) continue;
          const bool inPlace = run == ERun::Ramping;
          SCOPED_TRACE(std::string(set->name) + ", " + Name(run) + ", L " + std::to_string(c.L) + ", partition " +
                       std::to_string(c.partition) + ", channels " + std::to_string(channels));
          CDriver driver(c.L, channels, c.partition, run, inPlace, 5u + c.L + c.partition, set, 1);
          for (int count : sequence) driver.Block(count);
          EXPECT_LE(driver.WorstError(true), 1.0);
        }
      }
    }
  }
}

// Host blocks of one sub-block take every other one from sums the one before kept for it: a kernel taken after either
// kind, or the end of a ramp, leaves nothing of the old kernel behind, and a cleared channel falls silent at once.
TEST(PartitionedConvolver, SumsKeptForTheNextSubBlockFollowEveryChange) {
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k) {
    for (ERun run : {ERun::Steady, ERun::Ramping}) {
      for (int channels : {1, 2}) {
        SCOPED_TRACE(std::string(set->name) + ", " + Name(run) + ", channels " + std::to_string(channels));
        CDriver driver(1024, channels, 64, run, false, 61u, set);
        for (int block = 0; block < 24; ++block) {
          driver.Block(64);
          if (run == ERun::Steady && (block % 3 == 0 || block % 7 == 0)) {
            driver.h0 = driver.Kernel();
            driver.conv.SetKernel(0, driver.h0.data());
          }
        }
        EXPECT_LE(driver.WorstError(true), 1.0);
      }
    }
    for (int before : {5, 6}) {
      CPartitionedConvolver conv;
      conv.UseKernelSet(*set);
      ASSERT_TRUE(conv.Prepare(1024, 1, 64));
      conv.SetKernel(0, TovraEQTest::Noise(1024, 8).data());
      std::vector<float> y(64);
      float* outs[1] = {y.data()};
      for (int block = 0; block < before; ++block) {
        const std::vector<float> x = TovraEQTest::Noise(64, 30u + block);
        const CConvolverInput in{x.data(), 1};
        conv.Process(&in, 64, outs);
      }
      conv.ClearChannel(0);
      const std::vector<float> zeros(64, 0.0f);
      const CConvolverInput in{zeros.data(), 1};
      for (int block = 0; block < 3; ++block) {
        conv.Process(&in, 64, outs);
        for (float v : y) ASSERT_EQ(v, 0.0f) << set->name << " after " << before << " blocks, block " << block;
      }
    }
  }
}

// Two convolvers with kernels of their own run as a pair give the bits of each run alone, on and off the grid of
// whole sub-blocks, in step or not (one of the pair fed a few samples more), in place or not.
TEST(PartitionedConvolver, APairGivesTheBitsOfEachAlone) {
  const int sequence[] = {64, 64, 128, 100, 28, 1, 63, 64, 192, 37, 512, 64};
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k) {
    for (int L : {256, 1024}) {
      for (int lead : {0, 5}) {
        for (bool inPlace : {false, true}) {
          SCOPED_TRACE(std::string(set->name) + ", L " + std::to_string(L) + ", lead " + std::to_string(lead) +
                       (inPlace ? ", in place" : ""));
          CPartitionedConvolver paired[2], alone[2];
          for (int c = 0; c < 2; ++c) {
            const std::vector<float> h = TovraEQTest::Noise(L, 40u + c);
            for (CPartitionedConvolver* conv : {&paired[c], &alone[c]}) {
              conv->UseKernelSet(*set);
              ASSERT_TRUE(conv->Prepare(L, 1, 64));
              conv->SetKernel(0, h.data());
            }
          }
          if (lead > 0) {
            const std::vector<float> x = TovraEQTest::Noise(lead, 3);
            const CConvolverInput in{x.data(), 1};
            std::vector<float> y(lead);
            float* outs[1] = {y.data()};
            paired[1].Process(&in, lead, outs);
            alone[1].Process(&in, lead, outs);
          }
          unsigned seed = 90;
          for (int count : sequence) {
            std::vector<float> x[2], got[2], want[2];
            for (int c = 0; c < 2; ++c) {
              x[c] = TovraEQTest::Noise(count, seed++);
              got[c] = inPlace ? x[c] : std::vector<float>(count, 12345.0f);
              want[c].assign(count, 0.0f);
              const CConvolverInput in{x[c].data(), 1};
              float* outs[1] = {want[c].data()};
              alone[c].Process(&in, count, outs, nullptr, 0.75f + 0.5f * c);
            }
            const CConvolverInput in0{inPlace ? got[0].data() : x[0].data(), 1};
            const CConvolverInput in1{inPlace ? got[1].data() : x[1].data(), 1};
            CPartitionedConvolver::ProcessPair(paired[0], in0, got[0].data(), 0.75f, paired[1], in1, got[1].data(),
                                               1.25f, count);
            for (int c = 0; c < 2; ++c)
              for (int i = 0; i < count; ++i) ASSERT_EQ(got[c][i], want[c][i]) << "channel " << c << " sample " << i;
          }
        }
      }
    }
  }
}

// The channels of one convolver give the bits of each channel run alone, on and off the grid of whole sub-blocks,
// through the history and straight from the inputs, in place or not, with a gain and without; an odd channel left
// over by the pairs too.
TEST(PartitionedConvolver, ChannelsTogetherGiveTheBitsOfEachAlone) {
  const int sequence[] = {64, 64, 128, 100, 28, 1, 63, 64, 192, 37, 512, 64, 2048, 64, 64, 64};
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k) {
    for (int L : {256, 1024}) {
      for (int channels : {2, 3}) {
        for (float gain : {1.0f, 0.75f}) {
          for (bool inPlace : {false, true}) {
            SCOPED_TRACE(std::string(set->name) + ", L " + std::to_string(L) + ", channels " +
                         std::to_string(channels) + ", gain " + std::to_string(gain) + (inPlace ? ", in place" : ""));
            CPartitionedConvolver together;
            std::vector<CPartitionedConvolver> alone(channels);
            together.UseKernelSet(*set);
            ASSERT_TRUE(together.Prepare(L, channels, 64));
            const std::vector<float> h = TovraEQTest::Noise(L, 41);
            together.SetKernel(0, h.data());
            for (CPartitionedConvolver& conv : alone) {
              conv.UseKernelSet(*set);
              ASSERT_TRUE(conv.Prepare(L, 1, 64));
              conv.SetKernel(0, h.data());
            }
            unsigned seed = 70;
            for (int count : sequence) {
              std::vector<std::vector<float>> x(channels), got(channels), want(channels);
              std::vector<CConvolverInput> in(channels);
              std::vector<float*> outs(channels);
              for (int c = 0; c < channels; ++c) {
                x[c] = TovraEQTest::Noise(count, seed++);
                want[c].assign(count, 0.0f);
                const CConvolverInput one{x[c].data(), 1};
                float* wantOut[1] = {want[c].data()};
                alone[c].Process(&one, count, wantOut, nullptr, gain);
                got[c] = inPlace ? x[c] : std::vector<float>(count, 12345.0f);
                in[c] = {inPlace ? got[c].data() : x[c].data(), 1};
                outs[c] = got[c].data();
              }
              together.Process(in.data(), count, outs.data(), nullptr, gain);
              for (int c = 0; c < channels; ++c)
                for (int i = 0; i < count; ++i)
                  ASSERT_EQ(got[c][i], want[c][i]) << "block " << count << " channel " << c << " sample " << i;
            }
          }
        }
      }
    }
  }
}

// A lone channel asked for both kernels' outputs scales only kernel 0's by the gain, on and off the grid and in
// the two-at-once path of whole sub-blocks.
TEST(PartitionedConvolver, TheGainScalesOnlyTheFirstKernelsOutput) {
  const int sequence[] = {64, 128, 100, 28, 1, 63, 256, 37, 512, 64, 2048};
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k) {
    for (int L : {256, 1024}) {
      SCOPED_TRACE(std::string(set->name) + ", L " + std::to_string(L));
      CPartitionedConvolver scaled, plain;
      const std::vector<float> h0 = TovraEQTest::Noise(L, 43), h1 = TovraEQTest::Noise(L, 44);
      for (CPartitionedConvolver* conv : {&scaled, &plain}) {
        conv->UseKernelSet(*set);
        ASSERT_TRUE(conv->Prepare(L, 1, 64));
        conv->SetKernel(0, h0.data());
        conv->SetKernel(1, h1.data());
      }
      unsigned seed = 80;
      for (int count : sequence) {
        const std::vector<float> x = TovraEQTest::Noise(count, seed++);
        const CConvolverInput in{x.data(), 1};
        std::vector<float> got0(count), got1(count), want0(count), want1(count);
        float* gotOut0[1] = {got0.data()};
        float* gotOut1[1] = {got1.data()};
        float* wantOut0[1] = {want0.data()};
        float* wantOut1[1] = {want1.data()};
        scaled.Process(&in, count, gotOut0, gotOut1, 0.6f);
        plain.Process(&in, count, wantOut0, wantOut1);
        for (int i = 0; i < count; ++i) {
          ASSERT_EQ(got1[i], want1[i]) << "block " << count << " sample " << i;
          ASSERT_NEAR(got0[i], want0[i] * 0.6f, 1e-6f * (1.0f + std::fabs(want0[i]))) << "block " << count;
        }
      }
    }
  }
}

// Whole sub-blocks take their frames from the inputs (straight from separate ones, through copies where the output
// overwrites the input) and keep only the past they need; fed one sub-block at a time they go through the history.
// Both give the same bits, on and off the grid, two sub-blocks at once included.
TEST(PartitionedConvolver, FramesTakenFromTheInputsGiveTheBitsOfTheHistory) {
  const CCase cases[] = {{256, 64}, {1024, 64}, {512, 128}, {1024, 256}};
  const int sequence[] = {512, 64, 128, 100, 28, 192, 37, 2048, 1, 63, 256, 64, 320};
  for (int k = 0; const CSimdKernels* set = SupportedSimdKernels(k); ++k) {
    for (const CCase& c : cases) {
      for (int channels : {1, 2, 3}) {
        for (bool inPlace : {false, true}) {
          SCOPED_TRACE(std::string(set->name) + ", L " + std::to_string(c.L) + ", partition " +
                       std::to_string(c.partition) + ", channels " + std::to_string(channels) +
                       (inPlace ? ", in place" : ""));
          CPartitionedConvolver whole, pieces;
          const std::vector<float> h = TovraEQTest::Noise(c.L, 7u + c.L);
          for (CPartitionedConvolver* conv : {&whole, &pieces}) {
            conv->UseKernelSet(*set);
            ASSERT_TRUE(conv->Prepare(c.L, channels, c.partition));
            conv->SetKernel(0, h.data());
          }
          unsigned seed = 60;
          long fed = 0;
          for (int count : sequence) {
            std::vector<std::vector<float>> x(channels), got(channels), want(channels);
            std::vector<CConvolverInput> in(channels);
            std::vector<float*> out(channels);
            for (int ch = 0; ch < channels; ++ch) {
              x[ch] = TovraEQTest::Noise(count, seed++);
              got[ch] = inPlace ? x[ch] : std::vector<float>(count, 12345.0f);
              want[ch] = x[ch];
              in[ch] = {inPlace ? got[ch].data() : x[ch].data(), 1};
              out[ch] = got[ch].data();
            }
            whole.Process(in.data(), count, out.data(), nullptr, 0.8f);
            // Pieces that end on the sub-block grid, none longer than a sub-block.
            for (int done = 0; done < count;) {
              const int n = std::min(count - done, c.partition - static_cast<int>((fed + done) % c.partition));
              for (int ch = 0; ch < channels; ++ch) {
                in[ch] = {want[ch].data() + done, 1};
                out[ch] = want[ch].data() + done;
              }
              pieces.Process(in.data(), n, out.data(), nullptr, 0.8f);
              done += n;
            }
            fed += count;
            for (int ch = 0; ch < channels; ++ch)
              for (int i = 0; i < count; ++i)
                ASSERT_EQ(got[ch][i], want[ch][i]) << "block of " << count << " channel " << ch << " sample " << i;
          }
        }
      }
    }
  }
}

}  // namespace

// A copy carries on with the original's past and kernels on buffers of its own (the original gone), a copy
// assigned over a prepared convolver too, and one prepared again (its buffers made anew) matches a fresh one.
TEST(PartitionedConvolver, CopiesAndPreparingAgainKeepTheBits) {
  const std::vector<float> h = TovraEQTest::Noise(1024, 7);
  const auto prepared = [&](int L, int channels) {
    auto conv = std::make_unique<CPartitionedConvolver>();
    EXPECT_TRUE(conv->Prepare(L, channels, 64));
    conv->SetKernel(0, h.data());
    return conv;
  };
  const auto run = [](CPartitionedConvolver& conv, int count, unsigned seed) {
    std::vector<std::vector<float>> x, y;
    std::vector<CConvolverInput> in;
    std::vector<float*> outs;
    for (int c = 0; c < conv.GetChannelCount(); ++c) {
      x.push_back(TovraEQTest::Noise(count, seed + c));
      y.emplace_back(count, 0.0f);
    }
    for (int c = 0; c < conv.GetChannelCount(); ++c) {
      in.push_back({x[c].data(), 1});
      outs.push_back(y[c].data());
    }
    conv.Process(in.data(), count, outs.data());
    return y;
  };
  auto original = prepared(1024, 2);
  auto reference = prepared(1024, 2);
  run(*original, 300, 1);
  run(*reference, 300, 1);
  CPartitionedConvolver copy(*original);
  auto assigned = prepared(256, 1);
  *assigned = *original;
  original.reset();
  auto again = prepared(256, 1);
  ASSERT_TRUE(again->Prepare(1024, 2, 64));
  again->SetKernel(0, h.data());
  run(*again, 300, 1);
  for (unsigned seed = 10; seed < 14; ++seed) {
    const auto want = run(*reference, 512, seed);
    EXPECT_EQ(run(copy, 512, seed), want);
    EXPECT_EQ(run(*assigned, 512, seed), want);
    EXPECT_EQ(run(*again, 512, seed), want);
  }
}
