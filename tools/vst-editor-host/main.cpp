// vst-editor-host: opens a VST 2.4 plug-in's editor inside an X11 window of its own, as a Linux host does
// (effEditGetRect, effEditOpen with the window id, effEditIdle from the host's thread while audio runs), and
// reports what it saw: the editor's place and size, a PNG of it, open/close cycles with the X errors and the
// resident size, and the costs of opening and idling and the audio thread's allocations.
#include <cairo.h>
#include <dirent.h>
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/common/ProcessFigures.h"
#include "tools/vst-render/HostedEffect.h"

#include "tests/support/AllocCounter.h"

#if defined(__SANITIZE_ADDRESS__)
#define EDITOR_HOST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EDITOR_HOST_ASAN 1
#endif
#endif
#ifdef EDITOR_HOST_ASAN
#include <sanitizer/allocator_interface.h>
#endif

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

const char kUsage[] =
    "usage: vst-editor-host PLUGIN.so [options]\n"
    "      --png FILE      write the editor's picture (its rectangle in the host window) as PNG\n"
    "      --cycles N      close and open the editor N times, reporting X errors and the resident size\n"
    "      --idle N        effEditIdle calls while audio runs on its own thread (default 100)\n"
    "      --expect-colour RRGGBB   count the editor's pixels of another colour\n"
    "      --max-growth KIB         the resident size after the last cycle may exceed cycle 2's by this much\n"
    "                               (under AddressSanitizer, whose quarantine holds freed memory: the live heap)\n"
    "      --param NAME=V  sets a parameter (by name or index, normalised 0..1) before the editor opens\n"
    "      --drag X Y DY   press the mouse at X,Y of the editor, drag DY pixels down in steps and release (XTest);\n"
    "                      reports the host's begin-edit, automate and end-edit calls and the parameters they named\n"
    "      --chunk-race N  N times, two threads load two different states (effSetChunk) at once while the editor is\n"
    "                      open; reports whether the state that stays is one of the two\n"
    "      --gui-threads S two instances, each editor opened, idled for 10 ms and closed over and over on a host\n"
    "                      thread of its own for S seconds, while a worker loads states into both (effSetChunk; one\n"
    "                      load in fifty into the first, as a load cancels its box);\n"
    "                      reports both threads' cycles, the worker's loads and the boxes seen\n"
    "      --gui-threads-skin SKIN  with --gui-threads: the first one's states name that skin, whose box then waits\n"
    "                      unanswered for 200 ms of each of its cycles once it shows (up to 2 s for it to show)\n"
    "      --state-order ORDER  a host order of state loads, saves, opens and closes with the editor "
    "(close-then-load,\n"
    "                      save-after-load, two-quick-loads, values-of-a-skin-not-open, pending-loads,\n"
    "                      skinless-states): each save\n"
    "                      compared field by field with the newest state loaded\n"
    "      --instances 2   a second instance of the plug-in with its editor open in a window of its own throughout,\n"
    "                      closed and opened with the first in the cycles\n"
    "      --answer-dialogs PREFIX  noise plays from before effEditGetRect on; the plug-in's message boxes and file\n"
    "                      dialogs are answered as a user would (XTest clicks on their default button, on Cancel\n"
    "                      of a file dialog) and written as PREFIX-N.png; reports each one and the audio's gaps\n"
    "      --click X Y     an XTest click at X,Y of the editor; with --answer-dialogs, a menu it opens is pictured\n"
    "                      with the editor as PREFIX-menu-N.png, the pointer resting on its item at 40,16 (on each\n"
    "                      submenu's too), then closed with Escape\n"
    "      --menu-hover X Y  rest the pointer at X,Y of each menu instead\n"
    "      --menu-pick X Y  click the item at X,Y of the menu the --click opens (a disabled one: Escape closes it)\n"
    "      --file-dialog-ok  the answerer picks the first entry of a file dialog's list and presses OK instead\n"
    "      --dialog-return  the answerer presses Return in message boxes (and, with --file-dialog-ok, file dialogs)\n"
    "      --box-escape    the answerer presses Escape in message boxes (their Cancel); a file dialog still open "
    "after\n"
    "                      that is answered again, with Cancel\n"
    "      --second PLUGIN  the second instance (--instances 2) is this plug-in\n"
    "      --click-second X Y PX PY  then an XTest click at X,Y of the second editor, the item at PX,PY of the menu\n"
    "                      it opens picked; reports the parameters both instances have, equal or not\n"
    "      --graph X Y W H  with --drag: the columns of the curve graph at X,Y (W by H, 20 Hz to 20 kHz on a log\n"
    "                      scale) that the drag changed, and the picture before it as PNG.before.png\n"
    "      --timeout S     gives up (exit 3) when the host has not finished after S seconds\n"
    "      --submenu-pick X Y  with --menu-pick: the item at X,Y of each submenu that opens is clicked instead\n"
    "      --click-more X Y PX PY  after --click, one more click at X,Y of the editor, the item at PX,PY of the menu\n"
    "                      it opens picked (--submenu-pick applies); may be given again\n"
    "                      (--click-more, --drag-hosted and --move-hosted run in the order given)\n"
    "      --hosted-title PREFIX  top-level windows titled so are a hosted plug-in's editor windows: the answerer\n"
    "                      leaves them alone; after the clicks each is reported (place, size, windows of other\n"
    "                      clients inside it) and written as PREFIX-hosted-N.png (with --answer-dialogs)\n"
    "      --drag-hosted X Y DY  then a drag as --drag does at X,Y of the first hosted editor window\n"
    "      --move-hosted X Y  then that window is moved to X,Y of the screen, as a window manager would\n"
    "      --hand-click X Y  then the pointer comes to X,Y of the editor as a hand brings it (motion in steps, a "
    "rest)\n"
    "                      and clicks there\n"
    "      --hand-hover X Y  then the pointer comes to X,Y as a hand brings it and rests there\n"
    "      --keys K,K,...  then XTest keys pressed and released in turn (X keysym names: 6, comma, Return, Tab, ...)\n"
    "      --editor close|open|hide|show|cover|cover:X,Y,W,H|uncover  then effEditClose, effEditOpen in the host\n"
    "                      window, the host window unmapped or mapped again (a host hiding the editor), or another\n"
    "                      window mapped over all of it (or over W by H at X,Y of it) or taken away again; the\n"
    "                      time effEditClose took is reported\n"
    "      --edits NAME    then reports the host's begin-edit, automate and end-edit calls on the parameter NAME "
    "since\n"
    "                      the last report, its display, and how many calls named other parameters\n"
    "      --shot FILE     then the editor's picture as PNG\n"
    "      --rest MS       then idle calls for MS milliseconds\n"
    "      --repaint-check PREFIX  then the editor's picture as drawn so far is compared with the picture after all\n"
    "                      its windows were exposed whole (drawn anew); reports the pixels that differ and where, and\n"
    "                      writes both as PREFIX-drawn.png and PREFIX-full.png\n"
    "      --automate NAME=V  then the host sets a parameter (by name or index, normalised 0..1) as its automation\n"
    "                      does, the editor open\n"
    "      --audio stop|start|silent|noise  then the host stops calling process, starts again, or goes on with\n"
    "                      silence (a stopped transport) or noise in\n"
    "      --reopen-check PREFIX  then as --repaint-check, the pointer away from the editor, which is closed and\n"
    "                      opened again instead\n"
    "                      (both check the second editor of --instances 2 too, as PREFIX-second)\n"
    "      --hand-drag X Y DY  then the pointer comes to X,Y as a hand brings it and drags as --drag does\n"
    "                      (these steps run with --click-more in the order given)\n"
    "      --chunk-has TEXT  after the clicks, reports whether the plug-in's state (effGetChunk) holds TEXT; may be\n"
    "                      given again\n"
    "      --chunk FILE    loads FILE as the plug-in's state (effSetChunk) before the editor opens\n"
    "      --save-chunk FILE  at the end, after the editor's last close, writes the plug-in's state (effGetChunk)\n"
    "      --host-active   the host's window gets the keyboard focus once mapped, as a window manager gives it\n"
    "      --no-audio      no audio thread: the host never calls process\n"
    "      --wheel X Y     then the pointer comes to X,Y of the editor as a hand's does (motion steps, a rest) and "
    "the\n"
    "                      wheel turns one notch up; reports the host's calls as --drag does (may be given again)\n"
    "      --hand-key X Y KEY  then a key (a keysym name: Up, e, ...) pressed with the pointer come to X,Y as a hand\n"
    "                      brings it (no click); reports the host's calls as --drag does (may be given again)\n"
    "      --report-windows  at the end, each other top-level window: title, place, type, whether it is transient\n"
    "                      for the host's window and the frame functions it allows\n"
    "      --follow N X Y W H  at the end, with the pointer away, N idle calls, then the editor's rectangle X,Y,W,H "
    "is\n"
    "                      compared with the same rectangle of the editor closed and opened again (may be given "
    "again)\n"
    "      --restore-fresh  at the end the first instance's chunk is loaded into a fresh instance whose editor\n"
    "                      opens; reports its hosted windows and whether they look like the first instance's\n"
    "      --report-unload  at the end the plug-in is closed and unloaded (dlclose) before the host exits, and\n"
    "                      whether its library is still mapped and how many of its children were left unreaped\n"
    "                      after that are reported\n"
    "      --while-open KIND OP  once a menu (KIND menu) or dialog (KIND dialog) of the plug-in has stayed open\n"
    "                      across 10 idle calls, the host sends OP (editclose, close, setchunk, or setchunk-thread:\n"
    "                      a state loaded by another thread while this one makes no call) and ends the run,\n"
    "                      reporting the menu and dialog windows that still exist and the descriptors added since\n"
    "                      before the editor opened when the call returns, then what is left on screen\n";

std::atomic<int> gXErrors{0};
const char kHostWindowName[] = "vst-editor-host";
// The dialog answerer's connection: its errors (a box gone between two requests) are not the plug-in's.
std::atomic<Display*> gAnswererDisplay{nullptr};

int CountXError(Display* display, XErrorEvent*) {
  if (display != gAnswererDisplay.load()) ++gXErrors;
  return 0;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The bytes the plug-in and the host hold on the heap, where the allocator can tell; else -1.
long LiveHeapKiB() {
#ifdef EDITOR_HOST_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  return -1;
#endif
}

std::vector<Window> ChildrenOf(Display* display, Window window);

// Every idle call is timed: the longest is reported, and one that holds the host's thread for more than a second
// is reported by a watchdog as it happens.
std::atomic<int64_t> gIdleStartedNs{0};
std::atomic<double> gLongestIdleMs{0};
std::string gHostedTitle;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void StartIdleWatchdog() {
  std::thread([] {
    int64_t reported = 0;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const int64_t started = gIdleStartedNs.load();
      if (started != 0 && started != reported && NowNs() - started > 1000000000) {
        reported = started;
        std::printf("watchdog: an effEditIdle call held the host for more than 1 s\n");
        std::fflush(stdout);
      }
    }
  }).detach();
}

void TimedIdle(VstRender::HostedEffect& effect) {
  const int64_t start = NowNs();
  gIdleStartedNs.store(start);
  effect.Dispatch(Vst::effEditIdle);
  gIdleStartedNs.store(0);
  const double ms = static_cast<double>(NowNs() - start) / 1e6;
  if (ms > gLongestIdleMs.load()) gLongestIdleMs.store(ms);
}

// The plug-in's menus (override-redirect windows) and dialogs (titled windows that are neither ours nor hosted
// editors) now on screen.
std::set<Window> PluginModalWindows(Display* display) {
  std::set<Window> found;
  for (const Window window : ChildrenOf(display, DefaultRootWindow(display))) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) continue;
    if (!attributes.override_redirect) {
      char* name = nullptr;
      const std::string title = XFetchName(display, window, &name) && name ? name : "";
      if (name) XFree(name);
      if (title.empty() || title == kHostWindowName || (!gHostedTitle.empty() && title.rfind(gHostedTitle, 0) == 0))
        continue;
    }
    found.insert(window);
  }
  return found;
}

// Every top-level window of the plug-in's menus and dialogs that still exists, shown or not: those a close left
// for a later idle call to destroy are counted too.
std::size_t PluginModalWindowsExisting(Display* display) {
  std::size_t count = 0;
  for (const Window window : ChildrenOf(display, DefaultRootWindow(display))) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.c_class == InputOnly) continue;
    if (!attributes.override_redirect) {
      char* name = nullptr;
      const std::string title = XFetchName(display, window, &name) && name ? name : "";
      if (name) XFree(name);
      if (title.empty() || title == kHostWindowName || (!gHostedTitle.empty() && title.rfind(gHostedTitle, 0) == 0))
        continue;
    }
    ++count;
  }
  return count;
}

// Children of this process that ended and were never reaped (or, with running, those still running).
int ZombieChildren(bool running = false) {
  int zombies = 0;
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return -1;
  while (const dirent* entry = readdir(processes)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...: the name may hold spaces, so read after its closing parenthesis.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) continue;
    const char state = line[close + 2];
    const long parent = std::strtol(line.c_str() + close + 3, nullptr, 10);
    if ((state == 'Z') != running && parent == getpid()) ++zombies;
  }
  closedir(processes);
  return zombies;
}

// Idle calls made while each menu or dialog was on screen; the counts of those that went, in order, told at the end
// (the dialogs' own lines stay together).
struct ModalShown {
  int calls = 0;
  bool menu = false;
};
std::map<Window, ModalShown> gModalIdleCalls;
std::vector<int> gModalReports;
// --while-open: what the host sends, once, while a menu or dialog is open.
std::function<void()> gWhileOpen;
bool gWhileOpenMenu = false;
bool gWhileOpenSent = false;

void CountModalIdleCall(Display* display) {
  const std::set<Window> shown = PluginModalWindows(display);
  for (auto it = gModalIdleCalls.begin(); it != gModalIdleCalls.end();) {
    if (shown.count(it->first)) {
      ++it;
      continue;
    }
    gModalReports.push_back(it->second.calls);
    it = gModalIdleCalls.erase(it);
  }
  for (const Window window : shown) {
    ModalShown& entry = gModalIdleCalls[window];
    if (entry.calls++ == 0) {
      XWindowAttributes attributes{};
      entry.menu = XGetWindowAttributes(display, window, &attributes) && attributes.override_redirect;
    }
  }
  if (!gWhileOpen) return;
  for (const auto& [window, entry] : gModalIdleCalls) {
    if (entry.calls < 10 || entry.menu != gWhileOpenMenu) continue;
    const std::function<void()> send = std::move(gWhileOpen);
    gWhileOpen = nullptr;
    gWhileOpenSent = true;
    char* name = nullptr;
    if (!entry.menu && XFetchName(display, window, &name) && name) std::printf("open: \"%s\"\n", name);
    if (name) XFree(name);
    send();
    break;
  }
}

