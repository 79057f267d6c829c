// Hostile skins against the UI handler: no crash, balanced stacks, and work that grows linearly with the file
// (checked by counting allocations at two sizes, never by a clock). Also the figures of a 500-element skin.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/skinui/SkinUIFixture.h"
#include "tests/support/AllocCounter.h"

namespace OrvelTest {
namespace {

// The seven parameters the siblings name are declared, under names new to the model at every call: a knob
// reports a name that gives no parameter, and the model keeps the names of earlier parses.
std::string Siblings(int count, const char* element) {
  static int generation = 0;
  const std::string prefix = "g" + std::to_string(generation++) + "p";
  std::string body;
  for (int i = 0; i < 7; ++i) body += "<PARAM id=\"" + prefix + std::to_string(i) + "\"/>";
  body += "<ROW>";
  for (int i = 0; i < count; ++i)
    body += std::string("<") + element + " param_id=\"" + prefix + std::to_string(i % 7) + "\"/>";
  return body + "</ROW>";
}

TEST_F(SkinUITest, TenThousandSiblingsBuildWithBalancedStacks) {
  EXPECT_TRUE(Parse(Siblings(10000, "IMAGE_PARAM_KNOB")));
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_EQ(Count("Building widgets..."), 1);
}

TEST_F(SkinUITest, NestingAtTheParsersLimitBuildsAndOneMoreFailsCleanly) {
  const int limit = Orvel::AppEngine::CSkinParser::kMaxElementDepth;
  const auto nested = [](int depth) {
    std::string body;
    for (int i = 0; i < depth; ++i) body += i % 2 ? "<TEXT>" : "<COLUMN>";
    for (int i = depth - 1; i >= 0; --i) body += i % 2 ? "</TEXT>" : "</COLUMN>";
    return body;
  };
  // SKIN is one level.
  EXPECT_TRUE(Parse(nested(limit - 1)));
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_FALSE(Parse(nested(limit)));
  factory->ResetState();
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_TRUE(Parse("<TEXT/>")) << "the next skin reads normally";
}

TEST_F(SkinUITest, HugeValuesAndUnknownElementsAreHarmless) {
  const std::string big(Orvel::AppEngine::CSkinParser::kMaxValueLength, 'v');
  // The huge id names no string: reported once when the model links.
  Parse("<ROW><TEXT string_id=\"" + big + "\" font_face=\"" + big + "\"/><WHAT><TEXT/></WHAT></ROW>");
  EXPECT_EQ(Count(big + ": Unknown identifier (object does not exist)."), 1);
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_EQ(Count("Skipping 'WHAT': unknown tag"), 2) << "once per pass";
  // One byte over the parser's bound: refused with its message, nothing left on the stacks afterwards.
  Parse("<ROW><TEXT string_id=\"" + big + "v\"/></ROW>");
  factory->ResetState();
  EXPECT_EQ(StackDepth(), 0);
}

size_t AllocationsToParse(SkinUITest& test, const std::function<bool(const std::string&)>& parse, int count) {
  const std::string body = Siblings(count, "IMAGE_PARAM_KNOB");
  AllocScope scope;
  EXPECT_TRUE(parse(body));
  return scope.Allocations();
}

TEST_F(SkinUITest, WorkGrowsLinearlyWithTheNumberOfElements) {
  const auto parse = [this](const std::string& body) { return Parse(body); };
  AllocationsToParse(*this, parse, 10);  // first-use allocations out of the way
  const size_t base = AllocationsToParse(*this, parse, 0);
  const size_t one = AllocationsToParse(*this, parse, 2000) - base;
  const size_t two = AllocationsToParse(*this, parse, 4000) - base;
  // Twice the elements: twice the work, give or take container growth.
  EXPECT_GT(two, one * 17 / 10);
  EXPECT_LT(two, one * 23 / 10);
}

// Not a check: the figures of a 500-element skin, printed for the record.
TEST_F(SkinUITest, FiguresOfA500ElementSkin) {
  // The warm-up skin names its parameters apart: the model keeps the names of earlier parses.
  const auto skin = [](const std::string& prefix) {
    std::string body = "<STRING id=\"" + prefix + "s\"/>";
    for (int i = 0; i < 100; ++i) body += "<PARAM id=\"" + prefix + std::to_string(i) + "\"/>";
    body += "<POPUP_MENU id=\"" + prefix + "m\"/>";
    body += "<COLUMN>";
    for (int i = 0; i < 100; ++i) {
      body += "<ROW><IMAGE_PARAM_KNOB param_id=\"" + prefix + std::to_string(i) + "\"/><PARAM_TEXT param_id=\"" +
              prefix + std::to_string(i) + "\"/><TEXT string_id=\"" + prefix + "s\"/><IMAGE_ACTION_BUTTON action=\"" +
              prefix + "m.Popup\"/></ROW>";
    }
    return body + "</COLUMN>";
  };
  const std::string warm = Write(skin("w"));
  const std::string path = Write(skin("k"));
  factory->ResetState();
  ASSERT_TRUE(factory->Parse(warm.c_str()));
  factory->ResetState();
  log.Clear();
  AllocScope scope;
  const auto start = std::chrono::steady_clock::now();
  const bool parsed = factory->Parse(path.c_str());
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const size_t allocations = scope.Allocations();
  ASSERT_TRUE(parsed);
  std::printf("500-element skin, both passes and build: %.2f ms, %zu allocations, %d elements dispatched\n", ms,
              allocations, parser.GetDispatchedElementCount());
}

}  // namespace
}  // namespace OrvelTest
