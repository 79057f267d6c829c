#pragma once
// The fixture of tests that drive our windows with XTest input from the anchor connection and pump a run loop
// of the test's thread; skipped without a server or XTest.
#include <gtest/gtest.h>

#include <functional>

#include "platform/runloop/CRunLoop.h"
#include "tests/x11/XServerSupport.h"

namespace OrvelTest {

class CXTestServer : public testing::Test {
 protected:
  void SetUp() override {
    display = AnchorDisplay();
    if (!display) GTEST_SKIP() << "no X server";
    if (!HasXTest(display)) GTEST_SKIP() << "no XTest";
    loop.BindToCurrentThread();
  }
  bool PumpUntil(const std::function<bool()>& done) { return OrvelTest::PumpUntil(display, loop, done); }
  void Key(KeySym symbol, bool shift = false) { TapKey(display, symbol, shift); }

  Display* display = nullptr;
  Orvel::GUI::CRunLoop loop;
};

}  // namespace OrvelTest
