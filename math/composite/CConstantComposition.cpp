/*
 * Builds, copies, saves and loads a constant whose value is the result of a function applied to
 * another constant. Both members sit in holders with an ownership flag, and GetValue reads them
 * unchecked, so the constructors and a failed full read fill an empty place with the identity or
 * with 0. The identity may be shared or cloned, but the constant 0 is a new object each time and
 * is owned.
 */
#include "math/composite/CConstantComposition.h"

#include "core/serialization/CTypeSerializer.h"
#include "math/functions/CConstant.h"
#include "math/functions/TOwnershipWithCloneTypeDeSerializer.h"
#include "math/library/TFunction.h"

namespace Orvel::Math {

CConstantComposition::CConstantComposition()
    : mFunction(CIdentityFunction::GetInstance()->Clone(), 1), mConstant(new CConstant(0.0), 1) {}

CConstantComposition::CConstantComposition(const IFunction* function, const IConstant* constant, bool owned) {
  const int ownership = owned ? 1 : 0;
  if (function != nullptr) {
    mFunction.Set(function, ownership);
  } else {
    mFunction.Set(CIdentityFunction::GetInstance(), 0);
  }
  if (constant != nullptr) {
    mConstant.Set(constant, ownership);
  } else {
    // The flag is 1 even when owned is false: this object was made here and nobody else would
    // delete it.
    mConstant.Set(new CConstant(0.0), 1);
  }
}

// Cloning both members makes the copy independent of the lifetime of members the source only
// shares.
CConstantComposition::CConstantComposition(const CConstantComposition& other)
    : mFunction(other.mFunction.Get() != nullptr ? other.mFunction.Get()->Clone() : nullptr, 1),
      mConstant(other.mConstant.Get() != nullptr ? other.mConstant.Get()->Clone() : nullptr, 1) {}

CConstantComposition::~CConstantComposition() {
  // The inner member goes first.
  mConstant.Set(nullptr, 1);
}

bool CConstantComposition::Serialize(Serialization::IWriteDataStream& writer) const {
  const Serialization::CTypeSerializer function(mFunction.Get());
  const Serialization::CTypeSerializer constant(mConstant.Get());
  const bool functionWritten = writer.WriteObject("function", function);
  const bool constantWritten = writer.WriteObject("constFunction", constant);
  return functionWritten && constantWritten;
}

// Reports success only when both members were read, on a partial stream too.
bool CConstantComposition::DeSerialize(const Serialization::IReadDataStream& reader) {
  Serialization::TOwnershipWithCloneTypeDeSerializer<IFunction> function(mFunction);
  const bool functionRead = reader.ReadObject("function", function);
  // On a partial stream no default is put in, yet the missing member still makes the result false.
  if (!functionRead && !reader.IsPartial()) mFunction.Set(CIdentityFunction::GetInstance(), 0);

  Serialization::TOwnershipWithCloneTypeDeSerializer<IConstant> constant(mConstant);
  // Read even when the function failed, so one missing member does not keep the other from
  // loading.
  const bool constantRead = reader.ReadObject("constFunction", constant);
  if (!constantRead && !reader.IsPartial()) mConstant.Set(new CConstant(0.0), 1);

  return functionRead && constantRead;
}

}  // namespace Orvel::Math
