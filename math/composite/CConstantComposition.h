#pragma once
// A constant fed through a function of one variable: f(c).
#include "core/ownership/TOwnership.h"
#include "math/functions/IConstant.h"
#include "math/functions/IFunction.h"

namespace Orvel::Math {

class CConstantComposition : public virtual IConstant {
 public:
  static constexpr const char* ClassId = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";

  // Owns a copy of the identity and a constant 0.
  CConstantComposition();
  // Both members take the same ownership; a null member is replaced by the default of its place.
  CConstantComposition(const IFunction* function, const IConstant* constant, bool owned);
  // Deep copy: the copy owns clones of both members.
  CConstantComposition(const CConstantComposition& other);
  CConstantComposition& operator=(const CConstantComposition&) = delete;
  ~CConstantComposition() override;

  const IFunction& GetFunction() const { return *mFunction.Get(); }
  const IConstant& GetConstant() const { return *mConstant.Get(); }

  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  const char* GetClassId() const override { return ClassId; }
  double GetValue() const override { return mFunction.Get()->GetValue(mConstant.Get()->GetValue()); }
  CConstantComposition* Clone() const override { return new CConstantComposition(*this); }
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

 private:
  Core::TOwnershipWithClone<const IFunction> mFunction;
  Core::TOwnershipWithClone<const IConstant> mConstant;
};

}  // namespace Orvel::Math
