#pragma once
// How the rasteriser writes each pixel layout of PixelFormats.h: the pen as a pixel value written
// as is, and a coverage (0..255) of the opaque pen blended into a pixel with fixed-point steps.
// Differences are signed and shifted arithmetically, so they round towards minus infinity.
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/bitmaps/CRGBColor.h"
#include "graphics/bitmaps/PixelFormats.h"

namespace Orvel::Graphics::Raster {

template <class Format>
struct TPixelFormat;

template <>
struct TPixelFormat<CDIB8MonoIterator> {
  static constexpr std::size_t kBytes = 1;
  static std::uint32_t PenValue(const CRGBColor& c) {
    return static_cast<std::uint32_t>((c.red + 2 * c.green + c.blue) >> 2);
  }
  static void Write(std::uint8_t* px, std::uint32_t pen) { px[0] = static_cast<std::uint8_t>(pen); }
  static void Blend(std::uint8_t* px, std::uint32_t pen, int a) {
    const int d = px[0];
    px[0] = static_cast<std::uint8_t>(d + ((static_cast<int>(pen) - d) * a >> 8));
  }
};

template <>
struct TPixelFormat<CDIB16BGRIterator> {
  static constexpr std::size_t kBytes = 2;
  static std::uint32_t PenValue(const CRGBColor& c) {
    return static_cast<std::uint32_t>((c.red >> 3) << 10 | (c.green >> 3) << 5 | (c.blue >> 3));
  }
  static void Write(std::uint8_t* px, std::uint32_t pen) {
    px[0] = static_cast<std::uint8_t>(pen);
    px[1] = static_cast<std::uint8_t>(pen >> 8);
  }
  static void Blend(std::uint8_t* px, std::uint32_t pen, int a) {
    const int d = px[0] | px[1] << 8;
    const int p = static_cast<int>(pen);
    int result = 0;
    for (const int mask : {0x7C00, 0x03E0, 0x001F})
      result |= ((d & mask) + (((p & mask) - (d & mask)) * a >> 8)) & mask;
    Write(px, static_cast<std::uint32_t>(result));
  }
};

// 24 and 32 bits: blue, green, red bytes; 32 bits adds alpha in the fourth.
template <>
struct TPixelFormat<CDIB24BGRIterator> {
  static constexpr std::size_t kBytes = 3;
  static std::uint32_t PenValue(const CRGBColor& c) {
    return std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
  }
  static void Write(std::uint8_t* px, std::uint32_t pen) {
    px[0] = static_cast<std::uint8_t>(pen);
    px[1] = static_cast<std::uint8_t>(pen >> 8);
    px[2] = static_cast<std::uint8_t>(pen >> 16);
  }
  static void BlendColor(std::uint8_t* px, std::uint32_t pen, int a) {
    for (int i = 0; i < 3; ++i) {
      const int v = px[i];
      const int p = static_cast<int>(pen >> (8 * i) & 0xFF);
      px[i] = static_cast<std::uint8_t>(v + ((p - v) * a >> 8));
    }
  }
  static void Blend(std::uint8_t* px, std::uint32_t pen, int a) { BlendColor(px, pen, a); }
};

template <>
struct TPixelFormat<CDIB32BGRIterator> {
  static constexpr std::size_t kBytes = 4;
  static std::uint32_t PenValue(const CRGBColor& c) {
    return 0xFF000000u | TPixelFormat<CDIB24BGRIterator>::PenValue(c);
  }
  static void Write(std::uint8_t* px, std::uint32_t pen) {
    TPixelFormat<CDIB24BGRIterator>::Write(px, pen);
    px[3] = static_cast<std::uint8_t>(pen >> 24);
  }
  // An opaque pen of coverage a over a premultiplied pixel. The colour bytes are blended together, a 16-bit lane
  // each: d + ((p - d) * a >> 8) is (d * (256 - a) + p * a) >> 8, which never leaves its lane.
  [[gnu::always_inline]] static void Blend(std::uint8_t* px, std::uint32_t pen, int a) {
#if defined(__SSE2__)
    BlendOne(px, PenLanes(pen), a);
#else
    BlendWords(px, pen, a);
#endif
  }
  // Blend in general-purpose registers.
  [[gnu::always_inline]] static void BlendWords(std::uint8_t* px, std::uint32_t pen, int a) {
    std::uint32_t d = 0;
    std::memcpy(&d, px, sizeof d);
    const auto spread = [](std::uint32_t v) {
      return (v & 0xFFu) | (std::uint64_t{v} & 0xFF00u) << 8 | (std::uint64_t{v} & 0xFF0000u) << 16;
    };
    const std::uint64_t mixed =
        (spread(d) * static_cast<std::uint64_t>(256 - a) + spread(pen) * static_cast<std::uint64_t>(a)) >> 8 &
        0x00FF00FF00FFu;
    const auto colour =
        static_cast<std::uint32_t>((mixed & 0xFFu) | (mixed >> 8 & 0xFF00u) | (mixed >> 16 & 0xFF0000u));
    const std::uint32_t alpha = static_cast<std::uint32_t>(a + ((255 - a) * static_cast<int>(d >> 24) >> 8)) & 0xFFu;
    const std::uint32_t result = colour | alpha << 24;
    std::memcpy(px, &result, sizeof result);
  }
#if defined(__SSE2__)
  // The pen's colour bytes and 256 in alpha's place, a 16-bit lane each, twice: BlendTwo's pen.
  static __m128i PenLanes(std::uint32_t pen) {
    const __m128i colour = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(pen & 0xFFFFFFu)), _mm_setzero_si128());
    const __m128i lanes = _mm_or_si128(colour, _mm_set_epi16(0, 0, 0, 0, 256, 0, 0, 0));
    return _mm_unpacklo_epi64(lanes, lanes);
  }
  // Two pixels (the low 8 bytes) blended at once, the first with coverage a0, the second with a1 (0 ... 255, 0
  // leaving the pixel as it was): what Blend gives each. A 16-bit lane a byte: colour (d * (256 - a) + p * a) >> 8,
  // alpha (d * (255 - a) + 256 * a) >> 8, which is a + ((255 - a) * d >> 8); no sum passes 65280.
  static __m128i BlendTwo(__m128i pixels, __m128i penLanes, int a0, int a1) {
    __m128i a = _mm_cvtsi32_si128(a0 | a1 << 16);
    a = _mm_unpacklo_epi16(a, a);
    a = _mm_unpacklo_epi32(a, a);
    // One less on the alpha lane of a covered pixel; an uncovered one keeps all 256 of every lane.
    const __m128i covered = _mm_and_si128(_mm_min_epi16(a, _mm_set1_epi16(1)), _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0));
    const __m128i keep = _mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(256), a), covered);
    const __m128i d = _mm_unpacklo_epi8(pixels, _mm_setzero_si128());
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(d, keep), _mm_mullo_epi16(penLanes, a));
    const __m128i result = _mm_srli_epi16(sum, 8);
    return _mm_packus_epi16(result, result);
  }
  // Blend with the pen as PenLanes gives it, in the lanes of BlendTwo: fewer steps than the word arithmetic. The
  // pixel's alpha keeps 255 - a of itself for every a, 0 too, as BlendWords does.
  [[gnu::always_inline]] static void BlendOne(std::uint8_t* px, __m128i penLanes, int a) {
    std::uint32_t u = 0;
    std::memcpy(&u, px, sizeof u);
    const __m128i weight = _mm_shufflelo_epi16(_mm_cvtsi32_si128(a), 0);
    const __m128i keep = _mm_sub_epi16(_mm_setr_epi16(256, 256, 256, 255, 0, 0, 0, 0), weight);
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(u)), _mm_setzero_si128());
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(d, keep), _mm_mullo_epi16(penLanes, weight));
    const __m128i result = _mm_srli_epi16(sum, 8);
    u = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(result, result)));
    std::memcpy(px, &u, sizeof u);
  }
  // BlendTwo of two pixels anywhere, first != second.
  static void BlendTwoAt(std::uint8_t* first, std::uint8_t* second, __m128i penLanes, int a0, int a1) {
    std::uint32_t u0 = 0;
    std::uint32_t u1 = 0;
    std::memcpy(&u0, first, sizeof u0);
    std::memcpy(&u1, second, sizeof u1);
    const __m128i two =
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(u0)), _mm_cvtsi32_si128(static_cast<int>(u1)));
    const __m128i blended = BlendTwo(two, penLanes, a0, a1);
    u0 = static_cast<std::uint32_t>(_mm_cvtsi128_si32(blended));
    u1 = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(blended, 4)));
    std::memcpy(first, &u0, sizeof u0);
    std::memcpy(second, &u1, sizeof u1);
  }
#endif
};

#if defined(__SSE2__)
// Whether a layout blends two pixels at once, and the pen lanes BlendTwo takes: zero for a layout that does not,
// never read.
template <class Pixels>
struct TPairBlend {
  static constexpr bool kBlendsTwo = requires(__m128i v) { Pixels::BlendTwo(v, v, 0, 0); };
  static __m128i PenLanes(std::uint32_t pen) {
    if constexpr (kBlendsTwo) {
      return Pixels::PenLanes(pen);
    } else {
      return _mm_setzero_si128();
    }
  }
};
#endif

}  // namespace Orvel::Graphics::Raster