// At least calls idle calls, and more while the plug-in shows a menu or dialog (which the idle calls drive) and
// for a while after the last one went, as the next one of a chain may follow.
void IdleFor(VstRender::HostedEffect& effect, Display* display, int calls) {
  constexpr int64_t kQuietNs = 800000000;  // a chain's next box may be slow to come on a loaded machine
  int64_t lastShown = 0;
  // Only something that answers them ends them: without it, a window that stays (the fine-edit panel) would
  // keep the host here for good.
  const bool answered = gAnswererDisplay.load() != nullptr || static_cast<bool>(gWhileOpen);
  for (int i = 0; i < calls || (answered && lastShown != 0 && !gWhileOpenSent && NowNs() - lastShown < kQuietNs); ++i) {
    TimedIdle(effect);
    XSync(display, False);
    CountModalIdleCall(display);
    if (!gModalIdleCalls.empty()) lastShown = NowNs();
    usleep(2000);
  }
}

// What the host heard in calls, as one line of counts, the parameters named and their values now.
void ReportEditCalls(VstRender::HostedEffect& effect, const char* label,
                     const std::vector<VstRender::HostedEffect::EditCall>& calls) {
  int begins = 0, automates = 0, ends = 0;
  std::vector<int32_t> touched;
  bool ordered = true;
  for (const auto& call : calls) {
    if (call.opcode == Vst::audioMasterBeginEdit) {
      ordered = ordered && begins == ends;
      ++begins;
    } else if (call.opcode == Vst::audioMasterEndEdit) {
      ++ends;
      ordered = ordered && ends == begins;
    } else {
      ++automates;
      ordered = ordered && begins == ends + 1;
    }
    bool known = false;
    for (const int32_t index : touched) known = known || index == call.index;
    if (!known) touched.push_back(call.index);
  }
  std::printf("%s: begin-edit %d, automate %d, end-edit %d, %s\n", label, begins, automates, ends,
              ordered ? "automation inside the gesture" : "automation outside the gesture");
  std::string names;
  for (const int32_t index : touched) names += (names.empty() ? "" : ", ") + effect.ParamName(index);
  std::printf("%s: parameters named: %s\n", label, names.empty() ? "none" : names.c_str());
  for (const int32_t index : touched)
    std::printf("%s: %s is now %s %s\n", label, effect.ParamName(index).c_str(), effect.ParamDisplay(index).c_str(),
                effect.ParamLabel(index).c_str());
}

// The pointer brought to (x, y) of window as a hand brings it: from a little above and to the left, in motion
// steps with the editor running between them, then a rest.
void HandMove(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  constexpr int kSteps = 5;
  for (int i = kSteps; i >= 0; --i) {
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX - 6 * i, rootY - 4 * i, CurrentTime);
    IdleFor(effect, display, 3);
  }
  IdleFor(effect, display, 40);
}

// The pointer comes to (x, y) of window as a hand moves it: a few short motion steps, then a rest.
void Approach(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  constexpr int kSteps = 5;
  for (int i = kSteps - 1; i >= 0; --i) {
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX - 3 * i, rootY + 2 * i, CurrentTime);
    IdleFor(effect, display, 2);
  }
  IdleFor(effect, display, 100);
}

// One notch of the wheel up at (x, y), approached as a hand does.
void Wheel(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y) {
  Approach(effect, display, window, x, y);
  effect.TakeEditCalls();
  XTestFakeButtonEvent(display, 4, True, CurrentTime);
  XTestFakeButtonEvent(display, 4, False, CurrentTime);
  IdleFor(effect, display, 20);
  ReportEditCalls(effect, "wheel", effect.TakeEditCalls());
}

void HandKey(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y, const char* key) {
  Approach(effect, display, window, x, y);
  effect.TakeEditCalls();
  const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key));
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  IdleFor(effect, display, 20);
  ReportEditCalls(effect, "key", effect.TakeEditCalls());
}

// The first value of a 32-bit property, or -1 when the window has none.
long Property32(Display* display, Window window, const char* name, int index = 0) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long value = -1;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 8, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      format == 32 && static_cast<unsigned long>(index) < count)
    value = reinterpret_cast<long*>(data)[index];
  if (data) XFree(data);
  return value;
}

std::vector<Window> ChildrenOf(Display* display, Window window);

// Each viewable top-level window that is not one of the host's: what a window manager is told about it.
void ReportTopLevels(Display* display, Window host, Window secondHost) {
  for (const Window window : ChildrenOf(display, DefaultRootWindow(display))) {
    XWindowAttributes attributes{};
    if (window == host || window == secondHost || !XGetWindowAttributes(display, window, &attributes) ||
        attributes.map_state != IsViewable)
      continue;
    char* name = nullptr;
    const std::string title = XFetchName(display, window, &name) && name ? name : "";
    if (name) XFree(name);
    const long type = Property32(display, window, "_NET_WM_WINDOW_TYPE");
    char* typeName = type > 0 ? XGetAtomName(display, static_cast<Atom>(type)) : nullptr;
    Window transient = 0;
    XGetTransientForHint(display, window, &transient);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, host, 0, 0, &x, &y, &child);
    std::printf(
        "window: \"%s\" at %d,%d of the host, %dx%d, type %s, transient for the host: %s, frame functions %ld, "
        "decorations %ld\n",
        title.c_str(), x, y, attributes.width, attributes.height, typeName ? typeName : "none",
        transient == host ? "yes" : "no", Property32(display, window, "_MOTIF_WM_HINTS", 1),
        Property32(display, window, "_MOTIF_WM_HINTS", 2));
    if (typeName) XFree(typeName);
  }
}

// A mouse drag made with XTest, as a user's would come: press at (x, y) of window, move dy in steps, release; the
// editor runs between the steps, and settleCalls idle calls after the release. Reports what the host heard about it;
// timed, also how long after the press the host's begin-edit came.
void Drag(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y, int dy, int settleCalls = 20,
          bool timed = false) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  const int screen = DefaultScreen(display);
  effect.TakeEditCalls();
  XTestFakeMotionEvent(display, screen, rootX, rootY, CurrentTime);
  IdleFor(effect, display, 10);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  std::vector<VstRender::HostedEffect::EditCall> calls;
  double pressToBeginMs = -1;
  if (timed) {
    XSync(display, False);
    const auto pressed = std::chrono::steady_clock::now();
    for (int i = 0; i < 250 && pressToBeginMs < 0; ++i) {
      IdleFor(effect, display, 1);
      for (const auto& call : effect.TakeEditCalls()) {
        if (call.opcode == Vst::audioMasterBeginEdit && pressToBeginMs < 0) pressToBeginMs = MillisecondsSince(pressed);
        calls.push_back(call);
      }
    }
  }
  IdleFor(effect, display, 10);
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) {
    XTestFakeMotionEvent(display, screen, rootX, rootY + dy * i / kSteps, CurrentTime);
    IdleFor(effect, display, 5);
  }
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  IdleFor(effect, display, settleCalls);
  for (const auto& call : effect.TakeEditCalls()) calls.push_back(call);
  ReportEditCalls(effect, "drag", calls);
  if (timed && pressToBeginMs >= 0)
    std::printf("drag: the host's begin-edit came %.1f ms after the press\n", pressToBeginMs);
  else if (timed)
    std::printf("drag: no begin-edit after the press\n");
}

// A click made with XTest at (x, y) of window; the editor runs (and any menu it opens) until it is answered.
void Click(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
  IdleFor(effect, display, 10);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  IdleFor(effect, display, 5);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  IdleFor(effect, display, 20);
  std::printf("click at %d,%d done\n", x, y);
}

enum class HandAction { kClick, kHover, kKeys, kEditor, kEdits, kShot, kRepaintCheck, kReopenCheck };

bool WritePng(Display* display, Window window, int x, int y, int width, int height, const std::string& path);
bool WritePng(XImage* image, int width, int height, const std::string& path);
std::vector<Window> ChildrenOf(Display* display, Window window);

// Every window of the editor told that all of it must be drawn again, as a server does when it uncovers them.
void ExposeWhole(Display* display, Window window) {
  for (const Window child : ChildrenOf(display, window)) {
    XWindowAttributes attributes{};
    // An input-only window has nothing to draw (and clearing it is an error).
    if (XGetWindowAttributes(display, child, &attributes) && attributes.c_class == InputOutput)
      XClearArea(display, child, 0, 0, 0, 0, True);
    ExposeWhole(display, child);
  }
}

// Stale pixels left by drawing only what changed show as a difference from the same state drawn whole.
void RepaintCheck(VstRender::HostedEffect& effect, Display* display, Window host, int width, int height,
                  const std::string& prefix, bool reopen) {
  // Hover shows only while the pointer rests on a control: a reopened editor has none.
  if (reopen) XTestFakeMotionEvent(display, DefaultScreen(display), width + 40, height + 40, CurrentTime);
  IdleFor(effect, display, 10);
  const auto picture = [&] {
    return XGetImage(display, host, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                     ZPixmap);
  };
  XImage* drawn = picture();
  if (reopen) {
    effect.Dispatch(Vst::effEditClose);
    IdleFor(effect, display, 2);
    effect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(host));
    IdleFor(effect, display, 30);
  } else {
    ExposeWhole(display, host);
    XSync(display, False);
    IdleFor(effect, display, 10);
  }
  XImage* full = picture();
  if (!drawn || !full) {
    std::printf("repaint-check: %s: no picture\n", prefix.c_str());
  } else {
    long differ = 0;
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if ((XGetPixel(drawn, x, y) & 0xFFFFFF) == (XGetPixel(full, x, y) & 0xFFFFFF)) continue;
        ++differ;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
      }
    WritePng(drawn, width, height, prefix + "-drawn.png");
    WritePng(full, width, height, prefix + "-full.png");
    if (differ == 0)
      std::printf("%s: %s: as %s draws it\n", reopen ? "reopen-check" : "repaint-check", prefix.c_str(),
                  reopen ? "a reopened editor" : "a full repaint");
    else
      std::printf("%s: %s: %ld pixels differ from %s, within %dx%d at %d,%d\n",
                  reopen ? "reopen-check" : "repaint-check", prefix.c_str(), differ,
                  reopen ? "a reopened editor" : "a full repaint", right - left + 1, bottom - top + 1, left, top);
  }
  if (drawn) XDestroyImage(drawn);
  if (full) XDestroyImage(full);
}

// One step of a user at the editor; what the host heard is reported by kEdits.
void HandStep(VstRender::HostedEffect& effect, Display* display, Window host, HandAction action, int x, int y,
              const std::string& text, int width, int height) {
  switch (action) {
    case HandAction::kClick:
    case HandAction::kHover:
      HandMove(effect, display, host, x, y);
      if (action == HandAction::kHover) return;
      XTestFakeButtonEvent(display, 1, True, CurrentTime);
      IdleFor(effect, display, 4);
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
      IdleFor(effect, display, 10);
      return;
    case HandAction::kKeys: {
      size_t from = 0;
      while (from <= text.size()) {
        const size_t comma = std::min(text.find(',', from), text.size());
        const std::string name = text.substr(from, comma - from);
        from = comma + 1;
        const KeySym symbol = XStringToKeysym(name.c_str());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code == 0) {
          std::printf("keys: no key %s\n", name.c_str());
          continue;
        }
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        IdleFor(effect, display, 3);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        IdleFor(effect, display, 3);
      }
      IdleFor(effect, display, 10);
      return;
    }
    case HandAction::kEditor:
      if (text == "close") {
        const auto start = std::chrono::steady_clock::now();
        effect.Dispatch(Vst::effEditClose);
        std::printf("effEditClose: %.1f ms\n", MillisecondsSince(start));
      } else if (text == "open") {
        effect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(host));
      } else if (text == "hide" || text == "show") {
        if (text == "hide")
          XUnmapWindow(display, host);
        else
          XMapWindow(display, host);
      } else if (text.rfind("cover", 0) == 0 || text == "uncover") {
        static Window cover = 0;
        // The whole editor and a margin, or the rectangle "cover:X,Y,W,H" of it.
        int x = -10, y = -10, w = width + 20, h = height + 20;
        if (text.size() > 5) {
          // Four integers after "cover:", comma-separated; anything else covers nothing.
          const char* at = text.c_str() + 5;
          int* const fields[] = {&x, &y, &w, &h};
          bool good = *at == ':';
          for (int* field : fields) {
            if (!good) break;
            char* end = nullptr;
            *field = static_cast<int>(std::strtol(at + 1, &end, 10));
            good = end != at + 1 && (*end == ',' || (field == &h && *end == '\0'));
            at = end;
          }
          if (!good) w = 0;
        }
        if (text == "uncover") {
          if (cover) XDestroyWindow(display, cover);
          cover = 0;
        } else if (!cover && w > 0 && h > 0) {
          int rootX = 0, rootY = 0;
          Window child = 0;
          XTranslateCoordinates(display, host, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
          XSetWindowAttributes attributes{};
          attributes.override_redirect = True;
          attributes.background_pixel = 0x808080;
          cover = XCreateWindow(display, DefaultRootWindow(display), rootX, rootY, static_cast<unsigned>(w),
                                static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel, &attributes);
          XMapRaised(display, cover);
        }
      } else {
        std::printf("editor: no step %s\n", text.c_str());
      }
      IdleFor(effect, display, 10);
      std::printf("editor: %s\n", text.c_str());
      return;
    case HandAction::kEdits: {
      const int32_t index = effect.FindParam(text);
      int begins = 0, automates = 0, ends = 0, others = 0;
      for (const auto& call : effect.TakeEditCalls()) {
        if (call.index != index)
          ++others;
        else if (call.opcode == Vst::audioMasterBeginEdit)
          ++begins;
        else if (call.opcode == Vst::audioMasterEndEdit)
          ++ends;
        else
          ++automates;
      }
      std::printf("edits: %s: begin-edit %d, automate %d, end-edit %d, is %s %s, calls on other parameters: %d\n",
                  text.c_str(), begins, automates, ends, index < 0 ? "unknown" : effect.ParamDisplay(index).c_str(),
                  index < 0 ? "" : effect.ParamLabel(index).c_str(), others);
      return;
    }
    case HandAction::kShot:
      std::printf("png: %s %s\n", text.c_str(),
                  WritePng(display, host, 0, 0, width, height, text) ? "written" : "failed");
      return;
    case HandAction::kRepaintCheck:
    case HandAction::kReopenCheck:
      RepaintCheck(effect, display, host, width, height, text, action == HandAction::kReopenCheck);
      return;
  }
}

