/*
 * Checks the texts of a product description, their fallbacks and copying, and how many change
 * notifications each operation sends.
 */
#include <gtest/gtest.h>

#include "core/info/CProductInfo.h"

using Orvel::DataModel::Objects::CProductInfo;

namespace {

// Counts notifications; tests reset the count between steps.
struct Counter : Orvel::Core::ICommand {
  int count = 0;
  void Execute() override { ++count; }
};

TEST(ProductInfo, ShortNameFallsBackToName) {
  CProductInfo info("Corvane Audio", "Tovra EQ", "5.02", nullptr, nullptr);
  EXPECT_STREQ(info.GetShortName(), "Tovra EQ");
  EXPECT_STREQ(info.GetCopyright(), "");  // null texts read as empty
  CProductInfo source("Corvane Audio", "Long Name", "5.03", "(c)", "d");
  source.SetShortName("TQ");
  info.CopyFrom(source);
  EXPECT_STREQ(info.GetShortName(), "TQ");
  EXPECT_STREQ(info.GetName(), "Long Name");
  EXPECT_STREQ(info.GetVersion(), "5.03");
  CProductInfo copy(info);
  EXPECT_STREQ(copy.GetShortName(), "TQ");
  EXPECT_STREQ(copy.GetDescription(), "d");
}

TEST(ProductInfo, EverySetNotifiesAndCopyNotifiesPerText) {
  CProductInfo info("V", "N", "1", "C", "D");
  Counter counter;
  info.GetChangedEvent().AddListener(&counter);
  // The name is unchanged, yet the set still notifies.
  info.SetName("N");
  EXPECT_EQ(counter.count, 1);
  counter.count = 0;
  CProductInfo same("V", "N", "1", "C", "D");
  info.CopyFrom(same);
  EXPECT_EQ(counter.count, 5);  // description, copyright, name, version, and once for the whole
  counter.count = 0;
  CProductInfo other("W", "M", "2", "C2", "D2");
  other.SetShortName("S");
  info.CopyFrom(other);
  // Two more than before: this source has a different vendor and a short name of its own.
  EXPECT_EQ(counter.count, 7);
  EXPECT_STREQ(info.GetVendor(), "W");
  // The counter is destroyed before info, so it must be taken off the event first.
  info.GetChangedEvent().RemoveAllListener(&counter);
}

}  // namespace
