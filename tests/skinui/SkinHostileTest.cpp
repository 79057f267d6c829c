// Hostile skins of parameter controls: each gives its message (never a crash), costs work and memory in line with
// its size (counted allocations and peaks at two sizes, never a clock), and the skin after it is still built.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "SkinEngine/parser/CSkinParser.h"
#include "tests/images/PngFixtures.h"  // NOLINT(misc-include-cleaner)
#include "tests/skinui/SkinAttrFixture.h"
#include "tests/support/AllocCounter.h"
#include "widgets/CGUIImageParamKnob.h"

namespace OrvelTest {
namespace {

using Orvel::DataModel::GUIWidgets::CGUIImageParamKnob;

// Every element's param_id names "p"; each parse declares it under a new name, as the model keeps earlier names.
class SkinHostileTest : public SkinAttrTest {
 protected:
  SkinHostileTest() {
    PngSpec strip;  // four frames of 10 x 10
    strip.width = 10;
    strip.height = 40;
    strip.colourType = 2;
    strip.pixel = {30, 90, 200};
    EXPECT_TRUE(WritePng(folder + "/strip.png", strip));
  }
  ~SkinHostileTest() override {
    window.GetFakeSkinUI().Disconnect();
    std::remove((folder + "/strip.png").c_str());
  }

  struct Cost {
    std::size_t allocations, peak;
  };

  // Parses body followed by a sentinel knob of three frames, which must be the last knob built.
  Cost ParseWithSentinel(std::string body, bool& sentinelBuilt) {
    const std::string name = "p" + std::to_string(mParses++);
    for (size_t at = body.find("param_id=\"p\""); at != std::string::npos; at = body.find("param_id=\"p\"", at))
      body.replace(at, 12, "param_id=\"" + name + "\"");
    const std::string path = Write("<PARAM id=\"" + name + "\"/>" + body + "<IMAGE_PARAM_KNOB param_id=\"" + name +
                                   "\" image=\"strip.png\" images_count=\"3\"/>");
    factory->ResetState();
    log.Clear();
    Cost cost{};
    {
      AllocScope scope;
      EXPECT_TRUE(factory->Parse(path.c_str()));
      cost = {scope.Allocations(), scope.PeakLiveBytes()};
    }
    EXPECT_EQ(StackDepth(), 0);
    CGUIImageParamKnob* last = nullptr;
    const auto& widgets = window.GetFakeSkinUI().GetLightWidgets();
    for (auto it = widgets.rbegin(); it != widgets.rend() && last == nullptr; ++it)
      last = dynamic_cast<CGUIImageParamKnob*>(it->get());
    sentinelBuilt = last != nullptr && last->GetKnobGraphics().GetImagesCount() == 3;
    return cost;
  }

