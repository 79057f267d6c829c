/*
 * Calls VSTHostCallback the way a plug-in does and checks its answers, first with no adapter
 * behind the effect and then with the "basic" plug-in loaded. It also covers how our own host is
 * recognised, by its names and by a mark on the hosting thread. Parameter reports are followed
 * from the callback to the listeners: at once on the thread that made the plug-in, and through a
 * queue emptied by DeliverRaised when they come from another thread.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "pluginhost/OwnHosting.h"
#include "pluginhost/VSTHost.h"
#include "tests/pluginhost/TestPlugins.h"
#include "tests/support/CallCommand.h"

namespace {

using Orvel::Audio::VSTHost::VSTHostCallback;
using PluginHostTest::AdapterOf;
using PluginHostTest::FreshProbe;
using PluginHostTest::Load;

// Supplies zeros for what a case doesn't use; the float argument is 0 throughout.
intptr_t Call(Vst::AEffect* effect, int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr) {
  return VSTHostCallback(effect, opcode, index, value, ptr, 0.0f);
}

TEST(VSTHostCallback, AnswersWithoutAnAdapter) {
  // Value-initialised, so its pointers are null and no adapter can be found through it; the
  // answers must equal those for a null effect.
  Vst::AEffect bare{};
  const struct {
    int32_t opcode;
    intptr_t answer;
  } cases[] = {
      {Vst::audioMasterAutomate, 0},
      {Vst::audioMasterVersion, 2400},
      {Vst::audioMasterCurrentId, 0},
      {Vst::audioMasterIdle, 0},
      {Vst::audioMasterGetTime, 0},
      {Vst::audioMasterProcessEvents, 0},
      {Vst::audioMasterIOChanged, 0},
      {Vst::audioMasterSizeWindow, 1},
      {Vst::audioMasterGetSampleRate, 44100},
      {Vst::audioMasterGetBlockSize, 512},
      {Vst::audioMasterGetVendorVersion, 1000},
      {Vst::audioMasterGetLanguage, 1},
      {Vst::audioMasterBeginEdit, 0},
      {Vst::audioMasterEndEdit, 0},
      {45, 0},
      {-1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Call(nullptr, c.opcode, 1, 2), c.answer) << "null effect, opcode " << c.opcode;
    EXPECT_EQ(Call(&bare, c.opcode, 1, 2), c.answer) << "effect without adapter, opcode " << c.opcode;
  }
}

// The whole text has to match, case included: a capital S, an extra X at the end or a mere prefix
// gives 0, and so do empty and null texts.
TEST(VSTHostCallback, CanDoAnswersTheListedTextsExactly) {
  const struct {
    const char* text;
    intptr_t answer;
  } cases[] = {{"sizeWindow", 1},
               {"sendVstEvents", 1},
               {"sendVstMidiEvent", 1},
               {"shellCategory", 1},
               {"sendVstTimeInfo", 1},
               {"SendVstTimeInfo", 0},
               {"sendVstTimeInfoX", 0},
               {"sendVst", 0},
               {"bypass", 0},
               {"", 0},
               {nullptr, 0}};
  for (const auto& c : cases) {
    // The callback takes a plain void pointer for every opcode, so the constness of the literal
    // has to be cast away.
    EXPECT_EQ(Call(nullptr, Vst::audioMasterCanDo, 0, 0, const_cast<char*>(c.text)), c.answer)
        << (c.text != nullptr ? c.text : "null");
  }
}

TEST(VSTHostCallback, VendorAndProductStringsAreZeroFilledTo64Bytes) {
  const struct {
    int32_t opcode;
    const char* text;
  } cases[] = {{Vst::audioMasterGetVendorString, "Corvane Audio"},
               {Vst::audioMasterGetProductString, "Corvane's VST Host"}};
  for (const auto& c : cases) {
    unsigned char buffer[80];
    // A non-zero pattern shows which bytes were written. For "Corvane Audio", 13 characters long,
    // bytes 13 to 63 must be zero while 64 to 79 still hold 0xAA.
    std::memset(buffer, 0xAA, sizeof(buffer));
    EXPECT_EQ(Call(nullptr, c.opcode, 0, 0, buffer), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), c.text);
    for (size_t i = std::strlen(c.text); i < 64; ++i) EXPECT_EQ(buffer[i], 0) << c.text << " byte " << i;
    for (size_t i = 64; i < sizeof(buffer); ++i) EXPECT_EQ(buffer[i], 0xAA) << c.text << " byte " << i;
    // A null buffer is accepted and the answer stays 0.
    EXPECT_EQ(Call(nullptr, c.opcode, 0, 0, nullptr), 0);
  }
}

// Hosts answering as ours, as another host, with nothing, and with our product under another vendor.
template <const char* kVendor, const char* kProduct>
intptr_t NamedHost(Vst::AEffect* /*effect*/, int32_t opcode, int32_t /*index*/, intptr_t /*value*/, void* ptr,
                   float /*opt*/) {
  // Opcodes other than the two names leave text null, so nothing is copied for them.
  const char* text = opcode == Vst::audioMasterGetVendorString    ? kVendor
                     : opcode == Vst::audioMasterGetProductString ? kProduct
                                                                  : nullptr;
  if (text != nullptr && ptr != nullptr) std::strcpy(static_cast<char*>(ptr), text);
  return opcode == Vst::audioMasterVersion ? 2400 : 0;
}
// Named arrays, because a string literal can't be a template argument while an array with static
// storage can.
constexpr char kOurVendor[] = "Corvane Audio";
constexpr char kOurProduct[] = "Corvane's VST Host";
constexpr char kOther[] = "Other Host";
constexpr char kNothing[] = "";

