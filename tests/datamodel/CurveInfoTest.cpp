/*
 * Checks how curve and surface descriptions derive their default function from an axis, when that
 * default becomes fixed, and how many notifications an edit or a copy raises. A description
 * listens to its own axes, so a copy must attach to its own and not to the source's. The tests
 * therefore change one object and count events on it and on the other.
 */
#include <gtest/gtest.h>

#include "core/containers/TDynamicCollection.h"
#include "datamodel/objects/CCurveInfo.h"
#include "datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/objects/CSurfaceInfo.h"
#include "math/functions/CConstant.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;

// The default value may lie outside the range of -10 to 10: the copy test passes -60 and expects
// it back unclamped.
CParamInfo Axis(const char* name, double defaultValue) {
  return CParamInfo(kParamTypeReal, name, nullptr, nullptr, nullptr, -10, 10, defaultValue);
}

TEST(CurveInfo, DefaultCurveFollowsTheYAxisUnlessExplicit) {
  CCurveInfo info;
  EXPECT_EQ(info.GetDefaultCurve().GetValue(5), 0);
  EventCounter changed(info.GetChangedEvent());
  info.SetYInfo(Axis("y", 3));
  EXPECT_EQ(changed.Count(), 1);
  // The default is a constant at the Y axis default, so it gives 3 at any x, not just at this one.
  EXPECT_EQ(info.GetDefaultCurve().GetValue(-2), 3);

  const Math::CConstantFunction seven(7);
  CCurveInfo withDefault("Response", "dB per Hz", Axis("x", 0), Axis("y", 1), &seven);
  withDefault.SetYInfo(Axis("y", 4));
  // A function given to the constructor counts as explicit, so the new Y default of 4 does not
  // replace it.
  EXPECT_EQ(withDefault.GetDefaultCurve().GetValue(0), 7);
  // The description holds a function of its own, not the object passed in.
  EXPECT_NE(&withDefault.GetDefaultCurve(), &seven);
}

TEST(CurveInfo, CopyFromNotifiesOnceAndKeepsOneListenerPerAxis) {
  CCurveInfo source("Spectrum", nullptr, Axis("Frequency", 0), Axis("Level", -60));
  CCurveInfo target;
  EventCounter changed(target.GetChangedEvent());
  // Replaces the name, description, both axes and the default curve, yet listeners must hear of it
  // once and not once per part.
  target.CopyFrom(source);
  EXPECT_EQ(changed.Take(), 1);
  EXPECT_STREQ(target.GetName(), "Spectrum");
  EXPECT_EQ(target.GetDescription(), nullptr);
  EXPECT_STREQ(target.GetXInfo().GetName(), "Frequency");
  // The source's constant default became an explicit default: later axis changes keep it.
  target.SetYInfo(Axis("Level", 5));
  EXPECT_EQ(changed.Take(), 1);
  EXPECT_EQ(target.GetDefaultCurve().GetValue(0), -60);
  target.SetXInfo(Axis("Time", 0));
  EXPECT_EQ(changed.Take(), 1);

  target.SetName(nullptr);
  EXPECT_EQ(target.GetName(), nullptr);
  EXPECT_EQ(changed.Take(), 1);

  // Copies made by constructor listen to their own axes.
  CCurveInfo copy(target);
  EventCounter copyChanged(copy.GetChangedEvent());
  copy.SetXInfo(Axis("x", 1));
  EXPECT_EQ(copyChanged.Count(), 1);
  // Changing the copy's axis must not reach the listeners of the object it was copied from.
  EXPECT_EQ(changed.Count(), 0);
}

TEST(SurfaceInfo, DefaultSurfaceAndCopies) {
  CSurfaceInfo info;
  info.SetZInfo(Axis("z", 2));
  // A surface takes its default from Z, so a Y default of 5 set afterwards must leave it at 2.
  info.SetYInfo(Axis("y", 5));
  EXPECT_EQ(info.GetDefaultSurface().GetValue(1, 1), 2);

  CSurfaceInfo target("old", "old");
  EventCounter changed(target.GetChangedEvent());
  // Assignment replaces the contents but keeps the target's listeners, so the counter attached
  // before it still hears the change.
  target = info;
  EXPECT_EQ(changed.Take(), 1);
  EXPECT_EQ(target.GetDefaultSurface().GetValue(0, 0), 2);
  target.SetZInfo(Axis("z", 9));  // explicit now: stays 2
  EXPECT_EQ(changed.Take(), 1);
  EXPECT_EQ(target.GetDefaultSurface().GetValue(0, 0), 2);

  // The cast selects construction from the read-only interface instead of the ordinary copy
  // constructor.
  const CSurfaceInfo copy(static_cast<const IConstSurfaceInfo&>(info));
  EXPECT_EQ(copy.GetDefaultSurface().GetValue(3, 4), 2);
  EXPECT_EQ(copy.GetYInfo().GetDefault(), 5);
}

// Filters keep their descriptions by value in growing collections: elements copied on growth must keep listening
// to their own axes only.
TEST(Infos, SurviveGrowingCollections) {
  using CCurveInfos =
      CoreUtilities::TDynamicCollection<CCurveInfo, IConstCurveInfo, Containers::IConstVector<IConstCurveInfo>>;
  CCurveInfos curves(1);
  curves.GetVector()[0].SetName("Response");
  curves.GetVector()[0].SetYInfo(Axis("Gain", 2));
  // Growing from 1 to 5 must carry over the name and the default curve of element 0, which the
  // copy below then shows.
  curves.SetSize(5);
  CCurveInfos copy(curves);
  EXPECT_STREQ(copy.Get(0).GetName(), "Response");
  EXPECT_EQ(copy.Get(0).GetDefaultCurve().GetValue(0), 2);

  EventCounter original(curves.Get(0).GetChangedEvent());
  EventCounter copied(copy.Get(0).GetChangedEvent());
  // Changes an axis inside the copied collection: only the copied element may announce it, which
  // would fail if it were still tied to the original's axes.
  copy.GetVector()[0].SetXInfo(Axis("Frequency", 0));
  EXPECT_EQ(copied.Count(), 1);
  EXPECT_EQ(original.Count(), 0);

  CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo, Containers::IConstVector<IConstParamInfo>> params(2);
  params.GetVector()[1].SetName("Mix");
  params.SetSize(4);
  EXPECT_STREQ(params.Get(1).GetName(), "Mix");
  CoreUtilities::TDynamicCollection<CStringInfo, IConstStringInfo, Containers::IConstVector<IConstStringInfo>> strings(
      1);
  CoreUtilities::TDynamicCollection<CSurfaceInfo, IConstSurfaceInfo, Containers::IConstVector<IConstSurfaceInfo>>
      surfaces(1);
  CoreUtilities::TDynamicCollection<CCustomPropertyInfo, IConstCustomPropertyInfo,
                                    Containers::IConstVector<IConstCustomPropertyInfo>>
      properties(1);
  strings.SetSize(3);
  surfaces.SetSize(3);
  properties.SetSize(3);
  // Element 2 came into being through growth, so this shows that an added element starts with the
  // empty value as its default.
  EXPECT_STREQ(properties.Get(2).GetDefaultValue().GetClassId(), CEmptyDynamicPropertyValue::ClassId);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
