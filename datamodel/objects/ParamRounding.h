#pragma once
// Quantisation and significant-digit rounding shared by the position mappers and the text converters.

namespace Orvel::DataModel::Objects {

// Parameter types held by every parameter description.
enum EParamType : int {
  kParamTypeBoolean = 0,
  kParamTypeInteger = 1,
  kParamTypeReal = 2,
  kParamTypeTrigger = 3,
};

// Snaps a value to what its type allows: booleans and triggers to min or max (a tie goes to min), integers to the
// nearest whole number (halves away from zero, not clamped), anything else unchanged.
double QuantizeParamValue(int type, double value, double min, double max);

// Rounds to the given number of significant digits (digits <= 0 rounds to a whole number). Values below 1 count
// as having no integer digit, so values below 0.1 keep fewer digits than asked. Non-finite values come back as is.
double RoundToSignificantDigits(int digits, double value);

}  // namespace Orvel::DataModel::Objects
