/*
 * Checks how requested names and "*" patterns decide which objects and companions of a model are
 * exposed. Requests pile up in an exposure, and later queries match a name, with its companion
 * suffixes, against them and answer with bit flags. The tests cover the flags for each kind of
 * object, repeated requests, and the limits on pattern count and matching work.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkinEngine/model/CSkinModelExposure.h"

namespace Orvel::AppEngine {
namespace {

// Flags add up: 1 is the name itself, 2 its info and 16 a parameter's maximum, while default and
// minimum share 4 and 8. So "P" with "P.max" gives 17, and "*" gives 31.
TEST(SkinExposure, RequestFlags) {
  struct Case {
    std::vector<const char*> requests;
    const char* name;
    int param, curve, surface, plain;
  } cases[] = {
      {{"*"}, "anything", 31, 3, 3, 1},
      {{"K.y_info"}, "K", 0, 2, 2, 0},
      {{"K.z_info"}, "K", 0, 0, 2, 0},
      {{"P", "P.max"}, "P", 17, 1, 1, 1},
      {{"P.info", "P.default", "P.min"}, "P", 14, 0, 0, 0},
      {{"p"}, "P", 0, 0, 0, 0},
      {{"dsp.*"}, "dsp.", 31, 3, 3, 1},
      {{"dsp.*"}, "dsp.gain", 31, 3, 3, 1},
      {{"dsp.*"}, "DSP.x", 0, 0, 0, 0},
      {{"bank[*].level"}, "bank[3]", 0, 0, 0, 0},
      {{"bank[*].level"}, "bank[3].level", 1, 1, 1, 1},
      {{"x.*o"}, "x", 2, 2, 2, 0},  // ".info", ".x_info" ... end in "o"
      {{""}, "", 1, 1, 1, 1},
      {{nullptr}, nullptr, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // Requests accumulate, so every case needs a fresh exposure.
    CSkinModelExposure exposure;
    for (const char* request : c.requests) exposure.Request(request);
    // A std::string must not be built from a null pointer, so null gets a label of its own.
    const std::string label = std::string(c.requests[0] ? c.requests[0] : "null") + " / " + (c.name ? c.name : "null");
    EXPECT_EQ(exposure.GetParamRequestFlags(c.name), c.param) << label;
    EXPECT_EQ(exposure.GetCurveRequestFlags(c.name), c.curve) << label;
    EXPECT_EQ(exposure.GetSurfaceRequestFlags(c.name), c.surface) << label;
    EXPECT_EQ(exposure.GetNameRequestFlags(c.name), c.plain) << label;
    EXPECT_EQ(exposure.IsRequested(c.name), c.plain == 1) << label;
  }
}

TEST(SkinExposure, RepeatedRequestsChangeNothing) {
  CSkinModelExposure exposure;
  exposure.Request("gain");
  exposure.Request("gain");
  exposure.Request("g*");
  exposure.Request("g*");
  EXPECT_TRUE(exposure.IsRequested("gain"));
  // A star also matches nothing, so "g*" covers "g".
  EXPECT_TRUE(exposure.IsRequested("g"));
  EXPECT_FALSE(exposure.IsRequested("Gain"));
  EXPECT_FALSE(exposure.IsRequested("a"));
}

// Pattern floods: many patterns, long ones against long ids. The count and length are capped, each match is linear,
// and a model's worth of queries stays within the work bound (past it every name counts as requested).
TEST(SkinExposure, PatternFloodsAreBounded) {
  CSkinModelExposure exposure;
  int refused = 0;
  for (int i = 0; i < 10000; ++i) refused += exposure.Request(("*a*" + std::to_string(i) + "*").c_str()) ? 0 : 1;
  EXPECT_EQ(refused, 10000 - CSkinModelExposure::kMaxPatterns);
  EXPECT_FALSE(exposure.Request(("x*" + std::string(CSkinModelExposure::kMaxPatternLength, 'a')).c_str()));
  EXPECT_TRUE(exposure.Request("*a*0*")) << "already known";
  EXPECT_TRUE(exposure.IsRequested("a0"));
  // This also shows that the work bound has not been reached, since past it the answer would be
  // true.
  EXPECT_FALSE(exposure.IsRequested("b0"));

  CSkinModelExposure longOnes;
  std::string pattern = "*";
  for (int i = 0; i < 50; ++i) pattern += "aaab*";
  ASSERT_TRUE(longOnes.Request(pattern.c_str()));
  // The id has no "b", so the pattern can never match, however far the matcher looks.
  const std::string id(5000, 'a');
  for (int i = 0; i < 1000; ++i) longOnes.GetParamRequestFlags(id.c_str());
  EXPECT_LE(longOnes.GetMatchWork(), CSkinModelExposure::kMaxMatchWork + 10000);
  // "b" does not match the pattern either, so all five flags can come only from the bound.
  EXPECT_EQ(longOnes.GetParamRequestFlags("b"), 31) << "past the bound every name is requested";
}

}  // namespace
}  // namespace Orvel::AppEngine
