#pragma once
// The one reader of numbers in text: classic notation whatever the locale, and a number that does not
// fit its type is refused instead of wrapped or clipped.
namespace Orvel::Core {

// Blanks are skipped, then one optional sign ("+" too) and the longest run of digits of the base
// (2..36; 16 also takes a "0x" prefix, 0 picks 16, 8 or 10 from the prefix as the C library does).
// Returns the characters consumed, blanks included, or 0 when no number leads the text or the number
// is out of range; value is written only on success.
int ParseLeadingNumber(const char* text, int& value, int base = 10);
// The same for a decimal or scientific number, "inf" and "nan".
int ParseLeadingNumber(const char* text, float& value);
int ParseLeadingNumber(const char* text, double& value);

}  // namespace Orvel::Core
