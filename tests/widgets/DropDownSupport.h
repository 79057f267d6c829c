#pragma once
// A hosted tree whose host posts to a run loop of the test's thread, as a real editor's does: what a
// widget posts runs only when the test pumps the loop.
#include <memory>

#include "platform/runloop/CRunLoop.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"
#include "tests/lightwidgets/LightFixtures.h"

namespace OrvelTest::InputSteps {

class CPostingHost final : public CFakeHost {
 public:
  explicit CPostingHost(Orvel::GUI::CRunLoop& loop) : mInvoker(&loop) {}
  Orvel::System::IThreadInvoker* GetThreadInvoker() override { return &mInvoker; }

 private:
  Orvel::GUI::CRunLoopThreadInvoker mInvoker;
};

struct CPostingTree {
  explicit CPostingTree(C2DSize size = {200, 200})
      : host(loop),
        manager(&host),
        root(new CTestWidget("root", C2DRectangle(C2DPoint(), size))),
        mouse(root.get(), &manager),
        keys(&manager) {
    host.keys = &keys;
    root->SetHost(&host, &manager);
  }
  // Runs what was posted, and what that posted in turn.
  void RunLoop() {
    while (loop.Pump() > 0) {
    }
  }
  Orvel::GUI::CRunLoop loop;
  CPostingHost host;
  Orvel::GUI::CLightInputManager manager;
  std::unique_ptr<CTestWidget> root;
  Orvel::GUI::CLightMouseRouter mouse;
  Orvel::GUI::CLightKeyboardRouter keys;
};

}  // namespace OrvelTest::InputSteps