// The columns of a curve graph (20 Hz to 20 kHz, log, across its width) whose pixels differ between two pictures
// of it, reported as the frequencies they span; then those where a pixel changed by more than half its range, which
// a curve's smoothing leaves alone unless the curve moved by about half a pixel or more.
void CompareGraph(XImage* before, XImage* after, int width, int height) {
  auto hzAt = [&](int x) { return 20.0 * std::pow(1000.0, static_cast<double>(x) / width); };
  auto report = [&](const char* what, int threshold) {
    int changed = 0, above = 0, first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
      bool differs = false;
      for (int y = 0; y < height && !differs; ++y) {
        const unsigned long a = XGetPixel(before, x, y), b = XGetPixel(after, x, y);
        for (int shift = 0; shift < 24 && !differs; shift += 8) {
          const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
          differs = d > threshold || -d > threshold;
        }
      }
      if (!differs) continue;
      ++changed;
      if (hzAt(x) > 1000.0) ++above;
      if (first < 0) first = x;
      last = x;
    }
    if (changed == 0)
      std::printf("graph: no column %s\n", what);
    else
      std::printf("graph: %d columns %s, from %.0f Hz to %.0f Hz; above 1 kHz: %d\n", changed, what, hzAt(first),
                  hzAt(last + 1), above);
  };
  report("changed", 0);
  report("moved", 127);
}

// Two states told apart by parameter 1, loaded by two threads at once, rounds times. What stays must be one of them.
void ChunkRace(VstRender::HostedEffect& effect, Display* display, int rounds) {
  Vst::AEffect* e = effect.Effect();
  e->setParameter(e, 1, 0.2f);
  const std::vector<char> a = effect.GetChunk();
  e->setParameter(e, 1, 0.8f);
  const std::vector<char> b = effect.GetChunk();
  effect.SetChunk(a);
  const float valueA = e->getParameter(e, 1);
  effect.SetChunk(b);
  const float valueB = e->getParameter(e, 1);
  for (int i = 0; i < rounds; ++i) {
    std::atomic<int> ready{0};
    auto load = [&](const std::vector<char>& chunk) {
      ++ready;
      while (ready.load() < 2) {
      }
      effect.SetChunk(chunk);
    };
    std::thread first(load, std::cref(a)), second(load, std::cref(b));
    first.join();
    second.join();
    IdleFor(effect, display, 1);
  }
  const float value = e->getParameter(e, 1);
  const std::vector<char> after = effect.GetChunk();
  std::printf("chunk race: %d rounds, %s is %s, the saved state is %s\n", rounds, effect.ParamName(1).c_str(),
              value == valueA   ? "the first state's"
              : value == valueB ? "the second state's"
                                : "neither state's",
              after == a   ? "the first"
              : after == b ? "the second"
                           : "neither");
}

// The bytes the process holds on the heap now (large blocks mapped on their own included).
long LiveHeapBytes() {
#ifdef EDITOR_HOST_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>(info.uordblks + info.hblkhd);
#endif
}
// ---- host orders of state loads, saves, opens and closes (--state-order)

// What an editor's state names: the skin (empty: the global one) and the values of every skin's objects.
struct WantedState {
  std::string skin;
  float engine = 0;
  std::map<std::string, std::string> params, strings, counts;
  int extraParams = 0;
};

std::string GuiText(const WantedState& wanted) {
  std::string text = "<GUI version=\"1\" useDefault=\"" + std::string(wanted.skin.empty() ? "1" : "0") + "\"";
  if (!wanted.skin.empty()) text += " skinFile=\"" + wanted.skin + "\"";
  text += " changedSincePresetLoaded=\"0\"><skin version=\"2\"><state version=\"3\">";
  auto list = [&](const char* key, const char* count, const char* item, const std::map<std::string, std::string>& m,
                  int extra) {
    // Appended piece by piece: GCC 12's 32-bit -O3 misreads chains of temporaries here as overlapping copies.
    auto entry = [&](int index, const std::string& name, const std::string& value) {
      text.append("<").append(item).append(std::to_string(index));
      text.append(" name=\"").append(name).append("\" value=\"").append(value).append("\" />");
    };
    text.append("<").append(key).append(" ").append(count).append("=\"");
    text.append(std::to_string(m.size() + extra)).append("\">");
    int i = 0;
    for (int e = 0; e < extra; ++e)
      entry(i++, std::string("z").append(std::to_string(100000 + e)), std::to_string(e % 97));
    for (const auto& [name, value] : m) entry(i++, name, value);
    text.append("</").append(key).append(">");
  };
  list("params", "pCount", "p", wanted.params, wanted.extraParams);
  text += "<curves cCount=\"0\" /><surfaces sCount=\"0\" />";
  list("strings", "sCount", "s", wanted.strings, 0);
  list("collectionCounts", "cCount", "c", wanted.counts, 0);
  text += "<properties pCount=\"0\" /></state></skin></GUI>";
  return text;
}

// The plug-in's own chunk with its engine at the wanted value and editor part.
std::vector<char> MakeChunk(VstRender::HostedEffect& effect, const WantedState& wanted) {
  Vst::AEffect* e = effect.Effect();
  const float before = e->getParameter(e, 1);
  e->setParameter(e, 1, wanted.engine);
  const std::vector<char> base = effect.GetChunk();
  e->setParameter(e, 1, before);
  std::string text(base.data(), strnlen(base.data(), base.size()));
  const std::size_t at = text.find("<GUI");
  const std::size_t end = text.find("</GUI>");
  if (at != std::string::npos && end != std::string::npos) text.replace(at, end + 6 - at, GuiText(wanted));
  return std::vector<char>(text.begin(), text.end() + 1);
}

std::string Attribute(const std::string& tag, const char* name) {
  const std::string key = std::string(" ") + name + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string::npos) return "(none)";
  const std::size_t from = at + key.size();
  return tag.substr(from, tag.find('"', from) - from);
}

// The fields a save holds: the engine's value, the editor's skin choice and flag, each stored entry by list.
std::map<std::string, std::string> ChunkFields(const std::vector<char>& chunk) {
  std::map<std::string, std::string> fields;
  const std::string text(chunk.data(), strnlen(chunk.data(), chunk.size()));
  const std::size_t engine = text.find("<inputParams");
  if (engine != std::string::npos)
    fields["engine p1"] = Attribute(text.substr(engine, text.find('>', engine) - engine), "p1");
  const std::size_t gui = text.find("<GUI");
  if (gui == std::string::npos) return fields;
  const std::string tag = text.substr(gui, text.find('>', gui) - gui);
  for (const char* name : {"useDefault", "skinFile", "changedSincePresetLoaded"}) fields[name] = Attribute(tag, name);
  for (const char* list : {"params", "strings", "collectionCounts", "properties"}) {
    const std::size_t from = text.find("<" + std::string(list), gui);
    const std::size_t to = text.find("</" + std::string(list) + ">", gui);
    if (from == std::string::npos || to == std::string::npos) continue;
    std::size_t at = from;
    while ((at = text.find(" name=\"", at)) != std::string::npos && at < to) {
      const std::size_t itemEnd = text.find("/>", at);
      const std::string item = text.substr(at - 1, itemEnd - at + 1);
      fields[std::string(list) + " " + Attribute(item, "name")] = Attribute(item, "value");
      at = itemEnd;
    }
  }
  return fields;
}

// Every field of the state loaded, as the save holds it; the save may hold more (defaults of objects it named not).
bool CompareSave(const std::string& order, const std::string& when, const std::vector<char>& saved,
                 const std::vector<char>& loaded) {
  const auto expected = ChunkFields(loaded);
  const auto got = ChunkFields(saved);
  int differ = 0;
  for (const auto& [field, value] : expected) {
    const auto it = got.find(field);
    const std::string have = it != got.end() ? it->second : "(missing)";
    if (have == value) continue;
    if (++differ <= 5)
      std::printf("%s: %s: field %s saved %s, loaded %s\n", order.c_str(), when.c_str(), field.c_str(), have.c_str(),
                  value.c_str());
  }
  if (differ == 0)
    std::printf("%s: %s: the save holds the newest state whole (%zu fields)\n", order.c_str(), when.c_str(),
                expected.size());
  else
    std::printf("%s: %s: %d fields differ from the newest state\n", order.c_str(), when.c_str(), differ);
  return differ == 0;
}

// The pointer brought to x, y of the window and left there a moment (the server's focus follows it).
void RestPointerAt(Display* display, Window window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
  XSync(display, False);
  usleep(50000);
}

// The pointer rests at x, y of the window, then the key.
void PressKeyAt(Display* display, Window window, int x, int y, KeySym symbol) {
  RestPointerAt(display, window, x, y);
  const KeyCode key = XKeysymToKeycode(display, symbol);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XSync(display, False);
}

void PressReturn(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  PressKeyAt(display, window, attributes.width / 2, attributes.height / 2, XK_Return);
}

// Idle calls until a box of the plug-in shows (true) or calls run out.
bool IdleUntilBox(VstRender::HostedEffect& effect, Display* display, int calls) {
  for (int i = 0; i < calls; ++i) {
    IdleFor(effect, display, 1);
    if (!PluginModalWindows(display).empty()) return true;
    usleep(5000);
  }
  return false;
}

// Answers every box that shows until none has for a while; returns how many were answered.
int AnswerBoxes(VstRender::HostedEffect& effect, Display* display) {
  std::set<Window> seen;
  int quiet = 0;
  while (quiet < 60) {
    IdleFor(effect, display, 1);
    const std::set<Window> shown = PluginModalWindows(display);
    if (shown.empty()) {
      ++quiet;
      usleep(5000);
      continue;
    }
    quiet = 0;
    for (const Window window : shown) {
      if (seen.insert(window).second) PressReturn(display, window);
    }
  }
  return static_cast<int>(seen.size());
}

// The chunk without the first element from open to close (its end included); unchanged when it has none.
std::vector<char> Without(const std::vector<char>& chunk, const char* open, const char* close) {
  std::string text(chunk.data(), strnlen(chunk.data(), chunk.size()));
  const std::size_t at = text.find(open);
  const std::size_t end = at != std::string::npos ? text.find(close, at) : std::string::npos;
  if (end != std::string::npos) text.erase(at, end + std::strlen(close) - at);
  return std::vector<char>(text.begin(), text.end() + 1);
}

// A worker's save while the host's thread goes on idling; one stuck behind a box is freed after 5 s by answering
// it. Returns the save's time in seconds.
double TimedWorkerSave(VstRender::HostedEffect& effect, Display* display, std::vector<char>& saved) {
  std::atomic<bool> done{false};
  double took = 0;
  std::thread worker([&] {
    const auto start = std::chrono::steady_clock::now();
    saved = effect.GetChunk();
    took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    done = true;
  });
  const auto start = std::chrono::steady_clock::now();
  while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    IdleFor(effect, display, 1);
    usleep(2000);
  }
  if (!done) AnswerBoxes(effect, display);
  worker.join();
  return took;
}

// Every value the save holds for the skin's objects is its default (and there is one at least).
bool SkinValuesAtDefaults(const std::string& order, const std::string& when, const std::vector<char>& saved) {
  int values = 0, others = 0;
  for (const auto& [field, value] : ChunkFields(saved)) {
    const bool param = field.rfind("params ", 0) == 0, text = field.rfind("strings ", 0) == 0;
    if (!param && !text) continue;
    ++values;
    if (param ? std::strtod(value.c_str(), nullptr) != 0 : !value.empty()) {
      if (++others <= 5)
        std::printf("%s: %s: field %s saved %s\n", order.c_str(), when.c_str(), field.c_str(), value.c_str());
    }
  }
  std::printf("%s: %s: %d skin values saved, %d of them not at the default\n", order.c_str(), when.c_str(), values,
              others);
  return values > 0 && others == 0;
}

