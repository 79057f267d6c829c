// The equalizer's output against the double-precision direct sum y(i) = g(i) sum_j h_i[j] x(i - j), with
// h_i moving linearly between the two designed kernels of a ramping block, whichever convolution path
// the engine takes at each rate (bound: TovraEQTest::ErrorOverBound).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "filters/tovraeq/CTovraEQEngine.h"
#include "tests/equalizer/TovraEQTestUtil.h"

using namespace PluginsFilters;

namespace {

using Params = std::array<double, kTovraEQParamCount>;

enum class EAccuracyRun { Steady, Ramping, RampAfterRamp, SilenceSkipped };

// Kernel and gain of one parameter set, as a fresh engine designs them.
struct CDesign {
  std::vector<float> h;
  float gain = 0.0f;
};

CDesign Design(double rate, const Params& p) {
  CTovraEQEngine e;
  e.Prepare(rate);
  e.SetProperties(p.data());
  return {std::vector<float>(e.GetKernel(), e.GetKernel() + e.GetKernelLength()), e.GetValues()[kTovraEQGain]};
}

Params ShapedBySeed(unsigned seed) {
  Params p = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 1};
  const std::vector<float> r = TovraEQTest::Noise(10, seed);
  for (int b = 0; b <= 8; ++b) p[b] = 18.0 * r[b];
  p[kTovraEQShape] = r[9] > 0 ? 1 : 0;
  return p;
}

TEST(TovraEQEngineAccuracy, EqualsTheDirectSumAtEveryRateBlockSequenceAndRamp) {
  const std::vector<int> sequence = {1, 7, 64, 3, 130, 2, 300, 5, 257, 4, 99, 1, 513, 33, 6, 31, 64, 200};
  // A host that names its block mostly runs whole ones (the partition may follow it), now and then fewer.
  const std::vector<int> hostSequence = {512, 512, 512, 100, 412, 512, 7, 512, 512, 255, 512};
  for (const auto& [hostBlock, blocks] : {std::pair{0, sequence}, std::pair{512, hostSequence}})
    for (double rate : {44100.0, 96000.0, 192000.0}) {
      for (EAccuracyRun run :
           {EAccuracyRun::Steady, EAccuracyRun::Ramping, EAccuracyRun::RampAfterRamp, EAccuracyRun::SilenceSkipped}) {
        for (bool inPlace : {false, true}) {
          SCOPED_TRACE(std::to_string(rate) + " run " + std::to_string(static_cast<int>(run)) +
                       (inPlace ? " in place" : "") + " host block " + std::to_string(hostBlock));
          CTovraEQEngine eq;
          ASSERT_TRUE(eq.Prepare(rate, hostBlock));
          const int L = eq.GetKernelLength();
          Params current = ShapedBySeed(1);
          eq.SetProperties(current.data());
          CDesign now = Design(rate, current);
          std::vector<float> x, y;
          std::vector<std::vector<double>> kernels;  // per sample, gain folded in; empty for skipped silence
          unsigned seed = 10;
          for (int n : blocks) {
            if (run == EAccuracyRun::SilenceSkipped && n % 3 == 0) {
              eq.FeedSilence(n);
              x.insert(x.end(), n, 0.0f);
              y.insert(y.end(), n, 0.0f);
              kernels.insert(kernels.end(), n, std::vector<double>());
              continue;
            }
            std::vector<float> in = TovraEQTest::Noise(n, seed++), out(n);
            x.insert(x.end(), in.begin(), in.end());
            const bool ramps = run == EAccuracyRun::Ramping || (run == EAccuracyRun::RampAfterRamp && n % 2 == 1);
            float* target = inPlace ? in.data() : out.data();
            if (!ramps) {
              eq.ProcessBlock(in.data(), 1, target, 1, n);
              for (int i = 0; i < n; ++i) {
                std::vector<double> h(now.h.begin(), now.h.end());
                for (double& v : h) v *= now.gain;
                kernels.push_back(std::move(h));
              }
            } else {
              // A plain ramp starts where the engine is; after a ramp the next one starts from its target.
              const Params next = ShapedBySeed(seed++);
              const CDesign to = Design(rate, next);
              eq.ProcessBlock(in.data(), 1, target, 1, n, current.data(), next.data());
              for (int i = 0; i < n; ++i) {
                const int k = (i + 3) / 4;
                const float f = k == 0 ? 0.0f : 4 * k >= n ? 1.0f : static_cast<float>(4.0 * k / n);
                const float g = f == 0.0f ? now.gain : f == 1.0f ? to.gain : now.gain + f * (to.gain - now.gain);
                std::vector<double> h(L);
                for (int j = 0; j < L; ++j)
                  h[j] = g * (now.h[j] + static_cast<double>(f) * (double(to.h[j]) - now.h[j]));
                kernels.push_back(std::move(h));
              }
              current = next;
              now = to;
            }
            y.insert(y.end(), target, target + n);
          }
          const int partition = eq.GetPartition();
          double worst = 0.0;
          for (size_t i = 0; i < y.size(); ++i) {
            if (kernels[i].empty()) continue;
            worst = std::max(
                worst, TovraEQTest::ErrorOverBound(kernels[i], x, static_cast<int>(i), y[i], partition, hostBlock > 0));
          }
          EXPECT_LE(worst, 1.0);
        }
      }
    }
}

}  // namespace
