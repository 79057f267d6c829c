#pragma once
// Restores the values of the input objects of one list from what TInputObjectsSerializer wrote.
// The objects themselves are never re-created: exactly the existing objects are visited, whatever
// count was stored. In a complete stream an object whose stored value is missing or unreadable
// (unknown class, bad content) takes its description's default; in a partial stream (an undo
// difference) it keeps its value.
#include "core/commands/ICommand.h"
#include "core/serialization/IDataStream.h"
#include "core/serialization/TRuntimeDeSerializer.h"
#include "math/functions/CTypeDeSerializerTester.h"
#include "plugin/collections/DefaultValues.h"
#include "plugin/serializers/TInputObjectsSerializer.h"
#include "plugin/values/ValueKinds.h"

template <class T, class Collection>
class TInputObjectsDeSerializer : public virtual Orvel::Serialization::IDeSerialize {
 public:
  // onCreate (not owned, may be null) runs on every value this reader creates: values of a stored
  // class and default copies, not copies of the current value.
  TInputObjectsDeSerializer(Collection& collection, Orvel::Core::TIArgCommand<T*>* onCreate)
      : mCollection(collection), mOnCreate(onCreate) {}

  // False only when "count" is missing from a complete stream (every object is set nevertheless).
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override {
    const int count = mCollection.GetCount();
    if (count < 1) return true;
    int storedCount = 0;
    const bool countFound = reader.ReadInt("count", storedCount);
    for (int i = 0; i < count; ++i) ReadObject(reader, i);
    return countFound || reader.IsPartial();
  }

 private:
  void ReadObject(const Orvel::Serialization::IReadDataStream& reader, int index) {
    auto& object = mCollection.Get(index);
    const Orvel::Core::CCharString key = InputObjectKey(index);

    // A difference of the same class is applied to a copy of the current value.
    Orvel::Serialization::CTypeDeSerializerTester tester;
    T* pending = nullptr;
    if (reader.ReadObject(key.GetText(), tester) && tester.IsDifferenceOfSameClass()) pending = object.CreateValue();

    T* const copyOfCurrent = pending;
    Orvel::Serialization::TRuntimeDeSerializer<T> typeReader(&pending, mOnCreate);
    const bool read = reader.ReadObject(key.GetText(), typeReader);
    // The reader never deletes what the slot held before; a replaced copy is ours to free.
    if (copyOfCurrent != nullptr && pending != copyOfCurrent) delete copyOfCurrent;
    if (!read) {
      // A half-read value is never stored.
      delete pending;
      pending = nullptr;
      if (!reader.IsPartial()) {
        pending = Orvel::Core::TValueKind<const T&>::Copy(Orvel::Audio::Plugin::DefaultValueOf(object.GetInfo()));
        if (mOnCreate != nullptr && pending != nullptr) mOnCreate->Execute(pending);
      }
    }
    // A stored null reads as no value: the object keeps its own.
    if (pending != nullptr) {
      object.SetValue(*pending);
      delete pending;
    }
  }

  Collection& mCollection;
  Orvel::Core::TIArgCommand<T*>* mOnCreate;
};
