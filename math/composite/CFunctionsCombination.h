/*
 * Joins two functions of x into one through a function of two variables that takes their results.
 * Storage and evaluation come from the base template; this class adds the identity as default
 * member, the class id and the typed copy.
 */
#pragma once
#include "math/composite/TNFunctionsCombination.h"
#include "math/functions/IFunction.h"

namespace Orvel::Math {

// combine(first(x), second(x)) over two functions of one variable.
class CFunctionsCombination : public TNFunctionsCombination<IFunction> {
 public:
  static constexpr const char* ClassId = "{FA439331-DF20-4e00-8922-1FEEE83F9B39}";

  // Shares the identity twice and the average: f(x) = x.
  CFunctionsCombination()
      : TNFunctionsCombination(CIdentityFunction::GetInstance(), CIdentityFunction::GetInstance(),
                               CAverageFunction::GetInstance(), false) {}
  CFunctionsCombination(const IFunction* first, const IFunction* second, const IBinaryFunction* combine, bool owned)
      : TNFunctionsCombination(first, second, combine, owned) {
    // Has to wait for this body: during the base constructor a virtual call would not reach the
    // CreateDefault below.
    FillMissingMembers();
  }
  CFunctionsCombination(const CFunctionsCombination& other) = default;

  IFunction* CreateDefault() const override { return CIdentityFunction::GetInstance()->Clone(); }
  const char* GetClassId() const override { return ClassId; }
  // In the default object x = 4 gives 4 from both identities, and their average is 4 again.
  double GetValue(double x) const override { return Evaluate(x); }
  CFunctionsCombination* Clone() const override { return new CFunctionsCombination(*this); }
};

}  // namespace Orvel::Math
