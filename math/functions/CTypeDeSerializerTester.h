#pragma once
// Inspects a stored polymorphic member without reading it: whether the stream is a partial one
// (a difference) and, only then, which of the markers "isNull" and "type" it holds.
#include "core/serialization/IDataStream.h"

namespace Orvel::Serialization {

class CTypeDeSerializerTester : public virtual IDeSerialize {
 public:
  bool DeSerialize(const IReadDataStream& reader) override {
    mTested = true;
    mPartial = reader.IsPartial();
    if (!mPartial) return true;
    mHasNullMarker = reader.ReadBool("isNull", mNullMarker);
    char* type = nullptr;
    mHasType = reader.ReadString("type", type);
    delete[] type;
    return true;
  }

  bool IsTested() const { return mTested; }
  bool IsPartial() const { return mPartial; }
  bool HasNullMarker() const { return mHasNullMarker; }
  bool GetNullMarker() const { return mNullMarker; }
  bool HasType() const { return mHasType; }

  // A difference for an object whose class did not change: it must be applied to a copy of a
  // shared object, never to the shared object itself.
  bool IsDifferenceOfSameClass() const { return mPartial && !(mHasNullMarker && mNullMarker) && !mHasType; }

 private:
  bool mTested = false;
  bool mPartial = false;
  bool mHasNullMarker = false;
  bool mNullMarker = false;
  bool mHasType = false;
};

}  // namespace Orvel::Serialization
