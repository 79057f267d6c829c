#pragma once
// A hand on the X server's pointer, made of XTest events as a user's come: motion in steps, rests, presses and
// releases, with the program under test running between them (the pump: a host's idle call, a run loop's turn).
// Positions are in a window's coordinates.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <utility>

namespace OrvelTest {

class CHand {
 public:
  // The pump runs the program once; it is called after every event and while resting.
  CHand(Display* display, Window window, std::function<void()> pump)
      : mDisplay(display), mWindow(window), mPump(std::move(pump)) {}

  // One motion event onto (x, y): a warp, a tablet, a touch screen.
  void Warp(int x, int y) {
    Motion(x, y);
    Pump();
  }
  // From where the hand is to (x, y) in steps motion events, the program running after each.
  void Approach(int x, int y, int steps) {
    if (steps < 1) steps = 1;
    const int fromX = mX, fromY = mY;
    for (int i = 1; i <= steps; ++i) {
      Motion(fromX + (x - fromX) * i / steps, fromY + (y - fromY) * i / steps);
      Pump();
    }
  }
  // Still for ms milliseconds while the program runs.
  void Rest(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
      Pump();
    } while (std::chrono::steady_clock::now() < end);
  }
  void Press(unsigned button = 1) {
    XTestFakeButtonEvent(mDisplay, button, True, CurrentTime);
    Pump();
  }
  void Release(unsigned button = 1) {
    XTestFakeButtonEvent(mDisplay, button, False, CurrentTime);
    Pump();
  }
  // Motion and press in one go, as a host that forwards a press with its motion: the program sees both at once.
  void WarpAndPress(int x, int y, unsigned button = 1) {
    Motion(x, y);
    XTestFakeButtonEvent(mDisplay, button, True, CurrentTime);
    Pump();
  }
  void Click(int x, int y, int steps = 1) {
    Approach(x, y, steps);
    Press();
    Release();
  }
  // Away to (x, y) in a few steps, then a short rest.
  void Leave(int x, int y, int steps = 3) {
    Approach(x, y, steps);
    Rest(50);
  }
  int X() const { return mX; }
  int Y() const { return mY; }

 private:
  void Motion(int x, int y) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(mDisplay, mWindow, DefaultRootWindow(mDisplay), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), rootX, rootY, CurrentTime);
    mX = x;
    mY = y;
  }
  void Pump() {
    XSync(mDisplay, False);
    mPump();
  }

  Display* mDisplay;
  Window mWindow;
  std::function<void()> mPump;
  int mX = 0, mY = 0;
};

}  // namespace OrvelTest