TEST(VSTHostCallback, OurOwnHostIsKnownByItsVendorAndProduct) {
  using Orvel::Audio::VSTHost::IsOwnHost;
  // What the host answers decides, not its address: a different function giving the same two names
  // is accepted as well. One matching name out of two is not enough.
  EXPECT_TRUE(IsOwnHost(&VSTHostCallback));
  EXPECT_TRUE((IsOwnHost(&NamedHost<kOurVendor, kOurProduct>)));
  EXPECT_FALSE((IsOwnHost(&NamedHost<kOurVendor, kOther>))) << "another host of the same vendor";
  EXPECT_FALSE((IsOwnHost(&NamedHost<kOther, kOurProduct>)));
  EXPECT_FALSE((IsOwnHost(&NamedHost<kNothing, kNothing>)));
  EXPECT_FALSE(IsOwnHost(nullptr));
}

// The mark of our hosting, as a library with its own copy of it (another build of ours) reads it.
TEST(OwnHosting, MarksTheThreadThatRunsAHostedPluginForUsAndNoOther) {
  // RTLD_NOW makes an unresolved symbol fail at this call, and RTLD_LOCAL keeps the library's
  // symbols from being used by libraries loaded later.
  void* library = dlopen(PluginHostTest::PluginPath("ownmark").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr);
  using Ask = bool (*)();
  const auto inside = reinterpret_cast<Ask>(dlsym(library, "TestPluginInsideOwnHosting"));
  ASSERT_NE(inside, nullptr);
  const auto elsewhere = [&] {
    // Starts as true, so the check for false passes only if the thread really wrote its answer;
    // join makes that write visible here.
    bool answer = true;
    std::thread([&] { answer = inside(); }).join();
    return answer;
  };
  using Orvel::Audio::VSTHost::COwnHostingScope;
  EXPECT_FALSE(inside());
  {
    const COwnHostingScope outer;
    EXPECT_TRUE(inside());
    {
      // Scopes nest, so the end of the inner one must not clear the mark. A plain flag reset by
      // each destructor would fail the check that follows this block.
      const COwnHostingScope nested;
      EXPECT_TRUE(inside());
    }
    EXPECT_TRUE(inside()) << "the outer scope still holds it";
    EXPECT_FALSE(elsewhere()) << "another thread is not inside";
  }
  EXPECT_FALSE(inside()) << "nothing left once hosting ends";

  // An instance made by our host, at once or through a listing, knows it; one of ours made by others does not.
  TestPlugin::Probe& probe = FreshProbe("ownmark");
  probe.entryInsideOwnHosting = false;
  EXPECT_NE(Load("ownmark"), nullptr);
  EXPECT_TRUE(probe.entryInsideOwnHosting);
  // Cleared again so that the listing has to set it anew; otherwise the value left by Load would
  // pass the next check.
  probe.entryInsideOwnHosting = false;
  EXPECT_FALSE(Orvel::Audio::VSTHost::ListVSTPlugins(PluginHostTest::PluginPath("ownmark").c_str()).empty());
  EXPECT_TRUE(probe.entryInsideOwnHosting);
  // With no scope open only the names count, and these are foreign. Inside a scope the same host
  // yields true, since the mark on the thread is enough.
  EXPECT_FALSE(Orvel::Audio::VSTHost::IsHostedByOwn(&NamedHost<kOther, kOther>));
  {
    const COwnHostingScope hosting;
    EXPECT_TRUE(Orvel::Audio::VSTHost::IsHostedByOwn(&NamedHost<kOther, kOther>)) << "through a host in between";
  }
}

