#pragma once
// The arithmetic of a 32-bit premultiplied layer pixel laid over a pixel at an opacity, rounded as cairo's
// compositing rounds: shared by the layer blend and by drawing that lays its pixels straight over the target, so
// that both give the same bits.
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvel::Graphics::LayerPixels {

// x * a / 255 per channel.
inline std::uint32_t Scale(std::uint32_t x, std::uint32_t a) {
  std::uint32_t rb = (x & 0xff00ffu) * a + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
  std::uint32_t ag = ((x >> 8) & 0xff00ffu) * a + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
  return rb | ag;
}

// x + y per channel, saturated.
inline std::uint32_t AddSaturated(std::uint32_t x, std::uint32_t y) {
  std::uint32_t rb = (x & 0xff00ffu) + (y & 0xff00ffu);
  rb = (rb | (0x1000100u - ((rb >> 8) & 0xff00ffu))) & 0xff00ffu;
  std::uint32_t ag = ((x >> 8) & 0xff00ffu) + ((y >> 8) & 0xff00ffu);
  ag = (ag | (0x1000100u - ((ag >> 8) & 0xff00ffu))) & 0xff00ffu;
  return rb | (ag << 8);
}

// A layer pixel already faded (Scale(s, a)) over target pixel d: Over of one pixel value laid many times.
inline std::uint32_t OverFaded(std::uint32_t faded, std::uint32_t d) {
  return AddSaturated(Scale(d, 255u - (faded >> 24)), faded);
}

// Layer pixel s faded to a over target pixel d.
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  return OverFaded(Scale(s, a), d);
}

#if defined(__SSE2__)
// Each 16-bit lane x * a / 255 with the same rounding: (t + (t >> 8)) >> 8 is (t * 257) >> 16 for every t here.
inline __m128i Scale16(__m128i x, __m128i a) {
  return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80)), _mm_set1_epi16(0x101));
}

// Over for two pixels widened to 16-bit lanes (a in every lane).
inline __m128i OverHalf(__m128i s, __m128i d, __m128i a) {
  const __m128i faded = Scale16(s, a);
  // Each pixel's alpha (its fourth lane) in all four of its lanes, then 255 minus it.
  const __m128i alphas = _mm_shufflehi_epi16(_mm_shufflelo_epi16(faded, 0xFF), 0xFF);
  const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), alphas);
  return _mm_adds_epu8(Scale16(d, rest), faded);
}

// Over for four pixels.
inline __m128i OverFour(__m128i s, __m128i d, __m128i a) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = OverHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), a);
  const __m128i high = OverHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), a);
  return _mm_packus_epi16(low, high);
}

// OverFour of one layer pixel value in all four, already faded (faded, its bytes) with rest 255 minus its alpha in
// every 16-bit lane: the saturated add of OverHalf, done on the packed bytes, is the same.
inline __m128i OverFourFaded(__m128i faded, __m128i rest, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = Scale16(_mm_unpacklo_epi8(d, zero), rest);
  const __m128i high = Scale16(_mm_unpackhi_epi8(d, zero), rest);
  return _mm_adds_epu8(_mm_packus_epi16(low, high), faded);
}
#endif

}  // namespace Orvel::Graphics::LayerPixels
