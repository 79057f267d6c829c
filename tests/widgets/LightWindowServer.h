#pragma once
// The fixture of widget tests under a real server: a focused top-level window of ours whose content hosts a light
// widget tree (a plain face at its root) through an adapter, driven with XTest and pumped on the test's thread.
#include <poll.h>

#include "gui/native/CIsolationWidget.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/window/CWindow.h"
#include "platform/windowing/CGuiPump.h"
#include "tests/lightwidgets/LightFixtures.h"
#include "tests/x11/XTestServer.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

namespace OrvelTest {

class CLightTreeOwnerWindow final : public Orvel::GUI::CWindow {
 protected:
  bool DoCreate(Orvel::GUI::WindowSystem::WindowHandle parent) override { return CreateWindow(parent); }
};

class CLightWindowServer : public CXTestServer {
 protected:
  CLightWindowServer(const char* title, int width, int height, Orvel::Graphics::CRGBColor face)
      : root(new CTestWidget("face", Orvel::Core::C2DRectangle(0, 0, width, height), nullptr, face)),
        adapter(root, 1),
        mTitle(title),
        mSize(width, height) {}

  void SetUp() override {
    CXTestServer::SetUp();
    if (IsSkipped()) return;
    ParkPointer(display);
    content.SetSize(mSize);
    owner.SetContent(&content, false);
    owner.SetTitle(mTitle);
    owner.SetPosition(Orvel::Core::C2DPoint(60, 60));
    ASSERT_TRUE(owner.CreateWithParent(nullptr));
    ASSERT_TRUE(adapter.Create(content));
    owner.SetFocus(true);
    ASSERT_TRUE(PumpUntil([&] { return owner.HasFocus(); }));
  }
  // Clears the tree: whatever it points at must outlive TearDown, not the fixture.
  void TearDown() override {
    if (display == nullptr) return;
    adapter.Clear();
    if (owner.IsCreated()) owner.Close();
    Settle(4);
    owner.SetContent(nullptr, false);
  }
  void Settle(int rounds = 10) {
    for (int i = 0; i < rounds; ++i) {
      XSync(display, False);
      Orvel::GUI::WindowSystem::PumpGUI(loop);
      poll(nullptr, 0, 5);
    }
  }

  Orvel::GUI::CCustomWidget content;
  CLightTreeOwnerWindow owner;
  CTestWidget* root;
  Orvel::GUI::CLightWidgetAdapter adapter;

 private:
  const char* mTitle;
  Orvel::Core::C2DSize mSize;
};

}  // namespace OrvelTest
