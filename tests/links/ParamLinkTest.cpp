/*
 * Checks how a parameter link computes the value it writes, and how a second kind of link turns a
 * parameter into text. The first part covers the mapping itself, diff mode, changes of range and
 * settings, and the ownership of response functions. The second part follows a parameter's value,
 * unit and template into a string. In both, a change of a setting can write even though the link
 * is disabled, unless trigger-on-modify is set, so the order of the setup calls matters.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "datamodel/links/CCaptureParamLink.h"
#include "datamodel/links/CCaptureParamToStringLink.h"
#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/ScaleFunctions.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/links/LinkFakes.h"
#include "tests/support/NonFinite.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::CLine;
using OrvelTest::EventCounter;
using OrvelTest::MakeParam;

// The source range, the destination range and the x given to Map. Since x is not stored in the
// source, it may lie outside the source range or be no number at all.
struct MapCase {
  bool normalized;
  bool reverse;
  double sMin, sMax, dMin, dMax;
  double x;
  double expected;
};

TEST(ParamLink, MapTable) {
  // Normalized, 5 in [0, 10] is 0.5 and lands at 100 + 0.5 * 100 = 150; reversed, 9 is 0.9,
  // mirrored 0.1, hence 110. Without normalizing, reverse mirrors within the destination's bounds:
  // 2 + 10 - 3 = 9, where the source's bounds would give 7. NaN ends at the destination's minimum.
  const MapCase cases[] = {
      {true, false, 0, 10, 100, 200, 5, 150},
      {true, true, 0, 10, 100, 200, 5, 150},
      {true, true, 0, 10, 100, 200, 9, 110},
      {true, false, 3, 3, 0, 10, 3.5, 5},  // equal source bounds: x - min is the normalized value
      {true, false, 3, 3, 0, 10, 7, 10},   // ... clamped to 1
      {true, false, 0, 10, 100, 200, kNaN, 100},
      {false, true, 0, 10, 2, 10, 3, 9},
      {false, false, 0, 10, 2, 10, 3, 3},  // not clamped here; the destination clamps
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "normalized " << c.normalized << " reverse " << c.reverse << " x " << c.x);
    auto source = MakeParam(c.sMin, c.sMax, c.sMin);
    auto destination = MakeParam(c.dMin, c.dMax, c.dMin);
    CCaptureParamLink link(source.get(), destination.get());
    link.SetNormalized(c.normalized);
    link.SetReverse(c.reverse);
    // Map works from its argument, not from the source's value, which stays at the minimum here.
    EXPECT_DOUBLE_EQ(link.Map(c.x), c.expected);
  }
}

TEST(ParamLink, DiffModeAddsIncrementsAndEnablingAddsNothing) {
  auto source = MakeParam(0, 10, 3);
  auto destination = MakeParam(0, 10, 1);
  CCaptureParamLink link(source.get(), destination.get());
  link.SetDiffMode(true);
  // Enabling has no increment to add, so the destination keeps its 1 rather than taking 3.
  link.SetEnabled(true);
  EXPECT_EQ(destination->GetValue(), 1);
  // From 3 to 5 is +2, so the destination goes from 1 to 3.
  source->SetValue(5);
  EXPECT_EQ(destination->GetValue(), 3);
  link.SetDiffMode(false);
  EXPECT_EQ(destination->GetValue(), 5) << "leaving diff mode writes the absolute mapping";
}

TEST(ParamLink, DestinationRangeRemapsSourceRangeDoesNot) {
  auto source = MakeParam(0, 10, 5);
  auto destination = MakeParam(100, 200, 100);
  // Ends given to the constructor: the destination's description is watched all the same.
  CCaptureParamLink link(source.get(), destination.get());
  link.SetNormalized(true);
  link.SetEnabled(true);
  EXPECT_EQ(destination->GetValue(), 150);
  // The source is still at 0.5 of its range, which is now 100 + 0.5 * 200 = 200.
  destination->GetInfo().SetMax(300);
  EXPECT_EQ(destination->GetValue(), 200);
  // A rewrite would show: 5 in [0, 20] is 0.25, which maps to 150.
  source->GetInfo().SetMax(20);
  EXPECT_EQ(destination->GetValue(), 200);
}

TEST(ParamLink, SettingsRewriteADisabledLinkUnlessTriggerOnModify) {
  auto source = MakeParam(0, 10, 3);
  auto destination = MakeParam(0, 10, 0);
  CCaptureParamLink link(source.get(), destination.get());
  EventCounter reversed(link.GetReverseChangedEvent());
  // The link is never enabled in this test, yet the setting writes 0 + 10 - 3 = 7.
  link.SetReverse(true);
  EXPECT_EQ(destination->GetValue(), 7);
  EXPECT_EQ(reversed.Take(), 1);
  // Cleared so that a rewrite would be visible. Setting the same value again must neither write
  // nor notify.
  destination->SetValue(0);
  link.SetReverse(true);
  EXPECT_EQ(destination->GetValue(), 0);
  EXPECT_EQ(reversed.Take(), 0);

  // From here the settings still notify but no longer write.
  link.SetTriggerOnModify(true);
  link.SetReverse(false);
  link.SetResponseCurve(kScaleSquare);
  EXPECT_EQ(destination->GetValue(), 0);
  EXPECT_EQ(reversed.Take(), 1);
}

TEST(ParamLink, AnOwnedResponseIsFreedOnce) {
  auto source = MakeParam(0, 10, 2);
  auto destination = MakeParam(0, 10, 0);
  {
    CCaptureParamLink link(source.get(), destination.get());
    // The link owns this object from the next call on, and the pointer is stale once another
    // response replaces it.
    const CLine* line = new CLine(2);
    link.SetResponseFunction(line, true);
    EXPECT_EQ(destination->GetValue(), 4);
    // The link must recognise its own function here; freeing the old one first would leave it
    // holding a deleted object.
    link.SetResponseFunction(line, true);
    EXPECT_EQ(CLine::sLive, 1) << "the same function again is kept";
    link.SetResponseCurve(kScaleLinear);
    EXPECT_EQ(CLine::sLive, 0);
    link.SetResponseFunction(new CLine(3), true);
    EXPECT_EQ(CLine::sLive, 1);
    // Lives on the stack, so the link must not delete it. It is the one living line counted below,
    // which shows that the owned line before it was freed.
    const CLine borrowed(1);
    link.SetResponseFunction(&borrowed, false);
    EXPECT_EQ(CLine::sLive, 1);
    // Takes the place of the borrowed line, which dies before the link does. The link's destructor
    // has to free this one for the count to reach 0.
    link.SetResponseFunction(new CLine(3), true);
  }
  EXPECT_EQ(CLine::sLive, 0);
}

// The parameter-to-text link.
std::unique_ptr<CCaptureParam> MakeGain() {
  auto param = MakeParam(-20, 20, 3.25);
  param->GetInfo().SetUnit("dB");
  return param;
}

TEST(ParamToStringLink, WritesTheParametersTextAndUnit) {
  auto gain = MakeGain();
  auto shape = MakeParam(0, 3, 1, kParamTypeInteger);
  shape->GetInfo().SetValueToText(new CEnumToText("Bell;Notch;Shelf;Cut"), true);
  CCaptureString text;
  CCaptureParamToStringLink link;
  // The destination goes first, so that connecting the source is the call that writes.
  link.SetDestination(&text);
  link.SetSource(gain.get());
  EXPECT_STREQ(text.GetValue(), "3.25 dB") << "connecting the source writes, enabled or not";
  link.SetEnabled(true);
  gain->SetValue(-1);
  EXPECT_STREQ(text.GetValue(), "-1.00 dB");

  // The value 1 picks the second name, counting from 0. The space before the unit stays although
  // this parameter has none.
  link.SetSource(shape.get());
  EXPECT_STREQ(text.GetValue(), "Notch ");
}

TEST(ParamToStringLink, TemplateAndUnitChangesRewriteAlsoWhenDisabled) {
  auto gain = MakeGain();
  CCaptureString text;
  CCaptureParamToStringLink link(gain.get(), &text);  // ends given here are followed too
  link.GetConverter().SetTemplate("{text_value}");
  EXPECT_STREQ(text.GetValue(), "3.25");
  // Brings the unit back into the text, so the change to Hz has something to show.
  link.GetConverter().SetTemplate("{text_value} {unit}");
  gain->GetInfo().SetUnit("Hz");
  EXPECT_STREQ(text.GetValue(), "3.25 Hz");
}

TEST(ParamToStringLink, TriggerOnModifyWritesOnValueNotificationsOnly) {
  auto gain = MakeGain();
  CCaptureString text;
  CCaptureParamToStringLink link;
  // Set before the ends and the template, each of which would otherwise write the text.
  link.SetTriggerOnModify(true);
  link.SetSource(gain.get());
  link.SetDestination(&text);
  link.SetEnabled(true);
  link.GetConverter().SetTemplate("{text_value}");
  EXPECT_STREQ(text.GetValue(), "");
  // The text has no unit, so the template set earlier was kept even though setting it wrote
  // nothing.
  gain->SetValue(4);
  EXPECT_STREQ(text.GetValue(), "4.00");
}

TEST(ParamToStringLink, WithoutADestinationTheConverterStillFollowsTheSource) {
  auto gain = MakeGain();
  CCaptureParamToStringLink link;
  link.SetSource(gain.get());
  gain->GetInfo().SetUnit("Hz");
  EXPECT_STREQ(link.GetConverter().GetParamInfo().GetUnit(), "Hz");
  // Dropping the source must also clear the unit the converter had taken from it.
  link.SetSource(nullptr);
  EXPECT_STREQ(link.GetConverter().GetParamInfo().GetUnit(), "");
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
