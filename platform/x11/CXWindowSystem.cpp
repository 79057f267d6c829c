/*
 * Carries the portable window calls over to Xlib. A call on one of our windows first turns its
 * handle into a CXWindow; most look it up, so a stale handle becomes null and gets a neutral
 * answer, while ending a modal run and the owner relations use the bare pointer. Calls without a
 * window work on the library's shared connection: some use it only if it is already there, others
 * pair Acquire with Release to keep it open. Requests that can fail because a window vanished run
 * under an error trap. The last part translates raw X events into the portable host and menu input
 * records.
 */
#include "platform/windowing/WindowSystem.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <memory>
#include <utility>

#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXIOErrorScope.h"
#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/CXNativeEvent.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowRelations.h"

namespace Orvel::GUI::WindowSystem {

namespace {

// Takes no hold on the connection: the bare Display pointer is for immediate use and must not be
// stored.
Display* LibraryDisplay() {
  const std::shared_ptr<X11::CXConnection>& connection = X11::CXLibraryConnection::Get().GetConnection();
  return connection && connection->IsAlive() ? connection->GetDisplay() : nullptr;
}

// Keypad arrows and keypad Enter count as their main-block twins. Any other key becomes kNone.
EMenuKey MenuKey(KeySym key) {
  switch (key) {
    case XK_Escape:
      return EMenuKey::kEscape;
    case XK_Up:
    case XK_KP_Up:
      return EMenuKey::kUp;
    case XK_Down:
    case XK_KP_Down:
      return EMenuKey::kDown;
    case XK_Right:
    case XK_KP_Right:
      return EMenuKey::kRight;
    case XK_Left:
    case XK_KP_Left:
      return EMenuKey::kLeft;
    case XK_Return:
    case XK_KP_Enter:
      return EMenuKey::kEnter;
    default:
      return EMenuKey::kNone;
  }
}

// Asks for the window's structure events too (moves, resizes, its end) on the library's connection, keeping
// the events its owner asked for in ownerMask; false when the window is unknown there.
bool WatchForeignWindow(std::uintptr_t id, CForeignWindow& found, long& ownerMask) {
  // Works on the connection already open, so the caller must hold it. On failure neither found nor
  // ownerMask is written.
  const std::shared_ptr<X11::CXConnection>& connection = X11::CXLibraryConnection::Get().GetConnection();
  if (!connection || !connection->IsAlive()) return false;
  const auto window = static_cast<Window>(id);
  XWindowAttributes attributes{};
  X11::CXErrorTrap trap(connection.get());
  // your_event_mask is what this same connection has selected on the window; selections of other X
  // clients are separate and stay untouched.
  bool known = XGetWindowAttributes(connection->GetDisplay(), window, &attributes) != 0;
  // XSelectInput replaces this connection's whole mask, so the earlier bits must be added back in.
  // Without them, whoever selected events here before would stop getting them.
  if (known) XSelectInput(connection->GetDisplay(), window, attributes.your_event_mask | StructureNotifyMask);
  // XSelectInput returns no error of its own: a window destroyed between the two requests shows
  // only in the trap. Check stands first in the condition so that it runs even when the window is
  // already known to be missing.
  known = trap.Check() == 0 && known;
  if (!known) return false;
  found.position = Core::C2DPoint(attributes.x, attributes.y);
  found.size = Core::C2DSize(attributes.width, attributes.height);
  ownerMask = attributes.your_event_mask;
  return true;
}

// Gives the window back the events its owner had asked for.
void RestoreForeignWindow(std::uintptr_t window, long eventMask) {
  // The saved mask goes back whole, which drops StructureNotifyMask unless it was selected before
  // the follow. The trap is there because the window may have been destroyed meanwhile.
  const std::shared_ptr<X11::CXConnection>& connection = X11::CXLibraryConnection::Get().GetConnection();
  if (!connection || !connection->IsAlive()) return;
  X11::CXErrorTrap trap(connection.get());
  XSelectInput(connection->GetDisplay(), static_cast<Window>(window), eventMask);
}

// What one event says of window's structure; kConfigured fills in its new geometry (relative to its parent).
EStructureChange ReadStructureChange(const XEvent& event, Window window, Core::C2DRectangle& geometry) {
  // The event's own window field is compared because a ConfigureNotify can also report a child of
  // the window it was selected on.
  if (event.type == ConfigureNotify && event.xconfigure.window == window) {
    geometry = Core::C2DRectangle(Core::C2DPoint(event.xconfigure.x, event.xconfigure.y),
                                  Core::C2DSize(event.xconfigure.width, event.xconfigure.height));
    return EStructureChange::kConfigured;
  }
  // geometry is left as the caller passed it here; only kConfigured writes it.
  if (event.type == DestroyNotify && event.xdestroywindow.window == window) return EStructureChange::kDestroyed;
  return EStructureChange::kNone;
}

}  // namespace

// Meant for our popup windows, and to be called before the window is shown: a window manager looks
// at override_redirect when the window is mapped, so a later change does not free a window it
// already manages.
void SetWindowRole(WindowHandle handle, EWindowRole role) {
  X11::CXWindow* window = X11::CXWindow::FromHandle(handle);
  if (!window || !window->GetConnection()) return;
  Display* display = window->GetConnection()->GetDisplay();
  X11::CXIOErrorScope scope(display);
  X11::CXErrorTrap trap(window->GetConnection().get());
  XSetWindowAttributes attributes{};
  // With this set the window manager neither frames, places nor focuses the window.
  attributes.override_redirect = True;
  unsigned long mask = CWOverrideRedirect;
  if (role == EWindowRole::kPopupMenu) {
    // A hint that the server may keep the pixels beneath the menu, sparing the windows below a
    // repaint when it closes.
    attributes.save_under = True;
    mask |= CWSaveUnder;
  }
  // The server reads only the fields named in mask, so each attribute set above needs its bit.
  XChangeWindowAttributes(display, window->GetXId(), mask, &attributes);
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  // Every role other than kTooltip is announced as a popup menu.
  const Atom value = XInternAtom(
      display, role == EWindowRole::kTooltip ? "_NET_WM_WINDOW_TYPE_TOOLTIP" : "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
  // Format 32 data is passed to Xlib as an array of longs, even where long has 64 bits. An Atom is
  // an unsigned long, so one can be handed over by its address.
  XChangeProperty(display, window->GetXId(), type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

bool IsOwnWindow(WindowHandle handle) {
  return X11::CXWindow::FromHandle(handle) != nullptr;
}

// Stricter than IsOwnWindow: when a host destroys the parent, our object still exists and is still
// our own, but its X window is gone and this returns false.
bool IsWindowAlive(WindowHandle handle) {
  const X11::CXWindow* window = X11::CXWindow::FromHandle(handle);
  return window != nullptr && window->IsAlive();
}

void BeginModal(WindowHandle handle) {
  // The handle is looked up here, unlike in EndModal, so a stale one arrives as null and never as
  // a dangling pointer.
  X11::BeginModal(X11::CXWindow::FromHandle(handle));
}

void EndModal(WindowHandle handle) {
  // The window may be gone by now: its run is found by the pointer alone.
  X11::EndModal(X11::CXWindow::FromHandleUnchecked(handle));
}

WindowId GetWindowId(WindowHandle handle) {
  const X11::CXWindow* window = X11::CXWindow::FromHandle(handle);
  return window != nullptr ? window->GetId() : WindowId::kNone;
}

bool IsOwnTopLevel(WindowHandle handle) {
  const X11::CXWindow* window = X11::CXWindow::FromHandle(handle);
  return window != nullptr && window->IsTopLevel();
}

// An unknown handle counts as fully opaque.
float GetOwnWindowAlpha(WindowHandle handle) {
  const X11::CXWindow* window = X11::CXWindow::FromHandle(handle);
  return window != nullptr ? window->GetAlpha() : 1.0f;
}

void SetOwnWindowAlpha(WindowHandle handle, float alpha) {
  if (X11::CXWindow* window = X11::CXWindow::FromHandle(handle)) window->SetAlpha(alpha);
}

// Size in pixels of the whole default screen, not of one monitor: two 1920x1080 monitors side by
// side normally give 3840x1080. Empty when there is no live connection.
Core::C2DSize GetScreenSize() {
  Display* display = LibraryDisplay();
  if (!display) return Core::C2DSize();
  return Core::C2DSize(DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)));
}

// Takes pointer and keyboard together or not at all, so a false result leaves neither grabbed.
// ReleaseInput ends the grab.
bool GrabInput(WindowHandle handle) {
  X11::CXWindow* window = X11::CXWindow::FromHandle(handle);
  if (!window || !window->GetConnection()) return false;
  Display* display = window->GetConnection()->GetDisplay();
  X11::CXIOErrorScope scope(display);
  const Window grabWindow = window->GetXId();
  bool grabbed = false;
  X11::CXErrorTrap trap(window->GetConnection().get());
  // Also brings in errors of earlier requests and makes the server handle a map request still
  // waiting in the output buffer.
  XSync(display, False);  // the window must be viewable before it can take the grab
  // Not owner events: every pointer and key event comes to this window, also over our other windows.
  const unsigned int mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
  if (XGrabPointer(display, grabWindow, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
      GrabSuccess) {
    if (XGrabKeyboard(display, grabWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess) {
      grabbed = true;
    } else {
      // A pointer grab without the keyboard would be half a grab, so it is given back.
      XUngrabPointer(display, CurrentTime);
    }
  }
  // Both grabs can report success while another request under the trap failed; the result then
  // counts as a failure and both are undone.
  if (trap.Check() != 0 && grabbed) {
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    grabbed = false;
  }
  return grabbed;
}

// Needs no window handle, since a grab belongs to the connection. The server ignores an ungrab
// when this connection holds no grab.
void ReleaseInput() {
  const std::shared_ptr<X11::CXConnection>& connection = X11::CXLibraryConnection::Get().GetConnection();
  if (!connection || !connection->IsAlive()) return;
  Display* display = connection->GetDisplay();
  X11::CXIOErrorScope scope(display);
  // The flush may read errors of earlier requests (a window gone from outside): they are ours.
  X11::CXErrorTrap errors(connection.get(), false);
  XUngrabKeyboard(display, CurrentTime);
  XUngrabPointer(display, CurrentTime);
  // Without the flush the ungrabs could wait in the output buffer, and other programs would stay
  // without pointer and keyboard until the next request is sent.
  XFlush(display);
}

// Gives the position in root coordinates. The position relative to the window (wx, wy) is fetched
// only because XQueryPointer demands the arguments.
bool GetPointerPosition(WindowHandle handle, Core::C2DPoint& point) {
  X11::CXWindow* window = X11::CXWindow::FromHandle(handle);
  if (!window || !window->GetConnection()) return false;
  Display* display = window->GetConnection()->GetDisplay();
  X11::CXIOErrorScope scope(display);
  Window root = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  int wx = 0;
  int wy = 0;
  unsigned int state = 0;
  X11::CXErrorTrap errors(window->GetConnection().get(), false);  // the answer may bring errors of earlier requests
  // Also false when the pointer is on another screen than the window; point keeps its old value
  // then.
  if (!XQueryPointer(display, window->GetXId(), &root, &child, &x, &y, &wx, &wy, &state)) return false;
  point = Core::C2DPoint(x, y);
  return true;
}

void FocusInputMethod(WindowHandle handle, bool focus) {
  X11::CXWindow* window = X11::CXWindow::FromHandle(handle);
  // IsAlive is false without a connection too, so GetConnection needs no check of its own below.
  if (!window || !window->IsAlive()) return;
  if (focus) {
    window->GetConnection()->FocusInputContext(window->GetXId());
  } else {
    window->GetConnection()->UnfocusInputContext(window->GetXId());
  }
}

bool IsOnScreen(WindowHandle handle) {
  const X11::CXWindow* window = X11::CXWindow::FromHandle(handle);
  // An unknown handle counts as visible, so false is said only of a window of ours that was looked
  // up and found not to be seen.
  return window == nullptr || window->IsOnScreen();
}

// How far the window's corner lies inside its frame: extents of 4 on the left and 28 on top give
// (4, 28). Zero for an unknown handle.
Core::C2DPoint GetFrameOffset(WindowHandle handle) {
  const X11::CXWindow* window = X11::CXWindow::FromHandle(handle);
  if (window == nullptr) return Core::C2DPoint();
  const X11::CFrameExtents frame = X11::GetFrameExtents(*window);
  return Core::C2DPoint(frame.left, frame.top);
}

// Direct children only, in the server's stacking order from bottom to top. Empty when the window
// is gone, has no children or there is no connection.
std::vector<WindowId> GetChildWindows(WindowId id) {
  std::vector<WindowId> children;
  const std::shared_ptr<X11::CXConnection>& connection = X11::CXLibraryConnection::Get().GetConnection();
  if (!connection || !connection->IsAlive()) return children;
  Window root = 0;
  Window parent = 0;
  Window* list = nullptr;
  unsigned int count = 0;
  // The host may have destroyed the window: the answer carries that error, no wait is needed.
  X11::CXErrorTrap trap(connection.get(), false);
  if (XQueryTree(connection->GetDisplay(), static_cast<Window>(Core::GetWindowIdValue(id)), &root, &parent, &list,
                 &count) != 0 &&
      list) {
    for (unsigned int i = 0; i < count; ++i) children.push_back(Core::MakeWindowId(list[i]));
  }
  // Xlib allocates the list and the caller must free it. With no children it stays null.
  if (list) XFree(list);
  return children;
}

bool IsInputAllowed(WindowHandle handle) {
  return X11::IsInputAllowed(X11::CXWindow::FromHandle(handle));
}

// The relations compare windows by pointer alone: a window already gone is still found in (and taken out of) them.
void AttachToOwner(WindowHandle owned, WindowHandle owner, IOwnerObserver* observer) {
  X11::AttachToOwner(X11::CXWindow::FromHandleUnchecked(owned), X11::CXWindow::FromHandleUnchecked(owner), observer);
}

void DetachFromOwner(WindowHandle owned) {
  X11::DetachFromOwner(X11::CXWindow::FromHandleUnchecked(owned));
}

WindowHandle GetOwner(WindowHandle owned) {
  // The owner comes back as a bare pointer that is not checked here; look it up through a checked
  // call before relying on it.
  return X11::CXWindow::ToHandle(X11::GetOwner(X11::CXWindow::FromHandleUnchecked(owned)));
}

void NotifyWindowClosing(WindowHandle handle) {
  X11::NotifyWindowClosing(X11::CXWindow::FromHandleUnchecked(handle));
}

void SetWindowKind(WindowHandle handle, EWindowKind kind) {
  X11::CXWindow* window = X11::CXWindow::FromHandle(handle);
  if (!window) return;
  // Indexed by the numeric value of the portable kind, so the order must match that enum: value 1
  // picks kClosablePanel. A new portable kind needs an entry here, or the index runs past the end.
  constexpr X11::EWindowKind kKinds[] = {X11::EWindowKind::kPanel, X11::EWindowKind::kClosablePanel,
                                         X11::EWindowKind::kWindow};
  X11::SetWindowKind(*window, kKinds[static_cast<int>(kind)]);
}

void KeepAbove(WindowHandle handle) {
  if (X11::CXWindow* window = X11::CXWindow::FromHandle(handle)) X11::KeepAbove(*window);
}

bool IsKeptAbove(WindowHandle handle) {
  const X11::CXWindow* window = X11::CXWindow::FromHandle(handle);
  return window != nullptr && X11::IsKeptAbove(*window);
}

namespace {

// Stands for one successful Acquire and gives it back on destruction. The shared pointer keeps the
// connection object valid for IsAlive even if the library has let go of it.
class CConnectionHold final : public IConnectionHold {
 public:
  explicit CConnectionHold(std::shared_ptr<X11::CXConnection> connection) : mConnection(std::move(connection)) {}
  ~CConnectionHold() override {
    X11::CXLibraryConnection& library = X11::CXLibraryConnection::Get();
    // Releases only if the library still has the connection this hold was taken on. Otherwise the
    // hold would take a user away from a different, newer connection.
    if (library.GetConnection() == mConnection) library.Release();
  }
  bool IsAlive() const override { return mConnection->IsAlive(); }

 private:
  std::shared_ptr<X11::CXConnection> mConnection;
};

}  // namespace

std::unique_ptr<IConnectionHold> HoldConnection() {
  std::shared_ptr<X11::CXConnection> connection = X11::CXLibraryConnection::Get().Acquire();
  // A failed Acquire owes no Release, so no hold is made.
  if (!connection) return nullptr;
  return std::make_unique<CConnectionHold>(std::move(connection));
}

// A foreign window followed: the connection it is watched on, and its events handed on.
struct CForeignWindowFollow final : public X11::IXWindowClient {
  std::shared_ptr<X11::CXConnection> connection;
  Window window = 0;
  // The mask from before the follow, put back by StopFollowingForeignWindow when asked to.
  long eventMask = 0;
  // Not owned; it must outlive the follow.
  IForeignWindowClient* client = nullptr;

  // The client may end the follow (this object) here.
  void OnXEvent(const XEvent& event) override {
    Core::C2DRectangle geometry;
    const EStructureChange change = ReadStructureChange(event, window, geometry);
    // Must stay the last statement: the client may stop the follow during the call, which deletes
    // this object. For kDestroyed the geometry passed is empty.
    if (change != EStructureChange::kNone) client->OnForeignWindowChange(change, geometry);
  }
  // Nothing to do: the window's content is drawn by its owner.
  void Redraw() override {}
};

void PrepareConnection() {
  // Only reaches for the library object, without Acquire, so it adds no user.
  X11::CXLibraryConnection::Get();
}

bool IsConnectionInUse() {
  return X11::CXLibraryConnection::Get().GetUserCount() > 0;
}

// Works with no window open, by holding the connection just for the query. The id is read before
// Release, which may close the connection if this was its last user; the id itself belongs to the
// server and stays valid.
WindowId GetRootWindowId() {
  X11::CXLibraryConnection& library = X11::CXLibraryConnection::Get();
  std::shared_ptr<X11::CXConnection> connection = library.Acquire();
  if (!connection) return WindowId::kNone;
  const WindowId root = Core::MakeWindowId(DefaultRootWindow(connection->GetDisplay()));
  library.Release();
  return root;
}

// A non-null result keeps one Acquire outstanding and owns the follow object; both end in
// StopFollowingForeignWindow, which must be called exactly once for it. On null nothing is held.
FollowHandle FollowForeignWindow(WindowId id, IForeignWindowClient* client, CForeignWindow& found) {
  const auto window = static_cast<Window>(Core::GetWindowIdValue(id));
  X11::CXLibraryConnection& library = X11::CXLibraryConnection::Get();
  std::shared_ptr<X11::CXConnection> connection = library.Acquire();
  if (!connection) return nullptr;
  long ownerMask = 0;
  // Acquire has to come first, because the watch looks up the library's current connection.
  if (!WatchForeignWindow(window, found, ownerMask)) {
    library.Release();
    return nullptr;
  }
  auto* follow = new CForeignWindowFollow();
  follow->connection = std::move(connection);
  follow->window = window;
  follow->eventMask = ownerMask;
  follow->client = client;
  // Registered only once the fields are filled, as OnXEvent uses window and client without checks.
  library.AddClient(window, follow);
  return follow;
}

// Pass restore as false when the window is known to be destroyed, as there is no mask left to put
// back. A null follow is ignored.
void StopFollowingForeignWindow(FollowHandle follow, bool restore) {
  if (follow == nullptr) return;
  X11::CXLibraryConnection& library = X11::CXLibraryConnection::Get();
  // The order matters: first no more events may reach the object, then its saved mask is used,
  // then it is deleted, and only then is the connection given up, since restoring needs it.
  library.RemoveClient(follow->window);
  if (restore && follow->connection->IsAlive()) RestoreForeignWindow(follow->window, follow->eventMask);
  delete follow;
  library.Release();
}

bool IsKeyReleaseSelector(int selector) {
  // The selector is the plain X event type number.
  return selector == KeyRelease;
}

}  // namespace Orvel::GUI::WindowSystem

namespace Orvel::GUI::X11 {

using WindowSystem::CHostEvent;
using WindowSystem::CMenuInput;
using WindowSystem::EHostEvent;
using WindowSystem::EMenuInput;

// An event without a case below keeps the record's default kind, but window and userInput are
// filled in all the same.
CHostEvent ReadHostEvent(const XEvent& event) {
  CHostEvent input;
  input.window = Core::MakeWindowId(event.xany.window);
  // Crossing and focus events are left out, since they also occur without the user doing anything,
  // such as when a window is mapped under the pointer.
  input.userInput = event.type == ButtonPress || event.type == ButtonRelease || event.type == MotionNotify ||
                    event.type == KeyPress || event.type == KeyRelease;
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      input.kind = EHostEvent::kKey;
      break;
    case ClientMessage:
      // Other client messages keep the default kind.
      if (IsCloseRequest(event)) input.kind = EHostEvent::kCloseRequest;
      break;
    case ConfigureNotify:
      input.kind = EHostEvent::kConfigured;
      // In a ConfigureNotify the generic window field holds the window the event was selected on,
      // which can be the parent. The one that changed size is in xconfigure.window.
      input.window = Core::MakeWindowId(event.xconfigure.window);
      input.size = Core::C2DSize(event.xconfigure.width, event.xconfigure.height);
      break;
    case FocusIn:
    case FocusOut:
      input.kind = EHostEvent::kFocusChanged;
      break;
    case MotionNotify:
      input.kind = EHostEvent::kMotion;
      input.point = Core::C2DPoint(event.xmotion.x, event.xmotion.y);
      // Left or right button held: Button1Mask with ShiftMask gives true, Button2Mask alone gives
      // false.
      input.dragging = (event.xmotion.state & (Button1Mask | Button3Mask)) != 0;
      break;
    case EnterNotify:
    case LeaveNotify:
      input.kind = event.type == EnterNotify ? EHostEvent::kEnter : EHostEvent::kLeave;
      input.point = Core::C2DPoint(event.xcrossing.x, event.xcrossing.y);
      // True for a crossing caused by a grab starting, where the pointer did not really move. The
      // one sent when a grab ends (NotifyUngrab) is not marked.
      input.grabbed = event.xcrossing.mode == NotifyGrab;
      break;
    case ButtonPress:
    case ButtonRelease:
      input.kind = event.type == ButtonPress ? EHostEvent::kPress : EHostEvent::kRelease;
      input.point = Core::C2DPoint(event.xbutton.x, event.xbutton.y);
      // The raw X number: 1 is left, 2 middle, 3 right, and a wheel usually arrives as presses of
      // 4 and 5.
      input.button = event.xbutton.button;
      break;
    default:
      break;
  }
  return input;
}

// Points are in root coordinates here, unlike in ReadHostEvent: under GrabInput's grab the events
// all name the grabbing window, so only root positions can be matched against other windows. Key
// releases keep the default kind.
CMenuInput ReadMenuInput(const XEvent& event) {
  CMenuInput input;
  input.window = Core::MakeWindowId(event.xany.window);
  switch (event.type) {
    case MotionNotify:
      input.kind = EMenuInput::kMove;
      input.root = Core::C2DPoint(event.xmotion.x_root, event.xmotion.y_root);
      break;
    case ButtonPress:
    case ButtonRelease:
      input.kind = event.type == ButtonPress ? EMenuInput::kPress : EMenuInput::kRelease;
      input.root = Core::C2DPoint(event.xbutton.x_root, event.xbutton.y_root);
      input.button = event.xbutton.button;
      break;
    case KeyPress:
      input.kind = EMenuInput::kKey;
      // Index 0 takes the key's unshifted symbol, so Shift and NumLock make no difference and
      // keypad arrows still navigate. XLookupKeysym takes a non-const pointer but only reads the
      // event, hence the cast.
      input.key = WindowSystem::MenuKey(XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0));
      break;
    // A menu window hidden from outside ends the menu just as a destroyed one does.
    case UnmapNotify:
    case DestroyNotify:
      input.kind = EMenuInput::kGone;
      break;
    default:
      break;
  }
  return input;
}

}  // namespace Orvel::GUI::X11
