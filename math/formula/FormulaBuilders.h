#pragma once
// Formula text compiled into function objects. Every entry returns a new object owned by the caller,
// or null when the text is not a formula of that kind; nothing is evaluated while compiling.
#include "math/formula/TParametrizedFunction.h"

// A formula without variables.
Orvel::Math::IConstant* CreateConstantFromFormula(const char* text);
// A formula of one named variable (a null name: no variable).
Orvel::Math::IFunction* CreateFunctionFromFormula(const char* text, const char* variable);
// The same, where every other name becomes a parameter, curve or surface to bind later.
Orvel::Math::TIParametrizedFunction<Orvel::Math::IConstant>* CreateParametrizedConstantFromFormula(const char* text);
Orvel::Math::TIParametrizedFunction<Orvel::Math::IFunction>* CreateParametrizedFunctionFromFormula(
    const char* text, const char* variable);
Orvel::Math::TIParametrizedFunction<Orvel::Math::IBinaryFunction>* CreateParametrizedBinaryFunctionFromFormula(
    const char* text, const char* xName, const char* yName);
