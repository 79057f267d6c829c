#include "platform/runloop/CRunLoopThreadInvoker.h"

#include "core/ownership/TOwnership.h"
#include "core/threads/CCriticalSection.h"
#include "core/threads/CEvent.h"
#include "core/threads/ILock.h"

#include <atomic>
#include <cstdint>
#include <map>

namespace Orvel::GUI {

using Core::CAutoLock;
using Core::ICommand;

namespace {

struct CallbackRecord {
  CallbackRecord(ICommand* command, bool owned) : call(command, owned ? 1 : 0) {}
  Core::TOwnership<ICommand> call;
  // Synchronous calls only: the caller's completion event and answer, on the caller's stack.
  System::CEvent* done = nullptr;
  bool* ran = nullptr;
};

// Deletes the record (and an owned command); the waiting caller is released last, once nothing of it is used.
void Finish(CallbackRecord* record, bool ran) {
  System::CEvent* done = record->done;
  if (record->ran) *record->ran = ran;
  delete record;
  if (done) done->Set();
}

}  // namespace

struct CRunLoopThreadInvoker::State {
  // Keyed by a serial number, never by address: a freed record's address may come back for a new call.
  std::map<uint64_t, CallbackRecord*> pending;
  uint64_t nextKey = 1;
  System::CCriticalSection setLock;  // A
  System::CCriticalSection runLock;  // B, taken before A
  std::atomic<CRunLoop*> thread{nullptr};

  uint64_t Add(CallbackRecord* record) {
    CAutoLock set(&setLock);
    const uint64_t key = nextKey++;
    pending.emplace(key, record);
    return key;
  }

  CallbackRecord* Take(uint64_t key) {
    CAutoLock set(&setLock);
    auto found = pending.find(key);
    if (found == pending.end()) return nullptr;
    CallbackRecord* record = found->second;
    pending.erase(found);
    return record;
  }

  // Runs the call unless it was cancelled.
  void Run(uint64_t key) {
    CAutoLock run(&runLock);
    CallbackRecord* record = Take(key);
    if (!record) return;
    if (ICommand* command = record->call.Get()) command->Execute();
    Finish(record, true);
  }

  // Discards the call unless it already ran or was cancelled.
  void Discard(uint64_t key) {
    CAutoLock run(&runLock);
    if (CallbackRecord* record = Take(key)) Finish(record, false);
  }
};

// What the run loop carries for one call. Dropped unrun (the loop destroyed first), it cancels its call.
class CRunLoopThreadInvoker::CCallback : public virtual ICommand {
 public:
  CCallback(std::shared_ptr<State> state, uint64_t key) : mState(std::move(state)), mKey(key) {}
  ~CCallback() override {
    if (mKey) mState->Discard(mKey);
  }
  void Execute() override {
    const uint64_t key = mKey;
    mKey = 0;
    if (key) mState->Run(key);
  }

 private:
  std::shared_ptr<State> mState;
  uint64_t mKey;
};

CRunLoopThreadInvoker::CRunLoopThreadInvoker(CRunLoop* thread) : mState(std::make_shared<State>()) {
  mState->thread = thread;
}

CRunLoopThreadInvoker::~CRunLoopThreadInvoker() {
  CancelAll();
}

void CRunLoopThreadInvoker::SetThread(CRunLoop* thread) {
  CAutoLock set(&mState->setLock);
  mState->thread = thread;
}

CRunLoop* CRunLoopThreadInvoker::GetThread() const {
  return mState->thread.load();
}

bool CRunLoopThreadInvoker::InvokeSync(ICommand* command, bool owned) {
  return Invoke(command, owned, true);
}

bool CRunLoopThreadInvoker::InvokeAsync(ICommand* command, bool owned) {
  return Invoke(command, owned, false);
}

bool CRunLoopThreadInvoker::Invoke(ICommand* command, bool owned, bool wait) {
  System::CEvent done(false);
  bool ran = false;
  uint64_t key = 0;
  bool runHere = false;
  {
    // The binding is read and the call posted under lock A: once SetThread(nullptr) has returned, nobody is
    // still posting to the run loop it unbound, which may then be destroyed.
    CAutoLock set(&mState->setLock);
    CRunLoop* loop = mState->thread.load();
    if (!loop) {
      if (owned) delete command;
      return false;
    }
    runHere = wait && loop->IsCurrentThread();
    auto* record = new CallbackRecord(command, owned);
    if (wait && !runHere) {
      record->done = &done;
      record->ran = &ran;
    }
    key = mState->Add(record);
    if (!runHere) loop->Post(new CCallback(mState, key), true);
  }
  if (runHere) {
    mState->Run(key);
    return true;
  }
  if (!wait) return true;
  done.Wait(-1);
  return ran;
}

int CRunLoopThreadInvoker::GetPendingCount() const {
  CAutoLock set(&mState->setLock);
  return static_cast<int>(mState->pending.size());
}

void CRunLoopThreadInvoker::CancelAll() {
  CAutoLock run(&mState->runLock);
  std::map<uint64_t, CallbackRecord*> cancelled;
  {
    CAutoLock set(&mState->setLock);
    cancelled.swap(mState->pending);
  }
  for (auto& item : cancelled) Finish(item.second, false);
}

}  // namespace Orvel::GUI
