/*
 * Blends a faded 32-bit layer straight into the bitmap behind a surface, row by row, zeroing the
 * layer as it goes so that it is ready for the next drawing. BlendLayerAndClear checks the layer,
 * lets InPlaceTarget check the surface and find the place, then runs BlendRow on each row between
 * cairo's flush and dirty marks. LaysLayerInPlace asks the same InPlaceTarget, so both judge a
 * surface alike. The SSE2 and scalar paths share the arithmetic of LayerPixels.
 */
#include "graphics/surface/LayerBlending.h"

#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/bitmaps/CairoBitmapContext.h"
#include "graphics/surface/CairoContext.h"
#include "graphics/surface/LayerPixels.h"

namespace Orvel::Graphics {

namespace {

#if defined(__SSE2__)
// Four pixels of the layer (s, not all clear) laid over the target, and cleared.
[[gnu::always_inline]] inline void BlendFour(std::uint32_t* from, std::uint32_t* to, __m128i s, __m128i alpha) {
  // Loads and stores are unaligned because a part may begin at any pixel, which aligns it to 4
  // bytes only.
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), LayerPixels::OverFour(s, d, alpha));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(from), _mm_setzero_si128());
}

// The mask has one bit per byte, so 0xFFFF needs all four pixels zero; with only the first one set
// it is 0xFFF0.
[[gnu::always_inline]] inline bool AllClear(__m128i s) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xFFFF;
}

// Sixteen pixels of the layer (s0 ... s3, not all clear) laid over the target, the clear fours left alone.
[[gnu::always_inline]] inline void BlendSixteen(std::uint32_t* from, std::uint32_t* to, __m128i s0, __m128i s1,
                                                __m128i s2, __m128i s3, __m128i alpha) {
  if (!AllClear(s0)) BlendFour(from, to, s0, alpha);
  if (!AllClear(s1)) BlendFour(from + 4, to + 4, s1, alpha);
  if (!AllClear(s2)) BlendFour(from + 8, to + 8, s2, alpha);
  if (!AllClear(s3)) BlendFour(from + 12, to + 12, s3, alpha);
}
#endif

// One row: the faded layer over the target, the layer's pixels zeroed. Clear pixels leave the target as it was.
void BlendRow(std::uint32_t* from, std::uint32_t* to, int count, std::uint32_t a) {
  // x runs on through all the loops, each taking what the wider one left: 55 pixels go as 32, 16,
  // 4 and 3 single ones.
  int x = 0;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi16(static_cast<short>(a));
  // Most of a curve's layer is clear: thirty-two clear pixels are passed over at once, then sixteen.
  for (; x + 32 <= count; x += 32) {
    const __m128i* row = reinterpret_cast<const __m128i*>(from + x);
    const __m128i s0 = _mm_loadu_si128(row);
    const __m128i s1 = _mm_loadu_si128(row + 1);
    const __m128i s2 = _mm_loadu_si128(row + 2);
    const __m128i s3 = _mm_loadu_si128(row + 3);
    const __m128i s4 = _mm_loadu_si128(row + 4);
    const __m128i s5 = _mm_loadu_si128(row + 5);
    const __m128i s6 = _mm_loadu_si128(row + 6);
    const __m128i s7 = _mm_loadu_si128(row + 7);
    const __m128i low = _mm_or_si128(_mm_or_si128(s0, s1), _mm_or_si128(s2, s3));
    const __m128i high = _mm_or_si128(_mm_or_si128(s4, s5), _mm_or_si128(s6, s7));
    // The OR of several fours is zero only when every pixel in them is, so one test covers all
    // thirty-two.
    if (AllClear(_mm_or_si128(low, high))) continue;
    if (!AllClear(low)) BlendSixteen(from + x, to + x, s0, s1, s2, s3, alpha);
    if (!AllClear(high)) BlendSixteen(from + x + 16, to + x + 16, s4, s5, s6, s7, alpha);
  }
  for (; x + 16 <= count; x += 16) {
    const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
    const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x + 4));
    const __m128i s2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x + 8));
    const __m128i s3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x + 12));
    if (!AllClear(_mm_or_si128(_mm_or_si128(s0, s1), _mm_or_si128(s2, s3))))
      BlendSixteen(from + x, to + x, s0, s1, s2, s3, alpha);
  }
  for (; x + 4 <= count; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
    if (!AllClear(s)) BlendFour(from + x, to + x, s, alpha);
  }
