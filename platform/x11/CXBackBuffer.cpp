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

bool IsArgbCompatible(Display* display, Visual* visual) {
  if (DefaultDepth(display, DefaultScreen(display)) != 24) return false;
  if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) return false;
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool thirtyTwo = false;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == 24 && formats[i].bits_per_pixel == 32) thirtyTwo = true;
  if (formats) XFree(formats);
  return thirtyTwo && ImageByteOrder(display) == LSBFirst;
}

}  // namespace

bool CXBackBuffer::Allocate(CXConnection* connection, int width, int height, bool allowShm) {
  Free();
  if (!connection || !connection->IsAlive() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return false;
  Display* display = connection->GetDisplay();
  Visual* visual = DefaultVisual(display, DefaultScreen(display));
  if (!IsArgbCompatible(display, visual)) return false;
  mConnection = connection;
  mWidth = width;
  mHeight = height;
  if (allowShm && XShmQueryExtension(display) && !AttachShm(display, visual)) ReleaseShm();
  if (!mImage) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    mPixels = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (mPixels)
      mImage =
          XCreateImage(display, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(mPixels), width, height, 32, width * 4);
  }
  if (!mImage) {
    Free();
    return false;
  }
  mGC = XCreateGC(display, DefaultRootWindow(display), 0, nullptr);
  return true;
}

bool CXBackBuffer::AttachShm(Display* display, Visual* visual) {
  auto* info = new XShmSegmentInfo{};
  mShmInfo = info;
  XImage* image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, info, mWidth, mHeight);
  if (!image) return false;
  mImage = image;
  const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(mHeight);
  mShmId = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (mShmId < 0) return false;
  void* address = shmat(mShmId, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) return false;
  info->shmid = mShmId;
  info->shmaddr = image->data = static_cast<char*>(address);
  info->readOnly = False;
  mPixels = static_cast<std::uint8_t*>(address);
  bool attached = false;
  {
    // A server on another machine refuses the segment: that is an answer, not a failure.
    CXErrorTrap trap(mConnection);
    attached = XShmAttach(display, info) && trap.Check() == 0;
  }
  // Marked for removal now: the segment goes away with its last user, even if we never detach.
  shmctl(mShmId, IPC_RMID, nullptr);
  mShmAttached = attached;
  return attached && image->bytes_per_line == mWidth * 4;
}

void CXBackBuffer::ReleaseShm() {
  auto* info = static_cast<XShmSegmentInfo*>(mShmInfo);
  Display* display = mConnection && mConnection->IsAlive() ? mConnection->GetDisplay() : nullptr;
  if (mShmAttached && display) {
    XShmDetach(display, info);
    XSync(display, False);  // the server lets go of the segment before we do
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
  mPixels = nullptr;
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
  std::free(mPixels);
  mImage = nullptr;
  mGC = nullptr;
  mPixels = nullptr;
  mWidth = mHeight = 0;
  mConnection = nullptr;
}

bool CXBackBuffer::Push(Drawable window, const Core::C2DRectangle* rects, int count) {
  if (!mImage || !mConnection || !mConnection->IsAlive() || !rects || count <= 0) return false;
  Display* display = mConnection->GetDisplay();
  const Core::C2DRectangle bounds(0, 0, mWidth, mHeight);
  for (int i = 0; i < count; ++i) {
    const Core::C2DRectangle r = rects[i].Intersect(bounds);
    if (r.IsEmpty()) continue;
    if (mShmAttached)
      XShmPutImage(display, window, mGC, mImage, r.x, r.y, r.x, r.y, r.width, r.height, False);
    else
      XPutImage(display, window, mGC, mImage, r.x, r.y, r.x, r.y, r.width, r.height);
  }
  // Shared pixels are read by the server later: wait for it; copied ones are waited for too, so that what
  // is pushed is on the screen when this returns.
  XSync(display, False);
  return mConnection->IsAlive();
}

}  // namespace Orvel::GUI::X11
