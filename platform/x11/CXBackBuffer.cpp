#include "platform/x11/CXBackBuffer.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/x11/CXConnection.h"
#include "platform/x11/CXErrorTrap.h"

namespace Orvel::GUI::X11 {

namespace {

constexpr int kMaxSide = 32767;  // X's own limit for a window side

}  // namespace

bool CXBackBuffer::Allocate(CXConnection* connection, Drawable window, const CXPixelLayout& layout, int width,
                            int height, bool allowShm) {
  Free();
  if (!connection || !connection->IsAlive() || !window || !layout.IsValid() || width <= 0 || height <= 0 ||
      width > kMaxSide || height > kMaxSide)
    return false;
  Display* display = connection->GetDisplay();
  mConnection = connection;
  mLayout = layout;
  mWidth = width;
  mHeight = height;
  if (!layout.IsArgbAsStored()) mConverter = std::make_unique<CXPixelConverter>(layout);
  if (allowShm && XShmQueryExtension(display) && !AttachShm(display)) ReleaseShm();
  if (!mImage) {
    mImage = XCreateImage(display, layout.visual, static_cast<unsigned>(layout.depth), ZPixmap, 0, nullptr,
                          static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (mImage && (mConverter || mImage->bytes_per_line == width * 4)) {
      const size_t bytes = static_cast<size_t>(mImage->bytes_per_line) * static_cast<size_t>(height);
      mOwnedImageData = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
      mImage->data = reinterpret_cast<char*>(mOwnedImageData);
    }
    if (mImage && !mOwnedImageData) {
      XDestroyImage(mImage);
      mImage = nullptr;
    }
  }
  if (mImage) {
    if (mConverter) {
      mOwnedArgb = static_cast<std::uint8_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4));
      mPixels = mOwnedArgb;
    } else {
      mPixels = reinterpret_cast<std::uint8_t*>(mImage->data);
    }
  }
  if (!mPixels) {
    Free();
    return false;
  }
  // On the window itself: a GC of another depth than the window's cannot draw to it.
  mGC = XCreateGC(display, window, 0, nullptr);
  return true;
}

bool CXBackBuffer::AttachShm(Display* display) {
  auto* info = new XShmSegmentInfo{};
  mShmInfo = info;
  XImage* image = XShmCreateImage(display, mLayout.visual, static_cast<unsigned>(mLayout.depth), ZPixmap, nullptr, info,
                                  static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight));
  if (!image) return false;
  mImage = image;
  if (!mConverter && image->bytes_per_line != mWidth * 4) return false;
  const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(mHeight);
  mShmId = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (mShmId < 0) return false;
  void* address = shmat(mShmId, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) return false;
  info->shmid = mShmId;
  info->shmaddr = image->data = static_cast<char*>(address);
  info->readOnly = False;
  bool attached = false;
  {
    // A server on another machine refuses the segment: that is an answer, not a failure.
    CXErrorTrap trap(mConnection);
    attached = XShmAttach(display, info) && trap.Check() == 0;
  }
  // Marked for removal now: the segment goes away with its last user, even if we never detach.
  shmctl(mShmId, IPC_RMID, nullptr);
  mShmAttached = attached;
  mShmCompletionType = XShmGetEventBase(display) + ShmCompletion;
  return attached;
}

void CXBackBuffer::ReleaseShm() {
  auto* info = static_cast<XShmSegmentInfo*>(mShmInfo);
  Display* display = mConnection && mConnection->IsAlive() ? mConnection->GetDisplay() : nullptr;
  if (mShmAttached && display) {
    XShmDetach(display, info);
    XSync(display, False);  // the server lets go of the segment before we do
    mPendingSerial = 0;
  }
  if (mImage) {
    mImage->data = nullptr;
    XDestroyImage(mImage);
    mImage = nullptr;
  }
  if (info && info->shmaddr)
    shmdt(info->shmaddr);
  else if (mShmId >= 0)
    shmctl(mShmId, IPC_RMID, nullptr);
  delete info;
  mShmInfo = nullptr;
  mShmId = -1;
  mShmAttached = false;
  mShmCompletionType = -1;
  mPendingSerial = 0;
}

