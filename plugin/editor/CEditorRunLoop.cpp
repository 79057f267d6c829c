#include "plugin/editor/CEditorRunLoop.h"

#include <algorithm>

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
  mEntries.clear();
}

CEditorRunLoop::Entry* CEditorRunLoop::FindThread(std::thread::id thread) {
  for (const std::unique_ptr<Entry>& entry : mEntries)
    if (entry->thread == thread) return entry.get();
  return nullptr;
}

GUI::CRunLoop* CEditorRunLoop::Acquire() {
  std::lock_guard<std::mutex> guard(mLock);
  const std::thread::id self = std::this_thread::get_id();
  Entry* entry = FindThread(self);
  if (entry == nullptr) {
    auto made = std::make_unique<Entry>();
    made->thread = self;
    if (GUI::CRunLoop* current = GUI::CRunLoop::GetCurrent()) {
      made->loop = current;
    } else {
      made->owned = std::make_unique<GUI::CRunLoop>();
      made->loop = made->owned.get();
    }
    entry = made.get();
    mEntries.push_back(std::move(made));
  }
  ++entry->users;
  ++mUsers;
  return entry->loop;
}

void CEditorRunLoop::Release(GUI::CRunLoop* loop) {
  std::lock_guard<std::mutex> guard(mLock);
  const auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                  [loop](const std::unique_ptr<Entry>& entry) { return entry->loop == loop; });
  if (found == mEntries.end() || (*found)->users <= 0) return;
  --(*found)->users;
  --mUsers;
  // The last editor: the clipboard keeps the connection no longer. Were it closed among the process's exit
  // handlers instead, the GL libraries that hooked the connection could be gone by then.
  if (mUsers == 0 && (*found)->loop->IsCurrentThread()) System::CClipboard::ReleaseSystemClipboard();
  DropIfUnused();
}

void CEditorRunLoop::DropIfUnused() {
  const auto found = std::find_if(mEntries.begin(), mEntries.end(), [](const std::unique_ptr<Entry>& entry) {
    return entry->thread == std::this_thread::get_id();
  });
  if (found == mEntries.end()) return;
  Entry& entry = **found;
  if (entry.users > 0) return;
  // A loop of the host's (or a test's) is its owner's to keep; it is only forgotten.
  if (entry.owned != nullptr) {
    // Windows or the clipboard still on the connection have their descriptor in the loop.
    if (GUI::WindowSystem::IsConnectionInUseBy(*entry.loop)) return;
    // A timer still registered (an opener a skin or menu watches, which goes with the editor's members after this
    // release) would be removed from a loop that is gone.
    if (entry.loop->GetTimerCount() > 0) return;
    GUI::WindowSystem::ForgetRunLoop(*entry.loop);
  }
  mEntries.erase(found);
}

int CEditorRunLoop::Pump() {
  GUI::CRunLoop* loop = nullptr;
  {
    std::lock_guard<std::mutex> guard(mLock);
    if (Entry* entry = FindThread(std::this_thread::get_id())) loop = entry->loop;
  }
  if (loop == nullptr || !loop->IsCurrentThread()) return 0;
  const int handled = GUI::WindowSystem::PumpGUI(*loop);
  std::lock_guard<std::mutex> guard(mLock);
  DropIfUnused();
  return handled;
}

}  // namespace Orvel::Audio::Plugin
