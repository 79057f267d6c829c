#pragma once
// The editor host's shared helpers: X windows and pictures, idle calls, the hand's pointer and keys, process figures
// and state chunks (defined in the .cpp files of those names).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/vst-render/HostedEffect.h"

#if defined(__SANITIZE_ADDRESS__)
#define EDITOR_HOST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EDITOR_HOST_ASAN 1
#endif
#endif

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace VstEditorHost {

// Windows.cpp: the X errors, the windows on screen and their pictures

extern std::atomic<int> gXErrors;
extern const char kHostWindowName[];

// The dialog answerer's connection: its errors (a box gone between two requests) are not the plug-in's.
extern std::atomic<Display*> gAnswererDisplay;

int CountXError(Display* display, XErrorEvent*);
extern std::string gHostedTitle;

// The plug-in's menus (override-redirect windows) and dialogs (titled windows that are neither ours nor hosted
// editors) now on screen.
std::set<Window> PluginModalWindows(Display* display);

// Every top-level window of the plug-in's menus and dialogs that still exists, shown or not: those a close left
// for a later idle call to destroy are counted too.
std::size_t PluginModalWindowsExisting(Display* display);

// Each viewable top-level window that is not one of the host's: what a window manager is told about it.
void ReportTopLevels(Display* display, Window host, Window secondHost);

// Every window of the editor told that all of it must be drawn again, as a server does when it uncovers them.
void ExposeWhole(Display* display, Window window);

// The columns of a curve graph (20 Hz to 20 kHz, log, across its width) whose pixels differ between two pictures
// of it, reported as the frequencies they span; then those where a pixel changed by more than half its range, which
// a curve's smoothing leaves alone unless the curve moved by about half a pixel or more.
void CompareGraph(XImage* before, XImage* after, int width, int height);

// The children of window.
std::vector<Window> ChildrenOf(Display* display, Window window);

// Pixels of the window's rectangle that are not colour.
long PixelsNotOf(Display* display, Window window, int width, int height, unsigned long colour);

bool WritePng(Display* display, Window window, int x, int y, int width, int height, const std::string& path);
bool WritePng(XImage* image, int width, int height, const std::string& path);
bool WritePng(Display* display, Window window, int width, int height, const std::string& path);

// The top-level windows titled with prefix that are shown, oldest first.
std::vector<Window> HostedWindows(Display* display, const std::string& prefix);

std::vector<unsigned long> PixelsOf(Display* display, Window window);

// Reports each hosted editor window, pictured as prefix-hosted-N.png when prefix is given.
void ReportHosted(Display* display, const std::vector<Window>& windows, const std::string& prefix, int& count);

// Idle.cpp: the host's idle calls and what they count

double MillisecondsSince(std::chrono::steady_clock::time_point start);
extern std::atomic<double> gLongestIdleMs;
int64_t NowNs();
void StartIdleWatchdog();
void TimedIdle(VstRender::HostedEffect& effect);
extern std::vector<int> gModalReports;

// --while-open: what the host sends, once, while a menu or dialog is open.
extern std::function<void()> gWhileOpen;

extern bool gWhileOpenMenu;
extern bool gWhileOpenSent;

// At least calls idle calls, and more while the plug-in shows a menu or dialog (which the idle calls drive) and
// for a while after the last one went, as the next one of a chain may follow.
void IdleFor(VstRender::HostedEffect& effect, Display* display, int calls);

// Gives up when the host has not finished in time.
void StartTimeout(int seconds);

// HostFigures.cpp: what the process holds

long ResidentKiB();

// The bytes the plug-in and the host hold on the heap, where the allocator can tell; else -1.
long LiveHeapKiB();

// Children of this process that ended and were never reaped (or, with running, those still running).
int ZombieChildren(bool running = false);

// The bytes the process holds on the heap now (large blocks mapped on their own included).
long LiveHeapBytes();

// Hand.cpp: a user's hand at the editor

// The pointer brought to (x, y) of window as a hand brings it: from a little above and to the left, in motion
// steps with the editor running between them, then a rest.
void HandMove(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y);

// One notch of the wheel up at (x, y), approached as a hand does.
void Wheel(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y);

void HandKey(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y, const char* key);

// A mouse drag made with XTest, as a user's would come: press at (x, y) of window, move dy in steps, release; the
// editor runs between the steps, and settleCalls idle calls after the release. Reports what the host heard about it;
// timed, also how long after the press the host's begin-edit came.
void Drag(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y, int dy, int settleCalls = 20,
          bool timed = false);

// A click made with XTest at (x, y) of window; the editor runs (and any menu it opens) until it is answered.
void Click(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y);

enum class HandAction { kClick, kHover, kKeys, kEditor, kEdits, kShot, kRepaintCheck, kReopenCheck };

// Stale pixels left by drawing only what changed show as a difference from the same state drawn whole.
void RepaintCheck(VstRender::HostedEffect& effect, Display* display, Window host, int width, int height,
                  const std::string& prefix, bool reopen);

// One step of a user at the editor; what the host heard is reported by kEdits.
void HandStep(VstRender::HostedEffect& effect, Display* display, Window host, HandAction action, int x, int y,
              const std::string& text, int width, int height);

// The pointer brought to x, y of the window and left there a moment (the server's focus follows it).
void RestPointerAt(Display* display, Window window, int x, int y);

// The pointer rests at x, y of the window, then the key.
void PressKeyAt(Display* display, Window window, int x, int y, KeySym symbol);

std::vector<float> ParamValues(VstRender::HostedEffect& effect);

// The parameters of second that changed since before, and those that first has too (by name), equal in value or not.
void CompareParams(VstRender::HostedEffect& first, VstRender::HostedEffect& second, const std::vector<float>& before);

// StateLoads.cpp: states made, loaded and compared

// Two states told apart by parameter 1, loaded by two threads at once, rounds times. What stays must be one of them.
void ChunkRace(VstRender::HostedEffect& effect, Display* display, int rounds);

// What an editor's state names: the skin (empty: the global one) and the values of every skin's objects.
struct WantedState {
  std::string skin;
  float engine = 0;
  std::map<std::string, std::string> params, strings, counts;
  int extraParams = 0;
};

// The plug-in's own chunk with its engine at the wanted value and editor part.
std::vector<char> MakeChunk(VstRender::HostedEffect& effect, const WantedState& wanted);

void StateOrder(VstRender::HostedEffect& effect, Display* display, Window host, const std::string& order);

}  // namespace VstEditorHost
