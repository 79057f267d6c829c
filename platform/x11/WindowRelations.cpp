/*
 * Keeps two static lists, the owner links and a stack of modal runs, and mirrors the links onto
 * the server as transient-for hints. AttachToOwner adds a link; its observer then hears at most
 * once that the owner is going, from NotifyWindowClosing or CloseWindowsOfHiddenOwners, and
 * IsInputAllowed climbs the same links to reach the modal window. The remaining functions dress
 * top-level windows for the window manager and read back its work area and frame extents, the
 * figures FitFrameInside takes to place a window.
 */
#include "platform/x11/WindowRelations.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXIOErrorScope.h"
#include "platform/x11/CXWindow.h"

namespace Orvel::GUI::X11 {

namespace {

// An owned window has at most one link, because AttachToOwner drops the old one first, while an
// owner may appear in several. The pointers are borrowed, so a window must leave through
// NotifyWindowClosing before it is destroyed. The observer may be null.
struct COwnerLink {
  CXWindow* owned;
  CXWindow* owner;
  IOwnerObserver* observer;
  bool ownerSeen = false;  // the owner was on screen since the link was made
};

std::vector<COwnerLink>& Links() {
  static std::vector<COwnerLink> links;
  return links;
}

std::vector<CXWindow*>& ModalStack() {
  static std::vector<CXWindow*> stack;
  return stack;
}

// The top-level ancestor of a window (itself for a top-level one): what a window manager knows.
Window TopLevelOf(Display* display, Window window) {
  const Window root = DefaultRootWindow(display);
  // Climbs until the parent is the root. The cap of 64 levels bounds the server round trips, and a
  // failed query settles for the window reached so far.
  for (int depth = 0; depth < 64 && window; ++depth) {
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count)) return window;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
  return window;
}

Atom Intern(Display* display, const char* name) {
  // False creates a missing atom, so the name has a valid atom even if no other client has used
  // it.
  return XInternAtom(display, name, False);
}

}  // namespace

void AttachToOwner(CXWindow* owned, CXWindow* owner, IOwnerObserver* observer) {
  // Runs before the checks, so attaching to a null or refused owner still ends the earlier link.
  // It also keeps the first match in GetOwner the only one.
  DetachFromOwner(owned);
  if (!owned || !owner || owned == owner || !CXWindow::FromHandle(owned) || !CXWindow::FromHandle(owner)) return;
  // No cycles: an owner that (indirectly) follows owned would close in a loop.
  for (CXWindow* w = owner; w; w = GetOwner(w))
    if (w == owned) return;
  // The link is recorded even when either window is not alive; only the server hint below needs
  // both.
  Links().push_back(COwnerLink{owned, owner, observer});
  if (!owned->IsAlive() || !owner->IsAlive()) return;
  Display* display = owned->GetConnection()->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap trap(owned->GetConnection().get());
  // Only an owner inside another window needs this, as CloseWindowsOfHiddenOwners skips top-level
  // owners.
  Links().back().ownerSeen = !owner->IsTopLevel() && owner->IsOnScreen();
  // A window manager does not manage child windows, so the hint names the owner's top-level
  // ancestor, which may belong to a host.
  XSetTransientForHint(display, owned->GetXId(), TopLevelOf(display, owner->GetXId()));
}

void DetachFromOwner(CXWindow* owned) {
  auto& links = Links();
  const auto it = std::find_if(links.begin(), links.end(), [owned](const COwnerLink& l) { return l.owned == owned; });
  if (it == links.end()) return;
  links.erase(it);
  // The link is already gone by now; a window that is unknown or not alive has no property left to
  // clear.
  if (!CXWindow::FromHandle(owned) || !owned->IsAlive()) return;
  Display* display = owned->GetConnection()->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(owned->GetConnection().get(), false);  // the window may have gone with its parent
  XDeleteProperty(display, owned->GetXId(), XA_WM_TRANSIENT_FOR);
}

CXWindow* GetOwner(const CXWindow* owned) {
  for (const COwnerLink& link : Links())
    if (link.owned == owned) return link.owner;
  return nullptr;
}

// Order matters: the window first stops being owned and modal, so observers that run below no
// longer find it as the modal window. Every nested modal run of it goes at once, unlike in
// EndModal.
void NotifyWindowClosing(CXWindow* window) {
  auto& links = Links();
  links.erase(std::remove_if(links.begin(), links.end(), [window](const COwnerLink& l) { return l.owned == window; }),
              links.end());
  auto& stack = ModalStack();
  stack.erase(std::remove(stack.begin(), stack.end(), window), stack.end());
  // Observers close their windows, which changes the list: take them one at a time.
  for (;;) {
    const auto it =
        std::find_if(links.begin(), links.end(), [window](const COwnerLink& l) { return l.owner == window; });
    if (it == links.end()) break;
    // The observer is copied out and the link erased before the call. A callback that comes back
    // here then finds the link gone, and the search restarts because the callback may have
    // invalidated the iterator.
    IOwnerObserver* observer = it->observer;
    links.erase(it);
    if (observer) observer->OnOwnerClosing();
  }
}

