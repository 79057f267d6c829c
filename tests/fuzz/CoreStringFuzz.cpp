// Skin texts reach the string operations unfiltered: split, match and rewrite arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/string/CCharString.h"
#include "core/string/CCharStringTokenizer.h"

using Orvel::Core::CCharString;
using Orvel::Core::CCharStringTokenizer;

// The first byte is the separator and also supplies positions for the edits; the remaining bytes
// are the texts. Most calls are made only to see that they survive, and two results are
// cross-checked with a trap.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const char separator = static_cast<char>(data[0]);
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  // First line: text; second: pattern; the rest: replacement.
  const size_t cut1 = input.find('\n');
  // Without a newline the cut is npos and substr takes the whole input, leaving pattern and
  // replacement empty.
  const std::string text = input.substr(0, cut1);
  const std::string rest = cut1 == std::string::npos ? std::string() : input.substr(cut1 + 1);
  const size_t cut2 = rest.find('\n');
  const std::string pattern = rest.substr(0, cut2);
  const std::string replacement = cut2 == std::string::npos ? std::string() : rest.substr(cut2 + 1);

  CCharString source(text.c_str());
  int forwards = 0;
  CCharStringTokenizer tokenizer(source, separator);
  for (tokenizer.First(); !tokenizer.IsDone(); tokenizer.Next()) ++forwards;
  int backwards = 0;
  for (tokenizer.Last(); !tokenizer.IsDone(); tokenizer.Previous()) ++backwards;
  // Walking from either end must visit the same number of tokens, also for empty text or a
  // separator that never occurs.
  if (forwards != backwards) __builtin_trap();

  CCharString::WildcardMatch(text.c_str(), pattern.c_str(), true, separator);
  CCharString::WildcardMatch(text.c_str(), pattern.c_str(), false, '\0');

  CCharString edited(source);
  // Counted before replacing, since ReplaceAll changes the text it counts in.
  const int expected = edited.CountOccurrences(pattern.c_str());
  if (edited.ReplaceAll(pattern.c_str(), replacement.c_str()) != expected) __builtin_trap();
  // Positions run from -8 to 247, so they fall before, inside and past the text.
  edited.Insert(pattern.c_str(), static_cast<int>(data[0]) - 8);
  // The string is its own source here and in Append, so both must cope with reading from the
  // buffer they change.
  edited.Mid(edited, static_cast<int>(data[0] % 7) - 2, static_cast<int>(size % 11) - 3);
  edited.Append(edited);
  edited.Find(pattern.c_str(), static_cast<int>(size % 5));
  edited.FindLastChar(separator, static_cast<int>(data[0]) - 128);
  double number;
  edited.ToDouble(number);
  int integer;
  edited.ToInt(integer, 16);
  return 0;
}