struct EventCounts {
  int changed = 0;
  int begun = 0;
  int ended = 0;
};

TEST(VSTHostCallback, ParameterReportsNeedAValidIndex) {
  // Made before the plug-in, so that they outlive its events.
  std::vector<EventCounts> counts(3);
  // The events are given raw pointers, so each listener has its own allocation: its address stays
  // the same when the vector grows.
  std::vector<std::unique_ptr<OrvelTest::CCallCommand>> listeners;
  FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  Vst::AEffect* effect = AdapterOf(*plugin).GetEffect();
  auto& params = plugin->GetProcessor().GetParams();
  ASSERT_EQ(params.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    listeners.push_back(std::make_unique<OrvelTest::CCallCommand>([&counts, i] { ++counts[i].changed; }));
    params.Get(i).GetValueChangedEvent().AddListener(listeners.back().get());
    listeners.push_back(std::make_unique<OrvelTest::CCallCommand>([&counts, i] { ++counts[i].begun; }));
    params.Get(i).GetCaptureBegunEvent().AddListener(listeners.back().get());
    listeners.push_back(std::make_unique<OrvelTest::CCallCommand>([&counts, i] { ++counts[i].ended; }));
    params.Get(i).GetCaptureEndedEvent().AddListener(listeners.back().get());
  }
  // Below the range, one past the last of three parameters, and far beyond. The callback answers 0
  // for valid reports too, so the counts are what shows that these were dropped.
  for (int index : {-1, 3, 1 << 20}) {
    EXPECT_EQ(Call(effect, Vst::audioMasterAutomate, index), 0);
    EXPECT_EQ(Call(effect, Vst::audioMasterBeginEdit, index), 0);
    EXPECT_EQ(Call(effect, Vst::audioMasterEndEdit, index), 0);
  }
  for (const auto& c : counts) {
    EXPECT_EQ(c.changed + c.begun + c.ended, 0);
  }
  // A full gesture on the last valid index raises one event of each kind there and no change on
  // its neighbours.
  Call(effect, Vst::audioMasterBeginEdit, 2);
  EXPECT_TRUE(params.Get(2).IsCaptured());
  Call(effect, Vst::audioMasterAutomate, 2);
  Call(effect, Vst::audioMasterEndEdit, 2);
  EXPECT_FALSE(params.Get(2).IsCaptured());
  EXPECT_EQ(counts[2].changed, 1);
  EXPECT_EQ(counts[2].begun, 1);
  EXPECT_EQ(counts[2].ended, 1);
  EXPECT_EQ(counts[0].changed + counts[1].changed, 0);
}

