#include <gtest/gtest.h>

#include <climits>

#include <clocale>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/string/CCharEquals.h"
#include "core/string/CCharString.h"

namespace {

using Orvel::Core::CCharString;

int Count(const CCharString& s) {
  return s.GetBuffer().GetCount();
}
int Capacity(const CCharString& s) {
  return s.GetBuffer().GetCapacity();
}

TEST(CharString, ConstructionFromNullEmptyAndText) {
  CCharString fromNull(nullptr);
  EXPECT_EQ(Count(fromNull), 0);
  EXPECT_EQ(Capacity(fromNull), 0);
  EXPECT_STREQ(fromNull.GetText(), "");
  EXPECT_EQ(fromNull.Length(), 0);

  CCharString fromEmpty("");
  EXPECT_EQ(Count(fromEmpty), 1);
  EXPECT_EQ(Capacity(fromEmpty), 4);
  EXPECT_STREQ(fromEmpty.GetText(), "");
  EXPECT_EQ(fromEmpty.Length(), 0);

  CCharString text("hello");
  EXPECT_EQ(Count(text), 6);
  EXPECT_EQ(Capacity(text), 8);
  EXPECT_EQ(text.Length(), 5);

  CCharString copyOfNull(fromNull);
  EXPECT_EQ(Count(copyOfNull), 1);
  EXPECT_EQ(Capacity(copyOfNull), 4);
}

TEST(CharString, AdoptDetachAndDuplicateHandOverTheBuffer) {
  char* raw = new char[4];
  std::strcpy(raw, "abc");
  CCharString adopted(raw, true);
  EXPECT_EQ(adopted.GetText(), raw);
  EXPECT_EQ(Count(adopted), 4);
  EXPECT_EQ(Capacity(adopted), 4);

  char* detached = adopted.Detach();
  EXPECT_EQ(detached, raw);
  EXPECT_EQ(Count(adopted), 0);
  EXPECT_STREQ(adopted.GetText(), "");

  adopted.Adopt(detached);
  EXPECT_STREQ(adopted.GetText(), "abc");
  adopted.Adopt(nullptr);
  EXPECT_EQ(Capacity(adopted), 0);

  CCharString empty;
  char* dup = empty.Duplicate();
  EXPECT_STREQ(dup, "");
  delete[] dup;

  // The system-fills-a-buffer pattern: reserve, detach, fill, adopt.
  CCharString s;
  s.Reserve(10, true);
  char* buffer = s.Detach();
  std::strcpy(buffer, "0123456789");
  s.Adopt(buffer);
  EXPECT_EQ(s.Length(), 10);
}

TEST(CharString, ReserveKeepsTextAndNeverShortensIt) {
  CCharString empty;
  empty.Reserve(50, true);
  EXPECT_EQ(Capacity(empty), 52);
  EXPECT_EQ(Count(empty), 1);
  EXPECT_STREQ(empty.GetText(), "");

  CCharString text("a fairly long text that must survive");
  text.Reserve(3, true);
  EXPECT_STREQ(text.GetText(), "a fairly long text that must survive");
  text.Reserve(100, false);
  EXPECT_STREQ(text.GetText(), "a fairly long text that must survive");
  EXPECT_GE(Capacity(text), 101);
}

TEST(CharString, AssignAndAppendIncludingAliases) {
  CCharString s;
  s.Append("abc");
  EXPECT_STREQ(s, "abc");
  s.Append(nullptr);
  s.Append("");
  EXPECT_STREQ(s, "abc");
  EXPECT_EQ(Count(s), 4);

  s.Append(s);
  EXPECT_STREQ(s, "abcabc");
  s.Append(s.GetText() + 4);  // a pointer into its own text
  EXPECT_STREQ(s, "abcabcbc");
  s.Assign(s.GetText() + 3, true);
  EXPECT_STREQ(s, "abcbc");
  const CCharString& same = s;
  s = same;
  EXPECT_STREQ(s, "abcbc");

  CCharString empty;
  CCharString t;
  t.Append(empty);
  EXPECT_EQ(Count(t), 1);

  t.Append("xyz", 2, true);
  EXPECT_STREQ(t, "xy");
  t.Append("q", -1, true);
  t.Append(nullptr, 3, true);
  EXPECT_STREQ(t, "xy");

  t.Assign(nullptr, false);
  EXPECT_EQ(Capacity(t), 0);
  t = "new";
  EXPECT_STREQ(t, "new");
}

TEST(CharString, InsertTruncateClear) {
  struct Case {
    const char* text;
    const char* insert;
    int position;
    const char* expected;
  };
  const Case cases[] = {
      {"ace", "b", 1, "abce"}, {"ace", "x", 0, "xace"},    {"ace", "x", 3, "acex"}, {"ace", "x", 4, "ace"},
      {"ace", "x", -1, "ace"}, {"ace", nullptr, 1, "ace"}, {"", "x", 0, "x"},
  };
  for (const Case& c : cases) {
    CCharString s(c.text);
    s.Insert(c.insert, c.position);
    EXPECT_STREQ(s, c.expected) << c.text << " @" << c.position;
  }

  CCharString s("abcdef");
  s.Truncate(10);
  EXPECT_STREQ(s, "abcdef");
  s.Truncate(3);
  EXPECT_STREQ(s, "abc");
  EXPECT_EQ(s.Length(), 3);
  s.Truncate(-2);
  EXPECT_STREQ(s, "");

  CCharString kept("abc");
  kept.Clear(false);
  EXPECT_EQ(Count(kept), 0);
  EXPECT_GT(Capacity(kept), 0);
  EXPECT_STREQ(kept, "");
}

TEST(CharString, LeftAndMid) {
  const CCharString source("abcdef");
  struct Case {
    int first, last;
    const char* expected;
  };
  const Case midCases[] = {{2, 1000, "cdef"}, {0, 0, "a"}, {2, 3, "cd"}, {3, 2, ""}, {6, 9, ""}, {-3, 1, "ab"}};
  for (const Case& c : midCases) {
    CCharString out("previous");
    source.Mid(c.first, c.last, out);
    EXPECT_STREQ(out, c.expected) << c.first << ".." << c.last;
    EXPECT_EQ(out.Length(), static_cast<int>(std::strlen(c.expected)));
  }

  struct LeftCase {
    int n;
    const char* expected;
  };
  const LeftCase leftCases[] = {{100, "abcdef"}, {2, "ab"}, {0, ""}, {-1, ""}};
  for (const LeftCase& c : leftCases) {
    CCharString out("previous");
    out.Left(source, c.n);
    EXPECT_STREQ(out, c.expected) << c.n;
  }

  CCharString self("abcdef");
  self.Mid(self, 1, 3);
  EXPECT_STREQ(self, "bcd");
  self.Left(self, 2);
  EXPECT_STREQ(self, "bc");
}

TEST(CharString, Search) {
  const CCharString s("abcabc");
  EXPECT_EQ(s.Find("bc"), 1);
  EXPECT_EQ(s.Find("bc", 2), 4);
  EXPECT_EQ(s.Find("bc", 6), -1);
  EXPECT_EQ(s.Find(nullptr), -1);
  EXPECT_EQ(s.Find("zz"), -1);
  EXPECT_EQ(CCharString("").Find(""), -1);

  EXPECT_EQ(s.FindChar('c'), 2);
  EXPECT_EQ(s.FindChar('c', 3), 5);
  EXPECT_EQ(s.FindChar('\0'), 6);  // the terminator counts
  EXPECT_EQ(s.FindChar('a', 7), -1);

  EXPECT_EQ(s.FindLastChar('a'), 3);
  EXPECT_EQ(s.FindLastChar('a', 2), 0);
  EXPECT_EQ(s.FindLastChar('b', 0), -1);  // index 0 only
  EXPECT_EQ(s.FindLastChar('a', 0), 0);
  EXPECT_EQ(s.FindLastChar('c', 99), 5);

  EXPECT_EQ(CCharString::StrFindLastChar("abca", 'a', 0), 3);  // 0 means from the end
  EXPECT_EQ(CCharString::StrFindLastChar("abca", 'a', 2), 0);
  EXPECT_EQ(CCharString::StrFindLastChar(nullptr, 'a', 0), -1);
  EXPECT_EQ(CCharString::StrFindChar("abc", 'c', 1), 2);
  EXPECT_EQ(CCharString::StrFindChar("abc", 'c', 4), -1);
  EXPECT_EQ(CCharString::StrFindChar(nullptr, 'c', 0), -1);
  EXPECT_EQ(CCharString::StrFindFirstOf("key=value;x", "=;", 0), 3);
  EXPECT_EQ(CCharString::StrFindFirstOf("key=value;x", "=;", 4), 5);  // counted from start
  EXPECT_EQ(CCharString::StrFindFirstOf("abc", "=", 3), -1);
  EXPECT_EQ(CCharString::StrFindFirstOf(nullptr, "=", 0), -1);
  EXPECT_EQ(CCharString::StrFindFirstOf(nullptr, "=", -1), -1);
  EXPECT_EQ(CCharString::StrFindFirstOf(nullptr, nullptr, -5), -1);
  EXPECT_EQ(CCharString::StrFindFirstOf("a=b", "=", -1), 1);  // a negative start reads as 0
  EXPECT_EQ(CCharString::StrFindFirstOf("abc", nullptr, 0), 3);

  EXPECT_EQ(CCharString("aaaa").CountOccurrences("aa"), 2);
  EXPECT_EQ(CCharString("aaaa").CountOccurrences(""), 0);
  EXPECT_EQ(CCharString("").CountOccurrences("a"), 0);
  EXPECT_EQ(CCharString("abc").CountOccurrences(nullptr), 0);

  EXPECT_STREQ(s.GetAt(6), "");
  EXPECT_EQ(s.GetAt(7), nullptr);
  EXPECT_EQ(s.GetAt(-1), nullptr);
  EXPECT_STREQ(CCharString().GetAt(0), "");
}

TEST(CharString, ReplaceAll) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    int expectedCount;
    const char* expected;
  };
  const Case cases[] = {
      {"aaaa", "aa", "b", 2, "bb"}, {"a.b.c", ".", "::", 2, "a::b::c"},     {"abc", "x", "y", 0, "abc"},
      {"abc", "", "y", 0, "abc"},   {"abc", nullptr, "y", 0, "abc"},        {"abcb", "b", nullptr, 2, "ac"},
      {"", "a", "b", 0, ""},        {"%1 and %1", "%1", "x", 2, "x and x"},
  };
  for (const Case& c : cases) {
    CCharString s(c.text);
    EXPECT_EQ(s.ReplaceAll(c.pattern, c.replacement), c.expectedCount) << c.text;
    EXPECT_STREQ(s, c.expected) << c.text;
    EXPECT_EQ(Count(s), c.expectedCount > 0 ? Capacity(s) : Count(s));
  }

  CCharString whole("abc");
  EXPECT_EQ(whole.ReplaceAll("abc", ""), 1);
  EXPECT_EQ(Capacity(whole), 0);
}

