/*
 * Checks that the wide versions of the mid/side encoder and decoder give exactly the bits of the
 * one-sample version. For each width, factor set, length and offset it makes random input, runs
 * both versions and compares whole buffers. The decoder is fed the same raw input as the encoder,
 * so the two are checked separately and not as a round trip.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "dsp/channels/MidSideMatrix.h"

namespace ChannelsTest {
namespace {

using Orvel::Audio::DSP::DecodeMidSideSteady;
using Orvel::Audio::DSP::EMidSideWidth;
using Orvel::Audio::DSP::EncodeMidSideSteady;

// The generator is passed by reference and moves on, so two calls in a row give different
// channels.
std::vector<float> Samples(int n, std::mt19937& random) {
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  std::vector<float> v(static_cast<size_t>(n));
  for (float& x : v) x = d(random);
  // Values whose rounding or sign a fused or reordered step would show.
  const float specials[] = {-0.0f,
                            0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            -3e38f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            1e-30f};
  // Every fifth sample is special: index 0 gets -0.0, index 20 infinity, index 25 NaN, and index
  // 35 starts over.
  for (int i = 0; i < n; i += 5) v[i] = specials[(i / 5) % 7];
  return v;
}

// Compares bytes because == would call NaN different from itself and -0.0 equal to 0.0. The size
// check comes first so that memcmp stays within both vectors.
void ExpectSameBits(const std::vector<float>& a, const std::vector<float>& b, const char* what, int n, int offset) {
  ASSERT_EQ(a.size(), b.size()) << what;
  // An empty vector may have no storage, which memcmp must not be given.
  ASSERT_TRUE(a.empty() || std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0)
      << what << " length " << n << " offset " << offset;
}

// Every width against one sample at a time: lengths around the steps, starts off the vector alignment, decoding
// apart and in place, and the factors of left/right, mid/side and a ramp's midpoint.
TEST(MidSideMatrixTest, EveryWidthGivesTheBitsOfOneSampleAtATime) {
  // Ordered from narrow to wide, since the loop below drops unsupported widths from the back.
  std::vector<EMidSideWidth> widths = {EMidSideWidth::kFour, EMidSideWidth::kEight};
  while (!widths.empty() && widths.back() > Orvel::Audio::DSP::WidestMidSideWidth()) widths.pop_back();
  struct CFactors {
    float a, b, d;
  };
  // All three follow 1 - x, 1 + x and 1 / (x * x + 1), with x at 1, 0 and 0.37.
  const CFactors factors[] = {{0.0f, 2.0f, 0.5f}, {1.0f, 1.0f, 1.0f}, {0.63f, 1.37f, 1.0f / (0.37f * 0.37f + 1.0f)}};
  // A fixed seed keeps the input the same from run to run.
  std::mt19937 random(23);
  for (const EMidSideWidth width : widths) {
    for (const CFactors& f : factors) {
      for (const int n : {0, 1, 3, 4, 7, 8, 9, 12, 15, 17, 31, 64, 67}) {
        for (const int offset : {0, 1, 3}) {
          const std::vector<float> l = Samples(n + offset, random), r = Samples(n + offset, random);
          // Outputs start as zeros, so the comparison also catches a write in front of the offset.
          std::vector<float> e0(l.size()), e1(l.size()), w0(l.size()), w1(l.size());
          EncodeMidSideSteady(l.data() + offset, r.data() + offset, e0.data() + offset, e1.data() + offset, n, f.a, f.b,
                              EMidSideWidth::kOne);
          EncodeMidSideSteady(l.data() + offset, r.data() + offset, w0.data() + offset, w1.data() + offset, n, f.a, f.b,
                              width);
          ExpectSameBits(e0, w0, "encode 0", n, offset);
          ExpectSameBits(e1, w1, "encode 1", n, offset);

          std::vector<float> d0(l.size()), d1(l.size()), p0 = l, p1 = r;
          DecodeMidSideSteady(l.data() + offset, r.data() + offset, d0.data() + offset, d1.data() + offset, n, f.a, f.b,
                              f.d, EMidSideWidth::kOne);
          DecodeMidSideSteady(l.data() + offset, r.data() + offset, w0.data() + offset, w1.data() + offset, n, f.a, f.b,
                              f.d, width);
          ExpectSameBits(d0, w0, "decode 0", n, offset);
          ExpectSameBits(d1, w1, "decode 1", n, offset);
          // The in-place buffers still hold the input in front of the offset, where d0 and d1 hold
          // zeros. Copying that part over lets whole vectors be compared.
          std::copy(l.begin(), l.begin() + offset, d0.begin());
          std::copy(r.begin(), r.begin() + offset, d1.begin());
          DecodeMidSideSteady(p0.data() + offset, p1.data() + offset, p0.data() + offset, p1.data() + offset, n, f.a,
                              f.b, f.d, width);
          ExpectSameBits(d0, p0, "decode in place 0", n, offset);
          ExpectSameBits(d1, p1, "decode in place 1", n, offset);
        }
      }
    }
  }
}

}  // namespace
}  // namespace ChannelsTest
