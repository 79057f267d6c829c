#pragma once
// How top-level windows of ours relate: owners (a window closes with its owner: WM_TRANSIENT_FOR on the
// server plus our own list, since the server closes nothing for us) and modal runs (while one runs, our
// other windows take no input). GUI thread only.
#include <X11/Xlib.h>

#include "core/geometry/C2DRectangle.h"
#include "platform/windowing/WindowSystem.h"

namespace Orvel::GUI::X11 {

class CXWindow;

// Hears that the window it was attached to is closing.
using IOwnerObserver = WindowSystem::IOwnerObserver;

// owned follows owner from now on (an earlier owner is forgotten): transient for owner's top-level
// window, and observer is told when owner closes. Null or closed windows attach nothing.
void AttachToOwner(CXWindow* owned, CXWindow* owner, IOwnerObserver* observer);
void DetachFromOwner(CXWindow* owned);
// The window owned follows, or null.
CXWindow* GetOwner(const CXWindow* owned);
// The window is closing: the windows it owns hear it, and it leaves every list. Safe to call twice.
void NotifyWindowClosing(CXWindow* window);
// A host hides its window without closing the editor inside it: the windows owned by a window of ours inside a
// host's window hear that their owner closes once it was on screen and is no more. Asks the server only while
// such windows exist. Only the calling thread's windows are looked at.
void CloseWindowsOfHiddenOwners();

// A modal run of the window begins or ends; runs nest.
void BeginModal(CXWindow* window);
void EndModal(CXWindow* window);
// The window whose modal run is innermost, or null.
CXWindow* GetModalWindow();
// Input reaches the window: no modal run, or it is the innermost modal window or owned by it.
bool IsInputAllowed(const CXWindow* window);

// Window manager dress of a top-level window (before it is mapped): the close protocol, its type
// (utility for panels), which frame buttons it gets, and that its position is the one asked for.
enum class EWindowKind { kPanel, kClosablePanel, kWindow };
void SetWindowKind(CXWindow& window, EWindowKind kind);
// Keeps the window above normal windows (the window manager's "above" state), mapped or not.
void KeepAbove(CXWindow& window);
bool IsKeptAbove(const CXWindow& window);
// The window manager asks the window to close (the close button).
bool IsCloseRequest(const XEvent& event);
// What the window manager leaves to windows on the first screen (_NET_WORKAREA of the current desktop, inside the
// screen), or the whole screen when it says nothing.
Core::C2DRectangle GetWorkArea(Display* display);
// rect moved by the least that puts it inside area; one larger than area keeps its top or left edge on area's.
Core::C2DRectangle FitInside(const Core::C2DRectangle& rect, const Core::C2DRectangle& area);

// What a window manager adds around a window: its border and title bar.
struct CFrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const CFrameExtents&) const = default;
};
// Taken for a window manager that has not told a window's extents yet: a title bar and a thin border.
inline constexpr CFrameExtents kEstimatedFrame{6, 6, 32, 6};
// The frame around a top-level window of ours: the _NET_FRAME_EXTENTS the window manager set on it, else
// kEstimatedFrame while a window manager runs (_NET_SUPPORTING_WM_CHECK); none without one, and none for a window
// the window manager leaves alone (menus, tooltips).
CFrameExtents GetFrameExtents(const CXWindow& window);
// Asks a running window manager to set the window's _NET_FRAME_EXTENTS before the window is mapped.
void RequestFrameExtents(CXWindow& window);
// The window at rect (its own area: ours ask for static gravity, so the window manager puts its frame around
// the window where it is) moved by the least that puts it inside area with its frame around it.
Core::C2DRectangle FitFrameInside(const Core::C2DRectangle& rect, const CFrameExtents& frame,
                                  const Core::C2DRectangle& area);

}  // namespace Orvel::GUI::X11
