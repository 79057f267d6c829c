#pragma once
// A window's ARGB32 back buffer (cairo's premultiplied 32-bit layout: B, G, R, A bytes) and the push
// of rectangles of it to the window, through MIT-SHM when the server offers it and XPutImage otherwise.
// Where the window's visual stores other pixels (16 or 30 bits, a 32-bit ARGB visual), the pushed
// rectangles are converted to it first.
#include <X11/Xlib.h>

#include <cstdint>
#include <memory>

#include "core/geometry/C2DRectangle.h"
#include "platform/x11/CXVisual.h"

namespace Orvel::GUI::X11 {

class CXConnection;

class CXBackBuffer {
 public:
  CXBackBuffer() = default;
  CXBackBuffer(const CXBackBuffer&) = delete;
  CXBackBuffer& operator=(const CXBackBuffer&) = delete;
  ~CXBackBuffer() { Free(); }

  // (Re)makes the buffer for width x height, cleared to 0, for pushes to the window of that layout (its GC
  // is made on the window). False (and no buffer) for a layout we cannot convert to, or for an empty or
  // huge size.
  bool Allocate(CXConnection* connection, Drawable window, const CXPixelLayout& layout, int width, int height,
                bool allowShm);
  void Free();

  // The pixels to draw into; first waits for the server to finish reading a shared push it has not answered yet.
  std::uint8_t* GetPixels() const {
    WaitUntilTaken();
    return mPixels;
  }
  int GetStride() const { return mWidth * 4; }
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  bool UsesSharedMemory() const { return mShmAttached; }
  // Whether pushes convert the pixels (the window's visual does not store ARGB32 as it stands).
  bool Converts() const { return mConverter != nullptr; }

  // Copies the rectangles (clipped to the buffer) to the same place in the window and waits until the
  // server has taken them, so the buffer may be drawn into again at once. Without wait the requests are only
  // sent: the server's answer to a shared push comes with the events, and drawing waits for it only if it
  // has not come by then (a frame later it has).
  bool Push(Drawable window, const Core::C2DRectangle* rects, int count, bool wait = true);
  // Whether event is the server's answer to a push, noted here (and then of no use to anyone else).
  bool TakeAnswer(const XEvent& event);

 private:
  bool AttachShm(Display* display);
  void WaitUntilTaken() const;
  void ReleaseShm();

  CXConnection* mConnection = nullptr;
  CXPixelLayout mLayout;
  std::unique_ptr<CXPixelConverter> mConverter;  // null when the ARGB32 bytes are pushed as they are
  XImage* mImage = nullptr;
  GC mGC = nullptr;
  std::uint8_t* mPixels = nullptr;          // what is drawn into
  std::uint8_t* mOwnedArgb = nullptr;       // the ARGB32 pixels when they are converted on push
  std::uint8_t* mOwnedImageData = nullptr;  // the image's memory when it is not shared
  int mWidth = 0;
  int mHeight = 0;
  int mShmId = -1;
  bool mShmAttached = false;
  int mShmCompletionType = -1;
  // The request number of the last shared push the server may still be reading (0 when none), and of the
  // latest push the server answered since.
  mutable unsigned long mPendingSerial = 0;
  unsigned long mAnsweredSerial = 0;
  void* mShmInfo = nullptr;  // XShmSegmentInfo, kept out of this header
};

}  // namespace Orvel::GUI::X11
