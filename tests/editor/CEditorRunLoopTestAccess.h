#pragma once
// What the tests read of the editors' run loop: how many editors use it and the loop bound now.
#include <mutex>

#include "plugin/editor/CEditorRunLoop.h"

namespace Orvel::Audio::Plugin {

struct CEditorRunLoopTestAccess {
  static int GetUserCount(const CEditorRunLoop& loop) {
    const std::lock_guard<std::mutex> guard(loop.mLock);
    return loop.mUsers;
  }
  static GUI::CRunLoop* GetLoop(const CEditorRunLoop& loop) {
    const std::lock_guard<std::mutex> guard(loop.mLock);
    return loop.mLoop;
  }
};

}  // namespace Orvel::Audio::Plugin
