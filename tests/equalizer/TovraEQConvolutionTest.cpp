#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "filters/tovraeq/TovraEQConvolution.h"
#include "tests/equalizer/TovraEQTestUtil.h"

using namespace PluginsFilters;

namespace {

struct Kernel {
  const char* name;
  TovraEQConvolveFn fn;
};

std::vector<Kernel> Kernels() {
  std::vector<Kernel> kernels = {{"portable", &TovraEQConvolvePortable}};
  if (TovraEQConvolveAVX2()) kernels.push_back({"avx2", TovraEQConvolveAVX2()});
  return kernels;
}

TEST(TovraEQConvolution, EveryKernelMatchesADoubleReference) {
  const int lengths[] = {2, 4, 8, 16, 32, 256, 1024};
  const int counts[] = {1, 2, 3, 4, 5, 7, 17, 63, 64, 257};
  for (const Kernel& kernel : Kernels()) {
    for (int L : lengths) {
      for (int count : counts) {
        // Offsets of 1 to 3 floats put every buffer off any vector alignment.
        const int shift = (L + count) % 4;
        std::vector<float> xs = TovraEQTest::Noise(count + L - 1 + 4, L * 31 + count);
        std::vector<float> hs = TovraEQTest::Noise(L + 4, L + 7 * count);
        std::vector<float> ys(count + 4, 12345.0f);
        const float* x = xs.data() + shift;
        const float* h = hs.data() + (shift + 1) % 4;
        float* y = ys.data() + (shift + 3) % 4;
        kernel.fn(x, h, L, y, count);
        for (int r = 0; r < count; ++r) {
          double ref = 0.0, scale = 0.0;
          for (int j = 0; j < L; ++j) {
            ref += double(h[j]) * x[r + L - 1 - j];
            scale += std::abs(double(h[j]) * x[r + L - 1 - j]);
          }
          ASSERT_NEAR(y[r], ref, 1e-5 * scale) << kernel.name << " L " << L << " count " << count << " r " << r;
        }
        // Nothing written past the outputs asked for.
        for (float* p = y + count; p < ys.data() + ys.size(); ++p) ASSERT_EQ(*p, 12345.0f) << kernel.name;
      }
    }
  }
}

}  // namespace
