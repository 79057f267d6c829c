#pragma once
// A command that runs an owner's member later, on the thread of an invoker.
#include "core/commands/TCommand.h"
#include "core/loop/IThreadInvoker.h"

namespace Orvel::System {

template <class T>
class TAsyncCommand : public virtual Core::ICommand {
 public:
  using Member = typename Core::TCommand<T>::Member;
  // The invoker is not owned. The posted inner command is not owned by it either, so this command must outlive
  // every post (or the invoker must drop its pending posts first).
  TAsyncCommand(IThreadInvoker* invoker, T* owner, Member member) : mCommand(owner, member), mInvoker(invoker) {}
  TAsyncCommand(const TAsyncCommand&) = delete;
  TAsyncCommand& operator=(const TAsyncCommand&) = delete;

  // Posts and returns at once; without an invoker, or when it refuses, nothing runs.
  void Execute() override {
    if (mInvoker != nullptr) mInvoker->InvokeAsync(&mCommand, false);
  }

 private:
  Core::TCommand<T> mCommand;
  IThreadInvoker* mInvoker;
};

}  // namespace Orvel::System
