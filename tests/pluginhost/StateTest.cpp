/*
 * Checks how a hosted plug-in's state is saved and restored, using variants of the test plug-in.
 * The tests serialize an adapter into a memory object, often edit its keys to imitate old,
 * partial, foreign or out-of-range states, and deserialize it again. Results are read from the
 * adapter, from the effect itself through its dispatcher, and from the library's probe, which logs
 * the calls the host made. The probe is shared by the instances of a variant, so tests that count
 * calls either reset the count or note it just before the restore.
 */
#include <gtest/gtest.h>

#include "core/serialization/CMemDataObject.h"
#include "tests/pluginhost/TestPlugins.h"
#include "tests/support/PartialReadView.h"

namespace {

using Orvel::Serialization::CMemDataObject;
using PluginHostTest::AdapterOf;
using PluginHostTest::CountCalls;
using PluginHostTest::FreshProbe;
using PluginHostTest::Load;

// Reports the known keys in this fixed order, whatever order they were written in. Here "p3"
// guards against a parameter too many, since the default plug-in has three; a key outside the list
// goes unnoticed.
std::vector<std::string> Keys(const CMemDataObject& state) {
  std::vector<std::string> keys;
  for (const char* key :
       {"version", "bypassed", "uniqueID", "chunk", "p0", "p1", "p2", "p3", "programNumber", "programName"}) {
    if (state.HasValue(key)) keys.emplace_back(key);
  }
  return keys;
}

TEST(CVSTPluginAdapterState, ChunkPluginsSaveTheChunkOthersTheirParameters) {
  const struct {
    const char* variant;
    std::vector<std::string> keys;
  } cases[] = {
      {"basic", {"version", "bypassed", "uniqueID", "p0", "p1", "p2", "programNumber", "programName"}},
      {"chunk", {"version", "bypassed", "uniqueID", "chunk", "programNumber", "programName"}},
      // A chunk the plug-in does not really give is not stored.
      {"chunknegative", {"version", "bypassed", "uniqueID", "programNumber", "programName"}},
      {"chunkhuge", {"version", "bypassed", "uniqueID", "programNumber", "programName"}},
      {"chunknull", {"version", "bypassed", "uniqueID", "programNumber", "programName"}},
  };
  for (const auto& c : cases) {
    FreshProbe(c.variant);
    auto plugin = Load(c.variant);
    ASSERT_TRUE(plugin) << c.variant;
    CMemDataObject state;
    // Saving still succeeds when the chunk is unusable. The expected keys show that the parameters
    // are not stored in its place.
    EXPECT_TRUE(plugin->Serialize(state)) << c.variant;
    EXPECT_EQ(Keys(state), c.keys) << c.variant;
    int version = 0;
    EXPECT_TRUE(state.ReadInt("version", version));
    EXPECT_EQ(version, 2);
  }
}

// Saved from one instance, restored into a fresh one: the same parameters and program.
TEST(CVSTPluginAdapterState, RoundTripsIntoAFreshInstance) {
  for (const char* variant : {"basic", "chunk"}) {
    auto& probe = FreshProbe(variant);
    auto first = Load(variant);
    ASSERT_TRUE(first);
    first->GetProcessor().GetParams().Get(1).SetValue(0.75);
    // Loading the program after setting the parameter is harmless here: the test plug-in's
    // effSetProgram changes the program number and leaves the parameters alone.
    first->GetPresets().Get(1).Load();
    first->GetProcessor().SetBypass(true);
    CMemDataObject state;
    ASSERT_TRUE(first->Serialize(state));

    auto second = Load(variant);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->DeSerialize(state)) << variant;
    // For "chunk" the 0.75 can only have come through the chunk, because that variant stores no
    // "p1".
    EXPECT_DOUBLE_EQ(second->GetProcessor().GetParams().Get(1).GetValue(), 0.75) << variant;
    EXPECT_TRUE(second->GetProcessor().IsBypassed()) << variant;
    Vst::AEffect* effect = AdapterOf(*second).GetEffect();
    EXPECT_EQ(effect->dispatcher(effect, Vst::effGetProgram, 0, 0, nullptr, 0.0f), 1) << variant;
    // A bank chunk (index 0) in the current version.
    for (int i = 0; i < probe.callCount; ++i) {
      if (probe.calls[i].opcode == Vst::effSetChunk) {
        EXPECT_EQ(probe.calls[i].index, 0);
      }
    }
  }
}

