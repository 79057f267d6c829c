#pragma once
// The process's models loaded from one file each and shared by every plug-in instance that names that file,
// counted by use. Used only on the model thread, so it takes no lock of its own.
#include <string>

namespace Orvel::System {
class CMessageLoopThread;
}
namespace Orvel::AppEngine {
class CSkinModel;
}

namespace Orvel::Audio::Plugin::SharedModels {

// Model thread. The model of path, counted up when present, else loaded on the thread's timers (created set);
// null when the file gives an error, and then nothing is kept and the next call tries again. Paths compare byte
// for byte.
AppEngine::CSkinModel* Acquire(const std::string& path, System::CMessageLoopThread& thread, bool& created);
// Model thread. One use fewer; the last deletes the model.
void Release(const std::string& path);

}  // namespace Orvel::Audio::Plugin::SharedModels
