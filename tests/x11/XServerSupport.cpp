/*
 * Gives the X11 tests an Xlib connection, host and input windows, synthetic events and ways to
 * read back what the server holds. The functions work on the Display their caller passes in; the
 * anchor connection is opened once and then shared. A window made here is often used next by
 * another connection, so the functions that map one wait for the server before they return its id.
 * WaitForEvent and DrainEvents take from the same Xlib queue, so an event that one of them drops
 * is gone for later callers. CPrivateXServer stands apart: it runs its own Xvfb process and owns
 * it until Kill or destruction.
 */
#include "tests/x11/XServerSupport.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace OrvelTest {

Display* AnchorDisplay() {
  // The initialiser runs once per process, so a failure is remembered too and later calls return
  // null at once. With DISPLAY set, 50 tries 20 ms apart give a resetting server about a second.
  static Display* display = []() -> Display* {
    if (!std::getenv("DISPLAY")) return nullptr;
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (Display* d = XOpenDisplay(nullptr)) return d;
      poll(nullptr, 0, 20);
    }
    return nullptr;
  }();
  return display;
}

std::vector<Window> WindowsWithKindPrefix(Display* display, const std::string& prefix) {
  std::vector<Window> found;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  XSync(display, False);
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return found;
  for (unsigned int i = 0; i < count; ++i) {
    int properties = 0;
    Atom* atoms = XListProperties(display, children[i], &properties);
    bool marked = false;
    // One matching property name is enough to mark the window, so the scan stops there and the
    // window is listed once.
    for (int p = 0; p < properties && !marked; ++p) {
      char* name = XGetAtomName(display, atoms[p]);
      marked = name != nullptr && std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
      if (name) XFree(name);
    }
    if (atoms) XFree(atoms);
    if (marked) found.push_back(children[i]);
  }
  if (children) XFree(children);
  return found;
}

Orvel::Core::WindowId AsHostWindow(Window window) {
  return Orvel::Core::MakeWindowId(static_cast<std::uintptr_t>(window));
}

bool WindowViewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

int ViewableWindowsTitled(Display* display, const std::string& name) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  int found = 0;
  // Looks at direct children of the root only: a window that a window manager has put inside a
  // frame is not counted.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count; ++i) {
    if (!WindowViewable(display, children[i])) continue;
    char* title = nullptr;
    if (XFetchName(display, children[i], &title) && title != nullptr) {
      if (name == title) ++found;
      XFree(title);
    }
  }
  if (children) XFree(children);
  return found;
}

unsigned long ServerPixel(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0x010203;
  // Drops the bits above the low 24, so a pixel held as 0xFF112233 gives 0x112233.
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

bool WaitForEvent(Display* display, Window window, int type, XEvent* out) {
  XFlush(display);
  for (int rounds = 0; rounds < 100; ++rounds) {
    // Xlib's queue is emptied before the poll, because poll sees only the socket and would sleep
    // on events already read. A match returns at once and leaves later events queued.
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == type && event.xany.window == window) {
        if (out) *out = event;
        return true;
      }
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 10);
  }
  return false;
}

Window MapInputWindow(Display* display, int left, int top, int width, int height, long eventMask) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  // Without StructureNotifyMask the server would send no MapNotify and the wait below would always
  // fail. Events of the caller's mask that arrive before MapNotify are dropped by that wait.
  attributes.event_mask = eventMask | StructureNotifyMask;
  const Window window = XCreateWindow(display, DefaultRootWindow(display), left, top, width, height, 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  XMapRaised(display, window);
  if (WaitForEvent(display, window, MapNotify, nullptr)) return window;
  XDestroyWindow(display, window);
  return 0;
}

void DrainEvents(Display* display) {
  // The round trip brings in what the server sent before its reply, so the loop also empties
  // events that were still on the way.
  XSync(display, False);
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

void ParkPointer(Display* display) {
  const int screen = DefaultScreen(display);
  // With no source window the warp is absolute: a 320x240 screen gives 319,239. The request is
  // only buffered and leaves with the next flush or round trip.
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, DisplayWidth(display, screen) - 1,
               DisplayHeight(display, screen) - 1);
}

Window MapHostWindow(Display* display, int width, int height) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), 0, 0, 0);
  XMapWindow(display, window);
  // The host must exist on the server before another connection names it as a parent.
  XSync(display, False);
  return window;
}

Window MapOverrideHost(Display* display, int left, int top, int width, int height) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Window window = XCreateWindow(display, DefaultRootWindow(display), left, top, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect, &attributes);
  XMapRaised(display, window);
  XSync(display, False);
  return window;
}

void DestroyHostWindow(Display* display, Window window) {
  if (!display) return;
  if (window) XDestroyWindow(display, window);
  XSync(display, False);
}

std::vector<long> LongProperty(Display* display, Window window, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      data) {
    // Xlib returns format 32 items as an array of long, even where long has 64 bits, hence the
    // cast. Other formats give an empty result, but their data is still freed.
    if (format == 32) values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    XFree(data);
  }
  return values;
}

void SendMotion(Display* display, Window window, int x, int y) {
  XEvent event{};
  event.xmotion.type = MotionNotify;
  event.xmotion.display = display;
  event.xmotion.window = window;
  event.xmotion.x = x;
  event.xmotion.y = y;
  event.xmotion.same_screen = True;
  XSendEvent(display, window, False, PointerMotionMask, &event);
  XSync(display, False);
}

void SendCloseRequest(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events it selected.
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

CPrivateXServer::CPrivateXServer(const char* screen) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string fdText = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen, "-nolisten", "tcp", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child drops the read end but inherits the write end under the number passed after
  // -displayfd.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the write end must go, or a server that exits early would never cause end of file
  // and the read loop would sit out its timeout.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return;
  }
  mPid = pid;
  // The server writes its display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // Waits up to ten seconds for each byte. The text "99" and a newline makes the name ":99"; end
  // of file or a timeout ends the loop as well.
  while (poll(&p, 1, 10000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    Kill();
    return;
  }
  mName = ":" + number;
}

CPrivateXServer::~CPrivateXServer() {
  Kill();
}

void CPrivateXServer::Kill() {
  // Makes a second call harmless, such as the destructor's after a test's own Kill. It also keeps
  // -1 from reaching kill, where it would address every process we may signal.
  if (mPid <= 0) return;
  kill(mPid, SIGKILL);
  // Reaps the child, so no zombie stays and the server is really gone when Kill returns.
  waitpid(mPid, nullptr, 0);
  mPid = -1;
}

}  // namespace OrvelTest
