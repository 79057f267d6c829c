#pragma once
// The thread-safe input object: one filter input (curve, surface, text or custom property value)
// that any thread may write while the audio thread reads it.
//
// Each new value is copied once, on the writer's thread, into a reference-counted item. The current
// item is swapped under the shared external lock (the engine's input objects lock), so the audio
// side only moves item pointers and adjusts counts: it never copies, allocates or frees a value.
// Replaced items are parked in the retired list until only the list still holds them; later writes
// and the engine's periodic purge free them.
//
// Lock rules: the external lock guards the current item and the changed flag; the retired-items lock
// guards the list and every read of a value. The two are never held together by this object.
#include <atomic>
#include <vector>

#include "core/events/CMTEventProvider.h"
#include "core/threads/CCriticalSection.h"
#include "core/threads/ILock.h"
#include "plugin/mtobjects/InputItemKinds.h"
#include "plugin/values/TICaptureObjectFactory.h"

namespace Orvel::Audio::Plugin {

template <class T, class IInfo, class CInfo>
class TMTRefCountCaptureObjectFactory : public virtual DataModel::TICaptureObjectFactory<T, IInfo>,
                                        public virtual Core::ILock {
  using Kind = TInputItemKind<T>;

 public:
  using Item = typename Kind::Item;

  TMTRefCountCaptureObjectFactory() = default;
  TMTRefCountCaptureObjectFactory(const TMTRefCountCaptureObjectFactory&) = delete;
  TMTRefCountCaptureObjectFactory& operator=(const TMTRefCountCaptureObjectFactory&) = delete;
  // Drops the object's own references; an item still held elsewhere (a property set) lives on
  // until its holder releases it.
  ~TMTRefCountCaptureObjectFactory() override {
    Item* current = mCurrent.exchange(nullptr);
    if (current != nullptr) current->Release();
    Core::CAutoLock retired(mRetiredLock);
    for (Item* item : mRetired) item->Release();
    mRetired.clear();
  }

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }

  // A copy of the current value owned by the caller; null before the first value. The copy is
  // made under the retired-items lock, which keeps the item alive without stalling the audio side.
  Core::TCreatedValue<T> CreateValue() const override {
    Core::CAutoLock retired(mRetiredLock);
    Item* current = mCurrent.load();
    return current != nullptr ? Core::TValueKind<T>::Copy(current->Get()) : nullptr;
  }

  const DataModel::IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const IInfo& GetInfo() const override { return mInfo; }
  // The description, written by the owner before the object is shared.
  CInfo& GetInfo() { return mInfo; }

  // Runs f on the current value (not before the first) while no write can retire it.
  template <class F>
  void VisitCurrentValue(F&& f) const {
    Core::CAutoLock retired(mRetiredLock);
    if (Item* current = mCurrent.load()) f(current->Get());
  }

  // The external lock; without one set, both do nothing.
  void Lock() override {
    if (mLock != nullptr) mLock->Lock();
  }
  void Unlock() override {
    if (mLock != nullptr) mLock->Unlock();
  }

  // A value equal to the current one (see TInputItemKind) changes nothing and notifies nothing;
  // the retired list is purged either way.
  void SetValue(T value) override {
    {
      Core::CAutoLock retired(mRetiredLock);
      Item* current = mCurrent.load();
      if (current != nullptr && Kind::IsSame(value, current->Get())) {
        PurgeRetiredItemsLocked();
        return;
      }
    }
    // All copying and allocation happens before the external lock is taken.
    Item* fresh = Kind::MakeItem(value);
    if (fresh == nullptr) return;
    Item* old = nullptr;
    {
      Core::CAutoLock lock(static_cast<Core::ILock*>(this));
      old = mCurrent.exchange(fresh);
      mChanged.store(true);
    }
    {
      Core::CAutoLock retired(mRetiredLock);
      if (old != nullptr) mRetired.push_back(old);
      PurgeRetiredItemsLocked();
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

  // Set once by the owning collection before the object is shared; not owned.
  void SetLock(Core::ILock* lock) { mLock = lock; }

  // The current item when the value changed since the last call (clearing the flag), else null.
  // Call with the external lock held and Retain the item before releasing it. Allocates nothing.
  Item* TakeChangedItem() {
    Core::CAutoLock lock(static_cast<Core::ILock*>(this));
    if (!mChanged.exchange(false)) return nullptr;
    return mCurrent.load();
  }

  // Frees every retired item that only the list still holds, oldest first. Never call it on the
  // audio thread: freeing values is what it is for.
  void PurgeRetiredItems() {
    Core::CAutoLock retired(mRetiredLock);
    PurgeRetiredItemsLocked();
  }

 private:
  friend struct MTObjectsTestAccess;

  void PurgeRetiredItemsLocked() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mRetired.size(); ++i) {
      Item* item = mRetired[i];
      // A retired item cannot be handed out again, so a count of 1 stays 1.
      if (item->GetRefCount() == 1) {
        item->Release();
      } else {
        mRetired[kept++] = item;
      }
    }
    mRetired.resize(kept);
  }

  // The object keeps its own reference; a holder that keeps the item must Retain it before the external lock is
  // released.
  std::atomic<Item*> mCurrent{nullptr};
  std::vector<Item*> mRetired;
  Core::ILock* mLock = nullptr;
  mutable System::CCriticalSection mRetiredLock;
  CInfo mInfo;
  mutable System::CMTEventProvider mValueChangedEvent;
  mutable System::CMTEventProvider mCaptureBegunEvent;
  mutable System::CMTEventProvider mCaptureEndedEvent;
  std::atomic<bool> mCaptured{false};
  // True from construction and after every write that took a new value, until taken.
  std::atomic<bool> mChanged{true};
};

}  // namespace Orvel::Audio::Plugin
