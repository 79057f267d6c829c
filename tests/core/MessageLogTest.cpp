/*
 * Checks that the in-memory message log counts messages by type, keeps them in the order they were
 * added and can remove one type without disturbing the rest. The tests add messages with known
 * types, remove some and read the entries back by index. The report prefix for each type is
 * checked as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/log/CMemMessageLog.h"

namespace {

using Orvel::CoreUtilities::CMemMessageLog;

TEST(MessageLog, CountsRemovalAndOrder) {
  CMemMessageLog log;
  log.Clear();  // on an empty log: nothing
  log.AddMessage(0, "bad", 0);
  log.AddMessage(1, "odd", 0);
  // A null text is accepted and reads back as an empty string.
  log.AddMessage(2, nullptr, 0);
  EXPECT_EQ(log.GetMessageCount(), 3);
  EXPECT_EQ(log.GetMessageCount(0), 1);
  EXPECT_EQ(log.GetMessageCount(1), 1);
  EXPECT_EQ(log.GetMessageCount(2), 1);
  EXPECT_STREQ(log.GetEntry(2).text, "");

  log.RemoveMessages(1);
  ASSERT_EQ(log.GetEntryCount(), 2);
  EXPECT_EQ(log.GetEntry(0).type, 0);
  EXPECT_STREQ(log.GetEntry(0).text, "bad");
  // Removing type 1 closes the gap: the type 2 entry moves from index 2 to index 1.
  EXPECT_EQ(log.GetEntry(1).type, 2);

  log.Clear();
  EXPECT_EQ(log.GetMessageCount(), 0);
}

// A broken skin logs a message per bad element: the log must take many without slowing to a crawl.
TEST(MessageLog, HundredThousandMessagesKeepTheirOrder) {
  constexpr int kCount = 100000;
  CMemMessageLog log;
  // The string behind c_str dies at the end of each statement, so the log has to keep its own copy
  // of the text.
  for (int i = 0; i < kCount; ++i) log.AddMessage(i % 3, std::to_string(i).c_str(), 0);
  ASSERT_EQ(log.GetMessageCount(), kCount);
  EXPECT_EQ(log.GetMessageCount(1), kCount / 3);
  EXPECT_STREQ(log.GetEntry(kCount - 1).text, "99999");

  log.RemoveMessages(0);
  // Type 0 was given to 0, 3, up to 99999, which is (100000 + 2) / 3 = 33334 messages, leaving
  // 66666. The first survivors are 1, 2 and 4.
  ASSERT_EQ(log.GetEntryCount(), kCount - (kCount + 2) / 3);
  EXPECT_STREQ(log.GetEntry(0).text, "1");
  EXPECT_STREQ(log.GetEntry(1).text, "2");
  EXPECT_STREQ(log.GetEntry(2).text, "4");
}

TEST(MessageLog, ReportPrefixes) {
  EXPECT_STREQ(Orvel::Core::GetMessagePrefix(0), "error: ");
  EXPECT_STREQ(Orvel::Core::GetMessagePrefix(1), "warning: ");
  EXPECT_STREQ(Orvel::Core::GetMessagePrefix(2), "info: ");
  // A type outside the known three gives an empty prefix, not null.
  EXPECT_STREQ(Orvel::Core::GetMessagePrefix(7), "");
}

}  // namespace
