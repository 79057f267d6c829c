#pragma once
// Which visual a window of ours gets, and how that visual lays out its pixels, so the ARGB32 back buffer
// can be converted to it when pushed. Screens of depth 16, 24 and 30 and host windows with a 32-bit ARGB
// visual are all drawn to.
#include <X11/Xlib.h>

#include <cstdint>

namespace Orvel::GUI::X11 {

// A true-colour pixel layout as the server stores it in images of this visual and depth.
struct CXPixelLayout {
  Visual* visual = nullptr;
  int depth = 0;
  int bitsPerPixel = 0;  // 16, 24 or 32
  int byteOrder = LSBFirst;
  unsigned long redMask = 0;
  unsigned long greenMask = 0;
  unsigned long blueMask = 0;

  bool IsValid() const { return visual != nullptr; }
  // The ARGB32 bytes are the server's pixels as they stand: nothing to convert.
  bool IsArgbAsStored() const;
  // The bits of the depth that no colour uses (the alpha of a 32-bit ARGB visual), set on every pushed pixel
  // so that a compositor shows our windows opaque.
  unsigned long UnusedDepthBits() const;
};

// The layout of the visual at this depth; false for visuals that are not TrueColor, masks that are not one
// run of bits each, or pixels that are not 16, 24 or 32 bits wide.
bool DescribeVisual(Display* display, Visual* visual, int depth, CXPixelLayout* layout);

// A window's visual with its colormap: the parent's own when we can convert to it, else a 24-bit TrueColor
// one of the parent's screen. ownsColormap: the window's owner frees it with the window.
struct CXWindowVisual {
  CXPixelLayout layout;
  Colormap colormap = 0;
  bool ownsColormap = false;
};

// False when the parent cannot be read. A screen without any visual we can push to (8-bit colour maps) gives
// an invalid layout: the window is then made as its parent's and shows nothing of ours.
bool ChooseWindowVisual(Display* display, Window parent, CXWindowVisual* out);

// Converts width ARGB32 pixels to the layout's pixels (a colour's top bits, rounded; 10-bit channels
// repeat their top bits below, so white stays white). A converter is made once per layout.
class CXPixelConverter {
 public:
  CXPixelConverter() = default;
  explicit CXPixelConverter(const CXPixelLayout& layout);
  void ConvertRow(const std::uint32_t* argb, std::uint8_t* out, int width) const;
  std::uint32_t ConvertPixel(std::uint32_t argb) const {
    return mRed[(argb >> 16) & 0xFF] | mGreen[(argb >> 8) & 0xFF] | mBlue[argb & 0xFF] | mFixed;
  }

 private:
  std::uint32_t mRed[256] = {};
  std::uint32_t mGreen[256] = {};
  std::uint32_t mBlue[256] = {};
  std::uint32_t mFixed = 0;
  int mBytesPerPixel = 4;
  bool mSwap = false;  // the server's byte order is not ours
  bool mBigEndian = false;
};

}  // namespace Orvel::GUI::X11
