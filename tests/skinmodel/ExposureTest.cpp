#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkinEngine/model/CSkinModelExposure.h"

namespace Orvel::AppEngine {
namespace {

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
    CSkinModelExposure exposure;
    for (const char* request : c.requests) exposure.Request(request);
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
  EXPECT_TRUE(exposure.IsRequested("g"));
  EXPECT_FALSE(exposure.IsRequested("Gain"));
  EXPECT_FALSE(exposure.IsRequested("a"));
}

}  // namespace
}  // namespace Orvel::AppEngine
