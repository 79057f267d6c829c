#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/x11/XServerSupport.h"

namespace OrvelTest {

bool HasXTest(Display* display) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  return XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
}

void TapKey(Display* display, KeySym symbol, bool shift) {
  const KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
  if (shift) XTestFakeKeyEvent(display, shiftKey, True, 0);
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), True, 0);
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), False, 0);
  if (shift) XTestFakeKeyEvent(display, shiftKey, False, 0);
  XSync(display, False);
}

void ClickAt(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  XSync(display, False);
}

}  // namespace OrvelTest
