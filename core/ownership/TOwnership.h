#pragma once
// Holders whose ownership varies per object: ownership 1 means the holder deletes what it
// holds; any other value means the object is only borrowed.
#include <utility>

namespace Orvel::Core {

// Deleting an object through this interface destroys the whole object.
class IDestroy {
 public:
  virtual ~IDestroy() = default;
};

class IVoid : public virtual IDestroy {
 public:
  ~IVoid() override = default;
};

template <class T>
class TOwnership : public virtual IVoid {
 public:
  explicit TOwnership(T* object = nullptr, int ownership = 1) : mObject(object), mOwnership(ownership) {}
  TOwnership(const TOwnership&) = delete;
  TOwnership& operator=(const TOwnership&) = delete;
  // Moving hands the object and its ownership over; the source is left empty.
  TOwnership(TOwnership&& other) noexcept : mObject(other.mObject), mOwnership(other.mOwnership) {
    other.mObject = nullptr;
    other.mOwnership = 1;
  }
  TOwnership& operator=(TOwnership&& other) noexcept {
    if (this != &other) {
      Set(other.mObject, other.mOwnership);
      other.mObject = nullptr;
      other.mOwnership = 1;
    }
    return *this;
  }
  ~TOwnership() override { Reset(); }

  virtual T* Get() { return mObject; }
  virtual const T* Get() const { return mObject; }
  virtual const T* GetConst() const { return mObject; }

  int GetOwnership() const { return mOwnership; }
  void SetOwnership(int ownership) { mOwnership = ownership; }
  bool IsOwned() const { return mOwnership == 1; }

  // The previous object is deleted only when it was owned and is not the new one.
  void Set(T* object, int ownership) {
    if (mOwnership == 1 && mObject != nullptr && mObject != object) delete mObject;
    mObject = object;
    mOwnership = ownership;
  }

  // Gives the object up without deleting it; the holder is left empty.
  T* Detach() {
    T* object = mObject;
    mObject = nullptr;
    mOwnership = 1;
    return object;
  }

 protected:
  // Running it twice deletes nothing the second time.
  void Reset() {
    if (mOwnership == 1 && mObject != nullptr) delete mObject;
    mObject = nullptr;
    mOwnership = 1;
  }

  T* mObject;
  int mOwnership;
};

// A holder for objects that copy themselves with Clone (which returns a new heap copy).
template <class T>
class TOwnershipWithClone : public TOwnership<T> {
 public:
  explicit TOwnershipWithClone(T* object = nullptr, int ownership = 1) : TOwnership<T>(object, ownership) {}
  // The copy owns a clone; an empty holder copies as empty.
  TOwnershipWithClone(const TOwnershipWithClone& other)
      : TOwnership<T>(other.mObject != nullptr ? other.mObject->Clone() : nullptr, 1) {}
  TOwnershipWithClone& operator=(const TOwnershipWithClone& other) {
    if (this != &other) SetCopy(other.mObject);
    return *this;
  }
  TOwnershipWithClone(TOwnershipWithClone&&) noexcept = default;
  TOwnershipWithClone& operator=(TOwnershipWithClone&&) noexcept = default;
  ~TOwnershipWithClone() override = default;

  // Keeps a clone, which the holder owns. The previous object is deleted only when owned: a
  // shared default may be held here, and the clone must not leak.
  void SetCopy(const T& object) { SetCopy(&object); }

 private:
  void SetCopy(const T* object) { this->Set(object != nullptr ? object->Clone() : nullptr, 1); }
};

// Holds one object by value for a class that derives from it.
template <class T, int Tag = 0>
class THolder {
 public:
  THolder() = default;
  template <class... Args>
  explicit THolder(Args&&... args) : mHeld(std::forward<Args>(args)...) {}
  virtual ~THolder() = default;

  T& GetHeld() { return mHeld; }
  const T& GetHeld() const { return mHeld; }

 protected:
  T mHeld;
};

// A pointer that always owns what it holds.
template <class T>
class OwnedPtr {
 public:
  explicit OwnedPtr(T* object = nullptr) : mObject(object) {}
  OwnedPtr(const OwnedPtr&) = delete;
  OwnedPtr& operator=(const OwnedPtr&) = delete;
  ~OwnedPtr() { delete mObject; }

  T* Get() const { return mObject; }
  void Reset(T* object) {
    if (object != mObject) delete mObject;
    mObject = object;
  }

 private:
  T* mObject;
};

}  // namespace Orvel::Core

namespace Orvel::CoreUtilities {

// An IDestroy that owns one object and deletes it with itself.
template <class T>
class TDestroyAdapter : public virtual Orvel::Core::IDestroy {
 public:
  explicit TDestroyAdapter(T* object) : mObject(object) {}
  TDestroyAdapter(const TDestroyAdapter&) = delete;
  TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;
  ~TDestroyAdapter() override { delete mObject; }

  T* Get() const { return mObject; }

 private:
  T* mObject;
};

}  // namespace Orvel::CoreUtilities
