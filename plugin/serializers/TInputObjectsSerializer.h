#pragma once
// Saves the current value of every input object of one list (input curves, surfaces or custom
// properties) as "count" and "obj0", "obj1", ..., each a polymorphic object with its class
// identifier. A list without objects writes nothing.
#include <memory>

#include "core/serialization/CTypeSerializer.h"
#include "core/serialization/IDataStream.h"
#include "core/serialization/IntToString.h"
#include "core/string/CCharString.h"

// "obj" and the index in decimal digits.
inline Orvel::Core::CCharString InputObjectKey(int index) {
  Orvel::Core::CCharString digits;
  Orvel::Core::IntToString(index, digits);
  Orvel::Core::CCharString key("obj");
  key.Append(digits);
  return key;
}

// T is the value interface (IFunction, IBinaryFunction or IDynamicPropertyValue); Collection a
// vector of capture-object factories of `const T&` (the engine's input objects of that kind).
template <class T, class Collection>
class TInputObjectsSerializer : public virtual Orvel::Serialization::ISerialize {
 public:
  explicit TInputObjectsSerializer(Collection& collection) : mCollection(collection) {}

  // Every object is written even after a failed write; the result is false when any write failed.
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
    const int count = mCollection.GetCount();
    if (count < 1) return true;
    bool ok = writer.WriteInt("count", count);
    for (int i = 0; i < count; ++i) {
      const Orvel::Core::CCharString name = InputObjectKey(i);
      // A private copy: the object's own lock is held only while it is made.
      const std::unique_ptr<T> copy(mCollection.Get(i).CreateValue());
      const Orvel::Serialization::CTypeSerializer typeWriter(copy.get());
      ok = writer.WriteObject(name.GetText(), typeWriter) && ok;
    }
    return ok;
  }

 private:
  Collection& mCollection;
};
