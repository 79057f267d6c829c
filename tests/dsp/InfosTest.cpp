/*
 * Checks the objects that describe a filter to its host: channel and bus infos, configurations,
 * product info and legacy presets. The tests cover default names, null texts, what a copy takes
 * over and how many change notifications an operation sends. Notifications are counted by a small
 * listener that is attached just before the operation under test.
 */
#include <gtest/gtest.h>

#include "core/commands/TCommand.h"
#include "dsp/info/CFilterProductInfo.h"
#include "dsp/info/CLegacyPresets.h"
#include "dsp/info/CProcessInfo.h"

using namespace Orvel::Audio::DSP;

namespace {

// Counts the notifications of one event.
struct Counter {
  // The command keeps the address of this Counter and the event keeps the address of the command,
  // so a Counter must not be copied or moved, and the event has to outlive it.
  explicit Counter(Orvel::Core::IEventProvider& event) : event(event), command(this, &Counter::Count) {
    event.AddListener(&command);
  }
  ~Counter() { event.RemoveAllListener(&command); }
  void Count() { ++count; }
  Orvel::Core::IEventProvider& event;
  Orvel::Core::TCommand<Counter> command;
  int count = 0;
};

}  // namespace

TEST(IOInfos, VectorsNameTheInfosTheyCreate) {
  CInputInfos inputs(1);
  inputs.GetVector()[0].SetName("Left");
  // Growing from 1 to 3 keeps the renamed first info; the added ones start with the default name
  // "In".
  inputs.SetSize(3, false);
  EXPECT_STREQ(inputs.Get(0).GetName(), "Left");
  EXPECT_STREQ(inputs.Get(1).GetName(), "In");
  EXPECT_STREQ(inputs.Get(2).GetName(), "In");
  EXPECT_STREQ(inputs.Get(2).GetDescription(), "");

  CBusInfos buses(1);
  EXPECT_STREQ(buses.Get(0).GetName(), "");
  // Both values of a bus are -1 until they are set.
  EXPECT_EQ(buses.Get(0).GetFirstValue(), -1);
  EXPECT_EQ(buses.Get(0).GetSecondValue(), -1);
}

TEST(IOInfos, ShrinkingWithoutAllowShrinkKeepsTheInfosBehindTheCount) {
  COutputInfos outputs(3);
  outputs.GetVector()[1].SetName("B");
  outputs.GetVector()[2].SetName("C");
  // Only the count drops to 1. The infos named B and C stay allocated behind it and reappear,
  // names included, when the count returns to 3.
  outputs.SetSize(1, false);
  EXPECT_EQ(outputs.GetVector().GetCapacity(), 3);
  outputs.SetSize(3, false);
  EXPECT_STREQ(outputs.Get(1).GetName(), "B");
  EXPECT_STREQ(outputs.Get(2).GetName(), "C");

  // With shrinking allowed the storage really drops to one info, so growing again creates new ones
  // with the default name.
  outputs.SetSize(1, true);
  EXPECT_EQ(outputs.GetVector().GetCapacity(), 1);
  outputs.SetSize(3, true);
  EXPECT_STREQ(outputs.Get(1).GetName(), "Out");
}

TEST(IOInfos, BusCopyTakesNameDescriptionAndBothValues) {
  CBusInfo source("Side", "chain", 4, 7);
  CBusInfo bus;
  Counter changes(bus.GetChangedEvent());
  // Four fields change, yet listeners hear of the assignment once.
  bus = source;
  EXPECT_STREQ(bus.GetName(), "Side");
  EXPECT_STREQ(bus.GetDescription(), "chain");
  EXPECT_EQ(bus.GetFirstValue(), 4);
  EXPECT_EQ(bus.GetSecondValue(), 7);
  EXPECT_EQ(changes.count, 1);
}

TEST(IOInfos, CopyingAConfigurationTakesItsInfos) {
  CIOConfiguration two(2, 1, "Two");
  two.Inputs().GetVector()[0].SetName("A");
  two.Inputs().GetVector()[1].SetName("B");
  CIOConfiguration three(3, 1, "Three");
  // The target gives up its third input and its own name, so nothing of the previous configuration
  // shows through.
  three = two;
  ASSERT_EQ(three.GetInputs().GetCount(), 2);
  EXPECT_STREQ(three.GetInputs().Get(0).GetName(), "A");
  EXPECT_STREQ(three.GetInputs().Get(1).GetName(), "B");
  EXPECT_STREQ(three.GetName(), "Two");

  CProcessInfo info(1, 2);
  EXPECT_STREQ(info.GetName(), "Main");
  // The latency of a process info reads -1 until one is set.
  EXPECT_EQ(info.GetLatency(), -1);
  EXPECT_EQ(info.GetOutputs().GetCount(), 2);
  EXPECT_STREQ(info.GetOutputs().Get(1).GetName(), "Out");
  EXPECT_EQ(info.GetIOConfigurations().GetCount(), 0);
  CProcessInfo copy(info);
  EXPECT_EQ(copy.GetInputs().GetCount(), 1);
}

