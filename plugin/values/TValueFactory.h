#pragma once
// A value factory over one TValue: readers get copies, writers hand in values of which it keeps
// copies, and its owner may publish an object of its own by reference. No lock: the owner
// serialises every call (the thread-safe output objects hold their lock around it).
#include "plugin/values/TIValueFactory.h"
#include "plugin/values/TValue.h"

namespace Orvel::Core {

template <class T, class Provider>
class TValueFactory : public virtual TIValueFactory<T> {
 public:
  TValueFactory() = default;
  TValueFactory(const TValueFactory&) = delete;
  TValueFactory& operator=(const TValueFactory&) = delete;
  ~TValueFactory() override = default;

  IEventProvider& GetValueChangedEvent() const override { return mValue.GetValueChangedEvent(); }
  // Null when nothing is held (a factory is normally given its value before it is published).
  TCreatedValue<T> CreateValue() const override { return mValue.CreateCopy(); }
  void SetValue(T value) override { mValue.SetValue(value); }
  void SetValueReference(T value) { mValue.SetValueReference(value); }

  const TValue<T, Provider>& GetHeld() const { return mValue; }

 private:
  TValue<T, Provider> mValue;
};

}  // namespace Orvel::Core
