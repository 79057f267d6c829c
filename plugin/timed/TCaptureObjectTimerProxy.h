#pragma once
// An engine object (text, curve, surface or custom property) seen from a skin model's thread: the proxy keeps a
// copy of its source's value and edit-gesture state and brings it up to date on the ticks of a timer provider.
// The source's events may come from any thread and only set flags; the source is read, and the proxy's listeners
// hear of it, on the tick, at most once per tick however often the source changes.
//
// Everything but the source's events belongs to one thread: the one that builds the proxy, which must be the
// timer provider's. A tick or a destruction on another thread is reported through the thread-check handler.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/ITimerProvider.h"
#include "core/threads/CCriticalSection.h"
#include "datamodel/capture/TICaptureObject.h"
#include "datamodel/proxies/ProxyWaitCheck.h"
#include "datamodel/timed/TimedLimits.h"
#include "datamodel/timed/TimerProxyInterfaces.h"
#include "plugin/values/TICaptureObjectFactory.h"
#include "plugin/values/TValue.h"

namespace Orvel::DataModel {

namespace TimerProxyThreadCheck {

// Called with a message when a proxy is ticked or destroyed off the thread that built it. By default the message
// goes to stderr and, in debug builds, the process aborts.
using Handler = void (*)(const char* message);

inline std::atomic<Handler>& HandlerSlot() {
  static std::atomic<Handler> handler{nullptr};
  return handler;
}

// Installs a handler (null: the default) and returns the one it replaces.
inline Handler SetHandler(Handler handler) {
  return HandlerSlot().exchange(handler);
}

inline void Report(const char* message) {
  if (Handler handler = HandlerSlot().load()) {
    handler(message);
    return;
  }
  std::fprintf(stderr, "timer proxy: %s\n", message);
#ifndef NDEBUG
  std::abort();
#endif
}

}  // namespace TimerProxyThreadCheck

template <class T, class Info>
class TConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<T, Info>> {
 public:
  using Source = TIConstCaptureObjectFactory<T, Info>;

  // The source and the timer provider are not owned and must outlive the proxy.
  TConstCaptureObjectTimerProxy(const Source& source, System::ITimerProvider& timerProvider)
      : mShared(std::make_shared<Shared>()),
        mSource(source),
        mTimerProvider(timerProvider),
        mOwnerThread(ProxyWaitCheck::CurrentThread()) {
    mCaptureBegunListener = new Command(this, &TConstCaptureObjectTimerProxy::OnSourceCaptureBegun);
    mSource.GetCaptureBegunEvent().AddListener(mCaptureBegunListener);
    mCaptureEndedListener = new Command(this, &TConstCaptureObjectTimerProxy::OnSourceCaptureEnded);
    mSource.GetCaptureEndedEvent().AddListener(mCaptureEndedListener);
    mValueChangedListener = new Command(this, &TConstCaptureObjectTimerProxy::OnSourceValueChanged);
    mSource.GetValueChangedEvent().AddListener(mValueChangedListener);
    mTimerCommand = new Command(this, &TConstCaptureObjectTimerProxy::OnTimer);
    mTimerProvider.AddTimer(mRefreshTime, mTimerCommand);
    // A change reported from now on is read again on the next tick.
    Adopt(mSource.CreateValue());
    const bool capturing = mSource.IsCaptured();
    mCapturing = capturing;
    mSourceCapturing.store(capturing, std::memory_order_release);
  }

  ~TConstCaptureObjectTimerProxy() override {
    CheckThread("destroyed off the thread that built it");
    // A notification still running (a listener that destroys the proxy) finds this and stops.
    mShared->alive = false;
    mSource.GetCaptureBegunEvent().RemoveListener(mCaptureBegunListener, true);
    mSource.GetCaptureEndedEvent().RemoveListener(mCaptureEndedListener, true);
    mSource.GetValueChangedEvent().RemoveListener(mValueChangedListener, true);
    mTimerProvider.RemoveTimer(mTimerCommand, true);
    mTimerCommand = nullptr;
  }

  TConstCaptureObjectTimerProxy(const TConstCaptureObjectTimerProxy&) = delete;
  TConstCaptureObjectTimerProxy& operator=(const TConstCaptureObjectTimerProxy&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return mShared->valueChanged; }
  // The cached value; never reads the source. An object proxy whose source never had a value answers with a
  // neutral object of its kind.
  T GetValue() const override { return mShared->cache.GetValue(); }
  const Info& GetInfo() const override { return mSource.GetInfo(); }
  const IConstObjectInfo& GetObjectInfo() const override { return mSource.GetObjectInfo(); }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mShared->captureBegun; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mShared->captureEnded; }
  bool IsCaptured() const override { return mCapturing; }

  // Periods below 1 ms become 1 ms. The tick keeps its command, so this is safe from inside the proxy's own tick.
  void SetRefreshTime(int milliseconds) override {
    milliseconds = ClampRefreshTime(milliseconds);
    mTimerProvider.RemoveTimer(mTimerCommand, false);
    mTimerProvider.AddTimer(milliseconds, mTimerCommand);
    mRefreshTime = milliseconds;
  }
  int GetRefreshTime() const override { return mRefreshTime; }

  void UpdateValue() override {
    // Nothing pending: an idle tick reads nothing and takes no lock.
    if (!mPending.load(std::memory_order_acquire)) return;
    // Held here, the lock and the events outlive a listener that destroys the proxy.
    const std::shared_ptr<Shared> shared = mShared;
    shared->lock.Lock();
    // Cleared before the read, so a change that lands during the read stays pending for the next tick.
    if (mUpdateEnabled && mPending.exchange(false, std::memory_order_acq_rel)) {
      Adopt(mSource.CreateValue());
      shared->valueChanged.Notify();
    }
    shared->lock.Unlock();
  }

