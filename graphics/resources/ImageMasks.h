#pragma once
// Masks derived from images: where a widget can be clicked, and pictures given the alpha of a
// separate mask picture.
#include "core/geometry/C2DPoint.h"
#include "graphics/bitmaps/IBitmap.h"
#include "graphics/images/IImage.h"

namespace Orvel::Graphics {

// Draws the whole image with its top-left corner at the point.
void RenderImage(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& destination);

// An 8-bit grey bitmap of the image's size whose levels are the image's alpha; the caller's.
// Null when no bitmap of that size can be made.
ISharedBitmap* CreateAlphaMaskBitmap(const IImage& image);

// A 32-bit bitmap of the first one's size: alpha L = (R + 2G + B) >> 2 of the mask's pixel, colours
// of the first scaled by L / 255 (its own alpha unused). Mask pixels outside the mask count as 0.
ISharedBitmap* ApplyAlphaMask(const IBitmap& bitmap, const IBitmap& mask);

// The colours of the image with an alpha from the mask image's luminance; the caller's, or null.
ISharedImage* ComposeImageWithMask(const IImage& image, const IImage& mask);

}  // namespace Orvel::Graphics
