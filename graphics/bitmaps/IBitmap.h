#pragma once
// Bitmaps: pixel memory in one of the layouts of PixelFormats.h behind a bitmap context, shared by
// bitmap objects and the images made from them.
#include <cstdint>

#include "core/geometry/C2DSize.h"
#include "graphics/bitmaps/BitmapContext.h"
#include "graphics/bitmaps/IRGBPixelAccess.h"
#include "graphics/images/IImage.h"

namespace Orvel::Graphics {

class IAdaptedDrawSurface;

class IBitmap {
 public:
  // The bitmap context, or null.
  virtual PlatformBitmap* GetPlatformBitmap() const = 0;
  // (0, 0) without a context.
  virtual Core::C2DSize GetSize() const = 0;
  // 0 without a context (a bitmap that made its own context reports its request instead).
  virtual int GetBitsPerPixel() const = 0;
  // The pixel memory, null without a context.
  virtual const std::uint8_t* GetBits() const = 0;
  virtual std::uint8_t* GetBits() = 0;
  // Zeroes the pixel memory; in the 32-bit layout that is transparent black.
  virtual void Clear() = 0;
  // A new image over the pixels, owned by the caller; null without a context. A 32-bit image
  // shares the memory and shows later drawing; other layouts give a copy.
  virtual IImage* CreateImage() const = 0;
  // A new accessor owned by the caller, valid while the bitmap keeps its context; null without
  // pixel memory.
  virtual IRGBPixelAccess* CreatePixelAccess() = 0;
  // A new drawing surface over the pixels, owned by the caller; null without a context. It keeps
  // the pixels alive while it lives.
  virtual IAdaptedDrawSurface* CreateSurface() = 0;
  virtual ~IBitmap() = default;
};

class ISharedBitmap : public virtual IBitmap {
 public:
  // A new bitmap object over the same pixels, owned by the caller.
  virtual ISharedBitmap* Share() const = 0;
  // Bitmap objects and shared images using the pixels.
  virtual int GetReferenceCount() const = 0;
};

}  // namespace Orvel::Graphics