 private:
  int mParses = 0;
};

std::string Repeat(int count, const std::string& element) {
  std::string body;
  body.reserve(element.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) body += element;
  return body;
}

std::string Nested(int depth, const std::string& open, const std::string& close, const std::string& inner = "") {
  return Repeat(depth, open) + inner + Repeat(depth, close);
}

struct ScalingCase {
  const char* name;
  std::function<std::string(int)> body;
  int small, large;  // large is ten times small
};

// Ten times the elements: about ten times the allocations, at most about ten times the memory held at once.
TEST_F(SkinHostileTest, ManySiblingsAndDeepNestingCostInLineWithTheirSize) {
  // SKIN is one level, the sentinel stands beside the outermost element.
  const int deepest = Orvel::AppEngine::CSkinParser::kMaxElementDepth - 1;
  const ScalingCase cases[] = {
      {"sibling invisible buttons",
       [](int n) {
         return "<ROW>" + Repeat(n, R"(<INVISIBLE_PARAM_BUTTON param_id="p" width="4" height="4"/>)") + "</ROW>";
       },
       1000, 10000},
      {"sibling knobs",
       [](int n) { return "<ROW>" + Repeat(n, R"(<IMAGE_PARAM_KNOB param_id="p" image="strip.png"/>)") + "</ROW>"; },
       1000, 10000},
      {"sibling image buttons",
       [](int n) {
         return "<ROW>" + Repeat(n, R"(<IMAGE_PARAM_BUTTON param_id="p" image="strip.png" images_count="2"/>)") +
                "</ROW>";
       },
       1000, 10000},
      {"nested invisible buttons",
       [](int n) { return Nested(n, R"(<INVISIBLE_PARAM_BUTTON param_id="p">)", "</INVISIBLE_PARAM_BUTTON>"); },
       deepest / 10, deepest / 10 * 10},
      {"nested image buttons",
       [](int n) {
         return Nested(n, R"(<IMAGE_PARAM_BUTTON param_id="p" image="strip.png">)", "</IMAGE_PARAM_BUTTON>");
       },
       deepest / 10, deepest / 10 * 10},
      {"nested rows of knobs",
       [](int n) { return Nested(n, R"(<ROW><IMAGE_PARAM_KNOB param_id="p" image="strip.png"/>)", "</ROW>"); },
       deepest / 10, deepest / 10 * 10},
  };
  for (const ScalingCase& c : cases) {
    bool built = false;
    ParseWithSentinel(c.body(c.small), built);  // first-use allocations out of the way
    const Cost base = ParseWithSentinel(c.body(0), built);
    const Cost small = ParseWithSentinel(c.body(c.small), built);
    EXPECT_TRUE(built) << c.name;
    const Cost large = ParseWithSentinel(c.body(c.large), built);
    EXPECT_TRUE(built) << c.name << ::testing::PrintToString(Texts());
    EXPECT_EQ(CountOfType(Orvel::Core::kMessageError), 0) << c.name << ::testing::PrintToString(Texts());
    const std::size_t one = small.allocations - base.allocations;
    const std::size_t ten = large.allocations - base.allocations;
    EXPECT_GT(ten, one * 8) << c.name << ": each element is built";
    EXPECT_LT(ten, one * 12) << c.name;
    EXPECT_LT(large.peak - base.peak, (small.peak - base.peak) * 13) << c.name;
    std::printf("%s: %zu / %zu allocations, %zu / %zu bytes peak (%d / %d)\n", c.name, one, ten, small.peak - base.peak,
                large.peak - base.peak, c.small, c.large);
  }
}

TEST_F(SkinHostileTest, OneLevelPastTheParsersLimitFailsCleanlyAndTheNextSkinReads) {
  const int limit = Orvel::AppEngine::CSkinParser::kMaxElementDepth;
  const std::string deep = Nested(limit, R"(<INVISIBLE_PARAM_BUTTON param_id="p">)", "</INVISIBLE_PARAM_BUTTON>");
  factory->ResetState();
  EXPECT_FALSE(factory->Parse(Write("<PARAM id=\"q\"/>" + deep).c_str()));
  factory->ResetState();
  EXPECT_EQ(StackDepth(), 0);
  bool built = false;
  ParseWithSentinel("", built);
  EXPECT_TRUE(built);
}

struct BoundedCase {
  const char* body;
  const char* message;  // a message starting with this text, once; null: none
};

// Hostile values: their message, memory held at once close to the same skin without them, and the rest built.
TEST_F(SkinHostileTest, HostileValuesGiveTheirMessageInBoundedMemory) {
  const BoundedCase cases[] = {
      {R"(<IMAGE_PARAM_KNOB param_id="p" image="strip.png" images_count="2000000000"/>)",
       "IMAGE_PARAM_KNOB, 'images_count' 2000000000 out of 1..32767"},
      {R"(<IMAGE_PARAM_METER param_id="p" image="strip.png" images_count="2000000000"/>)",
       "IMAGE_PARAM_METER, 'images_count' 2000000000 out of 1..32767"},
      {R"(<IMAGE_PARAM_BUTTON param_id="p" image="strip.png" images_count="2000000000"/>)",
       "IMAGE_PARAM_BUTTON, 'images_count' 2000000000 out of 1..32767"},
      {R"(<IMAGE_PARAM_KNOB param_id="p" image="strip.png" images_count="-3"/>)",
       "IMAGE_PARAM_KNOB, 'images_count' -3 out of 1..32767"},
      {R"(<IMAGE_PARAM_BUTTON param_id="p" image="strip.png" images_count="0"/>)",
       "IMAGE_PARAM_BUTTON, 'images_count' 0 out of 1..32767"},
      {R"(<INVISIBLE_PARAM_BUTTON param_id="p"><WHAT/></INVISIBLE_PARAM_BUTTON>)", "Skipping 'WHAT': unknown tag"},
      {R"(<IMAGE_PARAM_BUTTON param_id="p" image="strip.png"><WHAT><TEXT/></WHAT></IMAGE_PARAM_BUTTON>)",
       "Skipping 'WHAT': unknown tag"},
      {R"(<IMAGE_PARAM_KNOB param_id="p" image="missing.png"/>)",
       "IMAGE_PARAM_KNOB, 'image': no picture from 'missing.png'"},
      {R"(<IMAGE_PARAM_KNOB param_id="p" image="strip.png" images_count="abc" width="abc" height="-5"/>)", nullptr},
      {R"(<INVISIBLE_PARAM_BUTTON param_id="p" width="1e9" height="nan"/>)", nullptr},
      {R"(<INVISIBLE_PARAM_BUTTON param_id="p" width="-5" height="abc"/>)", nullptr},
      {R"(<IMAGE_PARAM_KNOB param_id="p" image="strip.png" positions_count="1e9" sensitivity="nan"/>)", nullptr},
      {R"(<PARAM_TEXT param_id="p" font_face="No Such Face At All" font_size="1e9" width="nan"/>)", nullptr},
  };
  bool built = false;
  ParseWithSentinel(R"(<IMAGE_PARAM_KNOB param_id="p" image="strip.png"/>)", built);  // first-use allocations
  const Cost plain = ParseWithSentinel(R"(<IMAGE_PARAM_KNOB param_id="p" image="strip.png"/>)", built);
  for (const BoundedCase& c : cases) {
    const Cost cost = ParseWithSentinel(c.body, built);
    EXPECT_TRUE(built) << c.body;
    if (c.message != nullptr) {
      EXPECT_GE(CountStartingWith(c.message), 1) << c.body << ::testing::PrintToString(Texts());
    }
    EXPECT_LT(cost.peak, plain.peak + (1u << 20)) << c.body;
  }
}

}  // namespace
}  // namespace OrvelTest
