/*
 * Works out which pixels of an image are wanted and hands them to the Paint override, which picks
 * the plain or the alpha surface call. Draw and DrawPart return early when there is no image or
 * nothing of it to show, so the overrides do not check for that themselves.
 */
#include "graphics/catalogs/CImageElement.h"

#include "graphics/surface/IDrawSurface.h"

namespace Orvel::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

C2DSize CImageElement::GetImageSize() const {
  return mImage != nullptr ? mImage->GetSize() : C2DSize();
}

void CImageElement::Draw(IDrawSurface& surface, const C2DPoint& destination) const {
  if (mImage == nullptr) return;
  const C2DSize size = mImage->GetSize();
  if (size.width <= 0 || size.height <= 0) return;
  Paint(surface, *mImage, C2DPoint(), destination, size);
}

void CImageElement::DrawPart(IDrawSurface& surface, const C2DRectangle& source, const C2DPoint& destination) const {
  if (mImage == nullptr) return;
  const C2DRectangle part = C2DRectangle(C2DPoint(), mImage->GetSize()).Intersect(source);
  if (part.IsEmpty()) return;
  Paint(surface, *mImage, part.GetOrigin(), destination, part.GetSize());
}

void CNormalImageElement::Paint(IDrawSurface& surface, const IImage& image, const C2DPoint& source,
                                const C2DPoint& destination, const C2DSize& size) const {
  surface.DrawImage(image, source, destination, size);
}

void CAlphaImageElement::Paint(IDrawSurface& surface, const IImage& image, const C2DPoint& source,
                               const C2DPoint& destination, const C2DSize& size) const {
  // The cast loses nothing because the constructor has already limited mAlpha to 0..255: an alpha
  // of 300 arrives here as 255.
  surface.DrawImageWithAlpha(image, source, destination, size, static_cast<std::uint8_t>(mAlpha));
}

}  // namespace Orvel::Graphics
