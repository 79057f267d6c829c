/*
 * Gives the tests shapes whose only state is a double, stored under "size". Each N makes a
 * distinct class with its own identifier, and all of them implement IShape. No shape implements
 * IOtherShape, which serves for requests that must fail.
 */
#pragma once
// Small polymorphic classes for the registry and type-serializer tests.
#include "core/serialization/IDataStream.h"

namespace OrvelTest {

class IShape : public virtual Orvel::Serialization::ITypeSerializable {
 public:
  static constexpr const char* InterfaceId = "{0A4E5B51-7A34-4C1E-9D2B-5E7C11A0B001}";
  virtual double Size() const = 0;
};

class IOtherShape : public virtual Orvel::Serialization::ITypeSerializable {
 public:
  static constexpr const char* InterfaceId = "{0A4E5B51-7A34-4C1E-9D2B-5E7C11A0B002}";
};

template <int N>
class TShape : public virtual IShape {
 public:
  static const char* const ClassId;
  double Size() const override { return mSize; }
  const char* GetClassId() const override { return ClassId; }
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
    return writer.WriteDouble("size", mSize);
  }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override {
    double size = 0.0;
    // A partial stream may omit the size, which counts as success and keeps the old value; a
    // complete stream without it fails. Reading into a local leaves mSize unchanged in both cases.
    if (!reader.ReadDouble("size", size)) return reader.IsPartial();
    mSize = size;
    return true;
  }
  double mSize = 1.0;
};

using CCircle = TShape<1>;
using CSquare = TShape<2>;
template <>
inline const char* const CCircle::ClassId = "{C1C1C1C1-0000-4000-8000-00000000C1C1}";
template <>
inline const char* const CSquare::ClassId = "{5A5A5A5A-0000-4000-8000-000000005A5A}";

}  // namespace OrvelTest