  void SetUpdateEnabled(bool enabled) override {
    mShared->lock.Lock();
    mUpdateEnabled = enabled;
    mShared->lock.Unlock();
  }

  // The tick.
  virtual void OnTimer() {
    CheckThread("ticked off the thread that built it");
    if (!mRunning.load(std::memory_order_acquire)) return;
    const bool was = mCapturing;
    mCapturing = mSourceCapturing.load(std::memory_order_acquire);
    if (was == mCapturing) {
      UpdateValue();
      return;
    }
    const std::shared_ptr<Shared> shared = mShared;
    // A gesture that begins is announced before the tick's value, one that ends after it.
    if (mCapturing) {
      shared->captureBegun.Notify();
      if (!shared->alive) return;
    }
    UpdateValue();
    if (!shared->alive) return;
    if (!mCapturing) shared->captureEnded.Notify();
  }

  // The pause switch: a paused proxy ignores its ticks, and what the source reports meanwhile stays pending.
  bool IsPaused() const { return !mRunning.load(std::memory_order_acquire); }
  void SetPaused(bool paused) { mRunning.store(!paused, std::memory_order_release); }

 protected:
  using Command = Core::TCommand<TConstCaptureObjectTimerProxy>;
  using Cache = Core::TValue<T, Core::CEventProvider>;

  // What a notification in progress keeps alive when a listener destroys the proxy.
  struct Shared {
    mutable Core::CEventProvider valueChanged;
    mutable Core::CEventProvider captureBegun;
    mutable Core::CEventProvider captureEnded;
    // Owns the copy readers see; its own event has no listeners.
    Cache cache;
    System::CCriticalSection lock;
    bool alive = true;
  };

  // The source side: one atomic store each, no lock, no allocation; they may run on the audio thread.
  // The report of the proxy's own write, heard on its own thread while it writes, is absorbed; a change from any
  // other thread, even one landing during that write, stays pending. The thread is only asked during a write.
  void OnSourceValueChanged() {
    if (mWriting.load(std::memory_order_relaxed) && ProxyWaitCheck::CurrentThread() == mOwnerThread) return;
    mPending.store(true, std::memory_order_release);
  }
  void OnSourceCaptureBegun() { mSourceCapturing.store(true, std::memory_order_release); }
  void OnSourceCaptureEnded() { mSourceCapturing.store(false, std::memory_order_release); }

  // A null object copy is never adopted: the proxy keeps what it had (or answers with the neutral object). A null
  // text is a text like any other.
  void Adopt(Core::TCreatedValue<T> copy) {
    if constexpr (std::is_reference_v<T>) {
      if (copy == nullptr) return;
    }
    mShared->cache.AdoptValue(copy);
  }

  void CheckThread(const char* what) const {
    if (ProxyWaitCheck::CurrentThread() != mOwnerThread) TimerProxyThreadCheck::Report(what);
  }

  std::shared_ptr<Shared> mShared;
  std::atomic<bool> mPending{false};
  // Set by the owner thread around its own writes to the source.
  std::atomic<bool> mWriting{false};
  bool mCapturing = false;
  std::atomic<bool> mSourceCapturing{false};
  const Source& mSource;
  System::ITimerProvider& mTimerProvider;
  Core::ICommand* mTimerCommand = nullptr;
  Core::ICommand* mValueChangedListener = nullptr;
  Core::ICommand* mCaptureBegunListener = nullptr;
  Core::ICommand* mCaptureEndedListener = nullptr;
  std::atomic<bool> mRunning{true};
  int mRefreshTime = 50;
  bool mUpdateEnabled = true;
  uint32_t mOwnerThread;
};

// The writable form: writes and edit gestures go straight to the source, on the caller's thread (the proxy's).
template <class T, class Info>
class TCaptureObjectTimerProxy
    : public TConstCaptureObjectTimerProxy<T, Info>,
      public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<T, Info>, TICaptureObject<T, Info>> {
  using Base = TConstCaptureObjectTimerProxy<T, Info>;

 public:
  using WritableSource = TICaptureObjectFactory<T, Info>;

  TCaptureObjectTimerProxy(WritableSource& source, System::ITimerProvider& timerProvider)
      : Base(source, timerProvider), mWritableSource(source) {}

  void BeginCapture() override {
    const bool was = this->mCapturing;
    this->mCapturing = true;
    // The source's own capture event keeps the flags equal, so the next tick sends nothing more.
    mWritableSource.BeginCapture();
    if (!was) this->mShared->captureBegun.Notify();
  }

  void EndCapture() override {
    const bool was = this->mCapturing;
    this->mCapturing = false;
    mWritableSource.EndCapture();
    if (was) this->mShared->captureEnded.Notify();
  }

  // Writes the source at once and absorbs the source's own report of that write; a change pending from
  // elsewhere, or landing from another thread during the write, is still read on the next tick. The source is
  // written before the cache, so the proxy's own value may be passed back in.
  void SetValue(T value) override {
    this->mWriting.store(true, std::memory_order_relaxed);
    mWritableSource.SetValue(value);
    this->mWriting.store(false, std::memory_order_relaxed);
    const std::shared_ptr<typename Base::Shared> shared = this->mShared;
    shared->cache.SetValue(value);
    shared->valueChanged.Notify();
  }

 private:
  WritableSource& mWritableSource;
};

}  // namespace Orvel::DataModel
