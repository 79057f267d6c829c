/*
 * Gives bitmap objects their pixels through a counted holder, so several objects and images can
 * use one context. Size, depth and bits are read from the holder's context on each call rather
 * than cached. A bitmap without pixels still has a holder, with a null context in it, which is why
 * the methods test the context or its bits and not mHolder. Attaching or resizing moves only this
 * object to a new holder.
 */
#include "graphics/bitmaps/CBitmap.h"

#include <cstring>

#include "graphics/bitmaps/TDIBPixelAccess.h"
#include "graphics/images/CImage.h"
#include "graphics/raster/CBitmapSurface.h"

namespace Orvel::Graphics {

CBitmap::CBitmap(PlatformBitmap* context) : mHolder(new CPlatformBitmapHolder(context)) {}

// Share comes through here: the new object adds itself to the count, and its destructor gives that
// reference back.
CBitmap::CBitmap(CPlatformBitmapHolder* holder) : mHolder(holder) {
  mHolder->AddReference();
}

CBitmap::~CBitmap() {
  mHolder->Release();
}

PlatformBitmap* CBitmap::GetPlatformBitmap() const {
  return mHolder->GetContext();
}

Core::C2DSize CBitmap::GetSize() const {
  return GetBitmapContextSize(mHolder->GetContext());
}

int CBitmap::GetBitsPerPixel() const {
  return GetBitmapContextBitsPerPixel(mHolder->GetContext());
}

const std::uint8_t* CBitmap::GetBits() const {
  return GetBitmapContextData(mHolder->GetContext());
}

std::uint8_t* CBitmap::GetBits() {
  return GetBitmapContextData(mHolder->GetContext());
}

void CBitmap::Clear() {
  const PlatformBitmap* context = mHolder->GetContext();
  std::uint8_t* bits = GetBitmapContextData(context);
  if (bits == nullptr) return;
  const std::size_t rowBytes = GetBitmapContextRowBytes(context);
  // The stride includes row padding, so an 8-bit bitmap 5 wide and 2 high clears 16 bytes, not 10.
  std::memset(bits, 0, rowBytes * static_cast<std::size_t>(GetBitmapContextSize(context).height));
}

IImage* CBitmap::CreateImage() const {
  bool shares = false;
  // The holder travels as the callback's argument; if shares stays false, no reference is taken
  // for the image.
  PlatformImage* image =
      CreatePlatformImage(mHolder->GetContext(), &CPlatformBitmapHolder::ReleaseFromImage, mHolder, shares);
  if (image == nullptr) return nullptr;
  // The image's release callback gives this reference back.
  if (shares) mHolder->AddReference();
  return new CSharedImage(image);
}

IRGBPixelAccess* CBitmap::CreatePixelAccess() {
  PlatformBitmap* context = mHolder->GetContext();
  std::uint8_t* bits = GetBitmapContextData(context);
  if (bits == nullptr) return nullptr;
  const Core::C2DSize size = GetBitmapContextSize(context);
  const std::size_t rowBytes = GetBitmapContextRowBytes(context);
  // The tag type fixes the bytes per pixel and the packing, so it has to match the context's
  // depth.
  switch (GetBitmapContextBitsPerPixel(context)) {
    case 8:
      return new TDIBPixelAccess<CDIB8MonoIterator>(bits, size.width, size.height, rowBytes);
    case 16:
      return new TDIBPixelAccess<CDIB16BGRIterator>(bits, size.width, size.height, rowBytes);
    case 24:
      return new TDIBPixelAccess<CDIB24BGRIterator>(bits, size.width, size.height, rowBytes);
    case 32:
      return new TDIBPixelAccess<CDIB32BGRIterator>(bits, size.width, size.height, rowBytes);
    default:
      return nullptr;
  }
}

IAdaptedDrawSurface* CBitmap::CreateSurface() {
  PlatformBitmap* context = mHolder->GetContext();
  if (GetBitmapContextData(context) == nullptr) return nullptr;
  return CreateBitmapSurface(CreateBitmapDrawingContext(context));
}

void CBitmap::AttachPlatformBitmap(PlatformBitmap* context) {
  mHolder->Release();
  mHolder = new CPlatformBitmapHolder(context);
}

void CBitmap::Resize(const Core::C2DSize& size) {
  if (size == GetSize()) return;
  if (size.width <= 0 || size.height <= 0) {
    AttachPlatformBitmap(nullptr);
    return;
  }
  // The argument is evaluated before the old holder is released, so the depth still comes from the
  // old context. Once the context is null, CBitmap reports 0 bits and a further Resize yields no
  // pixels, while CDIBBitmap falls back on its stored request.
  AttachPlatformBitmap(CreateBitmapContext(size, GetBitsPerPixel()));
}

ISharedBitmap* CSharedBitmap::Share() const {
  return new CSharedBitmap(mHolder);
}

int CSharedBitmap::GetReferenceCount() const {
  return mHolder->GetReferenceCount();
}

}  // namespace Orvel::Graphics
