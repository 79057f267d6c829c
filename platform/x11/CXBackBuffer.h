#pragma once
// A window's ARGB32 back buffer (cairo's premultiplied 32-bit layout: B, G, R, A bytes) and the push
// of rectangles of it to the window, through MIT-SHM when the server offers it and XPutImage otherwise.
#include <X11/Xlib.h>

#include <cstdint>

#include "core/geometry/C2DRectangle.h"

namespace Orvel::GUI::X11 {

class CXConnection;

class CXBackBuffer {
 public:
  CXBackBuffer() = default;
  CXBackBuffer(const CXBackBuffer&) = delete;
  CXBackBuffer& operator=(const CXBackBuffer&) = delete;
  ~CXBackBuffer() { Free(); }

  // (Re)makes the buffer for width x height, cleared to 0. False (and no buffer) when the server's
  // default visual is not 24-bit true colour in 32-bit pixels, or for an empty or huge size.
  bool Allocate(CXConnection* connection, int width, int height, bool allowShm);
  void Free();

  std::uint8_t* GetPixels() const { return mPixels; }
  int GetStride() const { return mWidth * 4; }
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  bool UsesSharedMemory() const { return mShmAttached; }

  // Copies the rectangles (clipped to the buffer) to the same place in the window and waits until the
  // server has taken them, so the buffer may be drawn into again at once.
  bool Push(Drawable window, const Core::C2DRectangle* rects, int count);

 private:
  bool AttachShm(Display* display, Visual* visual);
  void ReleaseShm();

  CXConnection* mConnection = nullptr;
  XImage* mImage = nullptr;
  GC mGC = nullptr;
  std::uint8_t* mPixels = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mShmId = -1;
  bool mShmAttached = false;
  void* mShmInfo = nullptr;  // XShmSegmentInfo, kept out of this header
};

}  // namespace Orvel::GUI::X11
