#pragma once
// Reads a polymorphic member into its owning holder. An owned object is read in place when the
// stored class matches; a shared object is never modified (a difference is applied to a clone);
// whatever is read ends owned by the holder. A failed read leaves the holder as it was.
#include "core/ownership/TOwnership.h"
#include "core/serialization/TRuntimeDeSerializer.h"
#include "math/functions/CTypeDeSerializerTester.h"

namespace Orvel::Serialization {

template <class I>
class TOwnershipWithCloneTypeDeSerializer : public virtual IDeSerialize {
 public:
  using Holder = Core::TOwnershipWithClone<const I>;

  explicit TOwnershipWithCloneTypeDeSerializer(Holder& holder) : mHolder(holder) {}

  bool DeSerialize(const IReadDataStream& reader) override {
    const I* held = mHolder.Get();
    I* target = nullptr;
    if (mHolder.IsOwned()) {
      // The holder owns it, so it may be changed.
      target = const_cast<I*>(held);
    } else {
      CTypeDeSerializerTester tester;
      tester.DeSerialize(reader);
      if (tester.IsDifferenceOfSameClass() && held != nullptr) target = held->Clone();
    }

    TRuntimeDeSerializer<I> runtime(&target);
    const bool read = runtime.DeSerialize(reader);
    // A stored null marker yields no object: members must never be empty, so it counts as a failed
    // read and the owner falls back to its default.
    if (read && target != nullptr) {
      mHolder.Set(target, 1);
      return true;
    }
    if (target != nullptr && target != held) delete target;
    return reader.IsPartial();
  }

 private:
  Holder& mHolder;
};

}  // namespace Orvel::Serialization
