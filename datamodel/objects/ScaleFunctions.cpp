/*
 * Keeps one constant table, indexed by kind, that pairs a shaping with its inverse and its texts.
 * Lookups by kind check the range before indexing; lookups by text scan from row 0 and return the
 * matching row's index. The table never changes, so the lookups need no order of calls.
 */
#include "datamodel/objects/ScaleFunctions.h"

#include <cstring>

#include "math/library/TFunction.h"

namespace Orvel::DataModel::Objects {
namespace {

namespace L = Math::FunctionsLibrary;

struct CScaleEntry {
  // Getters, not objects: GetInstance runs when GetScaleFunctions asks, not while the table is
  // initialised.
  const Math::IFunction* (*forward)();
  const Math::IFunction* (*inverse)();
  const char* name;
  const char* label;
  const char* keyword;  // null: not reachable from skins
};

template <double (*Kernel)(double)>
const Math::IFunction* Shared() {
  return Math::TFunction<Kernel>::GetInstance();
}

// Row order must follow EParamValueCurve: kind 8 gives Square forward and SquareRoot back. Rows k
// and 12 - k swap the two.
const CScaleEntry kScales[kScaleCount] = {
    {Shared<&L::NormLog3>, Shared<&L::NormExp3>, "Log3", "Fast 5", "log3"},
    {Shared<&L::NormLog2>, Shared<&L::NormExp2>, "Log2", "Fast 4", "log2"},
    {Shared<&L::NormLog1>, Shared<&L::NormExp1>, "Log1", "Fast 3", "log1"},
    {Shared<&L::Identity>, Shared<&L::Identity>, "Log0", "Fast 2", nullptr},
    {Shared<&L::SquareRoot>, Shared<&L::Square>, "Square Root", "Fast 1", "square_root"},
    {Shared<&L::NormLog>, Shared<&L::NormExp>, "Log", "Fast", "log"},
    {Shared<&L::Identity>, Shared<&L::Identity>, "Linear", "Linear", nullptr},
    {Shared<&L::NormExp>, Shared<&L::NormLog>, "Exp", "Slow", "exp"},
    {Shared<&L::Square>, Shared<&L::SquareRoot>, "Square", "Slow 1", "square"},
    {Shared<&L::Identity>, Shared<&L::Identity>, "Exp0", "Slow 2", nullptr},
    {Shared<&L::NormExp1>, Shared<&L::NormLog1>, "Exp1", "Slow 3", "exp1"},
    {Shared<&L::NormExp2>, Shared<&L::NormLog2>, "Exp2", "Slow 4", "exp2"},
    {Shared<&L::NormExp3>, Shared<&L::NormLog3>, "Exp3", "Slow 5", "exp3"},
};

bool IsKnown(int kind) {
  return kind >= 0 && kind < kScaleCount;
}

}  // namespace

void GetScaleFunctions(int kind, const Math::IFunction*& forward, const Math::IFunction*& inverse) {
  // Must precede the indexing: -1 or 13 would read outside the table; both become 6, an Identity
  // row.
  if (!IsKnown(kind)) kind = kScaleLinear;
  forward = kScales[kind].forward();
  inverse = kScales[kind].inverse();
}

const char* GetScaleName(int kind) {
  return IsKnown(kind) ? kScales[kind].name : nullptr;
}

const char* GetScaleLabel(int kind) {
  return IsKnown(kind) ? kScales[kind].label : nullptr;
}

int GetScaleFromName(const char* name) {
  if (name == nullptr) return -1;
  for (int kind = 0; kind < kScaleCount; ++kind) {
    if (std::strcmp(kScales[kind].name, name) == 0) return kind;
  }
  return -1;
}

int GetScaleFromKeyword(const char* keyword) {
  if (keyword == nullptr) return kScaleLinear;
  for (int kind = 0; kind < kScaleCount; ++kind) {
    // strcmp needs a non-null string, so rows without a keyword are skipped; "linear" matches none
    // and reaches the fallback.
    if (kScales[kind].keyword != nullptr && std::strcmp(kScales[kind].keyword, keyword) == 0) return kind;
  }
  return kScaleLinear;
}

}  // namespace Orvel::DataModel::Objects
