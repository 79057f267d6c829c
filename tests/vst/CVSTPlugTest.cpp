/*
 * Checks the control side of the VST effect: creation and refusal, texts, host queries, parameter
 * changes, saved state and speaker layouts. Values enter through setParameter, an editor gesture
 * or a chunk, and are read back through getParameter, the dispatcher's text calls or the parameter
 * adapter. The fake host's log shows which of these paths call back to the host. The first tests
 * run over a probe filter, whose recorded inits reveal each new setup; RealPlugTest puts the real
 * engine and the mono equalizer underneath.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "filters/tovraeq/CTovraEQ.h"
#include "plugin/engine/CAudioPluginInternals.h"
#include "tests/vst/FakeGUI.h"
#include "tests/vst/PlugFixture.h"
#include "vst/plug/CreateVSTPlug.h"
#include "vst/plug/PlugText.h"
#include "vst/plug/VendorVersion.h"

namespace VstTest {
namespace {

using Edit = std::pair<int32_t, int32_t>;

TEST_F(PlugTest, RecordAfterCreation) {
  Create();
  EXPECT_EQ(effect->numParams, 1 + 2 + 1);
  EXPECT_EQ(effect->numPrograms, 1);
  EXPECT_EQ(effect->numInputs, 1);
  EXPECT_EQ(effect->numOutputs, 1);
  EXPECT_EQ(effect->flags, Vst::effFlagsCanReplacing | Vst::effFlagsProgramChunks);
  EXPECT_EQ(effect->initialDelay, EngineTest::kLatency);
  EXPECT_EQ(effect->uniqueID, 845297203);
  // The filter was set up alone (order 2), then by the engine (order 1).
  ASSERT_EQ(filter->inits.size(), 2u);
  EXPECT_EQ(filter->inits[0].variationsOrder, 2);
  EXPECT_EQ(filter->inits[1].variationsOrder, 1);
  // The default state went through gestures, yet the host heard nothing but the version request.
  for (const auto& call : Host().calls) EXPECT_EQ(call.opcode, Vst::audioMasterVersion);
  EXPECT_EQ(Dispatch(Vst::effEditOpen), 0);  // no editor
}

// CreateVSTPlug takes over the filter even when it refuses: a host that reports version 0 gets a
// null result, and the deletion counter shows that the filter was destroyed exactly once.
TEST_F(PlugTest, RefusedCreation) {
  Host().version = 0;
  std::atomic<int> deletions{0};
  Orvel::Audio::Plugin::PluginDefinition definition;
  definition.filter = new CProbeFilter(EngineTest::FilterOptions{}, &deletions);
  EXPECT_EQ(OrvelExt::VSTPlugin::CreateVSTPlug(&FakeHostCallback, 1, definition, &MakeChunkEngine), nullptr);
  EXPECT_EQ(deletions.load(), 1);
  // A valid version again, so that the second refusal can only come from the definition without a
  // filter.
  Host().version = 2400;
  Orvel::Audio::Plugin::PluginDefinition empty;
  EXPECT_EQ(OrvelExt::VSTPlugin::CreateVSTPlug(&FakeHostCallback, 1, empty, &MakeChunkEngine), nullptr);
}

TEST_F(PlugTest, WithAnEditor) {
  filter = new CProbeFilter();
  auto* gui = new CFakeGUI();
  Orvel::Audio::Plugin::PluginDefinition definition;
  definition.filter = filter;
  definition.editor = gui;
  definition.productInfo = &TestProductInfo();
  plug = OrvelExt::VSTPlugin::CreateVSTPlug(&FakeHostCallback, 7, definition, &MakeChunkEngine);
  ASSERT_NE(plug, nullptr);
  effect = plug->GetAEffect();
  EXPECT_EQ(effect->flags & Vst::effFlagsHasEditor, Vst::effFlagsHasEditor);
  // The editor is connected to the engine during creation, before any window is opened.
  EXPECT_EQ(gui->connections, &plug->GetEngine().GetConnections());
  EXPECT_EQ(Dispatch(Vst::effCanDo, 0, 0, const_cast<char*>("hasCockosViewAsConfig")), 0xBEEF0000);
  int window = 0;
  EXPECT_EQ(Dispatch(Vst::effEditOpen, 0, 0, &window), 1);
  Vst::ERect* rect = nullptr;
  EXPECT_EQ(Dispatch(Vst::effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right, 400);
}

TEST_F(PlugTest, NamesLabelsDisplays) {
  Create();
  struct Case {
    int32_t index;
    const char* name;
    const char* label;
    const char* display;
  };
  // The first four rows are the real parameters; 4 and -1 lie just outside the range and read as
  // "Unknown" with empty texts instead of failing. In0 and In1 start at 0 dB, the middle of their
  // range.
  const Case cases[] = {
      {0, "Bypass", "", "Off"},     {1, "In0", "dB", "0.00"}, {2, "In1", "dB", "0.00"},
      {3, "OUT:Level", "", "0.00"}, {4, "Unknown", "", ""},   {-1, "Unknown", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(Vst::effGetParamName, c.index), c.name) << c.index;
    EXPECT_EQ(Text(Vst::effGetParamLabel, c.index), c.label) << c.index;
    EXPECT_EQ(Text(Vst::effGetParamDisplay, c.index), c.display) << c.index;
  }
  // Bypass switches above the middle: 0.5 still reads "Off", 0.6 reads "On".
  effect->setParameter(effect, 0, 0.5f);
  EXPECT_EQ(Text(Vst::effGetParamDisplay, 0), "Off");
  effect->setParameter(effect, 0, 0.6f);
  EXPECT_EQ(Text(Vst::effGetParamDisplay, 0), "On");
  effect->setParameter(effect, 1, 1.0f);
  EXPECT_EQ(Text(Vst::effGetParamDisplay, 1), "40.00");
  EXPECT_EQ(Text(Vst::effGetProgramName), "User Program");
  // Neither the index 99 nor the value 5 matters, as there is one program and its name is returned
  // for both. Only a missing buffer is refused.
  EXPECT_EQ(Dispatch(Vst::effGetProgramNameIndexed, 99, 5, nullptr), 0);  // no buffer
  char name[64];
  EXPECT_EQ(Dispatch(Vst::effGetProgramNameIndexed, 99, 5, name), 1);
  EXPECT_STREQ(name, "User Program");
}

TEST_F(PlugTest, TextsAreCutAndTerminated) {
  Create();
  EXPECT_EQ(Text(Vst::effGetEffectName), "TQ Test");
  EXPECT_EQ(Text(Vst::effGetVendorString), "Corvane Audio");
  EXPECT_EQ(Text(Vst::effGetProductString), "A Product Name Longer Than Thirty-One");
  // Seven characters plus the terminator fill the buffer exactly; the limit passed to CopyHostText
  // does not count the terminator.
  char buffer[8];
  OrvelExt::VSTPlugin::CopyHostText(buffer, "abcdefghij", 7);
  EXPECT_STREQ(buffer, "abcdefg");
  // A two-byte character that does not fit is dropped whole.
  OrvelExt::VSTPlugin::CopyHostText(buffer, "abcdef\xC2\xB5", 7);
  // The text has 8 bytes, one more than allowed. A plain cut at 7 would leave the lead byte 0xC2
  // without its second half, which is invalid UTF-8.
  EXPECT_STREQ(buffer, "abcdef");
}

TEST_F(PlugTest, HostQueries) {
  Create();
  EXPECT_EQ(Dispatch(Vst::effGetPlugCategory), Vst::kPlugCategMastering);
  EXPECT_EQ(Dispatch(Vst::effGetVendorVersion), 5020);
  EXPECT_EQ(Dispatch(Vst::effGetTailSize), EngineTest::kLatency);
  EXPECT_EQ(Dispatch(Vst::effGetVstVersion), 2400);
  EXPECT_EQ(Dispatch(Vst::effGetNumMidiInputChannels), 16);
  EXPECT_EQ(Dispatch(Vst::effGetNumMidiOutputChannels), 16);
  // Index 3 is the output parameter, so outputs are offered for automation as well.
  EXPECT_EQ(Dispatch(Vst::effCanBeAutomated, 3), 1);
  const std::pair<const char*, intptr_t> canDo[] = {
      {"sizeWindow", 1},
      {"conformsToWindowRules", 1},
      {"sendVstEvents", 1},
      {"sendVstMidiEvent", 1},
      {"receiveVstEvents", 1},
      {"receiveVstMidiEvent", 1},
      {"receiveVstTimeInfo", 1},
      {"bypass", 1},
      {"hasCockosViewAsConfig", 0},
      {"offline", 0},
      {"", 0},
  };
  for (const auto& [text, answer] : canDo)
    EXPECT_EQ(Dispatch(Vst::effCanDo, 0, 0, const_cast<char*>(text)), answer) << text;
  EXPECT_EQ(Dispatch(Vst::effCanDo, 0, 0, nullptr), 0);
}

TEST(VendorVersion, Texts) {
  // The digits after the major number fill the hundreds and then the tens: "5.2" and "5.20" both
  // give 5200, "5.02" gives 5020, and in "5.1.2" the second dot merely continues the row, giving
  // 5120. Text without a leading number, or with one too large to hold, gives 0.
  const std::pair<const char*, int32_t> cases[] = {{"5.02", 5020},  {"5.2", 5200}, {"5.20", 5200},
                                                   {"5.1.2", 5120}, {"", 0},       {"x.1", 0},
                                                   {"7", 7000},     {"1.0", 1000}, {"99999999999999999999.1", 0}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(OrvelExt::VSTPlugin::ParseVendorVersion(text), expected) << text;
  EXPECT_EQ(OrvelExt::VSTPlugin::ParseVendorVersion(nullptr), 0);
}

TEST_F(PlugTest, ParametersFromTheHost) {
  Create();
  effect->setParameter(effect, 1, 0.75f);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.75f);
  // The range is -40 to 40, so 0.75 stands for -40 + 0.75 * 80 = 20.
  EXPECT_DOUBLE_EQ(plug->GetParamsAdapter().At(1).GetValue(), 20.0);
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), 2.0f, -1.0f};
  // NaN comes first, while the value is still 0.75, so that ignoring it can be told apart from
  // clamping. 2.0 and -1.0 are clamped to the ends.
  effect->setParameter(effect, 1, bad[0]);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.75f);
  effect->setParameter(effect, 1, bad[1]);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 1.0f);
  effect->setParameter(effect, 1, bad[2]);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.0f);
  // Out-of-range indices are ignored and read 0.
  effect->setParameter(effect, 4, 0.5f);
  effect->setParameter(effect, -1, 0.5f);
  EXPECT_EQ(effect->getParameter(effect, 4), 0.0f);
  EXPECT_EQ(effect->getParameter(effect, -1), 0.0f);
  // An output parameter takes a host value.
  effect->setParameter(effect, 3, 0.25f);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 3), 0.25f);
  // Bypass through the dispatcher: parameter 0 moves, nothing goes to the host.
  EXPECT_EQ(Dispatch(Vst::effSetBypass, 0, 1), 1);
  EXPECT_TRUE(plug->IsBypassed());
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 1.0f);
  EXPECT_EQ(Dispatch(Vst::effSetBypass, 0, 0), 1);
  EXPECT_FALSE(plug->IsBypassed());
  EXPECT_TRUE(Host().Edits().empty());
}

TEST_F(PlugTest, EditorGestureReachesTheHost) {
  Create();
  Host().Clear();
  auto& param = plug->GetParamsAdapter().Get(2);
  // SetValue takes plain units, while the host reads normalized ones: 20 becomes (20 + 40) / 80 =
  // 0.75. Both values are sent, with one begin and one end around them.
  param.BeginCapture();
  param.SetValue(10.0);
  param.SetValue(20.0);
  param.EndCapture();
  EXPECT_EQ(Host().Edits(), (std::vector<Edit>{{Vst::audioMasterBeginEdit, 2},
                                               {Vst::audioMasterAutomate, 2},
                                               {Vst::audioMasterAutomate, 2},
                                               {Vst::audioMasterEndEdit, 2}}));
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 2), 0.75f);
}

TEST_F(PlugTest, ChunkRoundTrip) {
  Create();
  effect->setParameter(effect, 1, 0.75f);
  effect->setParameter(effect, 2, 0.25f);
  void* data = nullptr;
  const intptr_t size = Dispatch(Vst::effGetChunk, 0, 0, &data);
  ASSERT_NE(data, nullptr);
  // The plug owns the text behind this pointer, so the test keeps its own copy. Built from a C
  // string, the copy lacks the terminator that the returned size includes, hence the + 1.
  const std::string saved(static_cast<const char*>(data));
  EXPECT_EQ(size, static_cast<intptr_t>(saved.size()) + 1);
  EXPECT_NE(saved.find("<Preset"), std::string::npos);

  // Both values are moved away from the saved ones, so that a restore that does nothing would be
  // noticed.
  effect->setParameter(effect, 1, 0.5f);
  effect->setParameter(effect, 2, 0.5f);
  Host().Clear();
  EXPECT_EQ(Dispatch(Vst::effSetChunk, 0, size, const_cast<char*>(saved.c_str())), 1);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.75f);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 2), 0.25f);
  // Neither automation nor a begin/end pair, which a host that records touches takes for automation.
  EXPECT_EQ(Host().Count(Vst::audioMasterAutomate), 0);
  EXPECT_EQ(Host().Count(Vst::audioMasterBeginEdit), 0);
  EXPECT_EQ(Host().Count(Vst::audioMasterEndEdit), 0);
  // The text stays valid until the next chunk request, also across a resume.
  Dispatch(Vst::effMainsChanged, 0, 1);
  EXPECT_EQ(std::string(static_cast<const char*>(data)), saved);
}

TEST_F(PlugTest, BadChunksLeaveTheStateAlone) {
  Create();
  effect->setParameter(effect, 1, 0.75f);
  // Plain text, a wrong root element and a preset cut off in the middle. The last one already
  // names p1 as -40, so applying it piece by piece would drag parameter 1 from 0.75 to 0.
  const std::string cases[] = {
      "not xml at all",
      "<?xml version=\"1.0\" ?><GlobalSettings version=\"3\" />",
      "<Preset count=\"3\" p1=\"-40\"",
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(Dispatch(Vst::effSetChunk, 0, static_cast<intptr_t>(text.size() + 1), const_cast<char*>(text.c_str())), 0)
        << text;
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.75f) << text;
  }
  const std::string good = "<Preset count=\"3\" p1=\"-40\" />";
  EXPECT_EQ(Dispatch(Vst::effSetChunk, 0, 0, const_cast<char*>(good.c_str())), 0);
  EXPECT_EQ(Dispatch(Vst::effSetChunk, 0, 5, nullptr), 0);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.75f);
  // A value outside the range stays inside it.
  const std::string wild = "<Preset count=\"3\" p1=\"1e300\" />";
  // The size passed here leaves out the terminator, and the chunk is accepted all the same. 1e300
  // ends up at the upper limit, 40.
  EXPECT_EQ(Dispatch(Vst::effSetChunk, 0, static_cast<intptr_t>(wild.size()), const_cast<char*>(wild.c_str())), 1);
  EXPECT_DOUBLE_EQ(plug->GetParamsAdapter().At(1).GetValue(), 40.0);
}

TEST_F(PlugTest, SpeakerArrangements) {
  Create();
  Vst::VstSpeakerArrangement in{}, out{};
  in.type = out.type = Vst::kSpeakerArrStereo;
  in.numChannels = out.numChannels = 2;
  const size_t initsBefore = filter->inits.size();
  // The probe offers mono only. A refused layout must leave everything as it was: the channel
  // counts stay at 1 and the filter is not initialized again. A missing input arrangement is
  // refused too.
  EXPECT_EQ(Dispatch(Vst::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out), 0);
  EXPECT_EQ(plug->GetCurrentInputs(), 1);
  EXPECT_EQ(plug->GetCurrentOutputs(), 1);
  EXPECT_EQ(filter->inits.size(), initsBefore);
  EXPECT_EQ(Dispatch(Vst::effSetSpeakerArrangement, 0, 0, &out), 0);

  in.type = out.type = Vst::kSpeakerArrMono;
  in.numChannels = out.numChannels = 1;
  EXPECT_EQ(Dispatch(Vst::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out), 1);
  // An accepted layout sets the filter up once more, even though mono was already in use.
  EXPECT_EQ(filter->inits.size(), initsBefore + 1);
  Vst::VstPinProperties pin{};
  EXPECT_EQ(Dispatch(Vst::effGetInputProperties, 0, 0, &pin), 1);
  EXPECT_EQ(pin.flags, Vst::kVstPinIsActive | Vst::kVstPinUseSpeaker);
  EXPECT_EQ(pin.arrangementType, Vst::kSpeakerArrMono);
}

}  // namespace
}  // namespace VstTest

namespace VstTest {
namespace {

// Engine factory handed to CreateVSTPlug by address, which is why it is a plain function that gets
// its settings from StaticSettings and not through a parameter.
std::unique_ptr<CVSTPlug::Engine> MakeRealEngine(const Orvel::Audio::Plugin::PluginDefinition& definition) {
  return std::make_unique<Orvel::Audio::Plugin::CAudioPluginInternals>(definition, &StaticSettings());
}

// The engine with its real state document over the mono equalizer.
class RealPlugTest : public ::testing::Test {
 protected:
  void SetUp() override { Host().Clear(); }
  // Effects are released by effClose and not by delete. Make enters each one in the list, so a
  // test may build several and need not close them itself.
  void TearDown() override {
    for (auto* e : effects) e->dispatcher(e, Vst::effClose, 0, 0, nullptr, 0.0f);
  }
  Vst::AEffect* Make() {
    Orvel::Audio::Plugin::PluginDefinition definition;
    definition.filter = new PluginsFilters::CTovraEQ();
    definition.productInfo = &TestProductInfo();
    CVSTPlug* p = OrvelExt::VSTPlugin::CreateVSTPlug(&FakeHostCallback, 1, definition, &MakeRealEngine);
    effects.push_back(p->GetAEffect());
    return p->GetAEffect();
  }
  // Uses the returned size, so the terminator becomes part of the string and the whole chunk can
  // be compared. The copy also stays valid when the effect is asked for another chunk.
  static std::string Chunk(Vst::AEffect* e) {
    void* data = nullptr;
    const intptr_t size = e->dispatcher(e, Vst::effGetChunk, 0, 0, &data, 0.0f);
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
  }
  std::vector<Vst::AEffect*> effects;
};

// Saves one effect, loads the text into a second and saves that again. Equal bytes mean that
// writing and reading a value loses nothing, which the float comparison alone would not prove.
TEST_F(RealPlugTest, ChunkSurvivesAFreshInstanceByteForByte) {
  Vst::AEffect* a = Make();
  EXPECT_EQ(a->numParams, 14);
  a->setParameter(a, 2, 0.8f);
  a->setParameter(a, 12, 0.3f);
  const std::string saved = Chunk(a);
  EXPECT_EQ(saved.back(), '\0');
  EXPECT_NE(saved.find("<Preset"), std::string::npos);
  // Empties the log so that the check below sees only the calls made while the second effect is
  // built.
  Host().Clear();
  Vst::AEffect* b = Make();
  // Building the effect (default preset included) asks the host nothing but its version.
  for (const auto& call : Host().calls) EXPECT_EQ(call.opcode, Vst::audioMasterVersion);
  Host().Clear();
  EXPECT_EQ(
      b->dispatcher(b, Vst::effSetChunk, 0, static_cast<intptr_t>(saved.size()), const_cast<char*>(saved.data()), 0.0f),
      1);
  EXPECT_EQ(Host().Count(Vst::audioMasterAutomate), 0);
  EXPECT_EQ(Host().Count(Vst::audioMasterBeginEdit), 0);
  EXPECT_EQ(Host().Count(Vst::audioMasterEndEdit), 0);
  EXPECT_FLOAT_EQ(b->getParameter(b, 2), a->getParameter(a, 2));
  EXPECT_EQ(Chunk(b), saved);
}

}  // namespace
}  // namespace VstTest
