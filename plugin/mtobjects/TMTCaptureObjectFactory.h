#pragma once
// The thread-safe output object: one filter output (curve, surface, text or custom property value)
// that the editor reads as copies. It refers to the filter's own output object, refreshed by the
// engine under the shared external lock (the engine's output objects lock), so nothing is copied
// on the audio thread; readers copy under the same lock.
#include <atomic>

#include "core/events/CEventProvider.h"
#include "core/events/CMTEventProvider.h"
#include "core/threads/ILock.h"
#include "plugin/values/TICaptureObjectFactory.h"
#include "plugin/values/TValueFactory.h"

namespace Orvel::Audio::Plugin {

template <class T, class IInfo, class CInfo>
class TMTCaptureObjectFactory : public virtual DataModel::TICaptureObjectFactory<T, IInfo>, public virtual Core::ILock {
 public:
  TMTCaptureObjectFactory() = default;
  TMTCaptureObjectFactory(const TMTCaptureObjectFactory&) = delete;
  TMTCaptureObjectFactory& operator=(const TMTCaptureObjectFactory&) = delete;
  // Deletes a held copy; never the filter's own object.
  ~TMTCaptureObjectFactory() override = default;

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }

  // A copy owned by the caller; null for a null text or before the first value.
  Core::TCreatedValue<T> CreateValue() const override {
    Core::CAutoLock lock(const_cast<TMTCaptureObjectFactory*>(this)->AsLock());
    return mValue.CreateValue();
  }

  const DataModel::IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const IInfo& GetInfo() const override { return mInfo; }
  // The description, written by the owner before the object is shared.
  CInfo& GetInfo() { return mInfo; }

  void Lock() override {
    if (mLock != nullptr) mLock->Lock();
  }
  void Unlock() override {
    if (mLock != nullptr) mLock->Unlock();
  }

  // Keeps a copy (a text only when it differs) and announces the write in every case.
  void SetValue(T value) override {
    {
      Core::CAutoLock lock(AsLock());
      mValue.SetValue(value);
      mChanged.store(true);
    }
    mValueChangedEvent.Notify();
  }

  void BeginCapture() override {
    if (!mCaptured.exchange(true)) mCaptureBegunEvent.Notify();
  }
  void EndCapture() override {
    if (mCaptured.exchange(false)) mCaptureEndedEvent.Notify();
  }
  bool IsCaptured() const override { return mCaptured.load(); }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }

  // --- Engine side -------------------------------------------------------------------------------

  void SetLock(Core::ILock* lock) { mLock = lock; }

  // Refers to the filter's own object or text without copying (no allocation) and marks the object
  // changed. Call with the external lock held; the filter keeps the object alive while it is held.
  void SetValueReference(T value) {
    mValue.SetValueReference(value);
    mChanged.store(true);
  }

  // Runs f on the object held now (its own copy or the filter's), under the external lock; nothing before the first.
  template <class F>
  void VisitCurrentValue(F&& f) {
    Core::CAutoLock lock(AsLock());
    const auto& held = mValue.GetHeld();
    if (held.HasValue()) f(held.GetValue());
  }

  // Anyone subscribed to its changes reads it (the editor's proxies do, for as long as they live). Lock-free.
  bool HasReaders() const { return mValueChangedEvent.HasListeners(); }
  // Raised after every change of the readers (null: none); it must outlive the object or be cleared first.
  void WatchReaders(std::atomic<unsigned>* watch) { mValueChangedEvent.SetListenersWatch(watch); }

  // Announces a pending change once: clears the flag and fires the value-changed event. Takes no
  // lock, so the audio thread may call it after a refresh.
  bool NotifyIfChanged() {
    if (!mChanged.exchange(false)) return false;
    mValueChangedEvent.Notify();
    return true;
  }

 private:
  friend struct MTObjectsTestAccess;
  Core::ILock* AsLock() { return this; }

  // The held value and its own event, which fires when the held object or text is replaced.
  Core::TValueFactory<T, Core::CEventProvider> mValue;
  Core::ILock* mLock = nullptr;
  CInfo mInfo;
  mutable System::CMTEventProvider mValueChangedEvent;
  mutable System::CMTEventProvider mCaptureBegunEvent;
  mutable System::CMTEventProvider mCaptureEndedEvent;
  std::atomic<bool> mCaptured{false};
  std::atomic<bool> mChanged{true};
};

}  // namespace Orvel::Audio::Plugin
