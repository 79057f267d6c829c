/*
 * Joins two functions of x and y into one through a third function that takes their two results.
 * The base template holds the members and does the evaluation, while this class supplies the
 * default member, the class id and the typed copy.
 */
#pragma once
#include "math/composite/TNFunctionsCombination.h"
#include "math/functions/IBinaryFunction.h"

namespace Orvel::Math {

// combine(first(x, y), second(x, y)) over two functions of two variables.
class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction> {
 public:
  static constexpr const char* ClassId = "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}";

  // Shares the average three times: f(x, y) = (x + y) / 2.
  CBinaryFunctionsCombination()
      : TNFunctionsCombination(CAverageFunction::GetInstance(), CAverageFunction::GetInstance(),
                               CAverageFunction::GetInstance(), false) {}
  CBinaryFunctionsCombination(const IBinaryFunction* first, const IBinaryFunction* second,
                              const IBinaryFunction* combine, bool owned)
      : TNFunctionsCombination(first, second, combine, owned) {
    // Called here and not in the base constructor, because virtual calls reach this class's
    // CreateDefault only once the base is built.
    FillMissingMembers();
  }
  CBinaryFunctionsCombination(const CBinaryFunctionsCombination& other) = default;

  // A fresh clone, so its holder can delete it without touching the shared average.
  IBinaryFunction* CreateDefault() const override { return CAverageFunction::GetInstance()->Clone(); }
  const char* GetClassId() const override { return ClassId; }
  double GetValue(double x, double y) const override { return Evaluate(x, y); }
  CBinaryFunctionsCombination* Clone() const override { return new CBinaryFunctionsCombination(*this); }
};

}  // namespace Orvel::Math
