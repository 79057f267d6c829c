/*
 * Checks the shaping curves that GetScaleFunctions hands out as a forward and inverse pair, and
 * the lookups from kinds to texts and back. Each pair runs from 0 to 1 and the inverse undoes the
 * forward curve. A kind outside the list still gets a pair, never null pointers.
 */
#include <gtest/gtest.h>

#include "datamodel/objects/ScaleFunctions.h"

namespace Orvel::DataModel::Objects {
namespace {

TEST(ScaleFunctions, InverseUndoesForwardForEveryKind) {
  // The loop starts one below the first kind and ends on the count itself to take in both edges
  // outside the list.
  for (int kind = -1; kind <= kScaleCount; ++kind) {
    const Math::IFunction* forward = nullptr;
    const Math::IFunction* inverse = nullptr;
    GetScaleFunctions(kind, forward, inverse);
    ASSERT_NE(forward, nullptr);
    ASSERT_NE(inverse, nullptr);
    EXPECT_NEAR(forward->GetValue(0), 0, 1e-12) << kind;
    EXPECT_NEAR(forward->GetValue(1), 1, 1e-12) << kind;
    for (double x : {0.1, 0.37, 0.9}) EXPECT_NEAR(inverse->GetValue(forward->GetValue(x)), x, 1e-12) << kind;
  }
}

TEST(ScaleFunctions, KindsShapeAsNamed) {
  struct Case {
    int kind;
    double forwardAtQuarter;
  };
  // The square root of 0.25 is 0.5 and its square 0.0625; the kinds outside the list leave 0.25 as
  // it is, like the linear one.
  const Case cases[] = {
      {kScaleSquareRoot, 0.5},
      {kScaleSquare, 0.0625},
      {kScaleLinear, 0.25},
      {kScaleLog0, 0.25},
      {kScaleExp0, 0.25},
      {-1, 0.25},
      {13, 0.25},
  };
  for (const auto& c : cases) {
    const Math::IFunction* forward = nullptr;
    const Math::IFunction* inverse = nullptr;
    GetScaleFunctions(c.kind, forward, inverse);
    EXPECT_DOUBLE_EQ(forward->GetValue(0.25), c.forwardAtQuarter) << c.kind;
  }
  const Math::IFunction* forward = nullptr;
  const Math::IFunction* inverse = nullptr;
  GetScaleFunctions(kScaleLog3, forward, inverse);
  EXPECT_GT(forward->GetValue(0.1), 0.6);  // the fastest rise
  GetScaleFunctions(kScaleExp3, forward, inverse);
  EXPECT_LT(forward->GetValue(0.9), 0.6);
}

TEST(ScaleFunctions, NamesLabelsAndKeywords) {
  EXPECT_STREQ(GetScaleName(kScaleSquareRoot), "Square Root");
  EXPECT_STREQ(GetScaleLabel(kScaleSquareRoot), "Fast 1");
  EXPECT_STREQ(GetScaleLabel(kScaleExp3), "Slow 5");
  EXPECT_EQ(GetScaleName(13), nullptr);
  // An unknown name gives -1, while an unknown keyword falls back to linear; both lookups are
  // separate, and names are case-sensitive.
  EXPECT_EQ(GetScaleFromName("Exp2"), kScaleExp2);
  EXPECT_EQ(GetScaleFromName("exp2"), -1);
  EXPECT_EQ(GetScaleFromKeyword("square_root"), kScaleSquareRoot);
  EXPECT_EQ(GetScaleFromKeyword("log1"), kScaleLog1);
  EXPECT_EQ(GetScaleFromKeyword("log0"), kScaleLinear);  // not reachable from skins
  EXPECT_EQ(GetScaleFromKeyword("bogus"), kScaleLinear);
  EXPECT_EQ(GetScaleFromKeyword(nullptr), kScaleLinear);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