void StateOrder(VstRender::HostedEffect& effect, Display* display, Window host, const std::string& order) {
  auto open = [&] { effect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(host)); };
  auto close = [&] { effect.Dispatch(Vst::effEditClose); };
  auto state = [&](const char* skin, float engine, const char* k, const char* t, int extra = 0) {
    WantedState wanted;
    wanted.skin = skin;
    wanted.engine = engine;
    const long kValue = std::strtol(k, nullptr, 10);
    wanted.params = {{"j", std::to_string(kValue / 2)}, {"k", k}, {"p", std::to_string(kValue / 3)}};
    wanted.strings = {{"t", t}};
    wanted.counts = {{"n.count", "2"}};
    wanted.extraParams = extra;
    return MakeChunk(effect, wanted);
  };
  int ok = 0, saves = 0;
  auto check = [&](const char* when, const std::vector<char>& loaded) {
    ++saves;
    if (CompareSave(order, when, effect.GetChunk(), loaded)) ++ok;
  };
  auto onWorker = [&](const std::vector<char>& chunk) { std::thread([&] { effect.SetChunk(chunk); }).join(); };
  if (order == "close-then-load") {
    const auto x = state("Skins/other.xml", 0.2f, "11", "x");
    const auto y = state("", 0.7f, "22", "y");
    effect.SetChunk(x);
    close();
    effect.SetChunk(y);
    IdleFor(effect, display, 1);
    check("closed, after one idle call", y);
    IdleFor(effect, display, 10);
    check("closed, after ten more", y);
    open();
    IdleFor(effect, display, 10);
    check("open again", y);
    close();
    check("closed again", y);
    open();
  } else if (order == "save-after-load") {
    const auto a = state("", 0.3f, "31", "a");
    effect.SetChunk(a);
    check("at once after the load", a);
    const auto b = state("Skins/other.xml", 0.4f, "32", "b");
    effect.SetChunk(b);
    close();
    check("after the load and a close", b);
    open();
    IdleFor(effect, display, 10);
    const auto w = state("Skins/warn.xml", 0.5f, "33", "w");
    effect.SetChunk(w);
    const bool box = IdleUntilBox(effect, display, 200);
    std::printf("%s: a box waits: %s\n", order.c_str(), box ? "yes" : "no");
    const auto c = state("Skins/warn.xml", 0.6f, "34", "c");
    onWorker(c);
    check("a worker's load while a box holds the editor", c);
    std::vector<char> saved;
    const double took = TimedWorkerSave(effect, display, saved);
    std::printf("%s: a worker's save while a box waits took %.1f ms, under 200 ms: %s\n", order.c_str(), took * 1000,
                took < 0.2 ? "yes" : "no");
    ++saves;
    if (CompareSave(order, "a worker's save while a box holds the editor", saved, c)) ++ok;
    AnswerBoxes(effect, display);
    check("the box answered", c);
    // "Skin Not Loaded" waits inside the skin's reload, which holds the editor.
    const auto m = state("Skins/missing.xml", 0.7f, "35", "m");
    effect.SetChunk(m);
    const bool missingBox = IdleUntilBox(effect, display, 200);
    const double tookMissing = TimedWorkerSave(effect, display, saved);
    std::printf("%s: a box for a missing skin waits: %s; a worker's save meanwhile took %.1f ms, under 200 ms: %s\n",
                order.c_str(), missingBox ? "yes" : "no", tookMissing * 1000, tookMissing < 0.2 ? "yes" : "no");
    ++saves;
    if (CompareSave(order, "a worker's save while the missing skin's box waits", saved, m)) ++ok;
    // Its answer leads on to the skin chooser: the close cancels it, as a host's does.
    close();
    effect.SetChunk(c);
    open();
    AnswerBoxes(effect, display);
  } else if (order == "two-quick-loads") {
    // The first switches to a skin whose box waits; the second, loaded meanwhile by a worker, keeps that skin.
    const auto first = state("Skins/warn.xml", 0.25f, "41", "first");
    const auto second = state("Skins/warn.xml", 0.75f, "42", "second");
    effect.SetChunk(first);
    const bool box = IdleUntilBox(effect, display, 200);
    onWorker(second);
    std::printf("%s: a worker's load while the first's box waits: box %s, boxes answered %d\n", order.c_str(),
                box ? "shown" : "not shown", AnswerBoxes(effect, display));
    check("the second load, after the boxes", second);
    // Both from the host's thread with no idle call between, the first switching to the skin whose box waits.
    const auto other = state("Skins/other.xml", 0.1f, "43", "other");
    effect.SetChunk(other);
    AnswerBoxes(effect, display);
    const auto third = state("Skins/warn.xml", 0.2f, "44", "third");
    const auto fourth = state("Skins/warn.xml", 0.9f, "45", "fourth");
    effect.SetChunk(third);
    effect.SetChunk(fourth);
    std::printf("%s: two loads in a row: boxes answered %d\n", order.c_str(), AnswerBoxes(effect, display));
    check("the second of two loads in a row, after the boxes", fourth);
  } else if (order == "values-of-a-skin-not-open") {
    close();
    // Values for objects the global skin lacks: "j", "p", "n.count" and 60,000 more params.
    const auto big = state("", 0.35f, "51", "kept", 60000);
    effect.SetChunk(big);
    check("never opened", big);
    open();
    IdleFor(effect, display, 10);
    const std::vector<char> saved = effect.GetChunk();
    std::printf("%s: chunk loaded %zu bytes, saved open %zu bytes\n", order.c_str(), big.size(), saved.size());
    check("open with a skin that has none of them", big);
    close();
    check("closed again", big);
    open();
  } else if (order == "pending-loads") {
    const auto w = state("Skins/warn.xml", 0.5f, "61", "w");
    effect.SetChunk(w);
    const bool box = IdleUntilBox(effect, display, 200);
    std::printf("%s: a box waits: %s\n", order.c_str(), box ? "yes" : "no");
    std::vector<std::vector<char>> loads;
    for (int i = 0; i < 29; ++i)
      loads.push_back(
          state("Skins/warn.xml", 0.01f * static_cast<float>(i), std::to_string(70 + i).c_str(), "many", 60000));
    const std::vector<char>& last = loads.back();
    // Counted in states: what the first load left held, then what all of them left.
    const long baseline = LiveHeapBytes();
    long afterFirst = 0;
    for (std::size_t i = 0; i < loads.size(); ++i) {
      onWorker(loads[i]);
      if (i == 0) afterFirst = LiveHeapBytes() - baseline;
    }
    const long afterAll = LiveHeapBytes() - baseline;
    if (afterFirst > 0)
      std::printf("%s: 29 loads of %zu bytes while the box waits held as %.1f states\n", order.c_str(), last.size(),
                  static_cast<double>(afterAll) / static_cast<double>(afterFirst));
    check("29 worker loads while a box waits", last);
    AnswerBoxes(effect, display);
    check("the box answered", last);
  } else if (order == "skinless-states") {
    // A full state without a skin part, without "<skin>" in "GUI" or without "GUI": from a worker with the skin
    // open it resets the skin's values, whether a box waits (the load deferred) or not; from the host's thread
    // it leaves them.
    for (const char* part : {"skin", "GUI"}) {
      const std::string open = std::string("<") + part, close = std::string("</") + part + ">";
      const std::string what = std::string("without ") + part;
      const auto b = state("", 0.3f, "71", "bee");
      effect.SetChunk(b);
      IdleFor(effect, display, 10);
      const auto bare = Without(state("", 0.4f, "72", "x"), open.c_str(), close.c_str());
      effect.SetChunk(bare);
      IdleFor(effect, display, 10);
      check((what + ", from the host's thread: the skin's values stay").c_str(), state("", 0.4f, "71", "bee"));
      onWorker(bare);
      IdleFor(effect, display, 10);
      ++saves;
      if (SkinValuesAtDefaults(order, what + ", from a worker", effect.GetChunk())) ++ok;
      effect.SetChunk(b);
      IdleFor(effect, display, 10);
      const auto w = state("Skins/warn.xml", 0.5f, "73", "w");
      effect.SetChunk(w);
      const bool box = IdleUntilBox(effect, display, 200);
      std::printf("%s: %s: a box waits: %s\n", order.c_str(), what.c_str(), box ? "yes" : "no");
      onWorker(Without(state("Skins/warn.xml", 0.6f, "74", "y"), open.c_str(), close.c_str()));
      AnswerBoxes(effect, display);
      IdleFor(effect, display, 10);
      ++saves;
      if (SkinValuesAtDefaults(order, what + ", from a worker while a box waits", effect.GetChunk())) ++ok;
    }
  } else {
    std::printf("%s: no such order\n", order.c_str());
    return;
  }
  if (ok == saves)
    std::printf("%s: every save holds the newest state whole (%d saves)\n", order.c_str(), saves);
  else
    std::printf("%s: %d of %d saves hold the newest state whole\n", order.c_str(), ok, saves);
}

std::vector<float> ParamValues(VstRender::HostedEffect& effect) {
  std::vector<float> values;
  for (int32_t i = 0; i < effect.Effect()->numParams; ++i)
    values.push_back(effect.Effect()->getParameter(effect.Effect(), i));
  return values;
}

// The parameters of second that changed since before, and those that first has too (by name), equal in value or not.
void CompareParams(VstRender::HostedEffect& first, VstRender::HostedEffect& second, const std::vector<float>& before) {
  const std::vector<float> after = ParamValues(second);
  long changed = 0;
  for (size_t i = 0; i < after.size() && i < before.size(); ++i) changed += after[i] != before[i] ? 1 : 0;
  std::printf("second instance: %ld parameters changed\n", changed);
  int shared = 0, equal = 0;
  for (int32_t i = 0; i < second.Effect()->numParams; ++i) {
    const std::string name = second.ParamName(i);
    const int32_t j = first.FindParam(name);
    if (j < 0) continue;
    ++shared;
    const float a = first.Effect()->getParameter(first.Effect(), j);
    const float b = second.Effect()->getParameter(second.Effect(), i);
    if (a == b)
      ++equal;
    else
      std::printf("parameter %s: first %g, second %g\n", name.c_str(), static_cast<double>(a), static_cast<double>(b));
  }
  std::printf("parameters of both instances: %d, equal: %d\n", shared, equal);
}

// The children of window.
std::vector<Window> ChildrenOf(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  std::vector<Window> result;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    result.assign(children, children + count);
    if (children) XFree(children);
  }
  return result;
}

// Pixels of the window's rectangle that are not colour.
long PixelsNotOf(Display* display, Window window, int width, int height, unsigned long colour) {
  XImage* image =
      XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return static_cast<long>(width) * height;
  long differ = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((XGetPixel(image, x, y) & 0xFFFFFF) != colour) ++differ;
  XDestroyImage(image);
  return differ;
}

bool WritePng(Display* display, Window window, int x, int y, int width, int height, const std::string& path) {
  XImage* image =
      XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return false;
  const bool ok = WritePng(image, width, height, path);
  XDestroyImage(image);
  return ok;
}

bool WritePng(XImage* image, int width, int height, const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) row[x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
  }
  cairo_surface_mark_dirty(surface);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

bool WritePng(Display* display, Window window, int width, int height, const std::string& path) {
  return WritePng(display, window, 0, 0, width, height, path);
}

// The top-level windows titled with prefix that are shown, oldest first.
std::vector<Window> HostedWindows(Display* display, const std::string& prefix) {
  std::vector<Window> found;
  for (const Window window : ChildrenOf(display, DefaultRootWindow(display))) {
    XWindowAttributes attributes{};
    char* name = nullptr;
    const bool titled =
        XFetchName(display, window, &name) && name != nullptr && std::string(name).rfind(prefix, 0) == 0;
    if (name) XFree(name);
    if (titled && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
      found.push_back(window);
  }
  return found;
}

// The windows inside window made by another X client than window itself (a hosted plug-in's own view). A client's
// ids share the bits above the server's resource mask, 0x1FFFFF unless the server takes more clients (then two
// clients may look like one here, never one like two).
int ForeignWindowsInside(Display* display, Window window, XID owner = 0) {
  constexpr XID mask = 0x1FFFFF;
  if (owner == 0) owner = window & ~mask;
  int count = 0;
  for (const Window child : ChildrenOf(display, window))
    count += ((child & ~mask) != owner ? 1 : 0) + ForeignWindowsInside(display, child, owner);
  return count;
}

std::vector<unsigned long> PixelsOf(Display* display, Window window) {
  XWindowAttributes attributes{};
  std::vector<unsigned long> pixels;
  if (!XGetWindowAttributes(display, window, &attributes)) return pixels;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

// Reports each hosted editor window, pictured as prefix-hosted-N.png when prefix is given.
void ReportHosted(Display* display, const std::vector<Window>& windows, const std::string& prefix, int& count) {
  for (const Window window : windows) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) continue;
    char* name = nullptr;
    const std::string title = XFetchName(display, window, &name) && name ? name : "";
    if (name) XFree(name);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    const std::string png = prefix.empty() ? "" : prefix + "-hosted-" + std::to_string(++count) + ".png";
    const bool written = !png.empty() && WritePng(display, window, attributes.width, attributes.height, png);
    std::printf("hosted window: \"%s\" %dx%d at %d,%d, windows of another client inside: %d%s%s\n", title.c_str(),
                attributes.width, attributes.height, x, y, ForeignWindowsInside(display, window),
                written ? ", png: " : "", written ? png.c_str() : "");
  }
}