// Reports from another thread (the plug-in's audio or worker thread) wait for the delivery thread, in order, the
// wake run once per delivery; beyond the queue they are merged into the plug-in's capture and value.
TEST(VSTHostCallback, ReportsFromAnotherThreadWaitForTheDeliveryThread) {
  EventCounts counts;
  int wakes = 0;
  OrvelTest::CCallCommand changed([&] { ++counts.changed; });
  OrvelTest::CCallCommand begun([&] { ++counts.begun; });
  OrvelTest::CCallCommand ended([&] { ++counts.ended; });
  // Atomic because the wake is run from the reporting thread, whereas the plain counters change
  // only during delivery on this one.
  std::atomic<int> woken{0};
  OrvelTest::CCallCommand wake([&] { ++woken; });
  FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  Vst::AEffect* effect = AdapterOf(*plugin).GetEffect();
  Orvel::Audio::VSTHost::CVSTHostParamsAdapter& params = AdapterOf(*plugin).GetVSTProcessor()->GetParamAdapters();
  params.GetAdapter(1).GetValueChangedEvent().AddListener(&changed);
  params.GetAdapter(1).GetCaptureBegunEvent().AddListener(&begun);
  params.GetAdapter(1).GetCaptureEndedEvent().AddListener(&ended);
  params.SetRaisedWake(&wake);
  // The first case fits the queue: a begin, 3 automations and an end arrive complete. The second
  // sends twice the queue's capacity and leaves the gesture open; -1 marks that its exact number
  // of changes isn't fixed.
  const struct {
    int automations;
    bool endEdit;
    int changed;
  } cases[] = {{3, true, 3}, {2 * Orvel::Audio::VSTHost::CVSTHostParamsAdapter::kRaisedCapacity, false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.automations);
    counts = EventCounts{};
    std::thread([&] {
      Call(effect, Vst::audioMasterBeginEdit, 1);
      for (int i = 0; i < c.automations; ++i) Call(effect, Vst::audioMasterAutomate, 1);
      if (c.endEdit) Call(effect, Vst::audioMasterEndEdit, 1);
    }).join();
    EXPECT_EQ(counts.changed + counts.begun + counts.ended, 0) << "nothing heard on the plug-in's thread";
    // The captured state changes with the report itself; only the event about it waits for
    // delivery.
    EXPECT_EQ(params.GetAdapter(1).IsCaptured(), !c.endEdit) << "captured follows at once";
    // One wake for the round however many reports it holds: five in the first case, still a single
    // wake.
    EXPECT_EQ(woken.load(), ++wakes);
    params.DeliverRaised();
    EXPECT_EQ(counts.begun, 1);
    EXPECT_EQ(counts.ended, c.endEdit ? 1 : 0);
    if (c.changed >= 0) {
      EXPECT_EQ(counts.changed, c.changed);
    } else {
      // The begin takes one place in the queue, which leaves the capacity less one for
      // automations; those that didn't fit may add a merged change.
      EXPECT_GE(counts.changed, Orvel::Audio::VSTHost::CVSTHostParamsAdapter::kRaisedCapacity - 1);
    }
  }
  // The gesture left open by the lost events ends on delivery, as the plug-in ended it.
  std::thread([&] { Call(effect, Vst::audioMasterEndEdit, 1); }).join();
  params.DeliverRaised();
  EXPECT_EQ(counts.ended, 1);
  params.SetRaisedWake(nullptr);
}

TEST(VSTHostCallback, AnswersFromTheProcessor) {
  FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  Vst::AEffect* effect = AdapterOf(*plugin).GetEffect();
  // Not initialised yet: the block size is the one announced by default.
  EXPECT_EQ(Call(effect, Vst::audioMasterGetBlockSize), 1024);
  EXPECT_EQ(Call(effect, Vst::audioMasterGetSampleRate), 44100);

  // A maximum block of 0 or -5 falls back to 1024, and a rate of 44100.5 is answered as 44100
  // because the answer is an integer. The same processor is initialised each time, so the latest
  // configuration has to replace the one before.
  const struct {
    int maxBlock;
    double rate;
    intptr_t block;
    intptr_t rateAnswer;
  } cases[] = {{256, 48000.0, 256, 48000}, {0, 44100.5, 1024, 44100}, {-5, 96000.0, 1024, 96000}};
  for (const auto& c : cases) {
    Orvel::Audio::DSP::CFilterConfig config;
    config.maxBlockSize = c.maxBlock;
    plugin->GetProcessor().Init(config, c.rate);
    EXPECT_EQ(Call(effect, Vst::audioMasterGetBlockSize), c.block) << c.maxBlock;
    EXPECT_EQ(Call(effect, Vst::audioMasterGetSampleRate), c.rateAnswer) << c.rate;
  }
  const intptr_t time = Call(effect, Vst::audioMasterGetTime);
  // The answer is a pointer carried in an integer, and it has to be the processor's own time info
  // and not a copy.
  EXPECT_EQ(time, reinterpret_cast<intptr_t>(AdapterOf(*plugin).GetVSTProcessor()->GetTimeInfo()));
  EXPECT_EQ(Call(effect, Vst::audioMasterCurrentId), 0);
}

}  // namespace
