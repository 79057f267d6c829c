#pragma once
// What the toolkit asks of the window system beyond its window objects, in plain data: windows are our window
// objects (WindowHandle) or window ids (WindowId); events reach the toolkit as it reads them (CWindowEvent).
// The window system's library (platform/x11) implements it.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/C2DRectangle.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI::WindowSystem {

// What a window of ours shows: a window manager and a compositor treat each role its own way.
enum class EWindowRole { kTooltip, kPopupMenu };

// Placed by us above everything, never decorated, with its role announced (a pop-up menu also keeps what
// lies under it). window: one of our window objects.
void SetWindowRole(WindowHandle window, EWindowRole role);

// One of our window objects (not yet destroyed), and one that still has its window on a live connection.
bool IsOwnWindow(WindowHandle window);
bool IsWindowAlive(WindowHandle window);
// A modal run of one of our windows begins or ends (runs nest): meanwhile our other windows take no input.
void BeginModal(WindowHandle window);
void EndModal(WindowHandle window);

// The window system's id of one of our window objects; kNone for anything else.
WindowId GetWindowId(WindowHandle window);
// True for one of our window objects that is a top level (a child of the root): its opacity is ours to set.
bool IsOwnTopLevel(WindowHandle window);
// Stored, and handed to a compositor; 1 for anything but one of our windows.
float GetOwnWindowAlpha(WindowHandle window);
void SetOwnWindowAlpha(WindowHandle window, float alpha);

// The size of the default screen of the library's connection (empty without one).
Core::C2DSize GetScreenSize();
// Takes pointer and keyboard for window (every pointer and key event comes to it, also over our other
// windows); false, with nothing held, when either is refused or the window went.
bool GrabInput(WindowHandle window);
// Gives back what GrabInput took; safe when the connection is gone.
void ReleaseInput();
// The pointer in root coordinates; false when the server does not answer it.
bool GetPointerPosition(WindowHandle window, Core::C2DPoint& root);

// Typed text of window goes through the input method while it has the focus. window: a view host's handle;
// anything but one of our windows is left alone.
void FocusInputMethod(WindowHandle window, bool focus);
// False only for one of our windows that cannot be seen (hidden itself or by an ancestor, as a host may do).
bool IsOnScreen(WindowHandle window);
// How far the window manager's frame reaches left of and above one of our top-level windows (its border and title
// bar; told by the window manager, else estimated while one runs); (0, 0) for anything else.
Core::C2DPoint GetFrameOffset(WindowHandle window);

// A foreign window one of our views stands for: its geometry (relative to its parent).
struct CForeignWindow {
  Core::C2DPoint position;
  Core::C2DSize size;
};
enum class EStructureChange { kNone, kConfigured, kDestroyed };

// The child windows of a window id of the library's connection; none when it is gone or unknown.
std::vector<WindowId> GetChildWindows(WindowId window);

// What a native host reads of one event of its window.
enum class EHostEvent {
  kNone,
  kKey,
  kCloseRequest,
  kConfigured,
  kFocusChanged,
  kMotion,
  kEnter,
  kLeave,
  kPress,
  kRelease
};
struct CHostEvent {
  EHostEvent kind = EHostEvent::kNone;
  bool userInput = false;   // pointer buttons, motion and keys (what a modal window holds back)
  WindowId window{};        // the window the event is about
  Core::C2DPoint point;     // pointer events: in the window's coordinates
  Core::C2DSize size;       // kConfigured: the window's new size
  unsigned int button = 0;  // presses and releases: 1 left, 2 middle, 3 right, 4 and up the wheel
  bool dragging = false;    // kMotion: with the left or right button down
  bool grabbed = false;     // kLeave: because a grab was taken
};

// What a pop-up menu reads of one event of its windows.
enum class EMenuInput { kNone, kMove, kPress, kRelease, kKey, kGone };
enum class EMenuKey { kNone, kEscape, kUp, kDown, kRight, kLeft, kEnter };
struct CMenuInput {
  EMenuInput kind = EMenuInput::kNone;
  WindowId window{};        // the window the event is about
  Core::C2DPoint root;      // pointer events: in root coordinates
  unsigned int button = 0;  // presses and releases: 1 left, 2 middle, 3 right, 4 and 5 the wheel
  EMenuKey key = EMenuKey::kNone;
};

// The library's connection is a registry made on first use: made now (nothing is opened), it outlives the statics
// made after this call when the library unloads.
void PrepareConnection();
// Windows of ours or other users still hold the library's connection.
bool IsConnectionInUse();
// The root window of the library's connection's default screen, opening the connection for the look when there is
// none (and letting it go again); kNone without a server.
WindowId GetRootWindowId();

// Hears the events of a foreign window it follows.
class IForeignWindowClient {
 public:
  // The window moved or was resized (geometry: relative to its parent, kConfigured) or is gone (kDestroyed).
  virtual void OnForeignWindowChange(EStructureChange change, const Core::C2DRectangle& geometry) = 0;

 protected:
  ~IForeignWindowClient() = default;
};
// A new user of the library's connection (opened when there is none, or only a dead one) that asks for window's
// structure events too (moves, resizes, its end) and tells client of them (instead of any client it had). Null,
// with nothing held, without a server or for a window unknown there; else the follow, ended once by
// StopFollowingForeignWindow.
FollowHandle FollowForeignWindow(WindowId window, IForeignWindowClient* client, CForeignWindow& found);
// Ends a follow and lets the connection go. restore: the window first gets back the events its owner had asked for,
// while the connection it was followed on is alive.
void StopFollowingForeignWindow(FollowHandle follow, bool restore);

// A native event's selector (the window system's event type) is a key's release.
bool IsKeyReleaseSelector(int selector);

// Input reaches the window (one of our window objects): no modal run, or it is the innermost modal window or
// owned by it.
bool IsInputAllowed(WindowHandle window);

// Owners among our top-level windows (window handles: our window objects). A window closes with its owner: the
// window manager is told, and observers hear it, since the window system closes nothing for us.
class IOwnerObserver {
 public:
  virtual void OnOwnerClosing() = 0;

 protected:
  virtual ~IOwnerObserver() = default;
};
// owned follows owner from now on (an earlier owner is forgotten), and observer is told when owner closes. Null
// or closed windows attach nothing.
void AttachToOwner(WindowHandle owned, WindowHandle owner, IOwnerObserver* observer);
void DetachFromOwner(WindowHandle owned);
// The window owned follows, or null.
WindowHandle GetOwner(WindowHandle owned);
// The window is closing: the windows it owns hear it, and it leaves every list. Safe to call twice, and for a
// window already gone.
void NotifyWindowClosing(WindowHandle window);

// Window manager dress of a top-level window of ours (before it is shown): the close protocol, its type (utility
// for panels), which frame buttons it gets, and that its position is the one asked for.
enum class EWindowKind { kPanel, kClosablePanel, kWindow };
void SetWindowKind(WindowHandle window, EWindowKind kind);
// Keeps the window above normal windows (the window manager's "above" state), shown or not.
void KeepAbove(WindowHandle window);
bool IsKeptAbove(WindowHandle window);

// Holds the window system's connection (opening it when there is none) while it lives: windows made meanwhile
// share it. Dropping the hold gives the connection back if it is still the current one.
class IConnectionHold {
 public:
  virtual ~IConnectionHold() = default;
  // False once the server is gone.
  virtual bool IsAlive() const = 0;
};
// Null without a server.
std::unique_ptr<IConnectionHold> HoldConnection();

}  // namespace Orvel::GUI::WindowSystem
