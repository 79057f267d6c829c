#include "plugin/editor/CEditorRunLoop.h"

#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CClipboard.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/windowing/WindowSystem.h"

namespace Orvel::Audio::Plugin {

CEditorRunLoop& CEditorRunLoop::Get() {
  // A function-local static: destroyed when this copy of the library is unloaded.
  static CEditorRunLoop instance;
  return instance;
}

CEditorRunLoop::~CEditorRunLoop() {
  mOwned.reset();
  mLoop = nullptr;
}

GUI::CRunLoop* CEditorRunLoop::Acquire() {
  std::lock_guard<std::mutex> guard(mLock);
  if (mLoop == nullptr) {
    if (GUI::CRunLoop* current = GUI::CRunLoop::GetCurrent()) {
      mLoop = current;
    } else {
      mOwned = std::make_unique<GUI::CRunLoop>();
      mLoop = mOwned.get();
    }
  } else if (mUsers == 0 && mOwned != nullptr && !mLoop->IsCurrentThread()) {
    // Left behind by a release on another thread, and nobody uses it: it moves to this thread.
    mLoop->BindToCurrentThread();
  }
  ++mUsers;
  return mLoop;
}

void CEditorRunLoop::Release() {
  std::lock_guard<std::mutex> guard(mLock);
  if (mUsers <= 0) return;
  --mUsers;
  // The last editor: the clipboard keeps the connection no longer. Were it closed among the process's exit
  // handlers instead, the GL libraries that hooked the connection could be gone by then.
  if (mUsers == 0 && mLoop != nullptr && mLoop->IsCurrentThread()) System::CClipboard::ReleaseSystemClipboard();
  DropIfUnused();
}

void CEditorRunLoop::DropIfUnused() {
  if (mUsers > 0 || mLoop == nullptr) return;
  // A loop of the host's (or a test's) is its owner's to keep; it is only forgotten.
  if (mOwned == nullptr) {
    mLoop = nullptr;
    return;
  }
  // Windows or the clipboard still on the connection have their descriptor in the loop.
  if (GUI::WindowSystem::IsConnectionInUse()) return;
  // A timer still registered (an opener a skin or menu watches, which goes with the editor's members after this
  // release) would be removed from a loop that is gone.
  if (mLoop->GetTimerCount() > 0) return;
  // Elsewhere the loop's thread would keep a dangling current loop.
  if (!mLoop->IsCurrentThread()) return;
  mOwned.reset();
  mLoop = nullptr;
}

int CEditorRunLoop::Pump() {
  GUI::CRunLoop* loop = nullptr;
  {
    std::lock_guard<std::mutex> guard(mLock);
    loop = mLoop;
  }
  if (loop == nullptr || !loop->IsCurrentThread()) return 0;
  const int handled = GUI::WindowSystem::PumpGUI(*loop);
  std::lock_guard<std::mutex> guard(mLock);
  DropIfUnused();
  return handled;
}

}  // namespace Orvel::Audio::Plugin