TEST(CVSTPluginAdapterState, OldStatesRestoreAProgramChunkAndNoProgram) {
  const struct {
    const char* name;
    bool writeVersion;
  } cases[] = {{"version 1", true}, {"no version in a full read", false}};
  for (const auto& c : cases) {
    auto& probe = FreshProbe("chunk");
    auto source = Load("chunk");
    ASSERT_TRUE(source);
    CMemDataObject state;
    ASSERT_TRUE(source->Serialize(state));
    // Removed in both cases, so the second one really has no version at all.
    state.RemoveValue("version");
    if (c.writeVersion) state.WriteInt("version", 1);
    // Differs from the 0 a new instance starts with, so a restore that wrongly used it would call
    // effSetProgram.
    state.WriteInt("programNumber", 1);

    auto target = Load("chunk");
    ASSERT_TRUE(target);
    Vst::AEffect* effect = AdapterOf(*target).GetEffect();
    // Drops the calls made while loading, leaving just those of the restore to be counted.
    probe.callCount = 0;
    EXPECT_TRUE(target->DeSerialize(state)) << c.name;
    ASSERT_EQ(CountCalls(probe, Vst::effSetChunk, effect), 1) << c.name;
    for (int i = 0; i < probe.callCount; ++i) {
      if (probe.calls[i].opcode == Vst::effSetChunk) {
        // Index 1 marks a program chunk, where the current version sends a bank chunk with index
        // 0.
        EXPECT_EQ(probe.calls[i].index, 1) << c.name;
      }
    }
    EXPECT_EQ(CountCalls(probe, Vst::effSetProgram, effect), 0) << c.name;
    EXPECT_EQ(CountCalls(probe, Vst::effSetProgramName, effect), 0) << c.name;
    EXPECT_EQ(AdapterOf(*target).GetStateVersion(), 1) << c.name;
  }
}

TEST(CVSTPluginAdapterState, APartialStateWithoutIdentifierSucceeds) {
  FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  CMemDataObject state;
  state.WriteDouble("p2", 0.25);
  EXPECT_TRUE(plugin->DeSerialize(OrvelTest::CPartialView(state)));
  EXPECT_DOUBLE_EQ(plugin->GetProcessor().GetParams().Get(2).GetValue(), 0.25);
  // The same in a full read fails, though what it held is applied.
  state.WriteDouble("p2", 0.5);
  // False does not mean untouched: p2 moves from 0.25 to 0.5 all the same. Only a wrong
  // identifier, as in the next test, blocks the whole state.
  EXPECT_FALSE(plugin->DeSerialize(state));
  EXPECT_DOUBLE_EQ(plugin->GetProcessor().GetParams().Get(2).GetValue(), 0.5);
}

TEST(CVSTPluginAdapterState, AnotherPluginsStateChangesNothing) {
  for (const char* variant : {"basic", "chunk"}) {
    auto& probe = FreshProbe(variant);
    auto plugin = Load(variant);
    ASSERT_TRUE(plugin);
    CMemDataObject state;
    ASSERT_TRUE(plugin->Serialize(state));
    state.WriteInt("uniqueID", 12345);
    state.WriteBool("bypassed", true);
    state.WriteDouble("p0", 0.9);
    state.WriteInt("programNumber", 1);
    // Taken after Serialize, which calls the plug-in too, so any later difference comes from the
    // restore.
    const int before = probe.callCount;
    EXPECT_FALSE(plugin->DeSerialize(state)) << variant;
    EXPECT_FALSE(plugin->GetProcessor().IsBypassed()) << variant;
    EXPECT_EQ(probe.callCount, before) << variant;
    // The value is still the 0.5 that the plug-in starts with, not the stored 0.9.
    EXPECT_DOUBLE_EQ(plugin->GetProcessor().GetParams().Get(0).GetValue(), 0.5) << variant;
  }
}

// Values outside 0 to 1 are clamped, so 7.0 becomes 1.0 and -3.0 becomes 0.0, and the restore
// still reports success.
TEST(CVSTPluginAdapterState, StoredValuesAreKeptInRange) {
  FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  CMemDataObject state;
  ASSERT_TRUE(plugin->Serialize(state));
  state.WriteDouble("p0", 7.0);
  state.WriteDouble("p1", -3.0);
  state.WriteInt("programNumber", 99);
  EXPECT_TRUE(plugin->DeSerialize(state));
  EXPECT_DOUBLE_EQ(plugin->GetProcessor().GetParams().Get(0).GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(plugin->GetProcessor().GetParams().Get(1).GetValue(), 0.0);
  Vst::AEffect* effect = AdapterOf(*plugin).GetEffect();
  // There are programs 0 and 1. The stored 99 is not clamped to 1 either: the effect stays at
  // program 0.
  EXPECT_EQ(effect->dispatcher(effect, Vst::effGetProgram, 0, 0, nullptr, 0.0f), 0);
}

}  // namespace
