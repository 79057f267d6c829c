/*
 * Checks when CObjectInfo announces a change, by attaching a counting command to its changed event
 * and comparing the count after each operation. Setters, CopyFrom and assignment each add one,
 * while changes to a copy add none.
 */
#include <gtest/gtest.h>

#include "core/commands/TCommand.h"
#include "core/runtime/CObjectInfo.h"

using Orvel::DataModel::CObjectInfo;

namespace {

struct CCounter {
  void Count() { ++count; }
  int count = 0;
};

TEST(ObjectInfo, EachChangeNotifiesOnceAndCopiesStartSilent) {
  CObjectInfo info("Gain", "Output gain");
  CCounter counter;
  Orvel::Core::TCommand<CCounter> listener(&counter, &CCounter::Count);
  info.GetChangedEvent().AddListener(&listener);

  info.SetName("Level");
  EXPECT_EQ(counter.count, 1);
  info.SetDescription(nullptr);
  EXPECT_EQ(counter.count, 2);
  EXPECT_STREQ(info.GetDescription(), "");

  // CopyFrom replaces both name and description but must notify once, so the count goes from 2 to
  // 3.
  const CObjectInfo other("In", "Input");
  info.CopyFrom(other);
  EXPECT_EQ(counter.count, 3);
  EXPECT_STREQ(info.GetName(), "In");
  EXPECT_STREQ(info.GetDescription(), "Input");
  info = other;
  EXPECT_EQ(counter.count, 4);

  CObjectInfo copy(info);  // no notification, no listeners carried over
  const CObjectInfo fromInterface(static_cast<const Orvel::DataModel::IConstObjectInfo&>(info));
  EXPECT_STREQ(fromInterface.GetName(), "In");
  copy.SetName("x");
  EXPECT_EQ(counter.count, 4);
  // The listener is declared after info and destroyed before it, so it is detached first.
  info.GetChangedEvent().RemoveAllListener(&listener);

  const CObjectInfo empty;
  EXPECT_STREQ(empty.GetName(), "");
}

}  // namespace
