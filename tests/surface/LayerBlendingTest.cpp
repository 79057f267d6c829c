/*
 * Compares the one-pass layer blend, BlendLayerAndClear, with the ordinary DrawBitmapWithAlpha,
 * bit for bit. Layers and targets are filled from a seeded generator, both ways run under the same
 * translation and clip, and then target and layer are compared pixel by pixel. The second test
 * gives the pass input it has to refuse, and checks that neither bitmap was touched.
 */
#include "graphics/surface/LayerBlending.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/CairoContext.h"
#include "graphics/surface/DrawSurfaces.h"

namespace {

using namespace Orvel::Graphics;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;

// The tests index this as y * width + x, which works because 32-bit rows follow each other without
// padding.
std::uint32_t* Words(CDIBBitmap& bitmap) {
  return reinterpret_cast<std::uint32_t*>(bitmap.GetBits());
}

// Random premultiplied pixels, a third of them clear, or (sparse) all but one in twenty, as most of a line's layer
// is.
void Fill(CDIBBitmap& bitmap, std::mt19937& random, bool opaque, bool sparse = false) {
  const int count = bitmap.GetSize().width * bitmap.GetSize().height;
  for (int i = 0; i < count; ++i) {
    const bool clear = sparse ? random() % 20 != 0 : random() % 3 == 0;
    const std::uint32_t a = opaque ? 255u : (clear ? 0u : random() % 256);
    std::uint32_t word = a << 24;
    // No colour may exceed the alpha in premultiplied pixels, hence the modulus: with an alpha of
    // 100 a channel gets 0 to 100.
    for (int shift : {0, 8, 16}) word |= (a == 0 ? 0u : random() % (a + 1)) << shift;
    Words(bitmap)[i] = word;
  }
}

std::unique_ptr<IAdaptedDrawSurface> SurfaceOn(CDIBBitmap& bitmap) {
  return std::unique_ptr<IAdaptedDrawSurface>(
      CreateDrawSurface(CreateBitmapDrawingContext(bitmap.GetPlatformBitmap())));
}

// The same layer over the same pixels, once the usual way and once in the one pass: the same bits, the layer's part
// cleared and nothing else of it touched. The wide part's rows take every stride of the pass: 32, 16, 4 and 1.
TEST(LayerBlending, GivesWhatDrawingWithAlphaGivesAndClearsThePart) {
  struct Case {
    C2DSize size;
    C2DRectangle part;
  };
  // 91 pixels a row split into 2 * 32 + 16 + 2 * 4 + 3 * 1. The 30-pixel part is too narrow for a
  // stride of 32.
  for (const Case& c :
       {Case{C2DSize(48, 20), C2DRectangle(5, 3, 30, 14)}, Case{C2DSize(100, 20), C2DRectangle(2, 3, 91, 14)}}) {
    const C2DSize size = c.size;
    const C2DRectangle part = c.part;
    for (const bool sparse : {false, true}) {
      for (const bool opaque : {true, false}) {
        for (const int alpha : {1, 31, 128, 153, 254}) {
          // Seeded with the alpha, so that a failing case gives the same pixels again on the next
          // run.
          std::mt19937 random(static_cast<unsigned>(alpha));
          CDIBBitmap layer(size, 32);
          CDIBBitmap usual(size, 32);
          CDIBBitmap fast(size, 32);
          Fill(layer, random, false, sparse);
          Fill(usual, random, opaque);
          std::memcpy(fast.GetBits(), usual.GetBits(), static_cast<std::size_t>(size.width * size.height) * 4);
          // Kept because the blend clears its part of the layer, while the pixels outside it must
          // stay as they were.
          CDIBBitmap before(size, 32);
          std::memcpy(before.GetBits(), layer.GetBits(), static_cast<std::size_t>(size.width * size.height) * 4);
          {
            auto surface = SurfaceOn(usual);
            // Makes target and layer positions differ, so mixing them up would show. In the wide
            // case columns 2 to 92 of the layer land on 9 to 99, the last column of the target.
            surface->Translate(Orvel::Core::C2DVector(7, -2));
            surface->ClipToRect(part);
            surface->DrawBitmapWithAlpha(layer, part.GetOrigin(), part.GetOrigin(), part.GetSize(),
                                         static_cast<std::uint8_t>(alpha));
          }
          {
            auto surface = SurfaceOn(fast);
            surface->Translate(Orvel::Core::C2DVector(7, -2));
            surface->ClipToRect(part);
            ASSERT_TRUE(BlendLayerAndClear(*surface, layer, part, static_cast<std::uint8_t>(alpha)));
          }
          for (int i = 0; i < size.width * size.height; ++i) {
            ASSERT_EQ(Words(fast)[i], Words(usual)[i]) << "alpha " << alpha << " pixel " << i;
            // The layer is not translated, so the cleared part is looked up in its own
            // coordinates.
            const bool inside = part.Contains(Orvel::Core::C2DPoint(i % size.width, i / size.width));
            ASSERT_EQ(Words(layer)[i], inside ? 0u : Words(before)[i]) << i;
          }
        }
      }
    }
  }
}

// Where the one pass cannot promise the same pixels it does nothing, and the caller draws the usual way.
TEST(LayerBlending, RefusesWhatItCannotDrawTheSame) {
  CDIBBitmap layer(C2DSize(20, 20), 32);
  // A marked pixel inside the refused parts that start at the origin: a pass that cleared before
  // refusing would wipe it.
  Words(layer)[0] = 0xFF00FF00u;
  CDIBBitmap target(C2DSize(20, 20), 32);
  CDIBBitmap grey(C2DSize(20, 20), 8);
  struct Case {
    const char* what;
    C2DRectangle clip;
    C2DRectangle part;
    double scale;
  };
  // One condition is broken per row: 11 columns against a clip of 10, or columns 15 to 24 of a
  // layer that ends at 19.
  const Case cases[] = {
      {"part beyond the clip", {0, 0, 10, 10}, {0, 0, 11, 10}, 1.0},
      {"part beyond the layer", {0, 0, 30, 30}, {15, 0, 10, 10}, 1.0},
      {"scaled surface", {0, 0, 20, 20}, {0, 0, 5, 5}, 2.0},
      {"empty part", {0, 0, 20, 20}, {0, 0, 0, 5}, 1.0},
  };
  for (const Case& c : cases) {
    auto surface = SurfaceOn(target);
    // Scaled before the clip is set, so the clip grows along and holds the part; the scale alone
    // is the reason to refuse.
    cairo_scale(GetCairo(surface->GetPlatformContext()), c.scale, c.scale);
    surface->ClipToRect(c.clip);
    EXPECT_FALSE(BlendLayerAndClear(*surface, layer, c.part, 100)) << c.what;
  }
  auto surface = SurfaceOn(target);
  EXPECT_FALSE(BlendLayerAndClear(*surface, grey, C2DRectangle(0, 0, 5, 5), 100)) << "8-bit layer";
  EXPECT_EQ(Words(layer)[0], 0xFF00FF00u);
  EXPECT_EQ(Words(target)[0], 0u);
}

}  // namespace
