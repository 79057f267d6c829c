/*
 * Builds, copies, saves and loads a function of two variables whose surface result is passed
 * through a function of one variable. Both members sit in holders that carry an ownership flag, 1
 * for owned and 0 for shared. The constructors and a failed full read put the shared identity or
 * average in an empty place, because GetValue uses both members without a null check.
 */
#include "math/composite/CBinaryFunctionComposition.h"

#include "core/serialization/CTypeSerializer.h"
#include "math/functions/TOwnershipWithCloneTypeDeSerializer.h"
#include "math/library/TFunction.h"

namespace Orvel::Math {

CBinaryFunctionComposition::CBinaryFunctionComposition()
    : mFunction(CIdentityFunction::GetInstance(), 0), mSurface(CAverageFunction::GetInstance(), 0) {}

CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* surface,
                                                       bool owned) {
  const int ownership = owned ? 1 : 0;
  if (function != nullptr) {
    mFunction.Set(function, ownership);
  } else {
    // The shared instance goes in with 0 even when owned is true, since the holder must not delete
    // it.
    mFunction.Set(CIdentityFunction::GetInstance(), 0);
  }
  if (surface != nullptr) {
    mSurface.Set(surface, ownership);
  } else {
    mSurface.Set(CAverageFunction::GetInstance(), 0);
  }
}

// The clones are owned whatever the source's flags were, so copying an object with shared defaults
// gives one that owns its members.
CBinaryFunctionComposition::CBinaryFunctionComposition(const CBinaryFunctionComposition& other)
    : mFunction(other.mFunction.Get() != nullptr ? other.mFunction.Get()->Clone() : nullptr, 1),
      mSurface(other.mSurface.Get() != nullptr ? other.mSurface.Get()->Clone() : nullptr, 1) {}

CBinaryFunctionComposition::~CBinaryFunctionComposition() {
  // The inner member goes first.
  mSurface.Set(nullptr, 1);
}

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream& writer) const {
  const Serialization::CTypeSerializer function(mFunction.Get());
  const Serialization::CTypeSerializer surface(mSurface.Get());
  // Both writes run before the results are joined, so a failed first write does not skip the
  // second.
  const bool functionWritten = writer.WriteObject("function", function);
  const bool surfaceWritten = writer.WriteObject("binaryFunction", surface);
  return functionWritten && surfaceWritten;
}

bool CBinaryFunctionComposition::DeSerialize(const Serialization::IReadDataStream& reader) {
  Serialization::TOwnershipWithCloneTypeDeSerializer<IFunction> function(mFunction);
  const bool functionRead = reader.ReadObject("function", function);
  // Only a full stream puts the default in for a member it could not read; a partial one skips
  // this step and still counts as success at the end.
  if (!functionRead && !reader.IsPartial()) mFunction.Set(CIdentityFunction::GetInstance(), 0);

  Serialization::TOwnershipWithCloneTypeDeSerializer<IBinaryFunction> surface(mSurface);
  const bool surfaceRead = reader.ReadObject("binaryFunction", surface);
  if (!surfaceRead && !reader.IsPartial()) mSurface.Set(CAverageFunction::GetInstance(), 0);

  return (functionRead && surfaceRead) || reader.IsPartial();
}

}  // namespace Orvel::Math