#endif
  for (; x < count; ++x) {
    // Skipping changes no result: a zero pixel would scale the target by 255 / 255. That is also
    // why clear pixels within a mixed four may go through BlendFour.
    if (from[x] == 0) continue;
    // For example, opaque white 0xFFFFFFFF at a = 128 fades to 0x80808080; over opaque black
    // 0xFF000000, scaled by 127 to 0x7F000000, it gives 0xFF808080.
    to[x] = LayerPixels::Over(from[x], to[x], a);
    from[x] = 0;
  }
}

// The bitmap a layer's part is laid over in place, and where in it; null when the surface draws otherwise or the
// part does not lie inside its clip and bitmap.
PlatformBitmap* InPlaceTarget(IDrawSurface& surface, const Core::C2DRectangle& part, Core::C2DRectangle& placed) {
  PlatformContext* context = surface.GetPlatformContext();
  cairo_t* cairo = GetCairo(context);
  PlatformBitmap* target = context != nullptr ? context->bitmap : nullptr;
  if (cairo == nullptr || cairo_status(cairo) != CAIRO_STATUS_SUCCESS || target == nullptr ||
      context->shadow != nullptr || target->bitsPerPixel != 32 || target->data == nullptr || part.IsEmpty())
    return nullptr;
  // With a scale or a fractional shift, layer pixels would not match target pixels one to one.
  // Passing this also makes the casts of m.x0 and m.y0 below exact.
  if (!OnWholePixels(cairo)) return nullptr;
  cairo_matrix_t m;
  cairo_get_matrix(cairo, &m);
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  cairo_clip_extents(cairo, &left, &top, &right, &bottom);
  // The extents are in user space, as part is, so they are compared before the shift. An empty
  // clip gives all zeros, which no nonempty part fits.
  if (part.x < left || part.y < top || part.GetRight() > right || part.GetBottom() > bottom) return nullptr;
  placed =
      Core::C2DRectangle(part.x + static_cast<int>(m.x0), part.y + static_cast<int>(m.y0), part.width, part.height);
  // Keeps the row pointers within the pixels: the intersection equals placed only when nothing is
  // cut off.
  if (placed.Intersect(Core::C2DRectangle(0, 0, target->width, target->height)) != placed) return nullptr;
  return target;
}

}  // namespace

bool LaysLayerInPlace(IDrawSurface& surface, const Core::C2DRectangle& part, Core::C2DRectangle* placed) {
  Core::C2DRectangle where;
  if (InPlaceTarget(surface, part, where) == nullptr) return false;
  // Written only on success; on false the caller's rectangle keeps its value.
  if (placed != nullptr) *placed = where;
  return true;
}

bool BlendLayerAndClear(IDrawSurface& surface, IBitmap& layer, const Core::C2DRectangle& part, std::uint8_t alpha) {
  PlatformBitmap* source = layer.GetPlatformBitmap();
  if (source == nullptr || source->bitsPerPixel != 32 || source->data == nullptr || part.IsEmpty()) return false;
  // The same part addresses the layer's own pixels and the surface's user space, so it has to fit
  // both.
  if (part.Intersect(Core::C2DRectangle(0, 0, source->width, source->height)) != part) return false;
  Core::C2DRectangle placed;
  PlatformBitmap* target = InPlaceTarget(surface, part, placed);
  if (target == nullptr) return false;
  // Pending cairo drawing must reach the pixels before they are touched directly. All checks are
  // done by now, so a false return leaves both bitmaps unchanged.
  if (target->surface != nullptr) cairo_surface_flush(target->surface);
  if (source->surface != nullptr) cairo_surface_flush(source->surface);
  for (int y = 0; y < part.height; ++y) {
    auto* from =
        reinterpret_cast<std::uint32_t*>(source->data + static_cast<std::size_t>(part.y + y) * source->rowBytes);
    auto* to =
        reinterpret_cast<std::uint32_t*>(target->data + static_cast<std::size_t>(placed.y + y) * target->rowBytes);
    // With alpha 0 the target keeps its pixels, but the layer is still cleared.
    BlendRow(from + part.x, to + placed.x, part.width, alpha);
  }
  if (target->surface != nullptr)
    cairo_surface_mark_dirty_rectangle(target->surface, placed.x, placed.y, placed.width, placed.height);
  // The layer is marked too, since its pixels were zeroed behind cairo's back.
  if (source->surface != nullptr)
    cairo_surface_mark_dirty_rectangle(source->surface, part.x, part.y, part.width, part.height);
  return true;
}

}  // namespace Orvel::Graphics