// Answers the modal windows the plug-in shows while the host's thread waits inside it (message boxes, file
// dialogs), as a user would: from a thread and X connection of its own, an XTest click on the box's default
// button (the rightmost), or on a file dialog's Cancel. Each is reported by its title and written as a PNG.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::string prefix, bool fileOk = false) : mPrefix(std::move(prefix)), mFileOk(fileOk) {}
  // Pop-up menus (override-redirect windows) are pictured together with this window of the host; the pointer rests
  // on the item at (x, y) of each menu that opens (a submenu's opens in turn) and, when no more open, Escape closes
  // them.
  void PictureMenusWith(Window host, int x, int y, bool pick = false) {
    mHoverX = x;
    mHoverY = y;
    mPick = pick;
    mMenuHost = host;
    mMenusOfClick = 0;
  }
  ~DialogAnswerer() { Stop(); }
  // Message boxes (and file dialogs with --file-dialog-ok) are answered with Return instead of a click.
  void AnswerWithReturn() { mReturn = true; }
  // Message boxes are answered with Escape; a file dialog they leave open is then cancelled.
  void AnswerBoxesWithEscape() { mBoxEscape = true; }
  // Windows titled with this prefix are not answered.
  void LeaveAlone(std::string prefix) { mLeaveAlone = std::move(prefix); }
  // With a pick: the first menu's item at (x, y) is only pointed at, the submenu it opens is picked at (subX, subY).
  void PickSubmenusAt(int subX, int subY) {
    mSubmenuX = subX;
    mSubmenuY = subY;
  }
  bool Start() {
    mDisplay = XOpenDisplay(nullptr);
    gAnswererDisplay = mDisplay;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!mDisplay || !XTestQueryExtension(mDisplay, &eventBase, &errorBase, &major, &minor)) return false;
    for (const Window window : ChildrenOf(mDisplay, DefaultRootWindow(mDisplay))) mSeen.insert(window);
    mRunning = true;
    mThread = std::thread([this] { Run(); });
    return true;
  }
  void Stop() {
    mRunning = false;
    if (mThread.joinable()) mThread.join();
    if (mDisplay) XCloseDisplay(mDisplay);
    mDisplay = nullptr;
  }

 private:
  // The file dialog's fixed width and heights, and where its Cancel button sits.
  static constexpr int kFileDialogWidth = 520;
  static bool IsFileDialog(int width, int height) {
    return width == kFileDialogWidth && (height == 432 || height == 368);
  }

  void Run() {
    auto lastMenu = std::chrono::steady_clock::now();
    while (mRunning) {
      std::set<Window> shown;
      bool menuShown = false;
      for (const Window window : ChildrenOf(mDisplay, DefaultRootWindow(mDisplay))) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(mDisplay, window, &attributes) || attributes.map_state != IsViewable ||
            (attributes.override_redirect && mMenuHost == 0))
          continue;
        shown.insert(window);
        menuShown = menuShown || attributes.override_redirect;
        if (mSeen.count(window)) continue;
        mSeen.insert(window);
        if (IsLeftAlone(window)) continue;
        // Let it paint before it is pictured and answered.
        usleep(200000);
        if (attributes.override_redirect) {
          PictureMenu(attributes);
          lastMenu = std::chrono::steady_clock::now();
        } else
          Answer(window, attributes.width, attributes.height);
      }
      // Ids come again once the plug-in's connection closes and a new one opens: a box that went is forgotten.
      for (auto it = mSeen.begin(); it != mSeen.end();) it = shown.count(*it) ? std::next(it) : mSeen.erase(it);
      if (menuShown && MillisecondsSince(lastMenu) > 600) {
        const KeyCode escape = XKeysymToKeycode(mDisplay, XK_Escape);
        XTestFakeKeyEvent(mDisplay, escape, True, CurrentTime);
        XTestFakeKeyEvent(mDisplay, escape, False, CurrentTime);
        XSync(mDisplay, False);
        lastMenu = std::chrono::steady_clock::now();
      }
      usleep(20000);
    }
  }

  void Answer(Window window, int width, int height) {
    char* name = nullptr;
    std::string title = XFetchName(mDisplay, window, &name) && name ? name : "";
    if (name) XFree(name);
    // The host's own windows, and untitled ones: an editor's view passing through the root on its way to or from
    // the host's window is no box to click on.
    if (title.empty() || title == kHostWindowName) return;
    if (!mLeaveAlone.empty() && title.rfind(mLeaveAlone, 0) == 0) return;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(mDisplay, window, &attributes) || attributes.map_state != IsViewable) return;
    const std::string png = mPrefix + "-" + std::to_string(++mCount) + ".png";
    const bool written = WritePng(mDisplay, window, width, height, png);
    const bool file = IsFileDialog(width, height);
    if (!file && mBoxEscape) {
      std::printf("dialog: \"%s\" %dx%d, Escape pressed%s%s\n", title.c_str(), width, height, written ? ", png: " : "",
                  written ? png.c_str() : "");
      std::fflush(stdout);
      PressKeyIn(window, width, height, XK_Escape);
      // The file dialogs answered so far are looked at again: one still open gets Cancel.
      for (const Window dialog : mFileDialogs) mSeen.erase(dialog);
      mFileDialogs.clear();
      mCancelFiles = true;
      return;
    }
    if (file) mFileDialogs.insert(window);
    const bool fileOk = mFileOk && !mCancelFiles;
    // A message box's buttons sit 20 pixels in from its right and bottom edges, 24 high; the rightmost is the one
    // Return presses. A file dialog's Cancel is the second from the right, 80 wide, 37 up from the bottom.
    const int x = file ? kFileDialogWidth - 12 - (fileOk ? 0 : 88) - 40 : width - 20 - 30;
    const int y = file ? height - 25 : height - 20 - 12;
    // Told before it is answered: the host's thread goes on once it is.
    // Return answers as the default button (a file dialog's OK) does.
    const bool byReturn = mReturn && (!file || fileOk);
    std::printf("dialog: \"%s\" %dx%d, %s pressed%s%s\n", title.c_str(), width, height,
                byReturn ? "Return" : (file ? (fileOk ? "OK" : "Cancel") : "its button"), written ? ", png: " : "",
                written ? png.c_str() : "");
    std::fflush(stdout);
    // The list's first row, 20 high below its top edge at 46.
    if (file && fileOk) ClickAt(window, 80, 57);
    if (byReturn)
      PressReturnIn(window, width, height);
    else
      ClickAt(window, x, y);
    if (file && fileOk) mFileOkAt = std::chrono::steady_clock::now();
  }

  // A hosted editor's window: told when it came after a file dialog's OK, never answered.
  bool IsLeftAlone(Window window) {
    char* name = nullptr;
    const bool hosted = !mLeaveAlone.empty() && XFetchName(mDisplay, window, &name) && name != nullptr &&
                        std::string(name).rfind(mLeaveAlone, 0) == 0;
    if (name) XFree(name);
    if (hosted && mFileOkAt.has_value()) {
      std::printf("hosted window shown %.0f ms after the file dialog's OK (polled every 20 ms)\n",
                  MillisecondsSince(*mFileOkAt));
      std::fflush(stdout);
      mFileOkAt.reset();
    }
    return hosted;
  }

  void ClickAt(Window window, int x, int y) {
    RestPointerAt(mDisplay, window, x, y);
    XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
    XSync(mDisplay, False);
    usleep(50000);
    XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
    XSync(mDisplay, False);
  }

  // The pointer rests inside the window (the server's focus follows it), then Return.
  void PressReturnIn(Window window, int width, int height) { PressKeyIn(window, width, height, XK_Return); }
  void PressKeyIn(Window window, int width, int height, KeySym symbol) {
    PressKeyAt(mDisplay, window, width / 2, height - 4, symbol);
  }

  void PictureMenu(const XWindowAttributes& menu) {
    XWindowAttributes host{};
    if (!XGetWindowAttributes(mDisplay, mMenuHost, &host)) return;
    int hostX = 0, hostY = 0;
    Window child = 0;
    const Window root = DefaultRootWindow(mDisplay);
    XTranslateCoordinates(mDisplay, mMenuHost, root, 0, 0, &hostX, &hostY, &child);
    const int left = std::min(hostX, menu.x), top = std::min(hostY, menu.y);
    const int right = std::max(hostX + host.width, menu.x + menu.width);
    const int bottom = std::max(hostY + host.height, menu.y + menu.height);
    const std::string png = mPrefix + "-menu-" + std::to_string(++mCount) + ".png";
    const bool written = WritePng(mDisplay, root, left, top, right - left, bottom - top, png);
    std::printf("menu: %dx%d at %d,%d of the editor%s%s\n", menu.width, menu.height, menu.x - hostX, menu.y - hostY,
                written ? ", png: " : "", written ? png.c_str() : "");
    std::fflush(stdout);
    const bool submenu = mMenusOfClick++ > 0 && mSubmenuX >= 0;
    XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), menu.x + (submenu ? mSubmenuX : mHoverX),
                         menu.y + (submenu ? mSubmenuY : mHoverY), CurrentTime);
    XSync(mDisplay, False);
    if (!mPick || (mSubmenuX >= 0 && !submenu)) return;
    usleep(200000);
    XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
    XSync(mDisplay, False);
    usleep(50000);
    XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
    XSync(mDisplay, False);
  }

  std::string mPrefix;
  std::string mLeaveAlone;
  std::optional<std::chrono::steady_clock::time_point> mFileOkAt;
  std::atomic<int> mSubmenuX{-1}, mSubmenuY{-1}, mMenusOfClick{0};
  bool mFileOk = false;
  bool mReturn = false;
  bool mBoxEscape = false;
  bool mCancelFiles = false;
  std::set<Window> mFileDialogs;
  std::atomic<Window> mMenuHost{0};
  std::atomic<int> mHoverX{0}, mHoverY{0};
  std::atomic<bool> mPick{false};
  Display* mDisplay = nullptr;
  std::set<Window> mSeen;
  int mCount = 0;
  std::thread mThread;
  std::atomic<bool> mRunning{false};
};

// Audio on its own thread, as a host runs it, counting what the plug-in allocates there.
class AudioThread {
 public:
  explicit AudioThread(VstRender::HostedEffect& effect) : mEffect(effect) {}
  ~AudioThread() { Stop(); }
  void Start() {
    if (mRunning) return;
    mRunning = true;
    mThread = std::thread([this] { Run(); });
  }
  void Stop() {
    mRunning = false;
    if (mThread.joinable()) mThread.join();
  }
  void SetSilent(bool silent) { mSilent = silent; }
  long Allocations() const { return mAllocations; }
  long Blocks() const { return mBlocks; }
  // The longest time between the starts of two blocks, and the silent output blocks once sound came out: a
  // plug-in that holds its audio behind the editor shows both.
  double LongestGapMs() const { return mLongestGapMs; }
  long SilentBlocks() const { return mSilentBlocks; }

 private:
  void Run() {
    const int frames = mEffect.blockSize;
    const int ins = mEffect.Effect()->numInputs, outs = mEffect.Effect()->numOutputs;
    std::vector<std::vector<float>> in(static_cast<size_t>(ins), std::vector<float>(static_cast<size_t>(frames)));
    std::vector<std::vector<float>> out(static_cast<size_t>(outs), std::vector<float>(static_cast<size_t>(frames)));
    std::vector<float*> inPtr, outPtr;
    for (auto& c : in) inPtr.push_back(c.data());
    for (auto& c : out) outPtr.push_back(c.data());
    uint32_t seed = 1;
    // After silence the latency's silent blocks are no dropout.
    bool sounding = false;
    auto last = std::chrono::steady_clock::now();
    while (mRunning) {
      const double gap = MillisecondsSince(last);
      last = std::chrono::steady_clock::now();
      if (mSettled && gap > mLongestGapMs) mLongestGapMs = gap;
      if (mSilent) sounding = false;
      for (auto& c : in)
        for (float& s : c) {
          seed = seed * 1664525u + 1013904223u;
          s = mSilent ? 0.0f : 0.25f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
        }
      OrvelTest::AllocScope scope;
      mEffect.Process(inPtr.data(), outPtr.data(), frames);
      if (mSettled) mAllocations += static_cast<long>(scope.Allocations());
      mSettled = true;
      bool silent = true;
      for (const auto& c : out)
        for (const float sample : c) silent = silent && sample == 0.0f;
      if (sounding && silent && !mSilent) ++mSilentBlocks;
      sounding = sounding || !silent;
      ++mBlocks;
      std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(1e6 * frames / mEffect.sampleRate)));
    }
  }

  VstRender::HostedEffect& mEffect;
  std::thread mThread;
  std::atomic<bool> mRunning{false};
  std::atomic<bool> mSilent{false};
  std::atomic<long> mAllocations{0};
  std::atomic<long> mBlocks{0};
  std::atomic<double> mLongestGapMs{0};
  std::atomic<long> mSilentBlocks{0};
  // Only the process's first block settles what a first block may set up: a restart's first block is counted,
  // as it is the one a host's restart exercises.
  bool mSettled = false;
};

// A step after the first click, run in the order the command line gives them.
struct Step {
  enum Kind {
    kClick,
    kDragHosted,
    kMoveHosted,
    kWheel,
    kHandKey,
    kHandClick,  // from here on, the steps HandStep runs
    kHandHover,
    kKeys,
    kEditor,
    kEdits,
    kShot,
    kRepaintCheck,
    kReopenCheck,
    kRest,
    kAudio,
    kAutomate,
    kHandDrag
  } kind;
  int x, y, pickX = 0, pickY = 0, submenuX = -1, submenuY = -1;
  std::string text = {};
};

// What the command line asks for.
struct Options {
  std::string plugin, png;
  std::vector<std::pair<std::string, float>> params;
  int cycles = 0, idleCalls = 100;
  long maxGrowth = -1;
  long colour = -1;
  int dragX = -1, dragY = -1, dragDY = 0;
  int graphX = -1, graphY = 0, graphW = 0, graphH = 0;
  int clickX = -1, clickY = -1, menuHoverX = 40, menuHoverY = 16;
  bool menuPick = false;
  int secondClickX = -1, secondClickY = -1, secondPickX = 0, secondPickY = 0;
  std::string secondPlugin;
  bool fileDialogOk = false;
  bool dialogReturn = false;
  bool boxEscape = false;
  bool reportUnload = false;
  int chunkRounds = 0, instances = 1;
  int guiThreadSeconds = 0;
  std::string guiThreadSkin;
  std::string stateOrder;
  std::string dialogPrefix;
  int timeoutSeconds = 0;
  std::vector<Step> steps;
  std::string hostedTitle;
  bool restoreFresh = false;
  std::vector<std::string> chunkTexts;
  std::string loadChunk, saveChunk;
  bool noAudio = false;
  bool hostActive = false;
  bool reportWindows = false;
  int followIdle = 0;
  std::vector<int> followRect;  // x, y, width, height, ...
  std::string whileOpenKind, whileOpenOp;
};

// What a command made of its arguments: kUnknown is answered as an unknown option is, kRefused has said why.
enum class Parsed { kTaken, kUnknown, kRefused };

// One command of the command line: its name, how many arguments follow it and what it makes of them.
struct Command {
  const char* name;
  int arguments;
  Parsed (*parse)(Options& options, char** args);
};

