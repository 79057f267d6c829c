#pragma once
// A function object that forwards every evaluation to a function it holds, so that a formula can
// refer to a curve or surface bound later, or read in place. It never holds nothing: without a
// function it holds the shared default of its interface, which it never deletes.
#include "core/ownership/TOwnership.h"
#include "core/serialization/CTypeSerializer.h"
#include "math/functions/TOwnershipWithCloneTypeDeSerializer.h"

namespace Orvel::Math::Detail {

// I: the interface (IFunction or IBinaryFunction); Default: the library class of the shared default.
template <class I, class Default>
class TFunctionProxyBase : public virtual I {
 public:
  using Holder = Core::TOwnershipWithClone<const I>;

  TFunctionProxyBase(const I* function, bool owned) {
    if (function != nullptr) {
      mValue.Set(function, owned ? 1 : 0);
    } else {
      SetDefault();
    }
  }
  // The copy owns a clone, also of a shared default.
  TFunctionProxyBase(const TFunctionProxyBase& other) : mValue(other.mValue.Get()->Clone(), 1) {}
  TFunctionProxyBase& operator=(const TFunctionProxyBase&) = delete;

  // The parametrized functions bind named curves and surfaces by writing the holder.
  Holder& GetHolder() { return mValue; }
  const Holder& GetHolder() const { return mValue; }
  const I& GetFunction() const { return *mValue.Get(); }

  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    const Serialization::CTypeSerializer member(mValue.Get());
    return writer.WriteObject("value", member);
  }

  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    Serialization::TOwnershipWithCloneTypeDeSerializer<I> member(mValue);
    if (reader.ReadObject("value", member)) return true;
    if (reader.IsPartial()) return true;
    SetDefault();
    return false;
  }

 protected:
  void SetDefault() { mValue.Set(Default::GetInstance(), 0); }

  Holder mValue;
};

}  // namespace Orvel::Math::Detail
