#pragma once
// A small table of image elements indexed by a state or frame number. Entries may be empty;
// invalid indices and empty entries draw nothing, hit nothing and count as transparent.
#include <memory>
#include <vector>

#include "graphics/catalogs/CImageElement.h"

namespace Orvel::Graphics {

class CImageCatalog {
 public:
  // count empty entries (a negative count gives none).
  explicit CImageCatalog(int count = 0);
  CImageCatalog(const CImageCatalog&) = delete;
  CImageCatalog& operator=(const CImageCatalog&) = delete;
  virtual ~CImageCatalog();

  int GetImagesCount() const { return static_cast<int>(mElements.size()); }
  bool IsValidIndex(int index) const { return index >= 0 && index < GetImagesCount(); }
  // The entry, or null for an invalid index or an empty entry.
  const CImageElement* GetElement(int index) const;

  // (0, 0) for an invalid index or an empty entry.
  Core::C2DSize GetImageSize(int index) const;
  // Null for an invalid index, an empty entry or an entry without an image.
  const ISharedImage* GetImage(int index) const;
  void Draw(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
            const Core::C2DPoint& destination) const;
  bool IsTransparent(int index) const;
  // Whether point - origin hits the entry: through its mask's luminance (R + 2G + B) >> 2 over
  // 255 above threshold, or without a mask anywhere inside the image.
  bool HitTest(int index, const Core::C2DPoint& point, const Core::C2DPoint& origin, float threshold) const;
  // Both entries exist and show the same platform image.
  bool IsSameImage(int a, int b) const;
  // The entry a hit test at index uses: index itself, or fallback when index is empty and fallback is not. A
  // state drawn with no picture is still hit where the fallback state's picture is.
  int GetHitIndex(int index, int fallback) const {
    return GetElement(index) == nullptr && GetElement(fallback) != nullptr ? fallback : index;
  }

 protected:
  std::vector<std::unique_ptr<CImageElement>> mElements;
};

class CDynamicImageCatalog : public CImageCatalog {
 public:
  using CImageCatalog::CImageCatalog;

  // Deletes the entries from count on; new entries are empty. A negative count gives none.
  void SetImagesCount(int count);
  // A normal element sharing the image (and the mask when given); the caller keeps its own
  // references. Nothing for an invalid index.
  void SetImage(int index, const ISharedImage* image, const ISharedBitmap* mask);
  void SetAlphaImage(int index, const ISharedImage* image, const ISharedBitmap* mask, int alpha);
};

}  // namespace Orvel::Graphics
