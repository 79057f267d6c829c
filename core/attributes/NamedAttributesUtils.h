#pragma once
// Typed reads of attribute values and substitution of variables written between two delimiters.
// "Missing" means GetValue gave null. Numbers are read whatever the process locale.

#include "core/attributes/INamedAttributes.h"
#include "core/string/CCharString.h"

namespace Orvel::Containers::NamedAttributesUtils {

// Decimal, as strtol reads it; the default when missing or nothing could be read.
int GetInt(const IConstNamedAttributes& attributes, const char* name, int defaultValue);
// As strtod reads it; the default when missing or nothing could be read.
float GetFloat(const IConstNamedAttributes& attributes, const char* name, float defaultValue);
double GetDouble(const IConstNamedAttributes& attributes, const char* name, double defaultValue);
// The value equals text byte for byte; false when missing.
bool IsEqual(const IConstNamedAttributes& attributes, const char* name, const char* text);
// A colour packed as R + G*256 + B*65536 from "#RRGGBB" (the text after the first character,
// read as hexadecimal). Without a value or a "#" in it, defaultRGB (three bytes R, G, B; null
// for black) packed the same way.
unsigned int GetColor(const IConstNamedAttributes& attributes, const char* name, const unsigned char* defaultRGB);
// The base folder with the value appended as a component, normalized; a new[] text, null when
// missing.
char* GetPath(const IConstNamedAttributes& attributes, const char* name, const char* baseFolder);
// Replaces every known name written between two delimiters with its value; an unknown name keeps
// its text and its closing delimiter opens the next candidate. True when something was replaced.
bool ReplaceVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char delimiter);
// ReplaceVariables on every value of target; true when any value changed.
bool ReplaceVariablesInValues(const IConstNamedAttributes& variables, INamedAttributes& target, char delimiter);

}  // namespace Orvel::Containers::NamedAttributesUtils
