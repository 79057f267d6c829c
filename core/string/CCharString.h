#pragma once
// The framework string: a NUL-terminated byte buffer whose count includes the terminator.
// Count 0 (no buffer, or one kept after clearing) and count 1 (a lone NUL) are both empty.
// Null text arguments are read as the empty text; out-of-range positions give -1, nothing,
// or the empty string. Numbers are read and written in the "C" locale whatever the host set.
#include "core/containers/TDynamicVector.h"

namespace Orvel::Core {

class CCharString {
 public:
  using Buffer = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;

  CCharString() = default;
  CCharString(const char* text);  // NOLINT(google-explicit-constructor): texts convert freely
  // adopt true: takes over `text`, which must come from new char[].
  CCharString(const char* text, bool adopt);
  CCharString(const CCharString& other);
  CCharString& operator=(const char* text);
  CCharString& operator=(const CCharString& other);
  ~CCharString() = default;

  // Never null: the shared empty text when there is no character.
  const char* GetText() const { return mBuffer.GetCount() >= 2 ? mBuffer.GetData() : kEmpty; }
  operator const char*() const { return GetText(); }  // NOLINT(google-explicit-constructor)
  int Length() const { return mBuffer.GetCount() > 0 ? mBuffer.GetCount() - 1 : 0; }
  // The character at index for 0 <= index <= Length (Length: the terminator); null otherwise.
  const char* GetAt(int index) const;
  const Buffer& GetBuffer() const { return mBuffer; }

  // Ownership of the raw buffer (new char[] / delete[]).
  char* Detach();
  void Adopt(char* text);
  char* Duplicate() const;

  void Assign(const char* text, bool allowShrink = true);
  void Assign(const CCharString& other, bool allowShrink = true);
  void Append(const char* text, bool allowShrink = true);
  void Append(const CCharString& other, bool allowShrink = true);
  void Append(const char* bytes, int n, bool allowShrink);
  void Insert(const char* text, int position);
  void Reserve(int length, bool allowShrink);
  void Clear(bool allowShrink = true);
  void Truncate(int position, bool allowShrink = true);
  void Left(const CCharString& source, int n, bool allowShrink = true);
  void Mid(const CCharString& source, int first, int last, bool allowShrink = true);
  void Mid(int first, int last, CCharString& out) const;
  // printf-style; the format must be the program's own text, never outside input.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void ToLower();
  int ReplaceAll(const char* pattern, const char* replacement);

  bool operator==(const CCharString& other) const;
  // By strcmp of the texts, so that sorted containers keyed by strings order them by their bytes (without it,
  // two strings would compare as the pointers they convert to).
  bool operator<(const CCharString& other) const;
  bool operator==(const char* text) const;
  bool operator!=(const CCharString& other) const { return !(*this == other); }
  bool operator!=(const char* text) const { return !(*this == text); }

  int Find(const char* pattern, int start = 0) const;
  int FindChar(char c, int start = 0) const;
  int FindLastChar(char c, int from = -1) const;
  int CountOccurrences(const char* pattern) const;
  bool ToDouble(double& out) const;
  bool ToInt(int& out, int base = 10) const;

  static int StrLength(const char* text);
  static bool StrEquals(const char* a, const char* b);
  static int StrToDouble(const char* text, double& out);
  // Characters consumed; 0, with out untouched, when no number leads or it does not fit an int.
  static int StrToInt(const char* text, int& out, int base = 10);
  static int StrFindChar(const char* text, char c, int start = 0);
  static int StrFindLastChar(const char* text, char c, int from = 0);
  static int StrFindFirstOf(const char* text, const char* set, int start = 0);
  static bool HasWildcard(const char* text);
  // '*' matches any run of characters; `stop` ends both texts as NUL does.
  static bool WildcardMatch(const char* text, const char* pattern, bool caseSensitive = true, char stop = '\0');

 private:
  bool Contains(const char* p) const {
    const char* data = mBuffer.GetData();
    return p != nullptr && data != nullptr && p >= data && p < data + mBuffer.GetCapacity();
  }
  void SetText(const char* text, int n, bool allowShrink);

  static const char kEmpty[1];
  Buffer mBuffer;
};

}  // namespace Orvel::Core
