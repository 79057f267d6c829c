#include "core/threads/CThread.h"

#include <semaphore.h>

namespace Orvel::System {

namespace {
struct StartRecord {
  CThread::Function function;
  void* argument;
  // Opened once Start has stored the handle, so IsCurrentThread answers right from the first
  // instruction of the thread function.
  sem_t handleStored;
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
  auto* start = static_cast<StartRecord*>(record);
  while (sem_wait(&start->handleStored) != 0) {
  }
  const CThread::Function function = start->function;
  void* const argument = start->argument;
  sem_destroy(&start->handleStored);
  delete start;
  if (function != nullptr) function(argument);
  return nullptr;
}

int CThread::Start() {
  if (mJoinable) pthread_detach(mHandle);  // a second start must not leak the first thread
  auto* record = new StartRecord{mFunction, mArgument, {}};
  sem_init(&record->handleStored, 0, 0);
  pthread_t handle;
  const int result = pthread_create(&handle, nullptr, &CThread::Run, record);
  if (result != 0) {
    sem_destroy(&record->handleStored);
    delete record;
    mJoinable = false;
    return result;
  }
  mHandle = handle;
  mStarted = true;
  mJoinable = true;
  sem_post(&record->handleStored);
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