// Works in two passes: the first only gathers owners that went off screen, the second tells the
// observers. Calling them during the first pass would change the list under the range loop.
void CloseWindowsOfHiddenOwners() {
  auto& links = Links();
  std::vector<CXWindow*> hidden;
  std::vector<std::pair<CXWindow*, bool>> asked;
  for (COwnerLink& link : links) {
    CXWindow* owner = link.owner;
    if (!CXWindow::FromHandle(owner) || owner->IsTopLevel() || !owner->IsAlive() || !owner->IsOnThisThread()) continue;
    // The host may have destroyed the window around ours: that error is ours, not the host's.
    CXIOErrorScope scope(owner->GetConnection()->GetDisplay());
    CXErrorTrap trap(owner->GetConnection().get(), false);
    // Several links can share an owner; remembering the answer asks the server once per owner and
    // gives its links the same result.
    const auto known = std::find_if(asked.begin(), asked.end(), [owner](const auto& a) { return a.first == owner; });
    const bool shown = known != asked.end() ? known->second : owner->IsOnScreen();
    if (known == asked.end()) asked.emplace_back(owner, shown);
    // An editor opened hidden may raise a box before its host shows it: only a window seen going counts.
    if (shown) {
      link.ownerSeen = true;
    } else if (link.ownerSeen && std::find(hidden.begin(), hidden.end(), owner) == hidden.end()) {
      hidden.push_back(owner);
    }
  }
  // This pass only compares owner pointers and never follows them, so an owner destroyed by an
  // earlier observer does no harm here.
  for (CXWindow* owner : hidden) {
    // Observers close their windows, which changes the list: take them one at a time.
    for (;;) {
      const auto it =
          std::find_if(links.begin(), links.end(), [owner](const COwnerLink& l) { return l.owner == owner; });
      if (it == links.end()) break;
      IOwnerObserver* observer = it->observer;
      links.erase(it);
      if (observer) observer->OnOwnerClosing();
    }
  }
}

void BeginModal(CXWindow* window) {
  if (window) ModalStack().push_back(window);
}

// Ends the innermost run of this window, even if another window's run lies above it. With the
// stack A, B, A, EndModal(A) leaves A, B. A window without a run changes nothing.
void EndModal(CXWindow* window) {
  auto& stack = ModalStack();
  const auto it = std::find(stack.rbegin(), stack.rend(), window);
  // A reverse iterator's base is one element further on, so stepping once before taking it gives
  // the found element itself.
  if (it != stack.rend()) stack.erase(std::next(it).base());
}

CXWindow* GetModalWindow() {
  const auto& stack = ModalStack();
  return stack.empty() ? nullptr : stack.back();
}

bool IsInputAllowed(const CXWindow* window) {
  const CXWindow* modal = GetModalWindow();
  if (!modal) return true;
  // The walk ends because AttachToOwner refuses cycles. A box owned by a box of the modal window
  // is allowed too; a null window is refused while a modal run lasts.
  for (const CXWindow* w = window; w; w = GetOwner(w))
    if (w == modal) return true;
  return false;
}

