#pragma once
// A chain of functions of one variable, applied from the first slot to the last: with g in slot 0
// and f in slot 1 it is f(g(x)). Empty slots are skipped; no slots give x.
#include "math/composite/TNFunctionsAggregate.h"

namespace Orvel::Math {

class CFunctionsComposition : public TNFunctionsAggregate<IFunction> {
 public:
  static constexpr const char* ClassId = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";

  explicit CFunctionsComposition(int count = 0, bool owned = false) : TNFunctionsAggregate(count, owned) {}
  CFunctionsComposition(const CFunctionsComposition& other) = default;

  const char* GetClassId() const override { return ClassId; }
  double GetValue(double x) const override {
    const int count = mItems.GetCount();
    for (int i = 0; i < count; ++i)
      if (mItems[i] != nullptr) x = mItems[i]->GetValue(x);
    return x;
  }
  CFunctionsComposition* CreateCopy() const override { return new CFunctionsComposition(*this); }
  CFunctionsComposition* Clone() const override { return CreateCopy(); }
};

}  // namespace Orvel::Math
