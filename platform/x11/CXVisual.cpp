/*
 * Picks a visual and colormap for a new window and turns ARGB32 pixels into that visual's format.
 * ChooseWindowVisual tries the parent's visual, then a 24-bit one, and DescribeVisual accepts or
 * refuses each and fills the layout. A CXPixelConverter built from that layout precomputes one
 * 256-entry table per colour, so a pixel costs three lookups and an OR. The checks in
 * DescribeVisual are what the tables and the row loops rely on.
 */
#include "platform/x11/CXVisual.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstring>

namespace Orvel::GUI::X11 {

namespace {

// One run of set bits inside the depth; its shift and width.
bool MaskRun(unsigned long mask, int depth, int* shift, int* bits) {
  if (mask == 0) return false;
  const int low = std::countr_zero(mask);
  // Adding 1 to an unbroken run of ones carries past it, so the AND is zero: 0xF800 gives low 11
  // and run 0x1F, and 0x1F & 0x20 is 0. 0xF0F keeps a bit and is refused.
  const unsigned long run = mask >> low;
  if ((run & (run + 1)) != 0) return false;  // holes in the mask
  const int width = std::popcount(run);
  // The limit of 16 bits keeps the right shift in FillChannel from going negative.
  if (low + width > depth || width > 16) return false;
  *shift = low;
  *bits = width;
  return true;
}

// A byte channel at the mask's place: fewer bits are rounded, more repeat the top bits below.
void FillChannel(std::uint32_t* table, unsigned long mask, int depth) {
  int shift = 0;
  int bits = 0;
  // The table stays all zero, so this channel adds nothing to a pixel.
  if (!MaskRun(mask, depth, &shift, &bits)) return;
  const unsigned maximum = (1u << bits) - 1u;
  for (unsigned c = 0; c < 256; ++c) {
    unsigned value = 0;
    // With 10 bits, 255 becomes 1020 | 3 = 1023, full scale. With 5 bits, 128 becomes (128 * 31 +
    // 127) / 255 = 16.
    if (bits >= 8)
      value = (c << (bits - 8)) | (bits > 8 ? c >> (16 - bits) : 0u);
    else
      value = (c * maximum + 127u) / 255u;
    table[c] = static_cast<std::uint32_t>(value << shift);
  }
}

// Gives 0 when the server lists no format for the depth, which DescribeVisual then refuses.
int PixmapBitsPerPixel(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  if (formats) XFree(formats);
  return bits;
}

}  // namespace

bool CXPixelLayout::IsArgbAsStored() const {
  // Depth 32 does not qualify even with these masks: its unused bits still have to be set on each
  // pixel.
  return visual && depth == 24 && bitsPerPixel == 32 && redMask == 0xFF0000 && greenMask == 0xFF00 &&
         blueMask == 0xFF && byteOrder == LSBFirst && std::endian::native == std::endian::little;
}

unsigned long CXPixelLayout::UnusedDepthBits() const {
  // Depth 32 is handled apart because shifting by 32 is undefined where long has 32 bits.
  const unsigned long all = depth >= 32 ? 0xFFFFFFFFul : ((1ul << depth) - 1ul);
  return all & ~(redMask | greenMask | blueMask);
}

bool DescribeVisual(Display* display, Visual* visual, int depth, CXPixelLayout* layout) {
  if (!display || !visual || !layout || depth < 15 || depth > 32) return false;
  if (visual->c_class != TrueColor) return false;
  int shift = 0;
  int bits = 0;
  if (!MaskRun(visual->red_mask, depth, &shift, &bits) || !MaskRun(visual->green_mask, depth, &shift, &bits) ||
      !MaskRun(visual->blue_mask, depth, &shift, &bits))
    return false;
  // The converter ORs the channels together, so a shared bit would mix two colours.
  if ((visual->red_mask & visual->green_mask) || (visual->red_mask & visual->blue_mask) ||
      (visual->green_mask & visual->blue_mask))
    return false;
  const int bitsPerPixel = PixmapBitsPerPixel(display, depth);
  if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return false;
  if (bitsPerPixel < depth) return false;
  layout->visual = visual;
  layout->depth = depth;
  layout->bitsPerPixel = bitsPerPixel;
  layout->byteOrder = ImageByteOrder(display);
  layout->redMask = visual->red_mask;
  layout->greenMask = visual->green_mask;
  layout->blueMask = visual->blue_mask;
  return true;
}

bool ChooseWindowVisual(Display* display, Window parent, CXWindowVisual* out) {
  XWindowAttributes attributes{};
  if (!display || !out || !XGetWindowAttributes(display, parent, &attributes) || !attributes.screen) return false;
  Screen* screen = attributes.screen;
  CXPixelLayout layout;
  if (!DescribeVisual(display, attributes.visual, attributes.depth, &layout)) {
    XVisualInfo info{};
    // The second DescribeVisual call matters: a matching visual may still have a pixel size we
    // cannot write.
    if (!XMatchVisualInfo(display, XScreenNumberOfScreen(screen), 24, TrueColor, &info) ||
        !DescribeVisual(display, info.visual, 24, &layout)) {
      *out = CXWindowVisual{};  // nothing we can push to: the parent's own, and no picture
      return true;
    }
  }
  out->layout = layout;
  if (layout.visual == DefaultVisualOfScreen(screen) && layout.depth == DefaultDepthOfScreen(screen)) {
    out->colormap = DefaultColormapOfScreen(screen);
    out->ownsColormap = false;
  } else {
    // A window of another visual than the root's needs a colormap of that visual.
    out->colormap = XCreateColormap(display, RootWindowOfScreen(screen), layout.visual, AllocNone);
    out->ownsColormap = true;
  }
  return true;
}

CXPixelConverter::CXPixelConverter(const CXPixelLayout& layout) {
  FillChannel(mRed, layout.redMask, layout.depth);
  FillChannel(mGreen, layout.greenMask, layout.depth);
  FillChannel(mBlue, layout.blueMask, layout.depth);
  mFixed = static_cast<std::uint32_t>(layout.UnusedDepthBits());
  mBytesPerPixel = layout.bitsPerPixel / 8;
  mBigEndian = layout.byteOrder == MSBFirst;
  // Only the 16- and 32-bit rows use this; 24-bit pixels are placed byte by byte.
  mSwap = mBigEndian != (std::endian::native == std::endian::big);
}

void CXPixelConverter::ConvertRow(const std::uint32_t* argb, std::uint8_t* out, int width) const {
  switch (mBytesPerPixel) {
    case 4:
      for (int x = 0; x < width; ++x) {
        std::uint32_t value = ConvertPixel(argb[x]);
        if (mSwap) value = __builtin_bswap32(value);
        // Copied bytewise, so out needs no particular alignment.
        std::memcpy(out + 4 * x, &value, 4);
      }
      break;
    case 2:
      for (int x = 0; x < width; ++x) {
        auto value = static_cast<std::uint16_t>(ConvertPixel(argb[x]));
        if (mSwap) value = __builtin_bswap16(value);
        std::memcpy(out + 2 * x, &value, 2);
      }
      break;
    case 3:
      for (int x = 0; x < width; ++x) {
        const std::uint32_t value = ConvertPixel(argb[x]);
        std::uint8_t* pixel = out + 3 * x;
        pixel[mBigEndian ? 2 : 0] = static_cast<std::uint8_t>(value);
        pixel[1] = static_cast<std::uint8_t>(value >> 8);
        pixel[mBigEndian ? 0 : 2] = static_cast<std::uint8_t>(value >> 16);
      }
      break;
    // A converter made from an invalid layout has 0 bytes per pixel and leaves out untouched.
    default:
      break;
  }
}

}  // namespace Orvel::GUI::X11