void SetWindowKind(CXWindow& window, EWindowKind kind) {
  if (!window.IsAlive()) return;
  Display* display = window.GetConnection()->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(window.GetConnection().get(), false);
  const Window id = window.GetXId();
  // Asked to close rather than killed by the window manager.
  Atom protocols[] = {Intern(display, "WM_DELETE_WINDOW")};
  XSetWMProtocols(display, id, protocols, 1);

  const Atom type =
      Intern(display, kind == EWindowKind::kWindow ? "_NET_WM_WINDOW_TYPE_NORMAL" : "_NET_WM_WINDOW_TYPE_UTILITY");
  // Xlib takes format 32 data as an array of longs, whatever their size, which is why an Atom can
  // be passed directly.
  XChangeProperty(display, id, Intern(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);

  // Frame functions: panels can be moved but neither minimised nor maximised; only closable kinds close. Panels
  // are dressed with a title and a border only, so no frame shows buttons that would do nothing.
  constexpr unsigned long kFunctions = 1, kDecorations = 2;  // which fields are valid
  constexpr unsigned long kFunctionAll = 1, kFunctionMove = 4, kFunctionClose = 32;
  constexpr unsigned long kDecorBorder = 2, kDecorTitle = 8;
  unsigned long functions = kFunctionMove;
  if (kind == EWindowKind::kClosablePanel) functions |= kFunctionClose;
  // Assigned, not added: in Motif hints the "all" bit turns the other bits into exceptions, so
  // keeping the move bit would take moving away.
  if (kind == EWindowKind::kWindow) functions = kFunctionAll;
  const bool panel = kind != EWindowKind::kWindow;
  // The order is flags, functions, decorations, input mode, status. A closable panel gets 3, 36,
  // 10, 0, 0; a normal window gets 1, 1, 0, 0, 0, leaving its decorations to the window manager.
  const unsigned long hints[5] = {kFunctions | (panel ? kDecorations : 0), functions,
                                  panel ? kDecorBorder | kDecorTitle : 0, 0, 0};
  const Atom motif = Intern(display, "_MOTIF_WM_HINTS");
  XChangeProperty(display, id, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);

  XWMHints wmHints{};
  wmHints.flags = InputHint;
  // Tells the window manager that the window wants keyboard focus given to it.
  wmHints.input = True;
  XSetWMHints(display, id, &wmHints);
  XSizeHints size{};
  // Static: the window stays where we put it and the frame goes around it, whatever the window manager; the
  // frame is ours to keep on screen (FitFrameInside) and to place (a fine-edit box's title at its opener's point).
  size.flags = USPosition | USSize | PWinGravity;
  size.win_gravity = StaticGravity;
  // Taken from the window as it is now, so its position and size should be set before this call.
  const Core::C2DPoint position = window.GetPosition();
  size.x = position.x;
  size.y = position.y;
  size.width = window.GetSize().width;
  size.height = window.GetSize().height;
  XSetWMNormalHints(display, id, &size);
  // Known by the time the window is placed and shown, where the window manager answers.
  RequestFrameExtents(window);
}

void KeepAbove(CXWindow& window) {
  if (!window.IsAlive()) return;
  Display* display = window.GetConnection()->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(window.GetConnection().get(), false);
  const Atom state = Intern(display, "_NET_WM_STATE");
  const Atom above = Intern(display, "_NET_WM_STATE_ABOVE");
  // Read by the window manager when it maps the window...
  XChangeProperty(display, window.GetXId(), state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&above), 1);
  // ...and asked for by message once it is mapped.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window.GetXId();
  event.xclient.message_type = state;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // add
  event.xclient.data.l[1] = static_cast<long>(above);
  event.xclient.data.l[3] = 1;  // from an application
  // Sent to the root with the substructure masks, the route by which a window manager receives
  // client requests.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

bool IsKeptAbove(const CXWindow& window) {
  if (!window.IsAlive()) return false;
  Display* display = window.GetConnection()->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(window.GetConnection().get(), false);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool above = false;
  // Success alone is not enough: a property that is not set also succeeds, with no data. At most
  // 32 states are read.
  if (XGetWindowProperty(display, window.GetXId(), Intern(display, "_NET_WM_STATE"), 0, 32, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success &&
      data) {
    const Atom wanted = Intern(display, "_NET_WM_STATE_ABOVE");
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) above = above || atoms[i] == wanted;
    XFree(data);
  }
  return above;
}

// The message type alone does not decide, since WM_PROTOCOLS carries other protocols too; the
// first data item must name the close protocol. Other formats are refused because the data is read
// as longs.
bool IsCloseRequest(const XEvent& event) {
  if (event.type != ClientMessage || event.xclient.format != 32) return false;
  Display* display = event.xclient.display;
  if (!display) return false;
  return event.xclient.message_type == Intern(display, "WM_PROTOCOLS") &&
         static_cast<Atom>(event.xclient.data.l[0]) == Intern(display, "WM_DELETE_WINDOW");
}

Core::C2DRectangle GetWorkArea(Display* display) {
  const int screenNumber = DefaultScreen(display);
  const Core::C2DRectangle screen(0, 0, DisplayWidth(display, screenNumber), DisplayHeight(display, screenNumber));
  const Window root = DefaultRootWindow(display);
  // Reads up to that many numbers from a root property, and gives an empty list when it is missing
  // or of another type.
  const auto cardinals = [&](const char* name, long most) {
    std::vector<long> values;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, Intern(display, name), 0, most, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32) {
      const auto* longs = reinterpret_cast<const long*>(data);
      values.assign(longs, longs + count);
    }
    if (data != nullptr) XFree(data);
    return values;
  };
  const std::vector<long> desktop = cardinals("_NET_CURRENT_DESKTOP", 1);
  const std::vector<long> areas = cardinals("_NET_WORKAREA", 4 * 64);
  // Each desktop has four values: x, y, width, height. Desktop 2 starts at index 8 and needs at
  // least 12 values; with fewer, the whole screen is returned. An unknown desktop counts as the
  // first.
  const size_t index = desktop.empty() || desktop[0] < 0 ? 0 : static_cast<size_t>(desktop[0]);
  if (areas.size() < 4 * (index + 1)) return screen;
  const long* area = &areas[4 * index];
  // Clips to the screen by edges, not by size: x -10 with width 800 becomes left 0 and right 790,
  // so the width shrinks to 790.
  const long left = std::max<long>(area[0], 0), top = std::max<long>(area[1], 0);
  const long right = std::min<long>(area[0] + area[2], screen.width);
  const long bottom = std::min<long>(area[1] + area[3], screen.height);
  // A work area that leaves nothing of the screen is a window manager's mistake: the screen it is.
  if (right - left < 64 || bottom - top < 64) return screen;
  return Core::C2DRectangle(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                            static_cast<int>(bottom - top));
}

