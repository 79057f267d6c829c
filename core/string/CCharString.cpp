/*
 * Keeps a NUL-terminated byte text in a growable buffer whose count includes the terminator, a
 * count of 0 also standing for the empty text. Methods that replace the whole text go through
 * SetText, which does not carry old characters over, while Append and Insert use the resize that
 * keeps them. Either may move the buffer, so a source pointer that can lie inside it is detected
 * with Contains and copied first. The static Str functions work on plain pointers and carry
 * several of the members. Format and StrToDouble run under the classic locale, so the host's
 * decimal separator has no effect.
 */
#include "core/string/CCharString.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/string/CClassicLocaleScope.h"
#include "core/string/NumberParsing.h"

namespace Orvel::Core {

const char CCharString::kEmpty[1] = {'\0'};

CCharString::CCharString(const char* text) {
  if (text != nullptr) SetText(text, static_cast<int>(std::strlen(text)), true);
}

CCharString::CCharString(const char* text, bool adopt) {
  // An adopted text becomes the string's own block, to be changed in place and released later, so
  // it must be a writable new[] block that nobody else deletes.
  if (adopt) {
    Adopt(const_cast<char*>(text));
  } else if (text != nullptr) {
    SetText(text, static_cast<int>(std::strlen(text)), true);
  }
}

CCharString::CCharString(const CCharString& other) {
  SetText(other.GetText(), other.Length(), true);
}

CCharString& CCharString::operator=(const char* text) {
  Assign(text, true);
  return *this;
}

CCharString& CCharString::operator=(const CCharString& other) {
  Assign(other, true);
  return *this;
}

const char* CCharString::GetAt(int index) const {
  // An index equal to the length is valid and gives the terminator: for "abc", index 3 yields an
  // empty text and index 4 yields null.
  if (index < 0 || index > Length()) return nullptr;
  return GetText() + index;
}

char* CCharString::Detach() {
  return mBuffer.Detach();
}

void CCharString::Adopt(char* text) {
  if (text == nullptr) {
    mBuffer.Adopt(nullptr, 0, 0);
    return;
  }
  // The block is taken as exactly as large as its text, 4 bytes for "abc"; spare room behind the
  // terminator is not known to the buffer.
  const int count = static_cast<int>(std::strlen(text)) + 1;
  mBuffer.Adopt(text, count, count);
}

char* CCharString::Duplicate() const {
  const int n = Length();
  // The caller owns the copy and frees it with delete[]. An empty string still gives a one-byte
  // block, not null.
  char* copy = new char[n + 1];
  std::memcpy(copy, GetText(), static_cast<size_t>(n) + 1);
  return copy;
}

// Replaces the text by n bytes of `text` (non-copying resize); `text` must not alias the buffer.
void CCharString::SetText(const char* text, int n, bool allowShrink) {
  if (n < 0 || n > INT_MAX - 1) {  // a length beyond a 32-bit count (cast from size_t)
    mBuffer.SetSize(0, true);
    return;
  }
  // The count is one above the length: three characters make a count of 4, with the terminator at
  // index 3.
  mBuffer.TNCDynamicVector<char, CExpGrowthStrategy>::SetSize(n + 1, allowShrink);
  if (n > 0) std::memcpy(mBuffer.GetData(), text, static_cast<size_t>(n));
  mBuffer[n] = '\0';
}

void CCharString::Assign(const char* text, bool allowShrink) {
  if (text == nullptr) {
    mBuffer.SetSize(0, true);
    return;
  }
  // A text that points into this buffer, such as the result of GetAt, would be lost in SetText's
  // resize, so it is copied out first.
  if (Contains(text)) {
    if (text == mBuffer.GetData()) return;  // the whole text onto itself
    CCharString copy(text);
    SetText(copy.GetText(), copy.Length(), allowShrink);
    return;
  }
  SetText(text, static_cast<int>(std::strlen(text)), allowShrink);
}

void CCharString::Assign(const CCharString& other, bool allowShrink) {
  // SetText must not read from its own buffer, so assigning a string to itself has to stop here.
  if (&other == this) return;
  SetText(other.GetText(), other.Length(), allowShrink);
}

void CCharString::Append(const char* text, bool allowShrink) {
  if (text == nullptr || *text == '\0') return;
  Append(text, static_cast<int>(std::strlen(text)), allowShrink);
}

void CCharString::Append(const CCharString& other, bool allowShrink) {
  // Appending a string to itself works too, because the overload called here copies bytes that lie
  // in its own buffer.
  Append(other.GetText(), other.Length(), allowShrink);
}

void CCharString::Append(const char* bytes, int n, bool allowShrink) {
  if (n < 0 || (bytes == nullptr && n > 0)) return;
  // Growing may move the buffer and leave bytes dangling. The second call gets memory outside this
  // buffer, so it does not come back to this branch.
  if (n > 0 && Contains(bytes)) {
    CCharString copy;
    copy.SetText(bytes, n, true);
    Append(copy.GetText(), n, allowShrink);
    return;
  }
  const int length = Length();
  // Written as a subtraction because length + n + 1 could itself overflow before it was compared.
  if (n > INT_MAX - 1 - length) return;  // would not fit a 32-bit count
  mBuffer.SetSize(length + n + 1, allowShrink);
  if (n > 0) std::memcpy(mBuffer.GetData() + length, bytes, static_cast<size_t>(n));
  mBuffer[length + n] = '\0';
}

void CCharString::Insert(const char* text, int position) {
  const int length = Length();
  // A position equal to the length is allowed and appends; a position outside the text changes
  // nothing.
  if (text == nullptr || position < 0 || position > length) return;
  if (Contains(text)) {
    CCharString copy(text);
    Insert(copy.GetText(), position);
    return;
  }
  const size_t textLength = std::strlen(text);
  if (textLength == 0 || textLength > static_cast<size_t>(INT_MAX - 1 - length)) return;
  const int n = static_cast<int>(textLength);
  mBuffer.SetSize(length + n + 1, false);
  char* data = mBuffer.GetData();
  // The tail moves before the gap is filled, and with memmove because the ranges can overlap.
  // Inserting "cd" at 2 into "abef" shifts "ef" from 2 to 4, writes "cd" at 2 and puts the
  // terminator at 6.
  std::memmove(data + position + n, data + position, static_cast<size_t>(length - position));
  std::memcpy(data + position, text, static_cast<size_t>(n));
  data[length + n] = '\0';
}

void CCharString::Reserve(int length, bool allowShrink) {
  const int oldCount = mBuffer.GetCount();
  if (length < 0) length = 0;
  if (length > INT_MAX - 1) length = INT_MAX - 1;
  // Never below the current count: a small reservation must not cut the text.
  const int count = length + 1 > oldCount ? length + 1 : oldCount;
  // The count is raised to make room and then set back without shrinking, so only the capacity
  // stays larger. Reserve(10) on "abc" takes the count from 4 to 11 and back to 4.
  mBuffer.SetSize(count, allowShrink);
  // Without a text there may be no terminator yet, so the count becomes 1 and one is written.
  if (oldCount <= 1) {
    mBuffer.SetSize(1, false);
    mBuffer[0] = '\0';
  } else {
    mBuffer.SetSize(oldCount, false);
  }
}

void CCharString::Clear(bool allowShrink) {
  mBuffer.SetSize(0, allowShrink);
}

void CCharString::Truncate(int position, bool allowShrink) {
  if (position < 0) position = 0;
  if (position >= Length()) return;
  mBuffer[position] = '\0';
  mBuffer.SetSize(position + 1, allowShrink);
}

void CCharString::Left(const CCharString& source, int n, bool allowShrink) {
  if (n <= 0) {
    mBuffer.SetSize(0, true);
    return;
  }
  const int k = n < source.Length() ? n : source.Length();
  // Cutting a string from itself is done in place, since SetText cannot copy out of its own
  // buffer.
  if (&source == this) {
    if (Length() == 0) {
      SetText("", 0, allowShrink);
    } else {
      Truncate(k, allowShrink);
    }
    return;
  }
  SetText(source.GetText(), k, allowShrink);
}

void CCharString::Mid(const CCharString& source, int first, int last, bool allowShrink) {
  const int length = source.Length();
  if (first < 0) first = 0;
  if (first >= length) {
    mBuffer.SetSize(0, true);
    return;
  }
  // Both ends are inclusive and clamped to the text. For "abcdef", 1 to 3 gives "bcd" (3 - 1 + 1
  // characters), and 4 to 99 becomes 4 to 5, "ef".
  if (last > length - 1) last = length - 1;
  if (last < first) {
    mBuffer.SetSize(0, allowShrink);
    return;
  }
  if (&source == this) {
    // The resize in SetText may discard the characters about to be read, so they come from a copy.
    CCharString copy(*this);
    SetText(copy.GetText() + first, last - first + 1, allowShrink);
    return;
  }
  SetText(source.GetText() + first, last - first + 1, allowShrink);
}

void CCharString::Mid(int first, int last, CCharString& out) const {
  out.Mid(*this, first, last, true);
}

void CCharString::Format(const char* format, ...) {
  if (format == nullptr) format = "";
  // Formatted into a scratch buffer first: an argument may point into this string.
  char local[256];
  char* scratch = local;
  int n;
  {
    CClassicLocaleScope classic;
    va_list args;
    va_start(args, format);
    n = std::vsnprintf(local, sizeof(local), format, args);
    va_end(args);
    // vsnprintf returns the full length without the terminator even when it cut the output, so 255
    // characters still fit in local and 256 need the heap block.
    if (n >= static_cast<int>(sizeof(local))) {
      scratch = new char[static_cast<size_t>(n) + 1];
      // The first pass used up the argument list, so it has to be started again for the second.
      va_start(args, format);
      std::vsnprintf(scratch, static_cast<size_t>(n) + 1, format, args);
      va_end(args);
    }
  }
  if (n < 0) n = 0;  // an encoding error leaves the empty text
  SetText(scratch, n, false);
  if (scratch != local) delete[] scratch;
}

void CCharString::ToLower() {
  // ASCII only, so UTF-8 sequences stay intact whatever the host's locale.
  char* data = mBuffer.GetData();
  for (int i = 0, n = Length(); i < n; ++i) {
    if (data[i] >= 'A' && data[i] <= 'Z') data[i] = static_cast<char>(data[i] - 'A' + 'a');
  }
}

int CCharString::ReplaceAll(const char* pattern, const char* replacement) {
  if (pattern == nullptr || *pattern == '\0' || Length() == 0) return 0;
  // The result is sized exactly from this count, so CountOccurrences and the copy loop below must
  // step through the matches in the same way.
  const int k = CountOccurrences(pattern);
  if (k == 0) return 0;
  if (replacement == nullptr) replacement = "";
  const long long patternLength = static_cast<long long>(std::strlen(pattern));
  const long long replacementLength = static_cast<long long>(std::strlen(replacement));
  // Replacing "-" by "::" in "a-b-c" gives 5 + 2 * (2 - 1) = 7. The long long arithmetic keeps a
  // large result from wrapping before the limit is tested.
  const long long newLength = Length() + k * (replacementLength - patternLength);
  if (newLength >= INT_MAX) return 0;  // would not fit a 32-bit count: left unchanged
  if (newLength == 0) {
    mBuffer.SetSize(0, true);
    return k;
  }
  char* result = new char[static_cast<size_t>(newLength) + 1];
  char* out = result;
  const char* text = GetText();
  for (const char* match = std::strstr(text, pattern); match != nullptr; match = std::strstr(text, pattern)) {
    std::memcpy(out, text, static_cast<size_t>(match - text));
    out += match - text;
    std::memcpy(out, replacement, static_cast<size_t>(replacementLength));
    out += replacementLength;
    // The search goes on behind the match in the old text, so inserted text is not searched again
    // and replacing "-" by "--" ends.
    text = match + patternLength;
  }
  std::strcpy(out, text);
  const int count = static_cast<int>(newLength) + 1;
  // The old buffer is given up only now, so pattern and replacement may point into this string.
  mBuffer.Adopt(result, count, count);
  return k;
}

bool CCharString::operator==(const CCharString& other) const {
  return std::strcmp(GetText(), other.GetText()) == 0;
}

bool CCharString::operator<(const CCharString& other) const {
  // strcmp orders by unsigned byte values, so the order does not depend on the locale.
  return std::strcmp(GetText(), other.GetText()) < 0;
}

bool CCharString::operator==(const char* text) const {
  // A null text counts as empty here, whereas StrEquals keeps null and empty apart.
  return std::strcmp(GetText(), text != nullptr ? text : kEmpty) == 0;
}

int CCharString::Find(const char* pattern, int start) const {
  // A start at or past the end finds nothing, not even an empty pattern; elsewhere an empty
  // pattern matches at start. The result counts from the beginning of the text, not from start.
  if (pattern == nullptr || start >= Length()) return -1;
  if (start < 0) start = 0;
  const char* text = GetText();
  const char* match = std::strstr(text + start, pattern);
  return match != nullptr ? static_cast<int>(match - text) : -1;
}

int CCharString::FindChar(char c, int start) const {
  return StrFindChar(GetText(), c, start);
}

int CCharString::FindLastChar(char c, int from) const {
  const int length = Length();
  // A negative or too large from means the end. The scan includes the terminator, so searching for
  // '\0' from there returns the length.
  if (from < 0 || from > length) from = length;
  const char* text = GetText();
  for (int i = from; i >= 0; --i) {
    if (text[i] == c) return i;
  }
  return -1;
}

int CCharString::CountOccurrences(const char* pattern) const {
  if (pattern == nullptr || *pattern == '\0' || Length() == 0) return 0;
  const size_t patternLength = std::strlen(pattern);
  int count = 0;
  for (const char* match = std::strstr(GetText(), pattern); match != nullptr;
       match = std::strstr(match + patternLength, pattern)) {
    ++count;
  }
  return count;
}

bool CCharString::ToDouble(double& out) const {
  out = 0.0;
  // A number at the front is enough: "12.5mm" gives 12.5 and true. Text without one gives 0 and
  // false.
  return StrToDouble(GetText(), out) > 0;
}

bool CCharString::ToInt(int& out, int base) const {
  out = 0;
  return StrToInt(GetText(), out, base) > 0;
}

int CCharString::StrLength(const char* text) {
  return text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
}

bool CCharString::StrEquals(const char* a, const char* b) {
  if (a != nullptr && b != nullptr) return std::strcmp(a, b) == 0;
  return a == nullptr && b == nullptr;
}

int CCharString::StrToDouble(const char* text, double& out) {
  if (text == nullptr) return 0;
  char* end = nullptr;
  {
    CClassicLocaleScope classic;
    out = std::strtod(text, &end);
  }
  // Returns how many characters were used, leading white space included, so a caller can go on
  // parsing there; 0 means no number was found.
  return static_cast<int>(end - text);
}

int CCharString::StrToInt(const char* text, int& out, int base) {
  // Texts from files come through here: one that does not fit an int is refused, not wrapped.
  return ParseLeadingNumber(text, out, base);
}

int CCharString::StrFindChar(const char* text, char c, int start) {
  if (text == nullptr) return -1;
  const int length = static_cast<int>(std::strlen(text));
  if (start > length) return -1;
  if (start < 0) start = 0;
  const char* found = std::strchr(text + start, c);  // finds the terminator too, for c == '\0'
  return found != nullptr ? static_cast<int>(found - text) : -1;
}

int CCharString::StrFindLastChar(const char* text, char c, int from) {
  if (text == nullptr) return -1;
  const int length = static_cast<int>(std::strlen(text));
  if (from <= 0 || from > length) from = length;
  for (int i = from; i >= 0; --i) {
    if (text[i] == c) return i;
  }
  return -1;
}

int CCharString::StrFindFirstOf(const char* text, const char* set, int start) {
  // A null text has nothing to search, whatever the start (a negative one is otherwise read as 0).
  if (text == nullptr || start >= StrLength(text)) return -1;
  if (start < 0) start = 0;
  return static_cast<int>(std::strcspn(text + start, set != nullptr ? set : kEmpty));
}

bool CCharString::HasWildcard(const char* text) {
  // The star is the only wildcard; a question mark stands for itself.
  return text != nullptr && std::strchr(text, '*') != nullptr;
}

namespace {

// Leftmost place of needle in haystack at or after from (Knuth-Morris-Pratt over folded characters), or npos.
template <class Fold>
std::size_t WildcardFind(const char* haystack, std::size_t length, std::size_t from, const char* needle,
                         std::size_t size, std::vector<std::size_t>& border, Fold fold) {
  // border[j] is the length of the longest proper prefix of the first j needle characters that is
  // also their suffix; for "aab" the table is 0, 0, 1, 0. The needle must not be empty, since
  // needle[0] is read.
  border.assign(size + 1, 0);
  for (std::size_t i = 1, k = 0; i < size; ++i) {
    while (k > 0 && fold(needle[i]) != fold(needle[k])) k = border[k];
    if (fold(needle[i]) == fold(needle[k])) ++k;
    border[i + 1] = k;
  }
  // k counts the needle characters matched so far. On a mismatch only k falls back and i never
  // does, which keeps the search linear.
  for (std::size_t i = from, k = 0; i < length; ++i) {
    while (k > 0 && fold(haystack[i]) != fold(needle[k])) k = border[k];
    if (fold(haystack[i]) == fold(needle[k])) ++k;
    // i is at the last matched character: for "aab" in "xaab" it is 3, so the match starts at 3 +
    // 1 - 3 = 1.
    if (k == size) return i + 1 - size;
  }
  return std::string::npos;
}

}  // namespace

// Linear in the text and the pattern: the pieces between stars are found in turn, each at its leftmost place,
// which is where a match of the rest has most room.
bool CCharString::WildcardMatch(const char* text, const char* pattern, bool caseSensitive, char stop) {
  if (text == nullptr) text = kEmpty;
  if (pattern == nullptr) pattern = kEmpty;
  auto fold = [caseSensitive](char c) {
    return (!caseSensitive && c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // The stop character ends text and pattern just as a terminator does, so one entry of a
  // separated list can be matched in place: with ';' as stop, "ab;cd" is read as "ab".
  auto length = [stop](const char* s) {
    std::size_t n = 0;
    while (s[n] != '\0' && s[n] != stop) ++n;
    return n;
  };
  const std::string_view t(text, length(text));
  const std::string_view p(pattern, length(pattern));
  auto same = [&](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (fold(a[i]) != fold(b[i])) return false;
    return true;
  };
  const std::size_t firstStar = p.find('*');
  if (firstStar == std::string_view::npos) return same(t, p);
  const std::size_t lastStar = p.rfind('*');
  const std::size_t tail = p.size() - lastStar - 1;
  // The size test comes first so that head and tail cannot share characters and the substr offsets
  // cannot wrap: "ab*ba" needs four characters and so refuses "aba".
  if (t.size() < firstStar + tail || !same(t.substr(0, firstStar), p.substr(0, firstStar)) ||
      !same(t.substr(t.size() - tail), p.substr(lastStar + 1)))
    return false;
  const std::size_t end = t.size() - tail;
  // The middle pieces must fit between head and tail. For "a*b*c" on "aXbXc" the range is 1 to 4,
  // "b" is found at 2 and at moves to 3. With a single star the loop does not run.
  std::size_t at = firstStar;
  std::vector<std::size_t> border;
  for (std::size_t piece = firstStar + 1; piece < lastStar;) {
    const std::size_t next = p.find('*', piece);
    // Adjacent stars enclose an empty piece, which matches anywhere and which WildcardFind could
    // not take.
    if (next > piece) {
      const std::size_t found = WildcardFind(t.data(), end, at, p.data() + piece, next - piece, border, fold);
      if (found == std::string::npos) return false;
      at = found + (next - piece);
    }
    piece = next + 1;
  }
  return true;
}

}  // namespace Orvel::Core