TEST(CharString, ComparisonTreatsNullAsEmpty) {
  const CCharString a("abc");
  EXPECT_TRUE(a == "abc");
  EXPECT_TRUE("abc" == a);
  EXPECT_TRUE(a != "abd");
  EXPECT_TRUE(CCharString() == static_cast<const char*>(nullptr));
  EXPECT_TRUE(CCharString("") == CCharString());

  EXPECT_TRUE(CCharString::StrEquals(nullptr, nullptr));
  EXPECT_FALSE(CCharString::StrEquals(nullptr, ""));
  EXPECT_TRUE(CCharString::StrEquals("x", "x"));
  Orvel::CoreUtilities::CCharEquals equals;
  EXPECT_TRUE(equals("key", "key"));
  EXPECT_FALSE(equals("key", "Key"));
  EXPECT_EQ(CCharString::StrLength(nullptr), 0);
}

TEST(CharString, OrderIsTheTextsStrcmp) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  // An empty string (no buffer, or a lone NUL) comes first; bytes compare unsigned, as strcmp has them.
  for (const Case& c :
       {Case{"abc", "abd", true}, Case{"abd", "abc", false}, Case{"ab", "abc", true}, Case{"abc", "abc", false},
        Case{nullptr, "a", true}, Case{"", nullptr, false}, Case{"Z", "a", true}, Case{"z", "\xC3\xA9", true}}) {
    EXPECT_EQ(CCharString(c.a) < CCharString(c.b), c.less) << (c.a ? c.a : "null") << " < " << (c.b ? c.b : "null");
  }
  // Equal texts in different buffers are one key; the order is the texts', not the buffers'.
  std::set<CCharString> keys;
  for (const char* text : {"mid", "alpha", "zeta", "alpha", ""}) keys.insert(CCharString(text));
  std::vector<std::string> order;
  for (const CCharString& key : keys) order.emplace_back(key.GetText());
  EXPECT_EQ(order, (std::vector<std::string>{"", "alpha", "mid", "zeta"}));
}

