/*
 * Registers one class per library kernel: TFunction under IFunction for one argument,
 * TBinaryFunction under IBinaryFunction for two. RegisterFunctionClasses calls the single entry
 * point, which hands the kernel lists to two variadic helpers.
 */
#include "math/functions/TRegisterFunctionClass.h"
#include "math/library/TFunction.h"

namespace Orvel::Math::Detail {

namespace {

// The fold over the comma operator makes one registration call per kernel, from left to right.
template <double (*... Kernels)(double)>
void RegisterUnary() {
  (RegisterFunctionClass<TFunction<Kernels>, IFunction>(), ...);
}

template <double (*... Kernels)(double, double)>
void RegisterBinary() {
  (RegisterFunctionClass<TBinaryFunction<Kernels>, IBinaryFunction>(), ...);
}

}  // namespace

void RegisterLibraryClasses() {
  namespace FL = FunctionsLibrary;
  // A kernel left out of this list would get no factory from here, even if it has a class
  // identifier.
  RegisterUnary<&FL::Identity, &FL::Negate, &FL::Not, &FL::Round, &FL::Abs, &FL::Square, &FL::SquareRoot, &FL::Exp,
                &FL::Log, &FL::NormLog, &FL::NormLog1, &FL::NormLog2, &FL::NormLog3, &FL::NormExp, &FL::NormExp1,
                &FL::NormExp2, &FL::NormExp3, &FL::TodB, &FL::FromdB, &FL::Cos, &FL::Sin, &FL::Tan, &FL::Cosh,
                &FL::Sinh, &FL::Tanh, &FL::Floor, &FL::Ceil>();
  RegisterBinary<&FL::Sum, &FL::Difference, &FL::Product, &FL::Division, &FL::Power, &FL::Modulo, &FL::Module, &FL::Min,
                 &FL::Max, &FL::Average, &FL::Distance, &FL::Equality, &FL::NotEqual, &FL::LowerThan,
                 &FL::LowerThanEqual, &FL::GreaterThan, &FL::GreaterThanEqual, &FL::And, &FL::Or, &FL::X, &FL::Y>();
}

}  // namespace Orvel::Math::Detail