int Number(const char* text) {
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

template <auto kMember>
Parsed SetText(Options& options, char** args) {
  options.*kMember = args[0];
  return Parsed::kTaken;
}

template <auto kMember>
Parsed SetNumber(Options& options, char** args) {
  options.*kMember = Number(args[0]);
  return Parsed::kTaken;
}

template <auto kMember>
Parsed SetFlag(Options& options, char**) {
  options.*kMember = true;
  return Parsed::kTaken;
}

Parsed AddStep(Options& options, Step step) {
  options.steps.push_back(std::move(step));
  return Parsed::kTaken;
}

template <Step::Kind kKind>
Parsed AddPointStep(Options& options, char** args) {
  return AddStep(options, Step{kKind, Number(args[0]), Number(args[1])});
}

// A step at a point with a distance (a drag's): the distance is kept as pickY.
template <Step::Kind kKind>
Parsed AddDragStep(Options& options, char** args) {
  Step step{kKind, Number(args[0]), Number(args[1])};
  step.pickY = Number(args[2]);
  return AddStep(options, std::move(step));
}

template <Step::Kind kKind>
Parsed AddTextStep(Options& options, char** args) {
  Step step{kKind, 0, 0};
  step.text = args[0];
  return AddStep(options, std::move(step));
}

Parsed ParseParam(Options& options, char** args) {
  const std::string setting = args[0];
  const size_t equal = setting.rfind('=');
  if (equal == std::string::npos || equal == 0) {
    std::fprintf(stderr, "vst-editor-host: --param wants NAME=VALUE\n");
    return Parsed::kRefused;
  }
  const double value = std::strtod(setting.c_str() + equal + 1, nullptr);
  options.params.emplace_back(setting.substr(0, equal), static_cast<float>(value < 0 ? 0 : (value > 1 ? 1 : value)));
  return Parsed::kTaken;
}

Parsed ParseInstances(Options& options, char** args) {
  options.instances = Number(args[0]);
  if (options.instances < 1 || options.instances > 2) {
    std::fprintf(stderr, "vst-editor-host: --instances is 1 or 2\n");
    return Parsed::kRefused;
  }
  return Parsed::kTaken;
}

Parsed ParseWhileOpen(Options& options, char** args) {
  options.whileOpenKind = args[0];
  options.whileOpenOp = args[1];
  const std::string& kind = options.whileOpenKind;
  const std::string& op = options.whileOpenOp;
  if ((kind != "menu" && kind != "dialog") ||
      (op != "editclose" && op != "close" && op != "setchunk" && op != "setchunk-thread")) {
    std::fprintf(stderr, "vst-editor-host: --while-open wants menu|dialog editclose|close|setchunk|setchunk-thread\n");
    return Parsed::kRefused;
  }
  return Parsed::kTaken;
}

// In the usage's order.
const Command kCommands[] = {
    {"--png", 1, SetText<&Options::png>},
    {"--cycles", 1, SetNumber<&Options::cycles>},
    {"--idle", 1, SetNumber<&Options::idleCalls>},
    {"--expect-colour", 1,
     [](Options& o, char** a) {
       o.colour = std::strtol(a[0], nullptr, 16);
       return Parsed::kTaken;
     }},
    {"--max-growth", 1,
     [](Options& o, char** a) {
       o.maxGrowth = std::strtol(a[0], nullptr, 10);
       return Parsed::kTaken;
     }},
    {"--param", 1, ParseParam},
    {"--drag", 3,
     [](Options& o, char** a) {
       o.dragX = Number(a[0]), o.dragY = Number(a[1]), o.dragDY = Number(a[2]);
       return Parsed::kTaken;
     }},
    {"--chunk-race", 1, SetNumber<&Options::chunkRounds>},
    {"--gui-threads", 1, SetNumber<&Options::guiThreadSeconds>},
    {"--gui-threads-skin", 1, SetText<&Options::guiThreadSkin>},
    {"--state-order", 1, SetText<&Options::stateOrder>},
    {"--instances", 1, ParseInstances},
    {"--answer-dialogs", 1, SetText<&Options::dialogPrefix>},
    {"--click", 2,
     [](Options& o, char** a) {
       o.clickX = Number(a[0]), o.clickY = Number(a[1]);
       return Parsed::kTaken;
     }},
    {"--menu-hover", 2,
     [](Options& o, char** a) {
       o.menuHoverX = Number(a[0]), o.menuHoverY = Number(a[1]);
       return Parsed::kTaken;
     }},
    {"--menu-pick", 2,
     [](Options& o, char** a) {
       o.menuPick = true;
       o.menuHoverX = Number(a[0]), o.menuHoverY = Number(a[1]);
       return Parsed::kTaken;
     }},
    {"--file-dialog-ok", 0, SetFlag<&Options::fileDialogOk>},
    {"--dialog-return", 0, SetFlag<&Options::dialogReturn>},
    {"--box-escape", 0, SetFlag<&Options::boxEscape>},
    {"--second", 1,
     [](Options& o, char** a) {
       o.secondPlugin = a[0];
       o.instances = 2;
       return Parsed::kTaken;
     }},
    {"--click-second", 4,
     [](Options& o, char** a) {
       o.secondClickX = Number(a[0]), o.secondClickY = Number(a[1]);
       o.secondPickX = Number(a[2]), o.secondPickY = Number(a[3]);
       return Parsed::kTaken;
     }},
    {"--graph", 4,
     [](Options& o, char** a) {
       o.graphX = Number(a[0]), o.graphY = Number(a[1]), o.graphW = Number(a[2]), o.graphH = Number(a[3]);
       return Parsed::kTaken;
     }},
    {"--timeout", 1, SetNumber<&Options::timeoutSeconds>},
    // Applies to the --click-more just before it.
    {"--submenu-pick", 2,
     [](Options& o, char** a) {
       if (o.steps.empty() || o.steps.back().kind != Step::kClick) return Parsed::kUnknown;
       o.steps.back().submenuX = Number(a[0]), o.steps.back().submenuY = Number(a[1]);
       return Parsed::kTaken;
     }},
    {"--click-more", 4,
     [](Options& o, char** a) {
       Step step{Step::kClick, Number(a[0]), Number(a[1])};
       step.pickX = Number(a[2]), step.pickY = Number(a[3]);
       return AddStep(o, std::move(step));
     }},
    {"--hosted-title", 1, SetText<&Options::hostedTitle>},
    {"--drag-hosted", 3, AddDragStep<Step::kDragHosted>},
    {"--move-hosted", 2, AddPointStep<Step::kMoveHosted>},
    {"--hand-click", 2, AddPointStep<Step::kHandClick>},
    {"--hand-hover", 2, AddPointStep<Step::kHandHover>},
    {"--keys", 1, AddTextStep<Step::kKeys>},
    {"--editor", 1, AddTextStep<Step::kEditor>},
    {"--edits", 1, AddTextStep<Step::kEdits>},
    {"--shot", 1, AddTextStep<Step::kShot>},
    {"--repaint-check", 1, AddTextStep<Step::kRepaintCheck>},
    {"--reopen-check", 1, AddTextStep<Step::kReopenCheck>},
    {"--audio", 1, AddTextStep<Step::kAudio>},
    {"--automate", 1, AddTextStep<Step::kAutomate>},
    {"--rest", 1,
     [](Options& o, char** a) {
       return AddStep(o, Step{Step::kRest, Number(a[0]), 0});
     }},
    {"--hand-drag", 3, AddDragStep<Step::kHandDrag>},
    {"--chunk-has", 1,
     [](Options& o, char** a) {
       o.chunkTexts.emplace_back(a[0]);
       return Parsed::kTaken;
     }},
    {"--chunk", 1, SetText<&Options::loadChunk>},
    {"--save-chunk", 1, SetText<&Options::saveChunk>},
    {"--host-active", 0, SetFlag<&Options::hostActive>},
    {"--no-audio", 0, SetFlag<&Options::noAudio>},
    {"--wheel", 2, AddPointStep<Step::kWheel>},
    {"--hand-key", 3,
     [](Options& o, char** a) {
       Step step{Step::kHandKey, Number(a[0]), Number(a[1])};
       step.text = a[2];
       return AddStep(o, std::move(step));
     }},
    {"--report-windows", 0, SetFlag<&Options::reportWindows>},
    {"--follow", 5,
     [](Options& o, char** a) {
       o.followIdle = Number(a[0]);
       for (int k = 1; k <= 4; ++k) o.followRect.push_back(Number(a[k]));
       return Parsed::kTaken;
     }},
    {"--restore-fresh", 0, SetFlag<&Options::restoreFresh>},
    {"--report-unload", 0, SetFlag<&Options::reportUnload>},
    {"--while-open", 2, ParseWhileOpen},
};

// The options after the plug-in; 0, or the exit status of a command line refused.
int ParseCommandLine(int argc, char** argv, Options& options) {
  options.plugin = argv[1];
  for (int i = 2; i < argc; ++i) {
    const Command* command = nullptr;
    for (const Command& candidate : kCommands)
      if (std::strcmp(candidate.name, argv[i]) == 0) command = &candidate;
    const Parsed parsed =
        command != nullptr && i + command->arguments < argc ? command->parse(options, argv + i + 1) : Parsed::kUnknown;
    if (parsed == Parsed::kUnknown) {
      std::fprintf(stderr, "vst-editor-host: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
    if (parsed == Parsed::kRefused) return 2;
    i += command->arguments;
  }
  return 0;
}

// Gives up when the host has not finished in time.
void StartTimeout(int seconds) {
  if (seconds <= 0) return;
  std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::printf("timed out after %d s\n", seconds);
    std::fflush(stdout);
    _exit(3);
  }).detach();
}

// --gui-threads: two instances of one library, each editor on a host thread of its own, as hosts that give every
// plug-in window its own thread do; a worker loads states into both meanwhile.
int GuiThreads(const Options& o) {
  Display* probe = XOpenDisplay(nullptr);
  if (!probe) {
    std::fprintf(stderr, "vst-editor-host: no X display\n");
    return 77;
  }
  XSetErrorHandler(&CountXError);
#ifdef EDITOR_HOST_ASAN
  // Kept loaded to the end, as the other runs do: the font libraries' caches are checked where they are.
  dlopen(o.plugin.c_str(), RTLD_NOW | RTLD_NODELETE);
#endif
  VstRender::HostedEffect effects[2];
  std::vector<char> states[2][2];
  for (int i = 0; i < 2; ++i) {
    if (!effects[i].Load(o.plugin)) {
      std::fprintf(stderr, "vst-editor-host: %s\n", effects[i].Error().c_str());
      return 1;
    }
    effects[i].Open(44100.0, 256);
    effects[i].Resume();
    WantedState wanted;
    if (i == 0) wanted.skin = o.guiThreadSkin;
    for (int s = 0; s < 2; ++s) {
      wanted.engine = s == 0 ? 0.2f : 0.8f;
      states[i][s] = MakeChunk(effects[i], wanted);
    }
    effects[i].SetChunk(states[i][0]);
  }
  std::atomic<bool> stop{false};
  std::atomic<long> cycles[2] = {0, 0};
  std::atomic<long> boxes{0}, loads{0};
  auto gui = [&](int i) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const Window host = XCreateSimpleWindow(display, DefaultRootWindow(display), i * 700, 0, 700, 500, 0, 0, 0);
    XStoreName(display, host, kHostWindowName);
    XMapWindow(display, host);
    XSync(display, False);
    const bool waits = i == 0 && !o.guiThreadSkin.empty();
    while (!stop.load()) {
      Vst::ERect* rect = nullptr;
      effects[i].Dispatch(Vst::effEditGetRect, 0, 0, &rect);
      effects[i].Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(host));
      // The box stays 200 ms once it shows (a slow machine's skin load may take a while to raise it).
      auto start = std::chrono::steady_clock::now();
      const auto opened = start;
      bool boxShown = false;
      while (MillisecondsSince(start) < (waits ? 200.0 : 10.0)) {
        effects[i].Dispatch(Vst::effEditIdle);
        if (waits && !boxShown) {
          XSync(display, False);
          boxShown = !PluginModalWindows(display).empty();
          if (boxShown) start = std::chrono::steady_clock::now();
          // Never shown: the cycle goes on without it.
          else if (MillisecondsSince(opened) < 2000.0)
            start = std::chrono::steady_clock::now();
        }
        usleep(2000);
      }
      if (boxShown) ++boxes;
      effects[i].Dispatch(Vst::effEditClose);
      ++cycles[i];
    }
    XDestroyWindow(display, host);
    XCloseDisplay(display);
  };
  std::thread first(gui, 0), second(gui, 1);
  // A load cancels a box that waits (as a close does): the first instance, whose box should wait, gets one load
  // in fifty.
  std::atomic<long> firstLoads{0};
  std::thread worker([&] {
    for (long n = 0; !stop.load(); ++n) {
      const int target = n % 50 == 49 ? 0 : 1;
      effects[target].SetChunk(states[target][(n / 2) % 2]);
      ++loads;
      if (target == 0) ++firstLoads;
      usleep(5000);
    }
  });
  std::this_thread::sleep_for(std::chrono::seconds(o.guiThreadSeconds));
  stop.store(true);
  worker.join();
  first.join();
  second.join();
  std::printf(
      "gui threads: %d s, cycles %ld and %ld, worker loads %ld (%ld into the first), boxes seen waiting on "
      "the first %ld\n",
      o.guiThreadSeconds, cycles[0].load(), cycles[1].load(), loads.load(), firstLoads.load(), boxes.load());
  std::fflush(stdout);
  for (auto& effect : effects) effect.Unload();
  XCloseDisplay(probe);
  std::printf("X errors: %d\n", gXErrors.load());
  std::fflush(stdout);
  return 0;
}

// One run of the host: the phases in the order Run takes them, each answering kGoOn or the exit status.
class EditorHost {
 public:
  explicit EditorHost(const Options& options)
      : mOptions(options), mAnswerer(options.dialogPrefix, options.fileDialogOk) {}
  int Run();

 private:
  static constexpr int kGoOn = -1;

  int Connect();
  int LoadPlugin();
  int PrepareHost();
  int AskEditorRect();
  int OpenEditor();
  int OpenSecondEditor();
  int ReportEditorChildren();
  int IdleWithAudio();
  int DragOnTheEditor();
  int ClickOnTheEditor();
  int ReportHostedWindows();
  int RunSteps();
  int ReportChunkTexts();
  int ClickOnTheSecondEditor();
  int ReportWindows();
  int FollowTheGestures();
  int ReportCosts();
  int CloseAndOpenCycles();
  int RestoreInAFreshInstance();
  int Finish();

  void RunStep(const Step& step);
  void SendWhileOpen();
  int EndAfterWhileOpen();

  const Options& mOptions;
  Display* mDisplay = nullptr;
  VstRender::HostedEffect mEffect;
  AudioThread mAudio{mEffect};
  DialogAnswerer mAnswerer;
  // Before anything of the editor: the host's own.
  long mDescriptorsBefore = 0;
  int mWidth = 0, mHeight = 0;
  Window mHost = 0;
  std::unique_ptr<VstRender::HostedEffect> mSecond;
  Window mSecondHost = 0;
  double mIdleTotal = 0;
  // The process's threads before the editor was first asked for.
  long mThreadsBeforeEditor = -1;
  int mHostedCount = 0;
  std::vector<Window> mHosted;
  // The --follow rectangles as they were before the gestures.
  std::vector<XImage*> mFollowBefore;
};

int EditorHost::Run() {
  using Phase = int (EditorHost::*)();
  static constexpr Phase kPhases[] = {&EditorHost::Connect,
                                      &EditorHost::LoadPlugin,
                                      &EditorHost::PrepareHost,
                                      &EditorHost::AskEditorRect,
                                      &EditorHost::OpenEditor,
                                      &EditorHost::OpenSecondEditor,
                                      &EditorHost::ReportEditorChildren,
                                      &EditorHost::IdleWithAudio,
                                      &EditorHost::DragOnTheEditor,
                                      &EditorHost::ClickOnTheEditor,
                                      &EditorHost::ReportHostedWindows,
                                      &EditorHost::RunSteps,
                                      &EditorHost::ReportChunkTexts,
                                      &EditorHost::ClickOnTheSecondEditor,
                                      &EditorHost::ReportWindows,
                                      &EditorHost::FollowTheGestures,
                                      &EditorHost::ReportCosts,
                                      &EditorHost::CloseAndOpenCycles,
                                      &EditorHost::RestoreInAFreshInstance,
                                      &EditorHost::Finish};
  for (const Phase phase : kPhases)
    if (const int status = (this->*phase)(); status != kGoOn) return status;
  return 0;
}

int EditorHost::Connect() {
  // The dialog answerer's connection lives on a thread of its own.
  if (!mOptions.dialogPrefix.empty()) XInitThreads();
  mDisplay = XOpenDisplay(nullptr);
  if (!mDisplay) {
    // The status a test takes for "skipped".
    std::fprintf(stderr, "vst-editor-host: no X display\n");
    return 77;
  }
  XSetErrorHandler(&CountXError);
  return kGoOn;
}

int EditorHost::LoadPlugin() {
#ifdef EDITOR_HOST_ASAN
  // The plug-in and the libraries it brought stay loaded to the end: the font libraries' process-lifetime caches
  // are then checked where they are instead of being reported under no module name after an unload.
  dlopen(mOptions.plugin.c_str(), RTLD_NOW | RTLD_NODELETE);
#endif
  if (!mEffect.Load(mOptions.plugin)) {
    std::fprintf(stderr, "vst-editor-host: %s\n", mEffect.Error().c_str());
    return 1;
  }
  if (!(mEffect.Effect()->flags & Vst::effFlagsHasEditor)) {
    std::printf("the plug-in has no editor\n");
    return 1;
  }
  mEffect.Open(44100.0, 256);
  mEffect.Resume();
  for (const auto& [name, value] : mOptions.params) {
    char* end = nullptr;
    long index = std::strtol(name.c_str(), &end, 10);
    if (end == name.c_str() || *end != '\0') index = mEffect.FindParam(name);
    if (index < 0 || index >= mEffect.Effect()->numParams) {
      std::fprintf(stderr, "vst-editor-host: no parameter %s\n", name.c_str());
      return 2;
    }
    mEffect.Effect()->setParameter(mEffect.Effect(), static_cast<int32_t>(index), value);
  }
  if (!mOptions.loadChunk.empty()) {
    std::ifstream in(mOptions.loadChunk, std::ios::binary);
    const std::vector<char> chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || chunk.empty() || !mEffect.SetChunk(chunk)) {
      std::fprintf(stderr, "vst-editor-host: the state %s was not taken\n", mOptions.loadChunk.c_str());
      return 1;
    }
  }
  return kGoOn;
}

int EditorHost::PrepareHost() {
  mDescriptorsBefore = OrvelTools::OpenDescriptors();
  if (mOptions.dialogReturn) mAnswerer.AnswerWithReturn();
  if (mOptions.boxEscape) mAnswerer.AnswerBoxesWithEscape();
  if (!mOptions.hostedTitle.empty()) mAnswerer.LeaveAlone(mOptions.hostedTitle);
  gHostedTitle = mOptions.hostedTitle;
  StartIdleWatchdog();
  if (!mOptions.whileOpenOp.empty()) {
    gWhileOpenMenu = mOptions.whileOpenKind == "menu";
    gWhileOpen = [this] { SendWhileOpen(); };
  }
  if (!mOptions.dialogPrefix.empty()) {
    if (!mAnswerer.Start()) {
      std::fprintf(stderr, "vst-editor-host: no XTest\n");
      return 77;
    }
    mAudio.Start();
  }
  mDescriptorsBefore = OrvelTools::OpenDescriptors();
  return kGoOn;
}

