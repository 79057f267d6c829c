// Random polylines, points, clips and translations in every pixel layout: the rasteriser writes
// inside the bitmap or nowhere. The pixels sit between guard bytes that must stay untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/bitmaps/CBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using Orvel::Core::C2DFloatPoint;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DVector;

// Turns the input into at most 48 drawing calls on a 23 by 17 bitmap, then looks for stray writes.
// The entry point picks the pixel layout, and Run lays the bitmap over its own buffer so that the
// bytes around the pixels can be compared with the guard value. All calls draw on one surface and
// take their arguments from one reader, so clips, translations and colours set early act on later
// drawing. A changed guard byte or a missing surface aborts, which the fuzzer reports.
constexpr std::size_t kGuard = 64;
constexpr std::uint8_t kGuardByte = 0xA5;
constexpr int kWidth = 23;
constexpr int kHeight = 17;

// Mostly coordinates near the bitmap, sometimes anything an int holds.
int TakeCoordinate(OrvelFuzz::CFuzzInput& in) {
  const std::uint8_t kind = in.Take<std::uint8_t>();
  // Three quarters of the byte values land here and give -12 to 35, on both sides of the bitmap's
  // edges: 50 gives 50 % 48 - 12 = -10.
  if (kind < 192) return static_cast<int>(kind % 48) - 12;
  return in.Take<int>();
}

// Mostly near the bitmap, sometimes any bit pattern (NaN, infinities, 1e30).
float TakeFloat(OrvelFuzz::CFuzzInput& in) {
  const std::uint8_t kind = in.Take<std::uint8_t>();
  // The factor 0.7 puts most values between whole pixels; the results run from -12 to about 20.9,
  // past the last row but not past the last column.
  if (kind < 192) return static_cast<float>(kind % 48) * 0.7f - 12.0f;
  return in.Take<float>();
}

template <class Point, class Take>
std::vector<Point> TakePoints(OrvelFuzz::CFuzzInput& in, Take take) {
  // Zero to eleven points, so empty and single-point lists reach the draw calls too.
  std::vector<Point> points(in.Take<std::uint8_t>() % 12);
  for (Point& p : points) p = {take(in), take(in)};
  return points;
}

void Run(OrvelFuzz::CFuzzInput& in, int bitsPerPixel) {
  // Room for the widest layout, 17 rows of 23 * 4 bytes or 1564, plus 4 spare bytes and a guard at
  // each end. Everything starts as guard bytes.
  std::vector<std::uint8_t> memory(kGuard + static_cast<std::size_t>(kHeight) * kWidth * 4 + 4 + kGuard, kGuardByte);
  std::uint8_t* pixels = memory.data() + kGuard;
  Orvel::Graphics::CBitmap bitmap(Orvel::Graphics::CreateBitmapContextForData(pixels, {kWidth, kHeight}, bitsPerPixel));
  // Rows are rounded up to whole 4-byte words: at 24 bits, (552 + 31) / 32 * 4 gives 72 bytes for
  // 69 bytes of pixels. This has to match the bitmap's own row size, or the second guard check
  // starts in the wrong place.
  const std::size_t used =
      static_cast<std::size_t>(kHeight) * static_cast<std::size_t>((kWidth * bitsPerPixel + 31) / 32 * 4);
  std::memset(pixels, 0, used);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  if (surface == nullptr) std::abort();
  for (int op = 0; op < 48 && !in.Empty(); ++op) {
    switch (in.Take<std::uint8_t>() % 13) {
      case 0:
        surface->Translate(C2DVector(TakeCoordinate(in), TakeCoordinate(in)));
        break;
      case 1:
        surface->ClipToRect({TakeCoordinate(in), TakeCoordinate(in), TakeCoordinate(in), TakeCoordinate(in)});
        break;
      case 2:
        surface->SaveState();
        break;
      case 3:
        // Nothing pairs this with a save, so restores without a saved state occur as well.
        surface->RestoreState();
        break;
      case 4: {
        const auto points = TakePoints<C2DPoint>(in, TakeCoordinate);
        surface->DrawPolyline(points.data(), static_cast<int>(points.size()));
        break;
      }
      case 5: {
        const auto points = TakePoints<C2DPoint>(in, TakeCoordinate);
        surface->DrawPoints(points.data(), static_cast<int>(points.size()));
        break;
      }
      case 6: {
        const auto points = TakePoints<C2DFloatPoint>(in, TakeFloat);
        surface->DrawPolyline(points.data(), static_cast<int>(points.size()));
        break;
      }
      case 7: {
        const auto points = TakePoints<C2DFloatPoint>(in, TakeFloat);
        surface->DrawPoints(points.data(), static_cast<int>(points.size()));
        break;
      }
      case 8:
        surface->DrawLine(C2DPoint(TakeCoordinate(in), TakeCoordinate(in)),
                          C2DPoint(TakeCoordinate(in), TakeCoordinate(in)));
        break;
      case 9:
        surface->DrawLine(C2DFloatPoint(TakeFloat(in), TakeFloat(in)), C2DFloatPoint(TakeFloat(in), TakeFloat(in)));
        break;
      case 10:
        surface->DrawRectangle({TakeCoordinate(in), TakeCoordinate(in), TakeCoordinate(in), TakeCoordinate(in)});
        break;
      case 11:
        surface->FillRectangle({TakeCoordinate(in), TakeCoordinate(in), TakeCoordinate(in), TakeCoordinate(in)});
        break;
      default:
        surface->SetPenColor({in.Take<std::uint8_t>(), in.Take<std::uint8_t>(), in.Take<std::uint8_t>()});
        surface->SetFillColor({in.Take<std::uint8_t>(), 0, 255});
        break;
    }
  }
  // Destroyed before the checks, so that a write made during destruction is caught too.
  surface.reset();
  for (std::size_t i = 0; i < kGuard; ++i) {
    if (memory[i] != kGuardByte) std::abort();
  }
  // Starts where this layout's pixels end, not the widest one's: at 8 bits only 408 bytes are
  // pixels and the 1224 after them must be unchanged.
  for (std::size_t i = kGuard + used; i < memory.size(); ++i) {
    if (memory[i] != kGuardByte) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OrvelFuzz::CFuzzInput in(data, size);
  const int layouts[] = {8, 16, 24, 32};
  Run(in, layouts[in.Take<std::uint8_t>() % 4]);
  return 0;
}
