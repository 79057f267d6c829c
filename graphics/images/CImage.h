#pragma once
// Image objects over a shared platform image holder.
#include "graphics/images/CPlatformImageHolder.h"
#include "graphics/images/IImage.h"

namespace Orvel::Graphics {

class CImage : public virtual IImage {
 public:
  // A new holder over the image, taking over the caller's reference.
  explicit CImage(PlatformImage* image);
  // One more reference on an existing holder.
  explicit CImage(CPlatformImageHolder* holder);
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;
  ~CImage() override;

  PlatformImage* GetPlatformImage() const override;
  Core::C2DSize GetSize() const override;
  int GetBitsPerPixel() const override;

 protected:
  CPlatformImageHolder* mHolder;
};

class CSharedImage : public CImage, public virtual ISharedImage {
 public:
  using CImage::CImage;

  ISharedImage* Share() const override;
  int GetReferenceCount() const override;
};

}  // namespace Orvel::Graphics
