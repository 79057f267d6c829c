#pragma once
// A bitmap object over a holder of a bitmap context, and its sharing form.
#include "graphics/bitmaps/CPlatformBitmapHolder.h"
#include "graphics/bitmaps/IBitmap.h"

namespace Orvel::Graphics {

class CBitmap : public virtual IBitmap {
 public:
  // A new holder over the context, taking over the caller's reference (null: no pixels).
  explicit CBitmap(PlatformBitmap* context = nullptr);
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;
  ~CBitmap() override;

  PlatformBitmap* GetPlatformBitmap() const override;
  Core::C2DSize GetSize() const override;
  int GetBitsPerPixel() const override;
  const std::uint8_t* GetBits() const override;
  std::uint8_t* GetBits() override;
  void Clear() override;
  IImage* CreateImage() const override;
  IRGBPixelAccess* CreatePixelAccess() override;
  IAdaptedDrawSurface* CreateSurface() override;

  // Drops this object's use of the current pixels and holds a new holder over the context,
  // taking over the caller's reference. Other users of the old pixels keep them.
  virtual void AttachPlatformBitmap(PlatformBitmap* context);

  // To a different size with both sides positive: new zeroed pixels in the current format (the old
  // ones are not carried over). Otherwise, unless the size is unchanged, no pixels. A size that
  // cannot be allocated also leaves the bitmap without pixels.
  void Resize(const Core::C2DSize& size);

 protected:
  // One more user of an existing holder.
  explicit CBitmap(CPlatformBitmapHolder* holder);

  CPlatformBitmapHolder* mHolder;
};

class CSharedBitmap : public CBitmap, public virtual ISharedBitmap {
 public:
  explicit CSharedBitmap(PlatformBitmap* context = nullptr) : CBitmap(context) {}

  ISharedBitmap* Share() const override;
  int GetReferenceCount() const override;

 private:
  explicit CSharedBitmap(CPlatformBitmapHolder* holder) : CBitmap(holder) {}
};

}  // namespace Orvel::Graphics
