#pragma once
// Number texts of XML data objects: the same in every locale ("." as the decimal separator), exact
// enough to read back the very value, and "inf"/"nan" for non-finite values.
namespace Orvel::Serialization {

struct XmlNumberText {
  char chars[64];
};

bool FormatInt(int value, XmlNumberText& out);
// The float widened to double, 11 significant digits (0.1f gives 0.10000000149).
bool FormatFloat(float value, XmlNumberText& out);
// 20 significant digits (0.1 gives 0.10000000000000000555).
bool FormatDouble(double value, XmlNumberText& out);

// Leading blanks are skipped and the longest leading number is used; false, with value untouched,
// when no number leads the text. A bool takes only 0 or 1.
bool ParseNumber(const char* text, bool& value);
bool ParseNumber(const char* text, int& value);
bool ParseNumber(const char* text, float& value);
bool ParseNumber(const char* text, double& value);

}  // namespace Orvel::Serialization
