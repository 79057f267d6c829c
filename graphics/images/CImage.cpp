/*
 * Image objects that answer from a shared holder, each accounting for one reference from
 * construction to destruction.
 */
#include "graphics/images/CImage.h"

namespace Orvel::Graphics {

// The holder's initial count of 1 stands for this object; another AddReference would leak it.
CImage::CImage(PlatformImage* image) : mHolder(new CPlatformImageHolder(image)) {}

CImage::CImage(CPlatformImageHolder* holder) : mHolder(holder) {
  mHolder->AddReference();
}

CImage::~CImage() {
  mHolder->Release();
}

PlatformImage* CImage::GetPlatformImage() const {
  return mHolder->GetImage();
}

Core::C2DSize CImage::GetSize() const {
  return GetPlatformImageSize(mHolder->GetImage());
}

int CImage::GetBitsPerPixel() const {
  return GetPlatformImageBitsPerPixel(mHolder->GetImage());
}

ISharedImage* CSharedImage::Share() const {
  // Picks the holder constructor, which adds the new object's reference.
  return new CSharedImage(mHolder);
}

int CSharedImage::GetReferenceCount() const {
  return mHolder->GetReferenceCount();
}

}  // namespace Orvel::Graphics
