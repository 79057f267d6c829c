/*
 * Checks the descriptions of text and custom properties: what a copy carries over, how null texts
 * read back, and how often the changed event fires. A whole copy or assignment notifies once, and
 * each setter call tested here notifies once as well.
 */
#include <gtest/gtest.h>

#include "datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "datamodel/objects/CStringInfo.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;

TEST(StringInfo, CopiesAndReadsEmptyAsEmptyText) {
  CStringInfo info;
  info.SetName("Skin");
  info.SetDescription("Skin file");
  info.SetDefaultText("default.xml");
  const CStringInfo copy(info);
  EXPECT_STREQ(copy.GetName(), "Skin");
  EXPECT_STREQ(copy.GetDescription(), "Skin file");
  EXPECT_STREQ(copy.GetDefaultText(), "default.xml");

  CStringInfo target;
  EventCounter changed(target.GetChangedEvent());
  // The cast picks the CopyFrom overload: this interface brings the default text along, while
  // IConstObjectInfo further down copies without it.
  target.CopyFrom(static_cast<const IConstStringInfo&>(info));
  EXPECT_EQ(changed.Take(), 1);
  target.SetName(nullptr);
  EXPECT_STREQ(target.GetName(), "");
  target.SetDefaultText(nullptr);
  EXPECT_STREQ(target.GetDefaultText(), "");
  EXPECT_EQ(changed.Take(), 2);
  // The object-description copy keeps the default text.
  target.SetDefaultText("kept");
  target.CopyFrom(static_cast<const IConstObjectInfo&>(info));
  EXPECT_STREQ(target.GetDefaultText(), "kept");
  EXPECT_STREQ(target.GetName(), "Skin");
}

TEST(CustomPropertyInfo, HoldsAnEmptyDefaultAndClonesIt) {
  CCustomPropertyInfo info;
  info.SetName("State");
  EXPECT_STREQ(info.GetDefaultValue().GetClassId(), CEmptyDynamicPropertyValue::ClassId);
  const CCustomPropertyInfo copy(info);
  EXPECT_STREQ(copy.GetName(), "State");
  // The copy has an equal default value in an object of its own, so neither description depends on
  // the other's lifetime.
  EXPECT_NE(&copy.GetDefaultValue(), &info.GetDefaultValue());
  EXPECT_TRUE(copy.GetDefaultValue().IsEqual(info.GetDefaultValue()));

  CCustomPropertyInfo target;
  EventCounter changed(target.GetChangedEvent());
  target = info;
  EXPECT_EQ(changed.Count(), 1);
  EXPECT_STREQ(target.GetName(), "State");
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
