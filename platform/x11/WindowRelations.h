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
// such windows exist.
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

}  // namespace Orvel::GUI::X11
