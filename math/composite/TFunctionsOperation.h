#pragma once
// A left fold of any number of functions of one variable through a library kernel:
// K(K(f0(x), f1(x)), f2(x))... An empty first slot starts the fold from 0, later empty slots are
// skipped, and no slots at all give 0 (for Product too).
#include "math/composite/TNFunctionsAggregate.h"
#include "math/library/FunctionsLibrary.h"

namespace Orvel::Math {

namespace Detail {
template <auto Kernel>
struct TOperationClassId;
template <>
struct TOperationClassId<&FunctionsLibrary::Sum> {
  static constexpr const char* value = "{B8280134-87FF-44ae-809E-1B645160B214}";
};
template <>
struct TOperationClassId<&FunctionsLibrary::Difference> {
  static constexpr const char* value = "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}";
};
template <>
struct TOperationClassId<&FunctionsLibrary::Product> {
  static constexpr const char* value = "{3D5E106B-C306-476c-8817-24E755168A5C}";
};
template <>
struct TOperationClassId<&FunctionsLibrary::Division> {
  static constexpr const char* value = "{41B8F3B2-540C-4c85-B874-FFA435C71129}";
};
}  // namespace Detail

template <double (*Kernel)(double, double)>
class TFunctionsOperation : public TNFunctionsAggregate<IFunction> {
 public:
  // Operations exist for Sum, Difference, Product and Division.
  static constexpr const char* ClassId = Detail::TOperationClassId<Kernel>::value;

  explicit TFunctionsOperation(int count = 0, bool owned = false) : TNFunctionsAggregate(count, owned) {}
  TFunctionsOperation(const TFunctionsOperation& other) = default;

  const char* GetClassId() const override { return ClassId; }
  double GetValue(double x) const override {
    const int count = mItems.GetCount();
    if (count == 0) return 0.0;
    double r = mItems[0] != nullptr ? mItems[0]->GetValue(x) : 0.0;
    for (int i = 1; i < count; ++i)
      if (mItems[i] != nullptr) r = Kernel(r, mItems[i]->GetValue(x));
    return r;
  }
  TFunctionsOperation* CreateCopy() const override { return new TFunctionsOperation(*this); }
  TFunctionsOperation* Clone() const override { return CreateCopy(); }
};

using CSumOperation = TFunctionsOperation<&FunctionsLibrary::Sum>;
using CDifferenceOperation = TFunctionsOperation<&FunctionsLibrary::Difference>;
using CProductOperation = TFunctionsOperation<&FunctionsLibrary::Product>;
using CDivisionOperation = TFunctionsOperation<&FunctionsLibrary::Division>;

}  // namespace Orvel::Math