void CXBackBuffer::Free() {
  if (mShmInfo) ReleaseShm();
  // The GC's client side is freed even on a lost server: requests to a dead display are dropped.
  Display* display = mConnection && mConnection->IsOpen() ? mConnection->GetDisplay() : nullptr;
  if (display && mGC) XFreeGC(display, mGC);
  if (mImage) {
    mImage->data = nullptr;  // the pixels are ours, freed below
    XDestroyImage(mImage);
  }
  std::free(mOwnedImageData);
  std::free(mOwnedArgb);
  mConverter.reset();
  mLayout = CXPixelLayout{};
  mImage = nullptr;
  mGC = nullptr;
  mPixels = nullptr;
  mOwnedImageData = nullptr;
  mOwnedArgb = nullptr;
  mWidth = mHeight = 0;
  mConnection = nullptr;
}

void CXBackBuffer::WaitUntilTaken() const {
  if (mPendingSerial == 0) return;
  // Not answered yet (the answer not read, or still in the queue): waited for.
  if (mAnsweredSerial < mPendingSerial && mConnection && mConnection->IsAlive())
    XSync(mConnection->GetDisplay(), False);
  mPendingSerial = 0;
}

bool CXBackBuffer::TakeAnswer(const XEvent& event) {
  if (!mShmAttached || event.type != mShmCompletionType) return false;
  // Answers come in the order of the pushes: the latest tells every earlier push was read too.
  if (event.xany.serial > mAnsweredSerial) mAnsweredSerial = event.xany.serial;
  return true;
}

bool CXBackBuffer::Push(Drawable window, const Core::C2DRectangle* rects, int count, bool wait) {
  if (!mImage || !mGC || !mConnection || !mConnection->IsAlive() || !rects || count <= 0) return false;
  Display* display = mConnection->GetDisplay();
  // The converted pixels go into the shared image: not while the server may still read the last push.
  if (mConverter) WaitUntilTaken();
  const Core::C2DRectangle bounds(0, 0, mWidth, mHeight);
  const int bytesPerPixel = mImage->bits_per_pixel / 8;
  bool shared = false;
  // The server reads the pushes in order: the answer to the last tells the others were read too.
  int last = count - 1;
  while (last >= 0 && rects[last].Intersect(bounds).IsEmpty()) --last;
  for (int i = 0; i <= last; ++i) {
    const Core::C2DRectangle r = rects[i].Intersect(bounds);
    if (r.IsEmpty()) continue;
    if (mConverter) {
      for (int y = r.y; y < r.y + r.height; ++y) {
        const auto* source =
            reinterpret_cast<const std::uint32_t*>(mPixels + static_cast<size_t>(y) * GetStride()) + r.x;
        auto* target = reinterpret_cast<std::uint8_t*>(mImage->data) + static_cast<size_t>(y) * mImage->bytes_per_line +
                       static_cast<size_t>(r.x) * bytesPerPixel;
        mConverter->ConvertRow(source, target, r.width);
      }
    }
    if (mShmAttached) {
      // Not waited for: the server answers with an event once it has read the pixels.
      XShmPutImage(display, window, mGC, mImage, r.x, r.y, r.x, r.y, r.width, r.height,
                   !wait && i == last ? True : False);
      shared = true;
    } else {
      XPutImage(display, window, mGC, mImage, r.x, r.y, r.x, r.y, r.width, r.height);
    }
  }
  if (wait) {
    // Shared pixels are read by the server later: wait for it; copied ones are waited for too, so that what
    // is pushed is on the screen when this returns.
    XSync(display, False);
    mPendingSerial = 0;
    mAnsweredSerial = 0;
  } else {
    // Copied pixels are free again at once; shared ones once the server has read them.
    if (shared) {
      mPendingSerial = NextRequest(display) - 1;
      mAnsweredSerial = 0;
    }
    mConnection->Flush();
  }
  return mConnection->IsAlive();
}

}  // namespace Orvel::GUI::X11