TEST(FilterProductInfo, ShortNameFallsBackToTheName) {
  CFilterProductInfo info("Corvane", "Tovra EQ", "1.0", "(c)", "Equalizer", 9);
  EXPECT_STREQ(info.GetShortName(), "Tovra EQ");
  CFilterProductInfo named("Corvane", "Tovra EQ", "1.0", "(c)", "Equalizer", 9, "Tovra");
  EXPECT_STREQ(named.GetShortName(), "Tovra");
  // Null texts read back as empty strings, so callers can use the getters without a null check.
  // The short name falls back to the name, which is empty here as well.
  CFilterProductInfo nulls(nullptr, nullptr, nullptr, nullptr, nullptr, 3);
  EXPECT_STREQ(nulls.GetVendor(), "");
  EXPECT_STREQ(nulls.GetShortName(), "");
  EXPECT_EQ(nulls.GetCategory(), 3);
}

TEST(FilterProductInfo, SettersNotifyOnlyChanges) {
  CFilterProductInfo info("Corvane", "Tovra EQ", "1.0", "", "", 9);
  Counter changes(info.GetChangedEvent());
  // Of these four calls only SetVendor(nullptr) notifies: null is stored as "", so the following
  // SetVendor("") finds nothing to change.
  info.SetName("Tovra EQ");
  info.SetCategory(9);
  info.SetVendor(nullptr);  // "" differs from "Corvane"
  info.SetVendor("");
  EXPECT_EQ(changes.count, 1);
  info.SetName("Other");
  EXPECT_EQ(changes.count, 2);
}

TEST(FilterProductInfo, CopyFromNotifiesPerChangedFieldAndOnceMore) {
  struct Case {
    const char* name;
    CFilterProductInfo source;
    // One for each changed field plus a closing one: equal sources give 0 + 1, a new name and
    // version 2 + 1 = 3, a new category 1 + 1 = 2.
    int notifications;
  };
  CFilterProductInfo base("V", "N", "1.0", "C", "D", 9, "S");
  Case cases[] = {
      {"equal", CFilterProductInfo("V", "N", "1.0", "C", "D", 9, "S"), 1},
      {"name and version", CFilterProductInfo("V", "M", "2.0", "C", "D", 9, "S"), 3},
      {"category", CFilterProductInfo("V", "N", "1.0", "C", "D", 3, "S"), 2},
  };
  for (auto& c : cases) {
    // Every case starts from a new copy of base, and the counter is attached after construction,
    // so only CopyFrom is counted.
    CFilterProductInfo target(base);
    Counter changes(target.GetChangedEvent());
    target.CopyFrom(c.source);
    EXPECT_EQ(changes.count, c.notifications) << c.name;
    EXPECT_STREQ(target.GetName(), c.source.GetName()) << c.name;
    EXPECT_STREQ(target.GetVersion(), c.source.GetVersion()) << c.name;
    EXPECT_EQ(target.GetCategory(), c.source.GetCategory()) << c.name;
  }
  CFilterProductInfo noShort("V", "Source", "1.0", "", "", 9);
  CFilterProductInfo copy(noShort);
  // The cast picks the constructor that takes the interface instead of the copy constructor; the
  // short name has to fall back to the name on that path too.
  CFilterProductInfo viaInterface(static_cast<const IConstFilterProductInfo&>(noShort));
  EXPECT_STREQ(viaInterface.GetShortName(), "Source");
}

TEST(LegacyPresets, EmptyAndFilled) {
  CLegacyPresets none(0, nullptr);
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_EQ(none.GetPlainCount(), 0);

  const double values[] = {1.0, 2.0};
  CParamsValues v(2, values);
  CLegacyPreset presets[] = {CLegacyPreset(0, "Flat", nullptr, v), CLegacyPreset(1, "Bass", "x", v)};
  CLegacyPresets list(2, presets);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetPlainCount(), 1);
  EXPECT_STREQ(list.GetPreset(1).GetName(), "Bass");
  // The null extra text of the first preset reads back as an empty string.
  EXPECT_STREQ(list.GetPreset(0).GetExtraText(), "");
  EXPECT_EQ(list.GetPreset(1).GetValues().Get(1), 2.0);
}
