#include "platform/x11/CXWindow.h"

#include "platform/x11/CXNativeEvent.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_set>

#include "platform/runloop/CRunLoop.h"
#include "platform/runtime/ClassNamePrefix.h"
#include "platform/x11/CXActiveTopLevel.h"
#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXIOErrorScope.h"
#include "platform/x11/WindowRelations.h"

namespace Orvel::GUI::X11 {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

constexpr long kEventMask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                            FocusChangeMask | VisibilityChangeMask;
constexpr size_t kMaxDamageRects = 16;  // beyond this the damage becomes its bounding box

// The windows alive in this library image (GUI thread only), so handles are checked before use.
std::unordered_set<const CXWindow*>& LiveWindows() {
  static std::unordered_set<const CXWindow*> windows;
  return windows;
}

C2DRectangle Bounds(const C2DRectangle& a, const C2DRectangle& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int64_t right = std::max(a.GetRight(), b.GetRight());
  const int64_t bottom = std::max(a.GetBottom(), b.GetBottom());
  return C2DRectangle(left, top, static_cast<int>(right - left), static_cast<int>(bottom - top));
}

// Whether the two together are their bounds, not a pixel more: one holds the other, or they share their columns
// (or rows) and meet.
bool JoinExactly(const C2DRectangle& a, const C2DRectangle& b) {
  const C2DRectangle both = Bounds(a, b);
  if (both == a || both == b) return true;
  if (a.x == b.x && a.width == b.width) return a.y <= b.GetBottom() && b.y <= a.GetBottom();
  if (a.y == b.y && a.height == b.height) return a.x <= b.GetRight() && b.x <= a.GetRight();
  return false;
}

}  // namespace

// Hands a portable painter what a window's painter gets.
class CXWindow::CPortablePainter final : public IXWindowPainter {
 public:
  explicit CPortablePainter(WindowSystem::INativeWindowPainter* painter) : mPainter(painter) {}
  void Paint(CXWindow& window, const C2DRectangle& area) override { mPainter->Paint(window, area); }
  void OnXEvent(CXWindow& window, const XEvent& event) override {
    CXNativeEvent native(event);
    mPainter->OnEvent(window, WindowSystem::CWindowEvent{ReadHostEvent(event), ReadMenuInput(event), native});
  }

 private:
  WindowSystem::INativeWindowPainter* mPainter;
};

