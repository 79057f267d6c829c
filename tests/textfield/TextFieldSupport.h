#pragma once
// A real window of ours holding text fields, keys sent through XTest, and a text value that logs
// every write and its capture.
#include <gtest/gtest.h>
#include <poll.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/objects/CCaptureString.h"
#include "gui/controls/CButton.h"
#include "gui/controls/CDefaultButtonManager.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/text/CTextEditBoxBase.h"
#include "gui/window/CWindow.h"
#include "platform/windowing/CGuiPump.h"
#include "tests/x11/XTestServer.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace OrvelTest {

using Log = std::vector<std::string>;

// Logs "=text" for each write, "begin" and "end" for the capture.
class CLoggedText final : public Orvel::DataModel::Objects::CCaptureText {
 public:
  void SetValue(const char* text) override {
    log.push_back(std::string("=") + (text ? text : ""));
    CCaptureText::SetValue(text);
  }
  void BeginCapture() override {
    log.push_back("begin");
    CCaptureText::BeginCapture();
  }
  void EndCapture() override {
    log.push_back("end");
    CCaptureText::EndCapture();
  }
  Log log;
};

class CTextPanel final : public Orvel::GUI::CWindow {
 protected:
  bool DoCreate(Orvel::GUI::WindowSystem::WindowHandle parent) override { return CreatePanel(parent); }
};

class TextFieldServer : public CXTestServer {
 protected:
  void SetUp() override {
    CXTestServer::SetUp();
    if (IsSkipped()) return;
    content.SetSize(Orvel::Core::C2DSize(300, 100));
    window.SetContent(&content, false);
    window.SetPosition(Orvel::Core::C2DPoint(100, 100));
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    window.SetFocus(true);
    ASSERT_TRUE(PumpUntil([&] { return window.HasFocus(); }));
  }
  void TearDown() override {
    if (display == nullptr) return;  // skipped: no server to settle
    if (window.IsCreated()) window.Close();
    Settle(2);
  }
  // Makes the field under the content at y.
  void Add(Orvel::GUI::Widgets::CTextEditBoxBase& box, int y) {
    box.SetPosition(Orvel::Core::C2DPoint(10, y));
    box.SetSize(Orvel::Core::C2DSize(200, 23));
    ASSERT_TRUE(box.Create(content));
  }
  bool PumpUntil(const std::function<bool()>& done) { return OrvelTest::PumpUntil(display, loop, done, 600); }
  void Settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) {
      XSync(display, False);
      Orvel::GUI::WindowSystem::PumpGUI(loop);
      poll(nullptr, 0, 5);
    }
  }
  void Press(KeySym symbol, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, 0);
    XSync(display, False);
  }
  // A key pressed and released with modifiers held around it.
  void Key(KeySym symbol, std::vector<KeySym> modifiers = {}) {
    for (KeySym m : modifiers) Press(m, true);
    Press(symbol, true);
    Press(symbol, false);
    for (KeySym m : modifiers) Press(m, false);
    Settle(4);
  }

  Orvel::GUI::CCustomWidget content;
  CTextPanel window;
};

}  // namespace OrvelTest
