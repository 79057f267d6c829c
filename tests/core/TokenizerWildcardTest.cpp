/*
 * Pins down how text is split into tokens and how wildcard patterns match. Two helpers walk a text
 * from opposite ends, and the table requires one result to be the reverse of the other. The
 * matcher is checked by a table, by long near misses, and against a small recursive matcher on
 * random texts whose fixed seed gives the same cases on each run.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/string/CCharStringTokenizer.h"

namespace {

using Orvel::Core::CCharString;
using Orvel::Core::CCharStringTokenizer;

// An empty text is done right after First and gives an empty vector. Tokens are copied into
// std::string, so they outlive the tokenizer.
std::vector<std::string> Forwards(const char* text, char separator) {
  CCharString source(text);
  CCharStringTokenizer tokenizer(source, separator);
  std::vector<std::string> tokens;
  for (tokenizer.First(); !tokenizer.IsDone(); tokenizer.Next()) tokens.emplace_back(tokenizer.GetToken().GetText());
  return tokens;
}

std::vector<std::string> Backwards(const char* text, char separator) {
  CCharString source(text);
  CCharStringTokenizer tokenizer(source, separator);
  std::vector<std::string> tokens;
  for (tokenizer.Last(); !tokenizer.IsDone(); tokenizer.Previous()) tokens.emplace_back(tokenizer.GetToken().GetText());
  return tokens;
}

TEST(Tokenizer, ForwardsAndBackwards) {
  using Tokens = std::vector<std::string>;
  struct Case {
    const char* text;
    Tokens forwards;
  };
  // Each separator adds a token, even an empty one: two separators in "a;;b" give three tokens,
  // and ";" alone gives two empty ones. The empty text is the exception and gives none.
  const Case cases[] = {
      {"a;b", {"a", "b"}},
      {"a;b;", {"a", "b", ""}},
      {";a", {"", "a"}},
      {"a;;b", {"a", "", "b"}},
      {"", {}},
      {";", {"", ""}},
      {"abc", {"abc"}},
      {"x;yy;zzz", {"x", "yy", "zzz"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Forwards(c.text, ';'), c.forwards) << "'" << c.text << "'";
    Tokens reversed(c.forwards.rbegin(), c.forwards.rend());
    EXPECT_EQ(Backwards(c.text, ';'), reversed) << "'" << c.text << "'";
  }
}

TEST(Tokenizer, SwitchingDirectionReturnsTheNeighbour) {
  CCharString source("a;b;c;d");
  CCharStringTokenizer t(source, ';');
  t.First();
  t.Next();
  t.Next();
  EXPECT_STREQ(t.GetToken(), "c");
  // The tokenizer stands on c, so stepping back must give b at once and not c a second time.
  t.Previous();
  EXPECT_STREQ(t.GetToken(), "b");
  t.Next();
  EXPECT_STREQ(t.GetToken(), "c");
  t.Next();
  EXPECT_STREQ(t.GetToken(), "d");
  t.Next();
  EXPECT_TRUE(t.IsDone());
  t.First();
  EXPECT_FALSE(t.IsDone());
  EXPECT_STREQ(t.GetToken(), "a");
}

TEST(Wildcard, Table) {
  struct Case {
    const char* text;
    const char* pattern;
    bool caseSensitive;
    char stop;
    bool expected;
  };
  // The stop character ends text and pattern alike, so with ';' only "file.txt" and "*.txt" are
  // compared and the differing tails do not count. A null text matches "*" as an empty one does,
  // while a null pattern matches nothing here. In "m*iss*ppi" the first star takes nothing and the
  // second takes "iss".
  const Case cases[] = {
      {"abcbd", "*bd", true, '\0', true},
      {"ABC", "a*", false, '\0', true},
      {"ABC", "a*", true, '\0', false},
      {"", "*", true, '\0', true},
      {"anything", "*", true, '\0', true},
      {"", "", true, '\0', true},
      {"a", "", true, '\0', false},
      {"", "a", true, '\0', false},
      {"abc", "abc", true, '\0', true},
      {"abc", "ab", true, '\0', false},
      {"abc", "a*c", true, '\0', true},
      {"abc", "a*b", true, '\0', false},
      {"aaab", "*aab", true, '\0', true},
      {"mississippi", "m*iss*ppi", true, '\0', true},
      {"mississippi", "m*iss*ppx", true, '\0', false},
      {"a*c", "a*c", true, '\0', true},
      {"file.txt;rest", "*.txt;other", true, ';', true},
      {"file.txt;rest", "*.doc;rest", true, ';', false},
      {"Knob.PNG", "*.png", false, '\0', true},
      {nullptr, "*", true, '\0', true},
      {"abc", nullptr, true, '\0', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CCharString::WildcardMatch(c.text, c.pattern, c.caseSensitive, c.stop), c.expected)
        << (c.text ? c.text : "null") << " ~ " << (c.pattern ? c.pattern : "null");
  }
  EXPECT_TRUE(CCharString::HasWildcard("a*"));
  EXPECT_FALSE(CCharString::HasWildcard("a"));
  EXPECT_FALSE(CCharString::HasWildcard(nullptr));
}

// A star either matches nothing, and the pattern moves on, or takes one character and stays.
// Trying both can grow exponentially, so this suits short inputs only. The last line cannot run
// past the text, as *p is not zero there.
bool ReferenceMatch(const char* t, const char* p) {
  if (*p == '\0') return *t == '\0';
  if (*p == '*') return ReferenceMatch(t, p + 1) || (*t != '\0' && ReferenceMatch(t + 1, p));
  return *t == *p && ReferenceMatch(t + 1, p + 1);
}

// Each star run starts a new leftmost search: a long text with a long near-miss pattern costs no more than the two
// lengths, where resuming after every mismatch would cost their product.
TEST(Wildcard, LongNearMissesAreAnswered) {
  const std::string text(200000, 'a');
  std::string pattern = "*";
  for (int i = 0; i < 2000; ++i) pattern += "aaaaaaaaab*";
  EXPECT_FALSE(CCharString::WildcardMatch(text.c_str(), pattern.c_str(), true, '\0'));
  // The only b is the last character, so the run of 1000 a's fails at every start before the final
  // one. Comparing afresh each time would take about 200 million steps.
  EXPECT_TRUE(CCharString::WildcardMatch((text + "b").c_str(), ("*" + std::string(1000, 'a') + "b").c_str()));
  EXPECT_TRUE(CCharString::WildcardMatch("xAbAbc", "x*ab*C", false, '\0'));
}

TEST(Wildcard, AgreesWithAReferenceMatcherOnRandomTexts) {
  std::mt19937 random(1234);
  const char alphabet[] = "ab*";
  for (int round = 0; round < 40000; ++round) {
    std::string text, pattern;
    // Texts have 0 to 8 characters from a and b, patterns 0 to 7 that may also hold stars, so
    // empty inputs occur as well.
    for (int i = static_cast<int>(random() % 9); i > 0; --i) text += alphabet[random() % 2];
    for (int i = static_cast<int>(random() % 8); i > 0; --i) pattern += alphabet[random() % 3];
    ASSERT_EQ(CCharString::WildcardMatch(text.c_str(), pattern.c_str(), true, '\0'),
              ReferenceMatch(text.c_str(), pattern.c_str()))
        << text << " ~ " << pattern;
  }
}

}  // namespace