Core::C2DRectangle FitInside(const Core::C2DRectangle& rect, const Core::C2DRectangle& area) {
  if (area.IsEmpty()) return rect;
  // Each axis is fitted alone. At 1800 with length 300 in a room of 1920 from 0, the result is
  // 1620. The 64-bit sums cannot overflow for int coordinates.
  const auto fit = [](int64_t at, int64_t length, int64_t from, int64_t room) {
    if (length >= room || at < from) return from;
    return std::min(at, from + room - length);
  };
  Core::C2DRectangle placed = rect;
  placed.x = static_cast<int>(fit(rect.x, rect.width, area.x, area.width));
  placed.y = static_cast<int>(fit(rect.y, rect.height, area.y, area.height));
  return placed;
}

namespace {

bool IsWindowManagerRunning(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // One window id on the root counts as a running window manager; a missing property or another
  // type does not.
  const bool running =
      XGetWindowProperty(display, DefaultRootWindow(display), Intern(display, "_NET_SUPPORTING_WM_CHECK"), 0, 1, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && count == 1 && format == 32;
  if (data != nullptr) XFree(data);
  return running;
}

}  // namespace

CFrameExtents GetFrameExtents(const CXWindow& window) {
  if (!window.IsAlive() || !window.IsTopLevel()) return CFrameExtents{};
  Display* display = window.GetConnection()->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(window.GetConnection().get(), false);
  XWindowAttributes attributes{};
  // Asks the server for override_redirect, because a window manager puts no frame around such
  // windows.
  if (!XGetWindowAttributes(display, window.GetXId(), &attributes) || attributes.override_redirect)
    return CFrameExtents{};
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  CFrameExtents frame;
  // Kept apart from the values, since four zeros are a real answer, a window without a frame, and
  // must not be replaced by the estimate.
  bool told = false;
  if (XGetWindowProperty(display, window.GetXId(), Intern(display, "_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr && count == 4 && format == 32) {
    const auto* values = reinterpret_cast<const long*>(data);
    // A window manager's figures, bounded: a frame is never more than a fraction of a screen.
    const auto sane = [](long value) { return static_cast<int>(std::clamp<long>(value, 0, 512)); };
    frame = CFrameExtents{sane(values[0]), sane(values[1]), sane(values[2]), sane(values[3])};
    told = true;
  }
  if (data != nullptr) XFree(data);
  if (told) return frame;
  return IsWindowManagerRunning(display) ? kEstimatedFrame : CFrameExtents{};
}

void RequestFrameExtents(CXWindow& window) {
  if (!window.IsAlive() || !window.IsTopLevel()) return;
  Display* display = window.GetConnection()->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(window.GetConnection().get(), false);
  // Without a window manager nobody would answer. The answer comes later as a property, so
  // GetFrameExtents may still give the estimate right after this.
  if (!IsWindowManagerRunning(display)) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window.GetXId();
  event.xclient.message_type = Intern(display, "_NET_REQUEST_FRAME_EXTENTS");
  event.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

Core::C2DRectangle FitFrameInside(const Core::C2DRectangle& rect, const CFrameExtents& frame,
                                  const Core::C2DRectangle& area) {
  // Grows the window by its frame, fits that, then takes the frame off again. With the estimated
  // frame, a 400 by 300 window at 0, 0 has its outer corner at -6, -32; fitted into an area
  // starting at 0, 0, it ends at 6, 32 with its size unchanged.
  const Core::C2DRectangle outer(rect.x - frame.left, rect.y - frame.top, rect.width + frame.left + frame.right,
                                 rect.height + frame.top + frame.bottom);
  const Core::C2DRectangle placed = FitInside(outer, area);
  return Core::C2DRectangle(placed.x + frame.left, placed.y + frame.top, rect.width, rect.height);
}

}  // namespace Orvel::GUI::X11
