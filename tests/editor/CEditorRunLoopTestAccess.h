#pragma once
// What the tests read of the editors' run loops: how many editors use them and the loop bound to the calling thread.
#include <mutex>
#include <thread>

#include "plugin/editor/CEditorRunLoop.h"

namespace Orvel::Audio::Plugin {

struct CEditorRunLoopTestAccess {
  static int GetUserCount(const CEditorRunLoop& loop) {
    const std::lock_guard<std::mutex> guard(loop.mLock);
    return loop.mUsers;
  }
  static GUI::CRunLoop* GetLoop(const CEditorRunLoop& loop) {
    const std::lock_guard<std::mutex> guard(loop.mLock);
    for (const auto& entry : loop.mEntries)
      if (entry->thread == std::this_thread::get_id()) return entry->loop;
    return nullptr;
  }
};

}  // namespace Orvel::Audio::Plugin
