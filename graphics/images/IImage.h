#pragma once
// Images: immutable pictures shared by reference counting.
#include "core/geometry/C2DSize.h"
#include "graphics/images/PlatformImage.h"

namespace Orvel::Graphics {

class IImage {
 public:
  // Null when the image holds no picture.
  virtual PlatformImage* GetPlatformImage() const = 0;
  // (0, 0) and 0 without a picture.
  virtual Core::C2DSize GetSize() const = 0;
  virtual int GetBitsPerPixel() const = 0;
  // Drops this object's reference to the picture.
  virtual ~IImage() = default;
};

class ISharedImage : public virtual IImage {
 public:
  // A new image object over the same picture, owned by the caller.
  virtual ISharedImage* Share() const = 0;
  virtual int GetReferenceCount() const = 0;
};

}  // namespace Orvel::Graphics