// --while-open: the call the host sends while a menu or dialog is open.
void EditorHost::SendWhileOpen() {
  const std::string& op = mOptions.whileOpenOp;
  std::printf("%s sent while a %s was open\n", op.c_str(), mOptions.whileOpenKind.c_str());
  std::fflush(stdout);
  if (op == "editclose") {
    mEffect.Dispatch(Vst::effEditClose);
  } else if (op == "setchunk") {
    const std::vector<char> chunk = mEffect.GetChunk();
    std::printf("chunk %s\n", mEffect.SetChunk(chunk) ? "taken" : "refused");
  } else if (op == "setchunk-thread") {
    // A state with the first parameter moved, loaded by a worker thread while this one makes no call.
    Vst::AEffect* e = mEffect.Effect();
    const float before = e->getParameter(e, 0);
    const float moved = before < 0.5f ? 0.875f : 0.125f;
    e->setParameter(e, 0, moved);
    const float stored = e->getParameter(e, 0);  // as the parameter's steps have it
    const std::vector<char> chunk = mEffect.GetChunk();
    e->setParameter(e, 0, before);
    std::atomic<int> state{0};  // 1 taken, 2 refused
    std::thread worker([&] { state = mEffect.SetChunk(chunk) ? 1 : 2; });
    // The deadlock guard: a load that waits for this thread's next idle call never comes back.
    const int64_t giveUp = NowNs() + 5000000000LL;
    while (state.load() == 0 && NowNs() < giveUp) usleep(1000);
    if (state.load() == 0) {
      std::printf("watchdog: the state load from another thread waits for the GUI thread\n");
      std::fflush(stdout);
      std::_Exit(4);
    }
    worker.join();
    std::printf("chunk %s on another thread with no idle call meanwhile\n", state == 1 ? "taken" : "refused");
    std::printf("the engine's state applied before the call returned: %s\n",
                stored != before && std::fabs(e->getParameter(e, 0) - stored) < 1e-4f ? "yes" : "no");
  } else {
    mAudio.Stop();
    mEffect.Unload();
  }
  // As a host that idles no more after its call: what the call itself left behind.
  XSync(mDisplay, False);
  std::printf("at once after %s: menu and dialog windows %zu, descriptors %+ld\n", op.c_str(),
              PluginModalWindowsExisting(mDisplay), OrvelTools::OpenDescriptors() - mDescriptorsBefore);
}

// After --while-open's message: a few idle calls, what is left on screen, and the end of the run.
int EditorHost::EndAfterWhileOpen() {
  IdleFor(mEffect, mDisplay, 10);
  XSync(mDisplay, False);
  std::printf("menus and dialogs left on screen after %s: %zu\n", mOptions.whileOpenOp.c_str(),
              PluginModalWindows(mDisplay).size());
  mEffect.Dispatch(Vst::effEditClose);
  IdleFor(mEffect, mDisplay, 2);
  mAudio.Stop();
  mEffect.Unload();
  XSync(mDisplay, False);
  std::printf("X errors: %d\n", gXErrors.load());
  for (const int calls : gModalReports) std::printf("a menu or dialog stayed open across %d idle calls\n", calls);
  std::printf("longest effEditIdle call: %.1f ms\n", gLongestIdleMs.load());
  XCloseDisplay(mDisplay);
  return 0;
}

int EditorHost::AskEditorRect() {
  Vst::ERect* rect = nullptr;
  mThreadsBeforeEditor = OrvelTools::StatusField("Threads");
  // Asked first, as hosts do: the editor opens (and loads its skin) hidden here.
  const auto start = std::chrono::steady_clock::now();
  mEffect.Dispatch(Vst::effEditGetRect, 0, 0, &rect);
  const double rectMs = MillisecondsSince(start);
  const int firstWidth = rect ? rect->right - rect->left : 0, firstHeight = rect ? rect->bottom - rect->top : 0;
  // Boxes the skin raised wait for the idle calls; once they are answered the size is the loaded skin's.
  IdleFor(mEffect, mDisplay, 3);
  if (gWhileOpenSent) return EndAfterWhileOpen();
  mEffect.Dispatch(Vst::effEditGetRect, 0, 0, &rect);
  mWidth = rect ? rect->right - rect->left : 0, mHeight = rect ? rect->bottom - rect->top : 0;
  std::printf("editor rect: %dx%d\n", mWidth, mHeight);
  std::printf("effEditGetRect: %.1f ms\n", rectMs);
  if (firstWidth != mWidth || firstHeight != mHeight)
    std::printf("effEditGetRect answered %dx%d before its boxes were answered\n", firstWidth, firstHeight);
  return mWidth <= 0 || mHeight <= 0 ? 1 : kGoOn;
}

int EditorHost::OpenEditor() {
  mHost = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, static_cast<unsigned>(mWidth),
                              static_cast<unsigned>(mHeight), 0, 0, 0x000000);
  XStoreName(mDisplay, mHost, kHostWindowName);
  XMapWindow(mDisplay, mHost);
  XSync(mDisplay, False);
  if (mOptions.hostActive) {
    for (int i = 0; i < 100; ++i) {
      XWindowAttributes mapped{};
      if (XGetWindowAttributes(mDisplay, mHost, &mapped) && mapped.map_state == IsViewable) break;
      usleep(1000);
    }
    XSetInputFocus(mDisplay, mHost, RevertToPointerRoot, CurrentTime);
    XSync(mDisplay, False);
  }

  const auto start = std::chrono::steady_clock::now();
  const intptr_t opened = mEffect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(mHost));
  const double openMs = MillisecondsSince(start);
  std::printf("effEditOpen: %s, %.1f ms\n", opened ? "yes" : "no", openMs);
  return kGoOn;
}

// A second instance beside the first, its editor open in a window of its own.
int EditorHost::OpenSecondEditor() {
  if (mOptions.instances != 2) return kGoOn;
  mSecond = std::make_unique<VstRender::HostedEffect>();
  if (!mSecond->Load(mOptions.secondPlugin.empty() ? mOptions.plugin : mOptions.secondPlugin)) {
    std::fprintf(stderr, "vst-editor-host: second instance: %s\n", mSecond->Error().c_str());
    return 1;
  }
  mSecond->Open(44100.0, 256);
  mSecond->Resume();
  Vst::ERect* secondRect = nullptr;
  mSecond->Dispatch(Vst::effEditGetRect, 0, 0, &secondRect);
  // Beside the first, or below it where the screen is too narrow (the second is clicked on).
  const bool below = 2 * mWidth > DisplayWidth(mDisplay, DefaultScreen(mDisplay));
  mSecondHost = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), below ? 0 : mWidth, below ? mHeight : 0,
                                    static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight), 0, 0, 0x000000);
  XStoreName(mDisplay, mSecondHost, kHostWindowName);
  XMapWindow(mDisplay, mSecondHost);
  XSync(mDisplay, False);
  const bool secondOpened =
      mSecond->Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(mSecondHost)) != 0 && secondRect != nullptr;
  std::printf("second instance: editor open: %s\n", secondOpened ? "yes" : "no");
  IdleFor(*mSecond, mDisplay, 3);
  return kGoOn;
}

int EditorHost::ReportEditorChildren() {
  XSync(mDisplay, False);
  const std::vector<Window> children = ChildrenOf(mDisplay, mHost);
  XWindowAttributes attributes{};
  if (children.size() == 1 && XGetWindowAttributes(mDisplay, children[0], &attributes))
    std::printf("editor child of host: %dx%d at %d,%d\n", attributes.width, attributes.height, attributes.x,
                attributes.y);
  else
    std::printf("editor children of host: %zu\n", children.size());
  return kGoOn;
}

int EditorHost::IdleWithAudio() {
  // What the open editor started of its own, before the host's audio thread.
  std::printf("threads the editor started: %ld\n", OrvelTools::StatusField("Threads") - mThreadsBeforeEditor);
  if (!mOptions.noAudio) mAudio.Start();
  IdleFor(mEffect, mDisplay, 5);
  for (int i = 0; i < mOptions.idleCalls; ++i) {
    const auto start = std::chrono::steady_clock::now();
    TimedIdle(mEffect);
    mIdleTotal += MillisecondsSince(start);
    usleep(10000);
  }
  return kGoOn;
}

int EditorHost::DragOnTheEditor() {
  const Options& o = mOptions;
  if (o.dragX < 0) return kGoOn;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(mDisplay, &eventBase, &errorBase, &major, &minor)) {
    std::fprintf(stderr, "vst-editor-host: no XTest\n");
    return 77;
  }
  const bool graph = o.graphX >= 0 && o.graphW > 0 && o.graphH > 0;
  XImage* before = graph ? XGetImage(mDisplay, mHost, o.graphX, o.graphY, static_cast<unsigned>(o.graphW),
                                     static_cast<unsigned>(o.graphH), AllPlanes, ZPixmap)
                         : nullptr;
  if (graph && !o.png.empty()) WritePng(mDisplay, mHost, mWidth, mHeight, o.png + ".before.png");
  Drag(mEffect, mDisplay, mHost, o.dragX, o.dragY, o.dragDY);
  if (before) {
    // The curve follows the engine's new response.
    IdleFor(mEffect, mDisplay, 50);
    XImage* after = XGetImage(mDisplay, mHost, o.graphX, o.graphY, static_cast<unsigned>(o.graphW),
                              static_cast<unsigned>(o.graphH), AllPlanes, ZPixmap);
    if (after) {
      CompareGraph(before, after, o.graphW, o.graphH);
      XDestroyImage(after);
    }
    XDestroyImage(before);
  }
  return kGoOn;
}

int EditorHost::ClickOnTheEditor() {
  const Options& o = mOptions;
  if (o.clickX < 0) return kGoOn;
  // A menu the click opens is pictured with the editor and closed by the answerer.
  const std::vector<float> before = ParamValues(mEffect);
  mAnswerer.PictureMenusWith(mHost, o.menuHoverX, o.menuHoverY, o.menuPick);
  Click(mEffect, mDisplay, mHost, o.clickX, o.clickY);
  if (o.menuPick && !gWhileOpenSent) IdleFor(mEffect, mDisplay, 20);
  if (gWhileOpenSent) return EndAfterWhileOpen();
  if (o.menuPick) {
    const std::vector<float> after = ParamValues(mEffect);
    long changed = 0;
    for (size_t i = 0; i < after.size() && i < before.size(); ++i) changed += after[i] != before[i] ? 1 : 0;
    std::printf("parameters changed by the pick: %ld\n", changed);
  }
  return kGoOn;
}

int EditorHost::ReportHostedWindows() {
  const Options& o = mOptions;
  if (!o.hostedTitle.empty()) {
    IdleFor(mEffect, mDisplay, 20);
    mHosted = HostedWindows(mDisplay, o.hostedTitle);
    ReportHosted(mDisplay, mHosted, o.dialogPrefix, mHostedCount);
  }
  for (size_t r = 0; r + 3 < o.followRect.size(); r += 4)
    mFollowBefore.push_back(XGetImage(mDisplay, mHost, o.followRect[r], o.followRect[r + 1],
                                      static_cast<unsigned>(o.followRect[r + 2]),
                                      static_cast<unsigned>(o.followRect[r + 3]), AllPlanes, ZPixmap));
  return kGoOn;
}

int EditorHost::RunSteps() {
  for (const Step& step : mOptions.steps) RunStep(step);
  return kGoOn;
}

void EditorHost::RunStep(const Step& step) {
  switch (step.kind) {
    case Step::kHandKey:
      HandKey(mEffect, mDisplay, mHost, step.x, step.y, step.text.c_str());
      return;
    case Step::kWheel:
      Wheel(mEffect, mDisplay, mHost, step.x, step.y);
      return;
    case Step::kHandDrag:
      HandMove(mEffect, mDisplay, mHost, step.x, step.y);
      Drag(mEffect, mDisplay, mHost, step.x, step.y, step.pickY);
      return;
    case Step::kAutomate: {
      const size_t equal = step.text.rfind('=');
      const std::string name = step.text.substr(0, equal == std::string::npos ? 0 : equal);
      char* end = nullptr;
      long index = std::strtol(name.c_str(), &end, 10);
      if (end == name.c_str() || *end != '\0') index = mEffect.FindParam(name);
      if (equal == std::string::npos || index < 0 || index >= mEffect.Effect()->numParams) {
        std::printf("automate: no parameter %s\n", step.text.c_str());
        return;
      }
      const double value = std::strtod(step.text.c_str() + equal + 1, nullptr);
      mEffect.Effect()->setParameter(mEffect.Effect(), static_cast<int32_t>(index),
                                     static_cast<float>(value < 0 ? 0 : (value > 1 ? 1 : value)));
      return;
    }
    case Step::kAudio:
      if (step.text == "stop")
        mAudio.Stop();
      else if (step.text == "start")
        mAudio.Start();
      else if (step.text == "silent" || step.text == "noise")
        mAudio.SetSilent(step.text == "silent");
      else
        std::printf("audio: no step %s\n", step.text.c_str());
      return;
    case Step::kRest: {
      const auto from = std::chrono::steady_clock::now();
      while (MillisecondsSince(from) < step.x) IdleFor(mEffect, mDisplay, 1);
      return;
    }
    case Step::kHandClick:
    case Step::kHandHover:
    case Step::kKeys:
    case Step::kEditor:
    case Step::kEdits:
    case Step::kShot:
    case Step::kRepaintCheck:
    case Step::kReopenCheck:
      HandStep(mEffect, mDisplay, mHost,
               step.kind == Step::kHandClick      ? HandAction::kClick
               : step.kind == Step::kHandHover    ? HandAction::kHover
               : step.kind == Step::kKeys         ? HandAction::kKeys
               : step.kind == Step::kEditor       ? HandAction::kEditor
               : step.kind == Step::kEdits        ? HandAction::kEdits
               : step.kind == Step::kRepaintCheck ? HandAction::kRepaintCheck
               : step.kind == Step::kReopenCheck  ? HandAction::kReopenCheck
                                                  : HandAction::kShot,
               step.x, step.y, step.text, mWidth, mHeight);
      // The second editor, drawn beside the first, is looked at too.
      if (mSecond && (step.kind == Step::kRepaintCheck || step.kind == Step::kReopenCheck))
        RepaintCheck(*mSecond, mDisplay, mSecondHost, mWidth, mHeight, step.text + "-second",
                     step.kind == Step::kReopenCheck);
      return;
    case Step::kClick:
      mAnswerer.PictureMenusWith(mHost, step.pickX, step.pickY, true);
      mAnswerer.PickSubmenusAt(step.submenuX, step.submenuY);
      Click(mEffect, mDisplay, mHost, step.x, step.y);
      IdleFor(mEffect, mDisplay, 20);
      return;
    case Step::kDragHosted:
    case Step::kMoveHosted:
      break;
  }
  if (mHosted.empty()) {
    std::printf("no hosted window to %s\n", step.kind == Step::kDragHosted ? "drag in" : "move");
    return;
  }
  if (step.kind == Step::kDragHosted) {
    const std::vector<unsigned long> before = PixelsOf(mDisplay, mHosted.front());
    // The hosted editor runs on its window's own timer, its gestures reach us through the skin's queue.
    Drag(mEffect, mDisplay, mHosted.front(), step.x, step.y, step.pickY, 150, true);
    std::printf("hosted editor changed by the drag: %s\n",
                PixelsOf(mDisplay, mHosted.front()) != before ? "yes" : "no");
  } else {
    XMoveWindow(mDisplay, mHosted.front(), step.x, step.y);
    IdleFor(mEffect, mDisplay, 30);
  }
  ReportHosted(mDisplay, {mHosted.front()}, mOptions.dialogPrefix, mHostedCount);
}

