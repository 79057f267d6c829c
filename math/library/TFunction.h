#pragma once
// Stateless function objects over a library kernel. The kernel is the template argument, so an
// object is nothing but its class: it saves no content, and its class identifier says it all.
#include "math/functions/IBinaryFunction.h"
#include "math/functions/IFunction.h"
#include "math/library/LibraryClassIds.h"

namespace Orvel::Math {

template <double (*Kernel)(double)>
class TFunction : public virtual IFunction {
 public:
  static constexpr const char* ClassId = Detail::TKernelClassId<Kernel>::value;

  // The process-wide instance, built on first use and never deleted by its users: referring to it
  // spares an allocation wherever a function is only shared.
  static const TFunction* GetInstance() {
    static const TFunction instance;
    return &instance;
  }

  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  const char* GetClassId() const override { return ClassId; }
  double GetValue(double x) const override { return Kernel(x); }
  void GetValues(const double* x, double* y, std::size_t count) const override {
    // In place, the identity has nothing to write (a linear axis maps every curve sample through it).
    if constexpr (Kernel == &FunctionsLibrary::Identity) {
      if (x == y) return;
    }
    for (std::size_t i = 0; i < count; ++i) y[i] = Kernel(x[i]);
  }
  TFunction* Clone() const override { return new TFunction(); }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

template <double (*Kernel)(double, double)>
class TBinaryFunction : public IBinaryFunction {
 public:
  static constexpr const char* ClassId = Detail::TKernelClassId<Kernel>::value;

  static const TBinaryFunction* GetInstance() {
    static const TBinaryFunction instance;
    return &instance;
  }

  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  const char* GetClassId() const override { return ClassId; }
  double GetValue(double x, double y) const override { return Kernel(x, y); }
  TBinaryFunction* Clone() const override { return new TBinaryFunction(); }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// The shared defaults of function-object members everywhere.
using CIdentityFunction = TFunction<&FunctionsLibrary::Identity>;
using CAverageFunction = TBinaryFunction<&FunctionsLibrary::Average>;

}  // namespace Orvel::Math
