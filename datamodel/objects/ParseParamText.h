#pragma once

namespace Orvel::DataModel::Objects {

// Reads typed or host-sent text as a value of the given parameter type, independently of the locale.
//  - booleans and triggers: a leading base-10 integer, else exactly "true"/"yes" (1) or "false"/"no" (0);
//  - integers: a leading base-10 integer (its low 32 bits, read as a signed 32-bit number);
//  - anything else: the longest leading decimal number, a decimal comma read as the point ("3,5" is 3.5);
//    infinities, NaN and overflowing numbers are refused.
// Leading white space and a sign are allowed before numbers. On failure (also for a null text) the value is
// left untouched and the result is false.
bool ParseParamText(const char* text, double& value, int type);

}  // namespace Orvel::DataModel::Objects
