/*
 * Compares two names in one pass, byte against byte, except where both sides have a digit: there
 * the whole runs are compared as numbers. NameLess settles the ties by plain bytes.
 */
#include "core/string/NameOrder.h"

#include <cstddef>

namespace Orvel::Core {

namespace {

char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

int CompareNames(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t ai = i, bj = j;
      while (ai < a.size() && a[ai] == '0') ++ai;
      while (bj < b.size() && b[bj] == '0') ++bj;
      std::size_t ae = ai, be = bj;
      while (ae < a.size() && IsDigit(a[ae])) ++ae;
      while (be < b.size() && IsDigit(b[be])) ++be;
      // With leading zeros skipped, the longer run is the larger number, so no value is computed
      // that could overflow: "9" against "10" is 1 digit against 2.
      if (ae - ai != be - bj) return ae - ai < be - bj ? -1 : 1;
      if (const int digits = a.compare(ai, ae - ai, b, bj, be - bj); digits != 0) return digits < 0 ? -1 : 1;
      i = ae;
      j = be;
      continue;
    }
    const char x = Folded(a[i]), y = Folded(b[j]);
    // Unsigned, so bytes above 127 follow ASCII whether or not char is signed.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  return 0;
}

bool NameLess(std::string_view a, std::string_view b) {
  if (const int order = CompareNames(a, b); order != 0) return order < 0;
  return a < b;
}

}  // namespace Orvel::Core
