#pragma once
#include "math/composite/TNFunctionsCombination.h"
#include "math/functions/CConstant.h"
#include "math/functions/IConstant.h"

namespace Orvel::Math {

namespace Detail {
// A process-wide constant 0, created on first use and never deleted, like the library's shared
// instances.
const CConstant* GetSharedZeroConstant();
}  // namespace Detail

// combine(first, second) over two constants.
class CConstantsCombination : public TNFunctionsCombination<IConstant> {
 public:
  static constexpr const char* ClassId = "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}";

  // Shares the constant 0 twice and the average.
  CConstantsCombination()
      : TNFunctionsCombination(Detail::GetSharedZeroConstant(), Detail::GetSharedZeroConstant(),
                               CAverageFunction::GetInstance(), false) {}
  CConstantsCombination(const IConstant* first, const IConstant* second, const IBinaryFunction* combine, bool owned)
      : TNFunctionsCombination(first, second, combine, owned) {
    FillMissingMembers();
  }
  CConstantsCombination(const CConstantsCombination& other) = default;

  IConstant* CreateDefault() const override { return new CConstant(0.0); }
  const char* GetClassId() const override { return ClassId; }
  double GetValue() const override { return Evaluate(); }
  CConstantsCombination* Clone() const override { return new CConstantsCombination(*this); }
};

}  // namespace Orvel::Math