TEST(CharString, NumberConversions) {
  struct Case {
    const char* text;
    bool ok;
    double value;
    int consumed;
  };
  const Case cases[] = {{"1.5", true, 1.5, 3}, {"-2e3x", true, -2000.0, 4}, {"x", false, 0.0, 0}, {"", false, 0.0, 0}};
  for (const Case& c : cases) {
    double out = 99.0;
    EXPECT_EQ(CCharString(c.text).ToDouble(out), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(out, c.value) << c.text;
    double raw = 99.0;
    EXPECT_EQ(CCharString::StrToDouble(c.text, raw), c.consumed) << c.text;
  }
  double untouched = 7.0;
  EXPECT_EQ(CCharString::StrToDouble(nullptr, untouched), 0);
  EXPECT_EQ(untouched, 7.0);

  int i = 0;
  EXPECT_TRUE(CCharString("ff").ToInt(i, 16));
  EXPECT_EQ(i, 255);
  EXPECT_TRUE(CCharString("-42abc").ToInt(i));
  EXPECT_EQ(i, -42);
  EXPECT_FALSE(CCharString("abc").ToInt(i));
  EXPECT_EQ(i, 0);
  EXPECT_EQ(CCharString::StrToInt("12", i, 10), 2);
  EXPECT_EQ(CCharString::StrToInt(nullptr, i, 10), 0);
}

// Attribute texts from files are read here: a number that does not fit is refused, never wrapped.
TEST(CharString, StrToIntRefusesOutOfRangeText) {
  struct Case {
    const char* text;
    int base;
    int consumed;  // 0: refused, the value stays 7
    int value;
  };
  const Case cases[] = {
      {"2147483647", 10, 10, 2147483647},
      {"-2147483648", 10, 11, INT_MIN},
      {"2147483648", 10, 0, 7},
      {"-2147483649", 10, 0, 7},
      {"4294967297", 10, 0, 7},
      {"99999999999999999999999", 10, 0, 7},
      {"  +12;", 10, 5, 12},
      {"+-1", 10, 0, 7},
      {"0x1F", 16, 4, 31},
      {"-0x10", 0, 5, -16},
      {"017", 0, 3, 15},
      {"7fffffff", 16, 8, INT_MAX},
      {"80000000", 16, 0, 7},
      {"12", 1, 0, 7},
      {"", 10, 0, 7},
  };
  for (const Case& c : cases) {
    int value = 7;
    EXPECT_EQ(CCharString::StrToInt(c.text, value, c.base), c.consumed) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  int i = 5;
  EXPECT_FALSE(CCharString("4294967297").ToInt(i));
}

TEST(CharString, FormatGrowsAndNeverShrinks) {
  CCharString s;
  s.Reserve(50, true);
  s.Format("%d-%s", 42, "x");
  EXPECT_STREQ(s, "42-x");
  EXPECT_EQ(Count(s), 5);
  EXPECT_EQ(Capacity(s), 52);

  std::string big(300, 'q');
  s.Format("%s!", big.c_str());
  EXPECT_EQ(s.Length(), 301);

  s.Format("%s%s", s.GetText(), "?");  // an argument from its own text
  EXPECT_EQ(s.Length(), 302);
  EXPECT_EQ(s.GetText()[301], '?');
}

TEST(CharString, NumbersIgnoreTheProcessLocale) {
  // A host may run with a decimal comma; our texts must not follow it.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = previous != nullptr ? previous : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  CCharString s;
  s.Format("%.2f", 1.5);
  double value = 0.0;
  const bool ok = CCharString("2.25").ToDouble(value);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_STREQ(s, "1.50");
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(value, 2.25);
}

TEST(CharString, ToLowerFoldsAsciiOnly) {
  CCharString s("AbC-\xC3\x89");
  s.ToLower();
  EXPECT_STREQ(s, "abc-\xC3\x89");
}

}  // namespace