std::unique_ptr<CXWindow> CXWindow::Create(Window parent, const C2DRectangle& asked, const char* kindName,
                                           IXWindowPainter* painter) {
  if (asked.IsEmpty() || asked.width > 32767 || asked.height > 32767) return nullptr;
  CXLibraryConnection& library = CXLibraryConnection::Get();
  std::shared_ptr<CXConnection> connection = library.Acquire();
  if (!connection) return nullptr;
  Display* display = connection->GetDisplay();
  CXIOErrorScope scope(display);
  const bool topLevel = parent == 0 || parent == DefaultRootWindow(display);
  const C2DRectangle rect = topLevel ? FitInside(asked, GetWorkArea(display)) : asked;
  // The parent may go while we set the window up; the atom and extension queries may read errors of earlier
  // requests.
  CXErrorTrap later(connection.get(), false);
  Window window = 0;
  CXWindowVisual visual;
  {
    CXErrorTrap trap(connection.get());
    const Window parentWindow = parent ? parent : DefaultRootWindow(display);
    // Not CopyFromParent: a host window of a 32-bit ARGB visual (or of one we cannot push to) would give us a
    // window our back buffer cannot draw on. The border pixel and colormap must match the visual we pick
    // (depth 0 and no visual: the parent's, CopyFromParent).
    if (ChooseWindowVisual(display, parentWindow, &visual) && trap.Check() == 0) {
      XSetWindowAttributes attributes{};
      attributes.event_mask = kEventMask;
      attributes.background_pixmap = None;  // nothing painted by the server between our pushes: no flicker
      attributes.bit_gravity = NorthWestGravity;
      attributes.border_pixel = 0;
      attributes.colormap = visual.colormap;
      const bool ours = visual.layout.IsValid();
      window = XCreateWindow(
          display, parentWindow, rect.x, rect.y, static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height),
          0, ours ? visual.layout.depth : 0, InputOutput, ours ? visual.layout.visual : nullptr,
          CWEventMask | CWBackPixmap | CWBitGravity | (ours ? CWBorderPixel | CWColormap : 0), &attributes);
    }
    if (trap.Check() != 0 || !window) {
      // A parent that does not exist (a stale or made-up id): the window was never made.
      if (visual.ownsColormap) XFreeColormap(display, visual.colormap);
      window = 0;
    }
  }
  if (!window) {
    library.Release();
    return nullptr;
  }
  // WM_CLASS names the product, as task bars show it; the marker below tells two loaded copies apart.
  const std::string kind = kindName ? kindName : "CWindow";
  std::string productClass = PlatformGUIUtils::GetModuleStem();
  std::string productName = productClass;
  for (char& c : productName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  XClassHint hint{};
  hint.res_name = productName.data();
  hint.res_class = productClass.data();
  XSetClassHint(display, window, &hint);
  // Marks the window as one of this copy's, under an atom no other copy uses.
  const unsigned long process = static_cast<unsigned long>(getpid());
  XChangeProperty(display, window, library.GetPrefixedAtom(kind.c_str()), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&process), 1);

  std::unique_ptr<CXWindow> result(new CXWindow(std::move(connection), window, rect, painter));
  result->mVisual = visual;
  result->mTopLevel = topLevel;
  result->mBuffer.Allocate(result->mConnection.get(), window, visual.layout, rect.width, rect.height,
                           library.IsSharedMemoryAllowed());
  library.AddClient(window, result.get());
  return result;
}

CXWindow::CXWindow(std::shared_ptr<CXConnection> connection, Window window, const C2DRectangle& rect,
                   IXWindowPainter* painter)
    : mConnection(std::move(connection)), mWindow(window), mRect(rect), mPainter(painter) {
  if (CRunLoop::GetCurrent() != nullptr) mThread = std::this_thread::get_id();
  LiveWindows().insert(this);
}

CXWindow* CXWindow::FromHandle(void* handle) {
  if (!handle) return nullptr;
  auto* window = static_cast<CXWindow*>(handle);
  return LiveWindows().count(window) ? window : nullptr;
}

void CXWindow::SetAlpha(float alpha) {
  const float value = !(alpha <= 1.0f) ? 1.0f : (alpha < 0.0f ? 0.0f : alpha);
  if (value == mAlpha) return;
  mAlpha = value;
  if (!IsAlive()) return;
  CXIOErrorScope scope(mConnection->GetDisplay());
  CXErrorTrap errors(mConnection.get(), false);
  Display* display = mConnection->GetDisplay();
  const Atom opacity = XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False);
  if (value >= 1.0f) {
    XDeleteProperty(display, mWindow, opacity);
  } else {
    const unsigned long cardinal = static_cast<unsigned long>(static_cast<double>(value) * 0xFFFFFFFFu);
    XChangeProperty(display, mWindow, opacity, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&cardinal), 1);
  }
}

bool CXWindow::IsKey() const {
  if (mKey || mTopLevel || !IsAlive()) return mKey;
  CXIOErrorScope scope(mConnection->GetDisplay());
  return IsTopLevelActive(*mConnection, mWindow);
}

void CXWindow::MakeKey() {
  if (!IsAlive() || !mShown) return;
  CXErrorTrap trap(mConnection.get());  // refused while the window is not viewable yet: asked again once it is
  XSetInputFocus(mConnection->GetDisplay(), mWindow, RevertToParent, CurrentTime);
  if (trap.Check() == 0) {
    mKey = true;
    mKeyOnceMapped = false;
  } else {
    mKeyOnceMapped = mTopLevel;
  }
}

void CXWindow::DefineCursor(unsigned long cursor) {
  if (!IsAlive()) return;
  CXIOErrorScope scope(mConnection->GetDisplay());
  CXErrorTrap errors(mConnection.get(), false);
  XDefineCursor(mConnection->GetDisplay(), mWindow, cursor);
  XFlush(mConnection->GetDisplay());
}

