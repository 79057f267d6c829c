#pragma once
// Where a window stands in the server's tree, and what it shows: for editors hosted in windows of ours.
#include <cstdint>
#include <cstring>
#include <set>

#include "core/geometry/C2DSize.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "tools/common/BitmapPng.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace OrvelTest {

// 0 when the server does not know the window.
inline Window ParentOf(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  if (children != nullptr) XFree(children);
  return parent;
}

inline bool DescendsFrom(Display* display, Window window, Window ancestor) {
  for (Window w = window; w != 0; w = ParentOf(display, w)) {
    if (w == ancestor) return true;
    if (w == DefaultRootWindow(display)) return false;
  }
  return false;
}

// The window's pixels into a PNG written by tool; how many distinct colours it shows (an interface has many, an
// empty window one).
inline int ShootWindow(Display* display, Window window, const char* png, const char* tool) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return 0;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  std::set<unsigned long> colours;
  Orvel::Graphics::CDIBBitmap bitmap(Orvel::Core::C2DSize(attributes.width, attributes.height), 32);
  std::uint8_t* bits = bitmap.GetBits();
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFFul;
      colours.insert(pixel);
      if (bits != nullptr) {
        const std::uint32_t argb = 0xFF000000u | static_cast<std::uint32_t>(pixel);
        std::memcpy(bits + (static_cast<size_t>(y) * attributes.width + x) * 4, &argb, 4);
      }
    }
  }
  XDestroyImage(image);
  if (bits != nullptr) Orvel::Tools::WriteBitmapPng(bitmap, png, tool);
  return static_cast<int>(colours.size());
}

}  // namespace OrvelTest
