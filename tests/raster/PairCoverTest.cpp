// The quick path of anti-aliased lines blends the two pixels of each step at once. It must give the pixels of
// the same line blended one pixel at a time, for every slope, length, place near the clip's edges, pen and
// background colour and alpha, in every pixel layout.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/bitmaps/PixelFormats.h"
#include "graphics/raster/Rasteriser.h"

namespace PairCoverTest {

using Orvel::Graphics::CDIB16BGRIterator;
using Orvel::Graphics::CDIB24BGRIterator;
using Orvel::Graphics::CDIB32BGRIterator;
using Orvel::Graphics::CDIB8MonoIterator;
using Orvel::Graphics::Raster::PixelClip;
using Orvel::Graphics::Raster::TPixelFormat;
using Orvel::Graphics::Raster::TRasterTarget;

constexpr int kSide = 96;

std::uint32_t Next(std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// The bitmap's target without pair writes: the rasteriser then blends each pixel by itself, as it did before
// pairs were blended together.
template <class Format>
class CPixelByPixel {
 public:
  explicit CPixelByPixel(const TRasterTarget<Format>& target) : mTarget(target) {}
  const PixelClip& GetClip() const { return mTarget.GetClip(); }
  void Put(std::int64_t x, std::int64_t y) const { mTarget.Put(x, y); }
  void Cover(std::int64_t x, std::int64_t y, int coverage) const { mTarget.Cover(x, y, coverage); }
  void PutInside(int x, int y) const { mTarget.PutInside(x, y); }
  void CoverInside(int x, int y, int coverage) const { mTarget.CoverInside(x, y, coverage); }

 private:
  TRasterTarget<Format> mTarget;
};

template <class Format>
struct Bitmap {
  static constexpr std::size_t kBytes = TPixelFormat<Format>::kBytes;
  std::vector<std::uint8_t> bits;
  // 0: noise, every colour and alpha; 1: clear; 2: opaque white.
  Bitmap(int kind, std::uint32_t seed) {
    static const std::vector<std::uint8_t> noise = [] {
      std::vector<std::uint8_t> v(kSide * kSide * 4 + 64);
      std::uint32_t s = 5;
      for (std::uint8_t& b : v) b = static_cast<std::uint8_t>(Next(s));
      return v;
    }();
    if (kind == 0) {
      const auto from = noise.begin() + static_cast<std::ptrdiff_t>(seed % 64);
      bits.assign(from, from + static_cast<std::ptrdiff_t>(kSide * kSide * kBytes));
    } else {
      bits.assign(kSide * kSide * kBytes, kind == 1 ? 0 : 0xFF);
    }
  }
  TRasterTarget<Format> Target(const PixelClip& clip, std::uint32_t pen) {
    return TRasterTarget<Format>(bits.data(), kSide * kBytes, clip, pen);
  }
};

struct Segment {
  double x1, y1, x2, y2;
};

// Segments from every start offset in steps of 1/8 (centres and halves among them), along a table of lengths and
// slopes both ways on both axes, flat ones and ones a hair off flat among them.
std::vector<Segment> Segments(const PixelClip& clip) {
  const double lengths[] = {0.2, 0.5, 1.0, 1.5, 2.75, 9.0, 31.3, 62.0};
  const double slopes[] = {0.0, 0.001, 0.004, 0.13, 0.5, 0.99, 1.0, 1.01, 3.7, 17.0, 250.0};
  std::vector<Segment> segments;
  std::uint32_t seed = 3;
  for (const double length : lengths) {
    for (const double slope : slopes) {
      for (int quarter = 0; quarter < 4; ++quarter) {
        for (int offset = 0; offset < 8; ++offset) {
          // Near the clip's edges (where the quick path gives way to the checked one) and well inside.
          // Starts anywhere in the clip from a hair beyond its corner: near the clip's edges (where the quick
          // path gives way to the checked one) and well inside.
          const double x1 = clip.left - 1.0 + offset / 8.0 + (Next(seed) % 1024) / 1024.0 * (clip.right - clip.left);
          const double y1 = clip.top - 1.0 + offset / 8.0 + (Next(seed) % 1024) / 1024.0 * (clip.bottom - clip.top);
          double dx = quarter & 2 ? -length : length;
          double dy = quarter & 1 ? -length * slope : length * slope;
          // Steep ones: the same table with the axes swapped.
          if (offset % 2 == 1) std::swap(dx, dy);
          segments.push_back({x1, y1, x1 + dx, y1 + dy});
        }
      }
    }
  }
  return segments;
}

template <class Format>
void ComparePairsWithPixels(const std::vector<std::uint32_t>& pens) {
  const PixelClip clips[] = {{0, 0, kSide - 1, kSide - 1}, {7, 11, 80, 90}, {30, 30, 36, 70}, {2, 40, 93, 47}};
  int quick = 0;
  for (const PixelClip& clip : clips) {
    const std::vector<Segment> segments = Segments(clip);
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const Segment& s = segments[i];
      const std::uint32_t pen = pens[i % pens.size()];
      const int background = static_cast<int>(i % 5 < 3 ? 0 : i % 5 - 2);
      Bitmap<Format> pixels(background, static_cast<std::uint32_t>(i));
      Bitmap<Format> pairs(background, static_cast<std::uint32_t>(i));
      Orvel::Graphics::Raster::DrawAntialiasedLine(CPixelByPixel<Format>(pixels.Target(clip, pen)), s.x1, s.y1, s.x2,
                                                   s.y2);
      Orvel::Graphics::Raster::DrawAntialiasedLine(pairs.Target(clip, pen), s.x1, s.y1, s.x2, s.y2);
      quick += Orvel::Graphics::Raster::Detail::WellInside(clip, s.x1, s.y1, s.x2, s.y2);
      ASSERT_EQ(pixels.bits, pairs.bits) << s.x1 << "," << s.y1 << " to " << s.x2 << "," << s.y2 << " pen " << std::hex
                                         << pen << std::dec << " in clip " << clip.left << "," << clip.top << " "
                                         << clip.right << "," << clip.bottom;
    }
  }
  // Most of the table takes the quick path, some of it the checked one.
  EXPECT_GT(quick, 4000);
  EXPECT_LT(quick, 11264);
}

TEST(PairCover, LinesBlendedByPairsGiveThePixelByPixelBlend) {
  // Pens of every colour; the pen's own alpha byte (always opaque from a colour) must not matter either.
  ComparePairsWithPixels<CDIB32BGRIterator>({0xFF3070B0u, 0xFF000000u, 0xFFFFFFFFu, 0x00C81E78u, 0x80FF0001u});
  ComparePairsWithPixels<CDIB24BGRIterator>({0x3070B0u, 0xFFFFFFu, 0x000000u});
  ComparePairsWithPixels<CDIB16BGRIterator>({0x7C1Fu, 0x7FFFu, 0x0000u});
  ComparePairsWithPixels<CDIB8MonoIterator>({0xA0u, 0xFFu, 0x00u});
}

#if defined(__SSE2__)
// Both pixels of a pair against Blend, over every coverage and every byte under it, 0 leaving the pixel alone.
TEST(PairCover, TwoPixelsBlendAsEachAlone) {
  using Pixels = TPixelFormat<CDIB32BGRIterator>;
  for (const std::uint32_t pen : {0xFF3070B0u, 0xFF000000u, 0xFFFFFFFFu, 0x12FF00FFu}) {
    const __m128i lanes = Pixels::PenLanes(pen);
    for (int a = 0; a <= 255; ++a) {
      for (std::uint32_t d = 0; d <= 255; ++d) {
        const std::uint32_t first = d | (255 - d) << 8 | (d ^ 0x5Au) << 16 | d << 24;
        const std::uint32_t second = (d ^ 0xA5u) | d << 8 | (255 - d) << 16 | (255 - d) << 24;
        std::uint8_t expected[8];
        std::memcpy(expected, &first, 4);
        std::memcpy(expected + 4, &second, 4);
        if (a > 0) Pixels::Blend(expected, pen, a);
        if (255 - a > 0) Pixels::Blend(expected + 4, pen, 255 - a);
        std::uint8_t got[8];
        std::memcpy(got, &first, 4);
        std::memcpy(got + 4, &second, 4);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(got),
                         Pixels::BlendTwo(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(got)), lanes, a, 255 - a));
        ASSERT_EQ(0, std::memcmp(expected, got, 8))
            << "pen " << std::hex << pen << " d " << d << std::dec << " a " << a;
      }
    }
  }
}

// A pixel blended in lanes against the word arithmetic, over every coverage (0 too) and every byte under it.
TEST(PairCover, OnePixelInLanesBlendsAsInWords) {
  using Pixels = TPixelFormat<CDIB32BGRIterator>;
  for (const std::uint32_t pen : {0xFF3070B0u, 0xFF000000u, 0xFFFFFFFFu, 0x12FF00FFu}) {
    for (int a = 0; a <= 255; ++a) {
      for (std::uint32_t d = 0; d <= 255; ++d) {
        const std::uint32_t pixel = d | (255 - d) << 8 | (d ^ 0x5Au) << 16 | (d ^ 0xC3u) << 24;
        std::uint8_t expected[4];
        std::uint8_t got[4];
        std::memcpy(expected, &pixel, 4);
        std::memcpy(got, &pixel, 4);
        Pixels::BlendWords(expected, pen, a);
        Pixels::BlendOne(got, Pixels::PenLanes(pen), a);
        ASSERT_EQ(0, std::memcmp(expected, got, 4))
            << "pen " << std::hex << pen << " d " << d << std::dec << " a " << a;
      }
    }
  }
}
#endif

}  // namespace PairCoverTest
