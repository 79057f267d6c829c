#include "core/threads/CThread.h"

namespace Orvel::System {

namespace {
struct StartRecord {
  CThread::Function function;
  void* argument;
};
}  // namespace

CThread::CThread(Function function, void* argument, bool startNow) : mArgument(argument), mFunction(function) {
  if (startNow) Start();
}

CThread::~CThread() {
  mFunction = nullptr;
  if (mJoinable) pthread_detach(mHandle);
}

void* CThread::Run(void* record) {
  // The thread works from its own copy, so it never reads the object after it was started.
  StartRecord start = *static_cast<StartRecord*>(record);
  delete static_cast<StartRecord*>(record);
  if (start.function != nullptr) start.function(start.argument);
  return nullptr;
}

int CThread::Start() {
  if (mJoinable) pthread_detach(mHandle);  // a second start must not leak the first thread
  auto* record = new StartRecord{mFunction, mArgument};
  const int result = pthread_create(&mHandle, nullptr, &CThread::Run, record);
  if (result != 0) {
    delete record;
    mJoinable = false;
    return result;
  }
  mStarted = true;
  mJoinable = true;
  return 0;
}

void CThread::Cancel() {
  if (mJoinable) pthread_cancel(mHandle);
}

bool CThread::IsCurrentThread() const {
  return mStarted && pthread_equal(pthread_self(), mHandle) != 0;
}

void CThread::Join(int milliseconds) {
  if (milliseconds != -1 || !mJoinable || IsCurrentThread()) return;
  pthread_join(mHandle, nullptr);
  mJoinable = false;
}

CCommandThread::CCommandThread(Orvel::Core::ICommand* command, bool owned, bool startNow)
    : CThread(&CCommandThread::RunCommand, this, false), mCommand(command, owned ? 1 : 0) {
  if (startNow) Start();
}

CCommandThread::~CCommandThread() = default;

void CCommandThread::RunCommand(void* self) {
  if (Orvel::Core::ICommand* command = static_cast<CCommandThread*>(self)->mCommand.Get()) command->Execute();
}

}  // namespace Orvel::System