CXWindow::~CXWindow() {
  // Windows it owns close first, while it is still a window of ours.
  NotifyWindowClosing(this);
  LiveWindows().erase(this);
  CXLibraryConnection& library = CXLibraryConnection::Get();
  library.RemoveClient(mWindow);
  CXIOErrorScope scope(mConnection->GetDisplay());
  {
    // Trapped: the window may go under us (a parent destroyed) before we have read that it did, and freeing the
    // buffer waits for the server, which brings errors of earlier requests.
    CXErrorTrap trap(mConnection.get(), IsAlive());
    mBuffer.Free();
    if (IsAlive()) XDestroyWindow(mConnection->GetDisplay(), mWindow);
    if (mVisual.ownsColormap && mConnection->IsAlive()) XFreeColormap(mConnection->GetDisplay(), mVisual.colormap);
  }
  // Only a window still on the library's current connection counts as one of its users.
  if (library.GetConnection() == mConnection) library.Release();
}

C2DRectangle CXWindow::OnScreen(const C2DRectangle& rect) const {
  if (!mTopLevel || !IsAlive()) return rect;
  // The window manager's frame counts: a dialog's fields must not end up below the screen's edge.
  return FitFrameInside(rect, GetFrameExtents(*this), GetWorkArea(mConnection->GetDisplay()));
}

void CXWindow::SetPosition(const C2DPoint& asked) {
  CXIOErrorScope ioScope(mConnection->GetDisplay());
  if (asked == mRect.GetOrigin()) return;
  // Ours open where the user can see them whole: a dialog placed beside a control low on the screen moves up.
  const C2DPoint position = OnScreen(C2DRectangle(asked, mRect.GetSize())).GetOrigin();
  if (position == mRect.GetOrigin()) return;
  mRect.x = position.x;
  mRect.y = position.y;
  if (!IsAlive()) return;
  CXErrorTrap errors(mConnection.get(), false);
  XMoveWindow(mConnection->GetDisplay(), mWindow, position.x, position.y);
}

