#pragma once
// One entry of an image catalog: an image, an optional hit mask of the same size, and how the
// image is painted.
#include <cstdint>
#include <memory>

#include "core/geometry/C2DPoint.h"
#include "core/geometry/C2DRectangle.h"
#include "graphics/bitmaps/IBitmap.h"
#include "graphics/images/IImage.h"

namespace Orvel::Graphics {

class IDrawSurface;

class CImageElement {
 public:
  // Takes over the image and mask objects (either may be null).
  CImageElement(ISharedImage* image, ISharedBitmap* mask) : mImage(image), mMask(mask) {}
  CImageElement(const CImageElement&) = delete;
  CImageElement& operator=(const CImageElement&) = delete;
  virtual ~CImageElement() = default;

  // The whole image with its top-left corner at destination.
  virtual void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const;
  // The part of source inside the image, with the source's own top-left corner at destination:
  // cutting away the part left of or above the image does not move what remains.
  virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                        const Core::C2DPoint& destination) const;
  virtual bool IsTransparent() const = 0;

  const ISharedImage* GetImage() const { return mImage.get(); }
  const ISharedBitmap* GetMask() const { return mMask.get(); }
  ISharedBitmap* GetMask() { return mMask.get(); }
  // (0, 0) without an image.
  Core::C2DSize GetImageSize() const;

 protected:
  // Paints the image's part (position, size) at destination.
  virtual void Paint(IDrawSurface& surface, const IImage& image, const Core::C2DPoint& source,
                     const Core::C2DPoint& destination, const Core::C2DSize& size) const = 0;

 private:
  std::unique_ptr<ISharedImage> mImage;
  std::unique_ptr<ISharedBitmap> mMask;
};

// Paints the image unchanged.
class CNormalImageElement : public CImageElement {
 public:
  using CImageElement::CImageElement;
  bool IsTransparent() const override { return false; }

 protected:
  void Paint(IDrawSurface& surface, const IImage& image, const Core::C2DPoint& source,
             const Core::C2DPoint& destination, const Core::C2DSize& size) const override;
};

// Paints the image with a constant alpha (0..255); counts as transparent whatever the alpha.
class CAlphaImageElement : public CImageElement {
 public:
  CAlphaImageElement(ISharedImage* image, ISharedBitmap* mask, int alpha)
      : CImageElement(image, mask), mAlpha(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha)) {}
  bool IsTransparent() const override { return true; }
  int GetAlpha() const { return mAlpha; }

 protected:
  void Paint(IDrawSurface& surface, const IImage& image, const Core::C2DPoint& source,
             const Core::C2DPoint& destination, const Core::C2DSize& size) const override;

 private:
  int mAlpha;
};

}  // namespace Orvel::Graphics
