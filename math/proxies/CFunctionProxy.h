#pragma once
#include "math/functions/IBinaryFunction.h"
#include "math/functions/IFunction.h"
#include "math/library/TFunction.h"
#include "math/proxies/TFunctionProxy.h"

namespace Orvel::Math {

// Stands for a curve: f(x) = held(x); the shared identity when given nothing.
class CFunctionProxy : public Detail::TFunctionProxyBase<IFunction, CIdentityFunction> {
 public:
  static constexpr const char* ClassId = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";

  explicit CFunctionProxy(const IFunction* function = nullptr, bool owned = false)
      : TFunctionProxyBase(function, owned) {}

  const char* GetClassId() const override { return ClassId; }
  double GetValue(double x) const override { return mValue.Get()->GetValue(x); }
  CFunctionProxy* Clone() const override { return new CFunctionProxy(*this); }
};

// Stands for a surface: f(x, y) = held(x, y); the shared average when given nothing.
class CBinaryFunctionProxy : public Detail::TFunctionProxyBase<IBinaryFunction, CAverageFunction> {
 public:
  static constexpr const char* ClassId = "{3F409A8F-20F5-4531-80DA-99441215C125}";

  explicit CBinaryFunctionProxy(const IBinaryFunction* function = nullptr, bool owned = false)
      : TFunctionProxyBase(function, owned) {}

  const char* GetClassId() const override { return ClassId; }
  double GetValue(double x, double y) const override { return mValue.Get()->GetValue(x, y); }
  CBinaryFunctionProxy* Clone() const override { return new CBinaryFunctionProxy(*this); }
};

}  // namespace Orvel::Math
