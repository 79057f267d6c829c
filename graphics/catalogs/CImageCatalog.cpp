/*
 * Looks up image elements by number and forwards drawing, size and hit queries to the one found.
 * Lookups go through GetElement, which turns an invalid index or an empty entry into null, so the
 * queries need no range checks of their own. The dynamic catalog replaces whole elements instead
 * of changing them, and each new element owns the objects that Share returns.
 */
#include "graphics/catalogs/CImageCatalog.h"

namespace Orvel::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

CImageCatalog::CImageCatalog(int count) {
  if (count > 0) mElements.resize(static_cast<std::size_t>(count));
}

CImageCatalog::~CImageCatalog() = default;

const CImageElement* CImageCatalog::GetElement(int index) const {
  return IsValidIndex(index) ? mElements[static_cast<std::size_t>(index)].get() : nullptr;
}

C2DSize CImageCatalog::GetImageSize(int index) const {
  const CImageElement* element = GetElement(index);
  return element != nullptr ? element->GetImageSize() : C2DSize();
}

const ISharedImage* CImageCatalog::GetImage(int index) const {
  const CImageElement* element = GetElement(index);
  return element != nullptr ? element->GetImage() : nullptr;
}

void CImageCatalog::Draw(int index, IDrawSurface& surface, const C2DRectangle& source,
                         const C2DPoint& destination) const {
  if (const CImageElement* element = GetElement(index)) element->DrawPart(surface, source, destination);
}

bool CImageCatalog::IsTransparent(int index) const {
  const CImageElement* element = GetElement(index);
  return element == nullptr || element->IsTransparent();
}

bool CImageCatalog::HitTest(int index, const C2DPoint& point, const C2DPoint& origin, float threshold) const {
  const CImageElement* element = GetElement(index);
  if (element == nullptr) return false;
  // Widened to 64 bits before subtracting: with point.x = 2147483647 and origin.x = -1 the
  // difference 2147483648 would not fit an int.
  const std::int64_t qx = std::int64_t{point.x} - origin.x;
  const std::int64_t qy = std::int64_t{point.y} - origin.y;
  const ISharedBitmap* mask = element->GetMask();
  if (mask == nullptr) {
    const C2DSize size = element->GetImageSize();
    return qx >= 0 && qx < size.width && qy >= 0 && qy < size.height;
  }
  const C2DSize size = mask->GetSize();
  // Must come before the pixel read, whose casts to int rely on this range. The mask's own size
  // counts here, not the image's.
  if (qx < 0 || qx >= size.width || qy < 0 || qy >= size.height) return false;
  // Reading needs a mutable bitmap object; the mask object is the entry's own.
  std::unique_ptr<IRGBPixelAccess> pixels(const_cast<ISharedBitmap*>(mask)->CreatePixelAccess());
  // An unreadable pixel counts as black.
  const std::uint32_t rgb = pixels != nullptr ? pixels->GetPixel({static_cast<int>(qx), static_cast<int>(qy)}) : 0;
  // Green counts twice and the sum is divided by 4: white gives (255 + 510 + 255) >> 2 = 255, pure
  // green 510 >> 2 = 127.
  const int luminance = static_cast<int>((rgb & 0xFF) + 2 * (rgb >> 8 & 0xFF) + (rgb >> 16 & 0xFF)) >> 2;
  // Strictly above: with a threshold of 0 a black pixel still misses.
  return static_cast<float>(luminance) * (1.0f / 255.0f) > threshold;
}

bool CImageCatalog::IsSameImage(int a, int b) const {
  const ISharedImage* first = GetImage(a);
  const ISharedImage* second = GetImage(b);
  // Compares the platform images, not the wrapper objects, because two entries can hold different
  // wrappers of one picture. Two entries that both lack a platform image do not count as the same.
  return first != nullptr && second != nullptr && first->GetPlatformImage() != nullptr &&
         first->GetPlatformImage() == second->GetPlatformImage();
}

void CDynamicImageCatalog::SetImagesCount(int count) {
  // Shrinking destroys the elements past the end, so pointers obtained for them from GetElement or
  // GetImage must no longer be used. The remaining elements keep their addresses, since the vector
  // holds only pointers to them.
  mElements.resize(static_cast<std::size_t>(count > 0 ? count : 0));
}

void CDynamicImageCatalog::SetImage(int index, const ISharedImage* image, const ISharedBitmap* mask) {
  if (!IsValidIndex(index)) return;
  // The new element is complete before the assignment destroys the old one, so image may be the
  // very object this entry holds now. After the call that pointer is dead.
  mElements[static_cast<std::size_t>(index)] = std::make_unique<CNormalImageElement>(
      image != nullptr ? image->Share() : nullptr, mask != nullptr ? mask->Share() : nullptr);
}

void CDynamicImageCatalog::SetAlphaImage(int index, const ISharedImage* image, const ISharedBitmap* mask, int alpha) {
  if (!IsValidIndex(index)) return;
  mElements[static_cast<std::size_t>(index)] = std::make_unique<CAlphaImageElement>(
      image != nullptr ? image->Share() : nullptr, mask != nullptr ? mask->Share() : nullptr, alpha);
}

}  // namespace Orvel::Graphics
