#pragma once
// A POSIX thread that runs a function, or a command. A thread is started once; its owner ends it
// (Join with -1) before destroying the object.
#include <pthread.h>

#include "core/commands/ICommand.h"
#include "core/ownership/TOwnership.h"

namespace Orvel::System {

class CThread {
 public:
  using Function = void (*)(void* argument);

  CThread(Function function, void* argument, bool startNow);
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;
  // Neither joins nor cancels; a thread still running is detached so its resources are freed.
  virtual ~CThread();

  // 0 on success, else the system error.
  virtual int Start();
  virtual void Cancel();
  virtual bool IsCurrentThread() const;
  // -1 waits for the thread to end; any other value returns at once.
  virtual void Join(int milliseconds);
  virtual pthread_t GetHandle() const { return mHandle; }
  bool IsStarted() const { return mStarted; }

 private:
  static void* Run(void* self);

  pthread_t mHandle{};
  bool mStarted = false;
  bool mJoinable = false;
  void* mArgument;
  Function mFunction;
};

// Runs a command on a new thread; an owned command is deleted with the thread object.
class CCommandThread : public CThread {
 public:
  CCommandThread(Orvel::Core::ICommand* command, bool owned, bool startNow);
  ~CCommandThread() override;

 private:
  static void RunCommand(void* self);

  Orvel::Core::TOwnership<Orvel::Core::ICommand> mCommand;
};

}  // namespace Orvel::System