int EditorHost::ReportChunkTexts() {
  if (mOptions.chunkTexts.empty()) return kGoOn;
  const std::vector<char> chunk = mEffect.GetChunk();
  for (const std::string& text : mOptions.chunkTexts) {
    const bool found = std::search(chunk.begin(), chunk.end(), text.begin(), text.end()) != chunk.end();
    std::printf("chunk has %s: %s\n", text.c_str(), found ? "yes" : "no");
  }
  return kGoOn;
}

int EditorHost::ClickOnTheSecondEditor() {
  const Options& o = mOptions;
  if (!mSecond || o.secondClickX < 0) return kGoOn;
  const std::vector<float> before = ParamValues(*mSecond);
  mAnswerer.PictureMenusWith(mSecondHost, o.secondPickX, o.secondPickY, true);
  Click(*mSecond, mDisplay, mSecondHost, o.secondClickX, o.secondClickY);
  IdleFor(*mSecond, mDisplay, 20);
  IdleFor(mEffect, mDisplay, 5);
  CompareParams(mEffect, *mSecond, before);
  if (!mHosted.empty()) {
    // The window the paste brought is the one that was not there before.
    IdleFor(*mSecond, mDisplay, 30);
    for (const Window window : HostedWindows(mDisplay, o.hostedTitle)) {
      if (window == mHosted.front()) continue;
      ReportHosted(mDisplay, {window}, o.dialogPrefix, mHostedCount);
      std::printf("hosted editors of both instances look the same: %s\n",
                  PixelsOf(mDisplay, window) == PixelsOf(mDisplay, mHosted.front()) ? "yes" : "no");
    }
  }
  return kGoOn;
}

int EditorHost::ReportWindows() {
  if (!mOptions.reportWindows) return kGoOn;
  IdleFor(mEffect, mDisplay, 20);
  ReportTopLevels(mDisplay, mHost, mSecondHost);
  return kGoOn;
}

int EditorHost::FollowTheGestures() {
  const Options& o = mOptions;
  if (o.followIdle <= 0) return kGoOn;
  const std::vector<int>& rects = o.followRect;
  // The pointer away from the editor, so that no control is hovered in either picture.
  XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), mWidth + 40, mHeight + 40, CurrentTime);
  IdleFor(mEffect, mDisplay, o.followIdle);
  std::vector<XImage*> shown;
  for (size_t r = 0; r + 3 < rects.size(); r += 4)
    shown.push_back(XGetImage(mDisplay, mHost, rects[r], rects[r + 1], static_cast<unsigned>(rects[r + 2]),
                              static_cast<unsigned>(rects[r + 3]), AllPlanes, ZPixmap));
  if (!o.png.empty()) WritePng(mDisplay, mHost, 0, 0, mWidth, mHeight, o.png + ".followed.png");
  mEffect.Dispatch(Vst::effEditClose);
  IdleFor(mEffect, mDisplay, 2);
  mEffect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(mHost));
  IdleFor(mEffect, mDisplay, 30);
  for (size_t r = 0; r < shown.size(); ++r) {
    const int x = rects[4 * r], y = rects[4 * r + 1], w = rects[4 * r + 2], h = rects[4 * r + 3];
    XImage* fresh =
        XGetImage(mDisplay, mHost, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    long differ = 0;
    for (int py = 0; py < h && shown[r] && fresh; ++py)
      for (int px = 0; px < w; ++px)
        differ += (XGetPixel(shown[r], px, py) & 0xFFFFFF) != (XGetPixel(fresh, px, py) & 0xFFFFFF) ? 1 : 0;
    long moved = 0;
    for (int py = 0; py < h && shown[r] && mFollowBefore[r]; ++py)
      for (int px = 0; px < w; ++px)
        moved += (XGetPixel(shown[r], px, py) & 0xFFFFFF) != (XGetPixel(mFollowBefore[r], px, py) & 0xFFFFFF) ? 1 : 0;
    if (mFollowBefore[r]) XDestroyImage(mFollowBefore[r]);
    std::printf("follow: %dx%d at %d,%d %s since before the gestures\n", w, h, x, y,
                moved > 0 ? "changed" : "unchanged");
    if (!shown[r] || !fresh)
      std::printf("follow: %dx%d at %d,%d: no picture\n", w, h, x, y);
    else if (differ == 0)
      std::printf("follow: %dx%d at %d,%d after %d idle calls: as a freshly opened editor shows it\n", w, h, x, y,
                  o.followIdle);
    else
      std::printf("follow: %dx%d at %d,%d after %d idle calls: %ld pixels differ from a freshly opened editor\n", w, h,
                  x, y, o.followIdle, differ);
    if (fresh) XDestroyImage(fresh);
    if (shown[r]) XDestroyImage(shown[r]);
  }
  return kGoOn;
}

int EditorHost::ReportCosts() {
  const Options& o = mOptions;
  if (o.chunkRounds > 0) ChunkRace(mEffect, mDisplay, o.chunkRounds);
  if (!o.stateOrder.empty()) StateOrder(mEffect, mDisplay, mHost, o.stateOrder);
  std::printf("effEditIdle: mean %.3f ms over %d calls with audio running\n",
              o.idleCalls ? mIdleTotal / o.idleCalls : 0.0, o.idleCalls);

  std::printf("audio-thread allocations with the editor open: %ld in %ld blocks\n", mAudio.Allocations(),
              mAudio.Blocks());
  mAudio.Stop();
  if (!o.dialogPrefix.empty())
    std::printf("audio: longest gap between blocks %.1f ms, %s, silent blocks after the first sound: %ld\n",
                mAudio.LongestGapMs(), mAudio.LongestGapMs() < 100 ? "uninterrupted" : "held up",
                mAudio.SilentBlocks());

  XSync(mDisplay, False);
  if (o.colour >= 0)
    std::printf("pixels not #%06lx: %ld of %d\n", static_cast<unsigned long>(o.colour),
                PixelsNotOf(mDisplay, mHost, mWidth, mHeight, static_cast<unsigned long>(o.colour)), mWidth * mHeight);
  if (!o.png.empty())
    std::printf("png: %s %s\n", o.png.c_str(),
                WritePng(mDisplay, mHost, mWidth, mHeight, o.png) ? "written" : "failed");
  return kGoOn;
}

int EditorHost::CloseAndOpenCycles() {
  const Options& o = mOptions;
  if (o.cycles <= 0) return kGoOn;
  long residentAtTwo = 0, residentAtLast = 0, heapAtTwo = 0, heapAtLast = 0;
  // Descriptors, threads and the server's top-level windows (every client's) after cycle 2 and the last.
  long descriptorsAtTwo = 0, threadsAtTwo = 0;
  int windowsAtTwo = 0;
  for (int i = 1; i <= o.cycles; ++i) {
    mEffect.Dispatch(Vst::effEditClose);
    IdleFor(mEffect, mDisplay, 2);
    if (mSecond) {
      mSecond->Dispatch(Vst::effEditClose);
      IdleFor(*mSecond, mDisplay, 2);
      mSecond->Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(mSecondHost));
      IdleFor(*mSecond, mDisplay, 3);
    }
    mEffect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(mHost));
    IdleFor(mEffect, mDisplay, 3);
    if (i == 2) {
      residentAtTwo = ResidentKiB();
      heapAtTwo = LiveHeapKiB();
      descriptorsAtTwo = OrvelTools::OpenDescriptors();
      threadsAtTwo = OrvelTools::StatusField("Threads");
      windowsAtTwo = static_cast<int>(ChildrenOf(mDisplay, DefaultRootWindow(mDisplay)).size());
    }
    residentAtLast = ResidentKiB();
    heapAtLast = LiveHeapKiB();
  }
  std::printf("cycles: %d, resident KiB after cycle 2: %ld, after cycle %d: %ld\n", o.cycles, residentAtTwo, o.cycles,
              residentAtLast);
  if (o.cycles >= 2) {
    XSync(mDisplay, False);
    std::printf("descriptors after cycle 2: %ld, after cycle %d: %ld; threads: %ld, %ld; top-level windows: %d, %zu\n",
                descriptorsAtTwo, o.cycles, OrvelTools::OpenDescriptors(), threadsAtTwo,
                OrvelTools::StatusField("Threads"), windowsAtTwo,
                ChildrenOf(mDisplay, DefaultRootWindow(mDisplay)).size());
  }
  if (heapAtLast >= 0)
    std::printf("live heap KiB after cycle 2: %ld, after cycle %d: %ld\n", heapAtTwo, o.cycles, heapAtLast);
  if (o.maxGrowth >= 0) {
    const bool heap = heapAtLast >= 0;
    const long growth = heap ? heapAtLast - heapAtTwo : residentAtLast - residentAtTwo;
    std::printf("%s growth %s\n", heap ? "live heap" : "resident",
                growth <= o.maxGrowth ? "within the margin" : "too large");
  }
  if (o.colour >= 0)
    std::printf("after the cycles, pixels not #%06lx: %ld\n", static_cast<unsigned long>(o.colour),
                PixelsNotOf(mDisplay, mHost, mWidth, mHeight, static_cast<unsigned long>(o.colour)));
  return kGoOn;
}

// A host saving the project, then opening it in a fresh instance: state first, editor after.
int EditorHost::RestoreInAFreshInstance() {
  const Options& o = mOptions;
  if (!o.restoreFresh) return kGoOn;
  const std::vector<char> chunk = mEffect.GetChunk();
  const std::vector<Window> before =
      o.hostedTitle.empty() ? std::vector<Window>{} : HostedWindows(mDisplay, o.hostedTitle);
  const std::vector<unsigned long> picture =
      before.empty() ? std::vector<unsigned long>{} : PixelsOf(mDisplay, before.front());
  mEffect.Dispatch(Vst::effEditClose);
  IdleFor(mEffect, mDisplay, 10);
  std::printf("first editor closed, hosted windows left: %zu\n", HostedWindows(mDisplay, o.hostedTitle).size());
  VstRender::HostedEffect fresh;
  if (!fresh.Load(o.plugin)) {
    std::fprintf(stderr, "vst-editor-host: fresh instance: %s\n", fresh.Error().c_str());
    return 1;
  }
  fresh.Open(44100.0, 256);
  fresh.Resume();
  std::printf("fresh instance: chunk of %zu bytes %s\n", chunk.size(), fresh.SetChunk(chunk) ? "taken" : "refused");
  Vst::ERect* freshRect = nullptr;
  fresh.Dispatch(Vst::effEditGetRect, 0, 0, &freshRect);
  const Window freshHost = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0,
                                               static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight), 0, 0, 0);
  XStoreName(mDisplay, freshHost, kHostWindowName);
  XMapWindow(mDisplay, freshHost);
  XSync(mDisplay, False);
  fresh.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(freshHost));
  IdleFor(fresh, mDisplay, 60);
  const std::vector<Window> restored = HostedWindows(mDisplay, o.hostedTitle);
  ReportHosted(mDisplay, restored, o.dialogPrefix, mHostedCount);
  if (!restored.empty() && !picture.empty())
    std::printf("restored hosted editor looks like the first instance's: %s\n",
                PixelsOf(mDisplay, restored.front()) == picture ? "yes" : "no");
  fresh.Dispatch(Vst::effEditClose);
  IdleFor(fresh, mDisplay, 5);
  XDestroyWindow(mDisplay, freshHost);
  return kGoOn;
}

int EditorHost::Finish() {
  const Options& o = mOptions;
  // Copied from the editor: the clipboard keeps the selection past the editor's window.
  if (o.reportUnload)
    std::printf("the clipboard has an owner: %s\n",
                XGetSelectionOwner(mDisplay, XInternAtom(mDisplay, "CLIPBOARD", False)) != None ? "yes" : "no");
  mEffect.Dispatch(Vst::effEditClose);
  IdleFor(mEffect, mDisplay, 2);
  if (mSecond) {
    mSecond->Dispatch(Vst::effEditClose);
    IdleFor(*mSecond, mDisplay, 2);
    mSecond.reset();
    XDestroyWindow(mDisplay, mSecondHost);
  }
  if (!o.saveChunk.empty()) {
    const std::vector<char> chunk = mEffect.GetChunk();
    std::ofstream out(o.saveChunk, std::ios::binary);
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    std::printf("chunk of %zu bytes %s\n", chunk.size(), out.good() ? "saved" : "not saved");
  }
  XSync(mDisplay, False);
  std::printf("X errors: %d\n", gXErrors.load());
  for (const int calls : gModalReports) std::printf("a menu or dialog stayed open across %d idle calls\n", calls);
  std::printf("longest effEditIdle call: %.1f ms\n", gLongestIdleMs.load());
  XDestroyWindow(mDisplay, mHost);
  XCloseDisplay(mDisplay);
  if (o.reportUnload) {
    mAudio.Stop();
    mEffect.Unload();
#ifdef EDITOR_HOST_ASAN
    std::printf("library kept loaded for the sanitizer\n");
#else
    void* again = dlopen(o.plugin.c_str(), RTLD_NOW | RTLD_NOLOAD);
    std::printf("library still mapped after its unload: %s\n", again != nullptr ? "yes" : "no");
    if (again != nullptr) dlclose(again);
#endif
    // A child still running (an opener) ends first: then it is seen whether anyone reaps it.
    const int64_t giveUp = NowNs() + 5000000000LL;
    while (ZombieChildren(true) > 0 && NowNs() < giveUp) usleep(10000);
    std::printf("children left unreaped after the unload: %d\n", ZombieChildren());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  Options options;
  if (const int refused = ParseCommandLine(argc, argv, options); refused != 0) return refused;
  StartTimeout(options.timeoutSeconds);
  if (options.guiThreadSeconds > 0) return GuiThreads(options);
  EditorHost host(options);
  return host.Run();
}
