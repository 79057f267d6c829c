#pragma once
// A surface fed through a function of one variable: f(g(x, y)).
#include "core/ownership/TOwnership.h"
#include "math/functions/IBinaryFunction.h"
#include "math/functions/IFunction.h"

namespace Orvel::Math {

class CBinaryFunctionComposition : public virtual IBinaryFunction {
 public:
  static constexpr const char* ClassId = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";

  // Shares the identity and the average.
  CBinaryFunctionComposition();
  // Both members take the same ownership; a null member is replaced by the default of its place.
  CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* surface, bool owned);
  // Deep copy: the copy owns clones of both members.
  CBinaryFunctionComposition(const CBinaryFunctionComposition& other);
  CBinaryFunctionComposition& operator=(const CBinaryFunctionComposition&) = delete;
  ~CBinaryFunctionComposition() override;

  const IFunction& GetFunction() const { return *mFunction.Get(); }
  const IBinaryFunction& GetSurface() const { return *mSurface.Get(); }

  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  const char* GetClassId() const override { return ClassId; }
  double GetValue(double x, double y) const override {
    return mFunction.Get()->GetValue(mSurface.Get()->GetValue(x, y));
  }
  CBinaryFunctionComposition* Clone() const override { return new CBinaryFunctionComposition(*this); }
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

 private:
  Core::TOwnershipWithClone<const IFunction> mFunction;
  Core::TOwnershipWithClone<const IBinaryFunction> mSurface;
};

}  // namespace Orvel::Math