bool CXWindow::IsOnScreen() const {
  if (!IsAlive()) return false;
  XWindowAttributes attributes{};
  return XGetWindowAttributes(mConnection->GetDisplay(), mWindow, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

bool CXWindow::Reparent(WindowSystem::WindowId parentId, const C2DPoint& position) {
  if (!IsAlive()) return false;
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope ioScope(display);
  const auto parent = static_cast<Window>(Core::GetWindowIdValue(parentId));
  const Window newParent = parent ? parent : DefaultRootWindow(display);
  {
    CXErrorTrap trap(mConnection.get());
    XReparentWindow(display, mWindow, newParent, position.x, position.y);
    if (trap.Check() != 0) return false;
  }
  mRect.x = position.x;
  mRect.y = position.y;
  mTopLevel = newParent == DefaultRootWindow(display);
  // The server maps a mapped window again in its new parent; its pixels there are ours to push.
  Invalidate(C2DRectangle(C2DPoint(), mRect.GetSize()));
  return true;
}

void CXWindow::SetSize(const C2DSize& size) {
  if (size == mRect.GetSize() || size.width <= 0 || size.height <= 0 || size.width > 32767 || size.height > 32767)
    return;
  mRect.width = size.width;
  mRect.height = size.height;
  if (!IsAlive()) return;
  CXIOErrorScope scope(mConnection->GetDisplay());
  CXErrorTrap errors(mConnection.get(), false);
  // A window that grows past the screen's edge moves back inside.
  const C2DRectangle placed = OnScreen(mRect);
  if (placed.GetOrigin() == mRect.GetOrigin()) {
    XResizeWindow(mConnection->GetDisplay(), mWindow, static_cast<unsigned>(size.width),
                  static_cast<unsigned>(size.height));
  } else {
    mRect = placed;
    XMoveResizeWindow(mConnection->GetDisplay(), mWindow, placed.x, placed.y, static_cast<unsigned>(size.width),
                      static_cast<unsigned>(size.height));
  }
  mBuffer.Allocate(mConnection.get(), mWindow, mVisual.layout, size.width, size.height,
                   CXLibraryConnection::Get().IsSharedMemoryAllowed());
  mDamage.clear();
  Invalidate(C2DRectangle(0, 0, size.width, size.height));
}

void CXWindow::AdoptGeometry(const C2DRectangle& rect) {
  mRect.x = rect.x;
  mRect.y = rect.y;
  if (rect.GetSize() == mRect.GetSize() || rect.width <= 0 || rect.height <= 0 || rect.width > 32767 ||
      rect.height > 32767)
    return;
  mRect.width = rect.width;
  mRect.height = rect.height;
  if (!IsAlive()) return;
  CXIOErrorScope scope(mConnection->GetDisplay());
  CXErrorTrap errors(mConnection.get(), false);
  mBuffer.Allocate(mConnection.get(), mWindow, mVisual.layout, rect.width, rect.height,
                   CXLibraryConnection::Get().IsSharedMemoryAllowed());
  mDamage.clear();
  Invalidate(C2DRectangle(0, 0, rect.width, rect.height));
}

void CXWindow::Show(bool show) {
  CXIOErrorScope ioScope(mConnection->GetDisplay());
  if (show == mShown) return;
  mShown = show;
  mWasShown = mWasShown || show;
  if (!IsAlive()) return;
  // The flush may read errors of earlier requests (the host may have destroyed our parent): they are ours.
  CXErrorTrap errors(mConnection.get(), false);
  if (show && mTopLevel) {
    const C2DRectangle placed = OnScreen(mRect);
    if (!(placed.GetOrigin() == mRect.GetOrigin())) {
      mRect = placed;
      XMoveWindow(mConnection->GetDisplay(), mWindow, placed.x, placed.y);
    }
  }
  if (show)
    XMapWindow(mConnection->GetDisplay(), mWindow);
  else
    XUnmapWindow(mConnection->GetDisplay(), mWindow);
  XFlush(mConnection->GetDisplay());
}

void CXWindow::Raise() {
  CXIOErrorScope ioScope(mConnection->GetDisplay());
  if (!IsAlive()) return;
  CXErrorTrap errors(mConnection.get(), false);
  XRaiseWindow(mConnection->GetDisplay(), mWindow);
}

void CXWindow::SetTitle(const char* utf8) {
  const char* text = utf8 ? utf8 : "";
  mTitle = text;
  if (!IsAlive()) return;
  CXIOErrorScope ioScope(mConnection->GetDisplay());
  CXErrorTrap errors(mConnection.get(), false);
  Display* display = mConnection->GetDisplay();
  XStoreName(display, mWindow, text);
  XChangeProperty(display, mWindow, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
}

C2DPoint CXWindow::GetScreenPosition() const {
  CXIOErrorScope ioScope(mConnection->GetDisplay());
  if (!IsAlive()) return mRect.GetOrigin();
  // The answer carries its own error (the window went with its parent): no wait is added.
  CXErrorTrap errors(mConnection.get(), false);
  Display* display = mConnection->GetDisplay();
  int x = 0;
  int y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(display, mWindow, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    return mRect.GetOrigin();
  return C2DPoint(x, y);
}

bool CXWindow::Push(const C2DRectangle* rects, int count) {
  CXIOErrorScope ioScope(mConnection->GetDisplay());
  if (!IsAlive()) return false;
  // The push ends waiting for the server: the answers to its requests are read by then, and one round trip
  // per frame is all it costs.
  CXErrorTrap trap(mConnection.get(), false);
  const bool pushed = mBuffer.Push(mWindow, rects, count);
  return trap.GetError() == 0 && pushed;
}

void CXWindow::Invalidate(const C2DRectangle& area) {
  const C2DRectangle clipped = area.Intersect(C2DRectangle(0, 0, mRect.width, mRect.height));
  if (clipped.IsEmpty()) return;
  for (const C2DRectangle& known : mDamage)
    if (known.Intersect(clipped) == clipped) return;
  // Curves drawn over each other ask for the same columns with different rows: joined, each pixel is painted once.
  C2DRectangle grown = clipped;
  for (std::size_t i = 0; i < mDamage.size();) {
    if (!JoinExactly(mDamage[i], grown)) {
      ++i;
      continue;
    }
    grown = Bounds(mDamage[i], grown);
    mDamage.erase(mDamage.begin() + static_cast<std::ptrdiff_t>(i));
    i = 0;
  }
  mDamage.push_back(grown);
  if (mDamage.size() > kMaxDamageRects) {
    C2DRectangle all;
    for (const C2DRectangle& r : mDamage) all = Bounds(all, r);
    mDamage.assign(1, all);
  }
}

void CXWindow::OnXEvent(const XEvent& event) {
  if (event.type == DestroyNotify && event.xdestroywindow.window == mWindow) mGone = true;
  if (event.type == FocusIn || event.type == FocusOut) mKey = event.type == FocusIn;
  // A box shown on top takes the keyboard as soon as it can be seen (Return and Escape answer it at once).
  if (event.type == MapNotify && event.xmap.window == mWindow && mKeyOnceMapped && !event.xmap.override_redirect) {
    mKeyOnceMapped = false;
    MakeKey();
  }
  if (event.type == VisibilityNotify && event.xvisibility.window == mWindow)
    mFullyObscured = event.xvisibility.state == VisibilityFullyObscured;
  if (mBuffer.TakeAnswer(event)) return;
  if (event.type == Expose) {
    Invalidate(C2DRectangle(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height));
    return;
  }
  if (mPainter) mPainter->OnXEvent(*this, event);
}

void CXWindow::Redraw() {
  // Nobody sees a window hidden after it showed, or a covered one: its damage waits until it shows again. One
  // that never showed yet is drawn, so that it shows drawn.
  if (mDamage.empty() || !IsAlive() || (mWasShown && !mShown) || mFullyObscured) return;
  // The rectangles are taken; the list keeps the room of the spare one, so gathering the next damage allocates
  // nothing.
  std::vector<C2DRectangle> damage = std::move(mSpareDamage);
  damage.clear();
  damage.swap(mDamage);
  // Painters may ask the server (GL frames): errors of earlier requests read meanwhile are ours.
  CXErrorTrap errors(mConnection.get(), false);
  if (mPainter) {
    // Rectangles apart from each other (a moving graph and the meters beside it) are painted one by one, so that
    // the panel between them is not painted again; overlapping ones once, as their bounds.
    C2DRectangle all;
    long area = 0;
    for (const C2DRectangle& r : damage) {
      all = Bounds(all, r);
      area += static_cast<long>(r.width) * r.height;
    }
    if (damage.size() > 1 && area < static_cast<long>(all.width) * all.height) {
      for (const C2DRectangle& r : damage) mPainter->Paint(*this, r);
    } else {
      mPainter->Paint(*this, all);
    }
  }
  // Not waited for: the idle call does not wait for the server's copy, and the next frame's drawing finds the
  // server's answer already read with the events.
  mBuffer.Push(mWindow, damage.data(), static_cast<int>(damage.size()), false);
  mSpareDamage = std::move(damage);
}

}  // namespace Orvel::GUI::X11

namespace Orvel::GUI::WindowSystem {

std::unique_ptr<INativeWindow> INativeWindow::Create(WindowId parent, const Core::C2DRectangle& rect,
                                                     const char* kindName, INativeWindowPainter* painter) {
  using X11::CXWindow;
  auto adapter = painter ? std::make_unique<CXWindow::CPortablePainter>(painter) : nullptr;
  std::unique_ptr<CXWindow> window =
      CXWindow::Create(static_cast<Window>(Core::GetWindowIdValue(parent)), rect, kindName, adapter.get());
  if (window) window->mPortablePainter = std::move(adapter);
  return window;
}

INativeWindow* INativeWindow::FromHandle(WindowHandle handle) {
  return X11::CXWindow::FromHandle(handle);
}

}  // namespace Orvel::GUI::WindowSystem
