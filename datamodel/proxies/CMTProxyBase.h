#pragma once
// What every thread proxy shares, whatever its value: its own events, the two invokers, the capture state it
// carries from the source thread, its subscriptions to the source and the calls it posts to its own thread.
//
// Threads: the proxy is built, used and destroyed on the proxy thread; the listeners it subscribes run on the
// source thread, which only stores, compares and posts, never takes the proxy lock and never waits for the proxy
// thread. The proxy thread waits for the source thread to connect, disconnect, write and begin or end gestures.
#include <atomic>

#include "core/commands/ICommand.h"
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/events/TIValue.h"
#include "core/loop/IThreadInvoker.h"
#include "core/threads/CCriticalSection.h"
#include "datamodel/capture/ICapture.h"

namespace Orvel::DataModel {

class CMTProxyBase;

// The two calls a proxy posts to its own thread. They are posted without ownership, so posting allocates
// nothing; this object outlives the proxy while one of them is still queued, and a call that runs after the
// proxy's end finds no proxy and does nothing.
class CProxyPostedCalls {
 public:
  explicit CProxyPostedCalls(CMTProxyBase* proxy);
  CProxyPostedCalls(const CProxyPostedCalls&) = delete;
  CProxyPostedCalls& operator=(const CProxyPostedCalls&) = delete;

  // Source thread.
  void PostUpdate(System::IThreadInvoker& invoker) { Post(mUpdate, invoker); }
  void PostCapture(System::IThreadInvoker& invoker) { Post(mCapture, invoker); }
  // Proxy thread, once the source no longer calls the proxy: deletes this object now or with its last call.
  // A call the invoker drops without running keeps it (a few bytes) for good.
  void Release();

 private:
  class CCall : public Core::ICommand {
   public:
    using Member = void (CMTProxyBase::*)();
    CCall(CProxyPostedCalls* owner, Member member) : mOwner(owner), mMember(member) {}
    void Execute() override { mOwner->Run(mMember); }

   private:
    CProxyPostedCalls* mOwner;
    Member mMember;
  };

  ~CProxyPostedCalls() = default;
  void Post(CCall& call, System::IThreadInvoker& invoker);
  void Run(CCall::Member member);

  CCall mUpdate;
  CCall mCapture;
  // Posted and not run yet; raised on the source thread, lowered on the proxy thread.
  std::atomic<int> mQueued{0};
  // Proxy thread only; null once the proxy has gone.
  CMTProxyBase* mProxy;
};

class CMTProxyBase {
 public:
  CMTProxyBase(const CMTProxyBase&) = delete;
  CMTProxyBase& operator=(const CMTProxyBase&) = delete;

  // Posted calls (proxy thread).
  virtual void UpdateValue() = 0;
  // Brings the reported capture state in step with the source's and notifies each change.
  void SyncCaptureState();

 protected:
  // The source is not owned, nor are the invokers; they must outlive the proxy. The proxy-side invoker may be
  // null: the proxy then pulls (GetValue and IsCaptured apply what waits); the source-side one is required.
  CMTProxyBase(const Core::IConstCapture& sourceCapture, const Core::IValueChangedEventProvider& sourceValue,
               System::IThreadInvoker* proxyInvoker, System::IThreadInvoker* sourceInvoker);
  // The derived proxy has disconnected by now.
  virtual ~CMTProxyBase();

  // Runs the command (owned) on the source thread and waits for it.
  void RunOnSource(Core::ICommand* command);
  // Source thread, from the derived proxy's connection: subscribes to the source's capture-begun, capture-ended
  // and value-changed events, in this order. The value-changed listener is the derived proxy's, owned from now.
  void ConnectListeners(Core::ICommand* valueChangedListener);
  // Source thread, at the end of the connection.
  void ReadSourceCaptureState();
  // Proxy thread, after the connection: the proxy built on a captured source starts captured.
  void NotifyCapturedAtStart();
  // Proxy thread, from the most derived proxy's destructor: unsubscribes on the source thread; the calls still
  // queued will find no proxy. The source is left as it is (captured or not).
  void Disconnect();
  // Source thread: the value changed; post the update unless the proxy pulls.
  void PostUpdate();

  bool IsCapturedNow() const;
  void DoSetUpdateEnabled(bool enabled);
  // Writable forms (proxy thread).
  void DoBeginCapture(Core::ICapture& source);
  void DoEndCapture(Core::ICapture& source);

  bool HasProxyInvoker() const { return mProxyInvoker != nullptr; }

  Core::CEventProvider mValueChangedEvent;
  Core::CEventProvider mCaptureBegunEvent;
  Core::CEventProvider mCaptureEndedEvent;
  // Recursive: held while UpdateValue applies and notifies; a listener may call UpdateValue or
  // SetUpdateEnabled again.
  System::CCriticalSection mProxyLock;
  bool mUpdateEnabled = true;

 private:
  void DisconnectFromSource();
  void OnSourceCaptureBegun();
  void OnSourceCaptureEnded();

  System::IThreadInvoker* mProxyInvoker;
  System::IThreadInvoker* mSourceInvoker;
  const Core::IConstCapture& mSourceCapture;
  const Core::IValueChangedEventProvider& mSourceValue;
  // Reported capture state (proxy thread writes) and the source's as last heard on the source thread.
  std::atomic<bool> mCaptured{false};
  std::atomic<bool> mSourceCaptured{false};
  Core::ICommand* mCaptureBegunListener = nullptr;
  Core::ICommand* mCaptureEndedListener = nullptr;
  Core::ICommand* mValueChangedListener = nullptr;
  CProxyPostedCalls* mPosted;
};

}  // namespace Orvel::DataModel
