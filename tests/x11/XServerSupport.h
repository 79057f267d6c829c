#pragma once
// Helpers of the tests that need an X server: an anchor connection of the test's own, and a private
// Xvfb that a test may kill.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/windowing/WindowId.h"

namespace Orvel::GUI {
class CRunLoop;
}
namespace Orvel::GUI::X11 {
class CXConnection;
}

namespace OrvelTest {

// The test's own connection to $DISPLAY, held for the whole program (a server that resets when its
// last client leaves would otherwise refuse connections between tests). Null without a server.
Display* AnchorDisplay();

// Top-level windows on the root marked as ours by a property whose name starts with prefix (the library
// copy's prefix, then the window's kind).
std::vector<Window> WindowsWithKindPrefix(Display* display, const std::string& prefix);

// A window as the toolkit names it, and back.
inline Orvel::Core::WindowId AsWindowId(Window window) {
  return Orvel::Core::MakeWindowId(window);
}
inline Window XIdOf(Orvel::Core::WindowId window) {
  return static_cast<Window>(Orvel::Core::GetWindowIdValue(window));
}
// A window as a host hands it to an editor's open.
Orvel::Core::WindowId AsHostWindow(Window window);

// Whether the window and all its ancestors are mapped.
bool WindowViewable(Display* display, Window window);

// How many viewable top-level windows on the root carry the title name.
int ViewableWindowsTitled(Display* display, const std::string& name);

// One pixel of a window as the server holds it, 0xRRGGBB; 0x010203 when it cannot be read.
unsigned long ServerPixel(Display* display, Window window, int x, int y);

// Waits about a second for the next event of the type on the window, dropping the others on the way.
bool WaitForEvent(Display* display, Window window, int type, XEvent* out);

// An override-redirect window on the root that gets the events of the mask (and its own mapping), mapped and
// shown; 0 when it never showed.
Window MapInputWindow(Display* display, int left, int top, int width, int height, long eventMask);

// Drops every event the server has sent so far.
void DrainEvents(Display* display);

// Moves the real pointer to the screen's bottom-right corner, away from every window of the tests.
void ParkPointer(Display* display);

// A plain window of the size at the root's origin, mapped; the hosts of the framework's native widgets.
Window MapHostWindow(Display* display, int width, int height);
// An override-redirect host at the root position, mapped raised: no window manager moves it.
Window MapOverrideHost(Display* display, int left, int top, int width, int height);
// Destroys a host window, when there is a server and a window, and waits for the server.
void DestroyHostWindow(Display* display, Window window);

// A property of format 32 (up to 64 items); empty when the window has none.
std::vector<long> LongProperty(Display* display, Window window, const char* name);

// A pointer motion at the window's point, sent to a window of ours as the server would.
void SendMotion(Display* display, Window window, int x, int y);

// What a window manager sends when the user clicks the close button.
void SendCloseRequest(Display* display, Window window);

// In XServerInput.cpp (needs XTest):
// Whether the server fakes input for the tests.
bool HasXTest(Display* display);
// Presses and releases the key, with Shift held around it when shift; waits for the server to take them.
void TapKey(Display* display, KeySym symbol, bool shift = false);
// Moves the pointer to the root position and clicks the left button there; waits for the server to take it.
void ClickAt(Display* display, int x, int y);
// A modifier key held around a pointer action: Shift_L, Control_L or Alt_L (Mod1).
enum class EHeld { kNone, kShift, kControl, kAlt };
// Button 1 (left) or 3 (right) pressed and released at the root position, with the modifier held.
void ClickButtonAt(Display* display, int x, int y, unsigned int button, EHeld held = EHeld::kNone);
// Two left clicks at the root position, well inside the platform's double-click interval.
void DoubleClickAt(Display* display, int x, int y);
// Presses the button at (x0, y0), moves to (x1, y1) in steps of equal size, releases there; modifier held
// throughout.
void DragInSteps(Display* display, int x0, int y0, int x1, int y1, int steps, EHeld held = EHeld::kNone,
                 unsigned int button = 1);
// Wheel notches at the root position: up (button 4) or down (button 5).
void WheelAt(Display* display, int x, int y, bool up, int notches = 1);
// '+' and '-' of the keypad: no Shift needed, which would switch controls to fine mode.
void TapKeypadAdd(Display* display);
void TapKeypadSubtract(Display* display);

// In XServerPump.cpp (needs the X11 platform library):
// A library connection to $DISPLAY, tried for about a second (a resetting server refuses for a while).
std::shared_ptr<Orvel::GUI::X11::CXConnection> OpenXConnection();
// Pumps the GUI side until done() or for the rounds (5 ms each, about two seconds by default); false when
// done() never came.
bool PumpUntil(Display* display, Orvel::GUI::CRunLoop& loop, const std::function<bool()>& done, int rounds = 400);

// A private Xvfb of its own; Kill takes it down with SIGKILL, as a crashing server would go. screen is Xvfb's
// WIDTHxHEIGHTxDEPTH of screen 0.
class CPrivateXServer {
 public:
  explicit CPrivateXServer(const char* screen = "320x240x24");
  ~CPrivateXServer();
  bool IsRunning() const { return mPid > 0; }
  const std::string& GetName() const { return mName; }
  void Kill();

 private:
  pid_t mPid = -1;
  std::string mName;
};

}  // namespace OrvelTest
