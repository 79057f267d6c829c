/*
 * Supplies values whose copying, destruction and stored content a test can observe. A counted
 * function passes its counter on to its clones, so one number covers the whole family. The
 * property identifies its own kind through GetInterface, and writes and reads its number under a
 * single key.
 */
#pragma once
// Small value classes for the engine value tests: a function that counts its deaths and a custom
// property value with one number of content.
#include <cstring>

#include "core/serialization/IDataStream.h"
#include "datamodel/objects/IDynamicPropertyValue.h"
#include "math/functions/CConstant.h"

namespace OrvelTest {

class CCountedFunction : public Orvel::Math::CConstantFunction {
 public:
  CCountedFunction(double value, int* deaths) : CConstantFunction(value), mDeaths(deaths) {}
  ~CCountedFunction() override {
    if (mDeaths != nullptr) ++*mDeaths;
  }
  // The clone shares the counter, which must therefore outlive every copy.
  CCountedFunction* Clone() const override { return new CCountedFunction(GetValue(0.0), mDeaths); }

 private:
  int* mDeaths;
};

class CNumberProperty : public virtual Orvel::DataModel::Objects::IDynamicPropertyValue {
 public:
  static constexpr const char* ClassId = "{0B7D52C4-1F0E-4E43-9A0C-5E7B7A1D2C11}";
  static constexpr const char* InterfaceId = "{0B7D52C4-1F0E-4E43-9A0C-5E7B7A1D2C12}";

  explicit CNumberProperty(int number = 0) : mNumber(number) {}
  int GetNumber() const { return mNumber; }

  // Returns this as a CNumberProperty pointer, the exact type IsEqual casts the untyped pointer
  // back to.
  const void* GetInterface(const char* id) const override { return std::strcmp(id, InterfaceId) == 0 ? this : nullptr; }
  void* GetInterface(const char* id) override { return std::strcmp(id, InterfaceId) == 0 ? this : nullptr; }
  IDynamicPropertyValue* Clone() const override { return new CNumberProperty(mNumber); }
  bool IsEqual(const IDynamicPropertyValue& other) const override {
    // Null for a value of another class, which then compares as unequal.
    const auto* number = static_cast<const CNumberProperty*>(other.GetInterface(InterfaceId));
    return number != nullptr && number->mNumber == mNumber;
  }
  const char* GetClassId() const override { return ClassId; }
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
    return writer.WriteInt("number", mNumber);
  }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override {
    // A missing number fails a complete read but is accepted in a difference.
    return reader.ReadInt("number", mNumber) || reader.IsPartial();
  }

 private:
  int mNumber;
};

}  // namespace OrvelTest
