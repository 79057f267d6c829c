#pragma once
#include "math/functions/IFunction.h"

namespace Orvel::DataModel::Objects {

// Shapings of normalised values used by viewers, links and the host binding: a forward function and its
// inverse over [0, 1]. Settings store a kind by GetScaleName, dialogs show GetScaleLabel, skins name it by
// keyword (GetScaleFromKeyword).
enum EParamValueCurve : int {
  kScaleLog3 = 0,
  kScaleLog2 = 1,
  kScaleLog1 = 2,
  kScaleLog0 = 3,
  kScaleSquareRoot = 4,
  kScaleLog = 5,
  kScaleLinear = 6,
  kScaleExp = 7,
  kScaleSquare = 8,
  kScaleExp0 = 9,
  kScaleExp1 = 10,
  kScaleExp2 = 11,
  kScaleExp3 = 12,
  kScaleCount = 13,
};

// Both outputs are always set: shared function objects the caller neither owns nor frees. Unknown kinds give
// the identity both ways.
void GetScaleFunctions(int kind, const Math::IFunction*& forward, const Math::IFunction*& inverse);

// "Log3" … "Exp3"; null for an unknown kind.
const char* GetScaleName(int kind);
// "Fast 5" … "Slow 5"; null for an unknown kind.
const char* GetScaleLabel(int kind);
// The kind a name from GetScaleName stands for, or -1.
int GetScaleFromName(const char* name);
// The kind a skin keyword ("log3", "square_root", "exp", …) stands for; linear for a missing or unknown word.
int GetScaleFromKeyword(const char* keyword);

}  // namespace Orvel::DataModel::Objects
