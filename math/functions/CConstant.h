/*
 * Holds one number and returns it from GetValue whatever the arguments, in one form for each of
 * the three function interfaces. The number enters through the constructor, SetValue or
 * DeSerialize, and leaves through GetValue, Clone or Serialize. Saving and reading go through the
 * two Detail helpers, so the three classes store their content alike.
 */
#pragma once
// The three constant function objects: a value that ignores every argument.
#include "math/functions/IBinaryFunction.h"
#include "math/functions/IConstant.h"
#include "math/functions/IFunction.h"

namespace Orvel::Math {

namespace Detail {
// Saving and reading of the one "value" shared by the constant classes.
bool WriteConstantValue(Serialization::IWriteDataStream& writer, double value);
bool ReadConstantValue(const Serialization::IReadDataStream& reader, double& value);
}  // namespace Detail

class CConstant : public virtual IConstant {
 public:
  // Registered together with IConstant::InterfaceId and returned by GetClassId, so both uses must
  // keep the same string; identifiers are compared exactly, letter case included.
  static constexpr const char* ClassId = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";

  explicit CConstant(double value = 0.0) : mValue(value) {}
  // Parametrized formulas set the value of a named placeholder through this.
  void SetValue(double value) { mValue = value; }

  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    return Detail::WriteConstantValue(writer, mValue);
  }
  const char* GetClassId() const override { return ClassId; }
  double GetValue() const override { return mValue; }
  // The copy starts from the current value, including changes made by SetValue or DeSerialize, and
  // is independent afterwards.
  CConstant* Clone() const override { return new CConstant(mValue); }
  // With 0.5 held, a partial stream without "value" keeps 0.5 and returns true; a complete stream
  // without it leaves 0 and returns false.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    return Detail::ReadConstantValue(reader, mValue);
  }

 private:
  double mValue;
};

// GetValues is not overridden, so the loop inherited from IFunction calls GetValue per point and
// fills y with the same number.
class CConstantFunction : public virtual IFunction {
 public:
  static constexpr const char* ClassId = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";

  explicit CConstantFunction(double value = 0.0) : mValue(value) {}
  void SetValue(double value) { mValue = value; }

  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    return Detail::WriteConstantValue(writer, mValue);
  }
  const char* GetClassId() const override { return ClassId; }
  double GetValue(double) const override { return mValue; }
  CConstantFunction* Clone() const override { return new CConstantFunction(mValue); }
  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    return Detail::ReadConstantValue(reader, mValue);
  }

 private:
  double mValue;
};

class CConstantBinaryFunction : public virtual IBinaryFunction {
 public:
  static constexpr const char* ClassId = "{D21815E0-885C-4996-B493-90E08E953055}";

  explicit CConstantBinaryFunction(double value = 0.0) : mValue(value) {}
  void SetValue(double value) { mValue = value; }

  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    return Detail::WriteConstantValue(writer, mValue);
  }
  const char* GetClassId() const override { return ClassId; }
  double GetValue(double, double) const override { return mValue; }
  CConstantBinaryFunction* Clone() const override { return new CConstantBinaryFunction(mValue); }
  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    return Detail::ReadConstantValue(reader, mValue);
  }

 private:
  double mValue;
};

}  // namespace Orvel::Math
