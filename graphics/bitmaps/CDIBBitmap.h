#pragma once
// The bitmap the system creates: pixel memory of its own in the requested format.
#include "graphics/bitmaps/CBitmap.h"

namespace Orvel::Graphics {

class CDIBBitmap : public CSharedBitmap {
 public:
  // Zeroed pixels of the size in the format for the request (24 bits gives the 32-bit
  // premultiplied layout). A side outside 1..32767, more than 256 MiB of pixels, a format without
  // a layout or failed allocation give a bitmap without pixels; never an exception.
  CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel);

  // The context's format while there is one, else the request.
  int GetBitsPerPixel() const override;

 private:
  int mBitsPerPixel;
};

}  // namespace Orvel::Graphics
