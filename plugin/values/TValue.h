#pragma once
// Observable value holders. Scalars (bool, int, double) notify only on a change; a double NaN is
// never stored. Polymorphic objects are held through an ownership holder: SetValue keeps a clone and
// always notifies, SetValueReference borrows the caller's object. Texts are held as arrays, with
// the same owned/borrowed distinction, and notify only when the text changes.
//
// Notification is synchronous on the setting thread. With CEventProvider the holder takes no lock:
// its owner serialises every call. Scalars are atomics, so any thread may read them.
#include <atomic>
#include <type_traits>

#include "core/events/IEventProvider.h"
#include "core/events/TIValue.h"
#include "core/ownership/TOwnership.h"
#include "plugin/values/NeutralValues.h"
#include "plugin/values/ValueKinds.h"

namespace Orvel::Core {

template <class T, class Provider>
class TValue : public virtual TIValue<T> {
  static_assert(std::is_arithmetic_v<T>, "scalar holder");

 public:
  explicit TValue(T value = T()) : mValue(value) {}
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;
  ~TValue() override = default;

  IEventProvider& GetValueChangedEvent() const override { return mEvent; }
  T GetValue() const override { return mValue.load(std::memory_order_relaxed); }
  void SetValue(T value) override {
    const T held = mValue.load(std::memory_order_relaxed);
    // Equal unless ordered less or greater: an unordered NaN never counts as a change.
    if (!(value < held || value > held)) return;
    mValue.store(value, std::memory_order_relaxed);
    mEvent.Notify();
  }

 private:
  std::atomic<T> mValue;
  mutable Provider mEvent;
};

template <class X, class Provider>
class TValue<const X&, Provider> : public virtual TIValue<const X&> {
 public:
  TValue() = default;
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;
  ~TValue() override = default;

  IEventProvider& GetValueChangedEvent() const override { return mEvent; }
  // Never a null reference: an empty holder answers with its kind's neutral value.
  const X& GetValue() const override {
    const X* held = mHolder.Get();
    return held != nullptr ? *held : TNeutralValue<X>::Get();
  }
  bool HasValue() const { return mHolder.Get() != nullptr; }
  bool IsOwned() const { return mHolder.IsOwned(); }

  // The clone is made before the held object goes, so the held object itself may be passed.
  void SetValue(const X& value) override {
    const X* copy = TValueKind<const X&>::Copy(value);
    mHolder.Set(copy, 1);
    mEvent.Notify();
  }
  // Borrows value: the caller keeps it alive while it is held and deletes it.
  void SetValueReference(const X& value) {
    // Handing back the object already owned keeps it owned: borrowed, nobody would delete it.
    if (!(mHolder.IsOwned() && mHolder.Get() == &value)) mHolder.Set(&value, 0);
    mEvent.Notify();
  }
  // Takes over value, a heap object given away by the caller (null empties the holder). Always
  // notifies; the held object itself may be handed back and is then kept.
  void AdoptValue(const X* value) {
    mHolder.Set(value, 1);
    mEvent.Notify();
  }
  // A clone owned by the caller, or null when nothing is held.
  X* CreateCopy() const {
    const X* held = mHolder.Get();
    return held != nullptr ? TValueKind<const X&>::Copy(*held) : nullptr;
  }

 private:
  TOwnership<const X> mHolder;
  mutable Provider mEvent;
};

template <class Provider>
class TValue<const char*, Provider> : public virtual TIValue<const char*> {
  using Kind = TValueKind<const char*>;

 public:
  TValue() = default;
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;
  ~TValue() override { Free(); }

  IEventProvider& GetValueChangedEvent() const override { return mEvent; }
  // Null when there is no text.
  const char* GetValue() const override { return mText; }
  bool IsOwned() const { return mOwned; }

  void SetValue(const char* text) override {
    if (Kind::Equal(text, mText)) return;
    char* copy = Kind::Copy(text);
    Free();
    mText = copy;
    mOwned = true;
    mStored = true;
    mEvent.Notify();
  }
  // Borrows text: the caller keeps it alive while it is held. Replacing a borrowed text always
  // counts as a change, since the borrowed bytes may have changed in place.
  void SetValueReference(const char* text) {
    if (mOwned && text == mText) return;
    const bool changed = !mOwned || !Kind::Equal(text, mText);
    Free();
    mText = text;
    mOwned = false;
    mStored = true;
    if (changed) mEvent.Notify();
  }
  // Takes over text, an array allocated with new[] (or null) that the caller gives away. Notifies
  // when the text differs, and always when the holder owned no text before (empty or borrowed).
  // An owned old array goes, also when it holds the same text, unless it is the very same array.
  void AdoptValue(char* text) {
    const bool ownedText = mStored && mOwned;
    const bool changed = !ownedText || !Kind::Equal(text, mText);
    if (ownedText && mText != nullptr && mText != text) delete[] mText;
    mText = text;
    mOwned = true;
    mStored = true;
    if (changed) mEvent.Notify();
  }
  // A new array owned by the caller, or null when there is no text.
  char* CreateCopy() const { return Kind::Copy(mText); }

 private:
  void Free() {
    if (mOwned && mText != nullptr) delete[] mText;
    mText = nullptr;
    mOwned = true;
  }

  const char* mText = nullptr;
  bool mOwned = true;
  // False until the first store: an empty holder owns no text, whatever mOwned says.
  bool mStored = false;
  mutable Provider mEvent;
};

}  // namespace Orvel::Core
