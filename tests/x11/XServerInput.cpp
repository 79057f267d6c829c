/*
 * Feeds synthetic keyboard and mouse input to the X server through the XTest extension, so it
 * arrives the way real device input does. The senders queue their fake events without delay and
 * end with XSync, which returns once the server has processed them. Passing False leaves events
 * already queued for the client in place, so the caller still has to pump them. Coordinates are
 * those of the screen.
 */
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/x11/XServerSupport.h"

namespace OrvelTest {

// The call requires all four outputs, but only its yes or no answer matters here.
bool HasXTest(Display* display) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  return XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
}

void TapKey(Display* display, KeySym symbol, bool shift) {
  const KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
  // Shift goes down before the key and up after it, because a key code alone does not select the
  // shifted symbol.
  if (shift) XTestFakeKeyEvent(display, shiftKey, True, 0);
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), True, 0);
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), False, 0);
  if (shift) XTestFakeKeyEvent(display, shiftKey, False, 0);
  XSync(display, False);
}

void ClickAt(Display* display, int x, int y) {
  // Screen -1 means the one the pointer is on. The motion comes first, since a button event
  // carries no position.
  XTestFakeMotionEvent(display, -1, x, y, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  XSync(display, False);
}

namespace {

KeySym HeldSymbol(EHeld held) {
  switch (held) {
    case EHeld::kShift:
      return XK_Shift_L;
    case EHeld::kControl:
      return XK_Control_L;
    case EHeld::kAlt:
      return XK_Alt_L;
    case EHeld::kNone:
      break;
  }
  // No modifier: Hold then sends nothing.
  return NoSymbol;
}

void Hold(Display* display, EHeld held, bool down) {
  const KeySym symbol = HeldSymbol(held);
  if (symbol != NoSymbol) XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, 0);
}

}  // namespace

void ClickButtonAt(Display* display, int x, int y, unsigned int button, EHeld held) {
  XTestFakeMotionEvent(display, -1, x, y, 0);
  Hold(display, held, true);
  XTestFakeButtonEvent(display, button, True, 0);
  XTestFakeButtonEvent(display, button, False, 0);
  Hold(display, held, false);
  XSync(display, False);
}

void DoubleClickAt(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, 0);
  // Both clicks go out with no delay and no motion between them, so they land close enough to pair
  // up.
  for (int i = 0; i < 2; ++i) {
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
  }
  XSync(display, False);
}

void DragInSteps(Display* display, int x0, int y0, int x1, int y1, int steps, EHeld held, unsigned int button) {
  // Guards the division below; zero or negative steps become a single jump.
  if (steps < 1) steps = 1;
  XTestFakeMotionEvent(display, -1, x0, y0, 0);
  Hold(display, held, true);
  XTestFakeButtonEvent(display, button, True, 0);
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on the end point: from 10 to 20
    // in 3 steps gives 13, 16, 20.
    XTestFakeMotionEvent(display, -1, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, 0);
    XSync(display, False);
  }
  XTestFakeButtonEvent(display, button, False, 0);
  Hold(display, held, false);
  XSync(display, False);
}

void WheelAt(Display* display, int x, int y, bool up, int notches) {
  XTestFakeMotionEvent(display, -1, x, y, 0);
  // X reports the wheel as buttons, 4 for up and 5 for down, with one press and release per notch.
  const unsigned int button = up ? 4 : 5;
  for (int i = 0; i < notches; ++i) {
    XTestFakeButtonEvent(display, button, True, 0);
    XTestFakeButtonEvent(display, button, False, 0);
  }
  XSync(display, False);
}

void TapKeypadAdd(Display* display) {
  TapKey(display, XK_KP_Add);
}

void TapKeypadSubtract(Display* display) {
  TapKey(display, XK_KP_Subtract);
}

}  // namespace OrvelTest
