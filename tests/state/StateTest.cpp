/*
 * Saves and loads the fake engine's state as XML and checks what survives the trip. Change moves
 * an engine off its defaults, Save turns it into text, and Load parses a text and passes it to the
 * engine's DeSerializeState. Some tests compare the saved text itself, others feed edited or
 * handwritten documents to an engine and look at its parameters, string, curve and program name.
 * Each test builds its own engines, so a value that differs from the default must be set before a
 * load can be seen to reset or keep it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/commands/ICommand.h"
#include "core/serialization/CMemDataObject.h"
#include "core/xml/CXmlDataObject.h"
#include "tests/state/FakeStateEngine.h"
#include "tests/support/PartialReadView.h"

namespace {

using Orvel::Serialization::CMemDataObject;
using Orvel::Serialization::CXmlDataObject;
using Orvel::Serialization::IDeSerialize;
using Orvel::Serialization::IReadDataStream;
using OrvelTest::CFakeStateEngine;

// The text comes back as an array the caller must free with delete[], so it is copied into a
// string first. EXPECT_TRUE does not stop the function, so a null text has to be turned into an
// empty result here.
std::string Save(CFakeStateEngine& engine) {
  CXmlDataObject document("Preset", 0);
  EXPECT_TRUE(engine.SerializeState(document));
  char* text = nullptr;
  EXPECT_TRUE(document.SaveToString(text));
  std::string result = text != nullptr ? text : "";
  delete[] text;
  return result;
}

// Loads a text the way a host's state chunk arrives: only a "Preset" document reaches the engine.
bool Load(CFakeStateEngine& engine, const std::string& text) {
  // The document starts with the same root name that is checked below, so the check says something
  // only after a successful parse has brought in the name from the text.
  CXmlDataObject document("Preset", 0);
  if (!document.LoadFromBuffer(text.data(), text.size())) return false;
  if (std::string(document.GetRootName()) != "Preset") return false;
  return engine.DeSerializeState(document);
}

using OrvelTest::CPartialView;

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

// Each input set here differs from its default (0, 0, 1000 and 0.7 for the parameters, "none" for
// the string, 1 for the curve), so a reset, a load and an untouched value can be told apart.
void Change(CFakeStateEngine& engine) {
  engine.params.Param(0).SetValue(1);
  engine.params.Param(1).SetValue(-6.5);
  engine.params.Param(2).SetValue(440);
  // 0.3 has no exact double. The nearest one is slightly smaller, which is why the golden document
  // holds 0.2999999999999999889.
  engine.params.Param(3).SetValue(0.3);
  engine.strings->Get(0).SetValue("hello");
  engine.curves->Get(0).SetValue(Orvel::Math::CConstantFunction(5));
  engine.presets.SetProgramName("Mine");
}

TEST(EngineState, GoldenDocument) {
  CFakeStateEngine engine;
  Change(engine);
  const std::string text = Save(engine);
  // Pins the order of attributes and elements byte for byte, including the empty elements. With
  // both MIDI default flags at 1, no MIDI settings are written.
  EXPECT_EQ(text,
            kDecl +
                "<Preset version=\"4\" progName=\"Mine\" MIDIInputDefault=\"1\" MIDIOutputDefault=\"1\">"
                "<inputParams count=\"4\" p0=\"1\" p1=\"-6.5\" p2=\"440\" p3=\"0.2999999999999999889\" />"
                "<inputStrings count=\"1\" s0=\"hello\" />"
                "<inputCurves count=\"1\"><obj0 isNull=\"0\" type=\"{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}\">"
                "<Y29udGVudHs3MkUyRTQ3NS01MjQ4LTQxY2ItQkJFMi05RTFGMUU0QkFGMzB9 value=\"5\" /></obj0></inputCurves>"
                "<inputSurfaces /><inputCustomProperties /><model /><GUI /></Preset>");
  EXPECT_EQ(engine.filterLocks, 0);
}

TEST(EngineState, ReadsBackWhatItWrote) {
  CFakeStateEngine engine;
  Change(engine);
  engine.withFilterState = true;
  engine.filterState.n = 9;
  // A document whose flag says default has its MIDI settings skipped on load, so the number 33
  // below could not come back if this stayed true.
  engine.inputDefault = false;
  engine.inputCC.Get(2).SetNumber(33);
  const std::string text = Save(engine);

  CFakeStateEngine other;
  other.withFilterState = true;
  int programChanges = 0;
  struct Counter : Orvel::Core::ICommand {
    int* n;
    explicit Counter(int* c) : n(c) {}
    void Execute() override { ++*n; }
  } counter(&programChanges);
  other.presets.GetProgramChangedEvent().AddListener(&counter);
  ASSERT_TRUE(Load(other, text));
  // The counter is declared after the engine and so is destroyed before it. It has to leave the
  // event while both still exist.
  other.presets.GetProgramChangedEvent().RemoveAllListener(&counter);
  // Saving again and comparing texts covers everything that is serialized in one check. The checks
  // below are mostly for effects the text cannot show, such as one notice per load and a loading
  // mark that is gone at the end.
  EXPECT_EQ(Save(other), text);
  EXPECT_EQ(other.ProgramName(), "Mine");
  EXPECT_EQ(other.inputCC.Get(2).GetNumber(), 33);
  EXPECT_EQ(other.filterState.n, 9);
  EXPECT_EQ(other.internalStateNotices, 1);
  EXPECT_EQ(programChanges, 1);
  EXPECT_TRUE(other.loadingSeen);
  EXPECT_FALSE(other.loadingNow);
  EXPECT_TRUE(other.modelEnabled);
  EXPECT_EQ(other.lastSentResets, 1);
  EXPECT_EQ(other.filterLocks, 0);
}

TEST(EngineState, VersionGates) {
  struct Case {
    const char* version;  // "" : no version attribute
    bool objectsRead;
    bool filterStateRead;
  };
  // Strings and curves are read from version 3 on, the filter state from version 4 on. A document
  // without a version counts as older than 3.
  const Case cases[] = {{"", false, false}, {"2", false, false}, {"3", true, false}, {"4", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CFakeStateEngine source;
    Change(source);
    source.withFilterState = true;
    source.filterState.n = 9;
    std::string text = Save(source);
    // The pattern includes the 4, so the search passes over the version="1.0" of the XML
    // declaration. The trailing space goes with it, so removing the attribute leaves a single
    // space before the next one.
    const std::string attribute = "version=\"4\" ";
    text.replace(text.find(attribute), attribute.size(),
                 c.version[0] != 0 ? "version=\"" + std::string(c.version) + "\" " : "");

    CFakeStateEngine engine;
    engine.withFilterState = true;
    // A third value separates the outcomes: "hello" means read, "none" means reset to the default,
    // and "before" would mean the old value was left alone.
    engine.strings->Get(0).SetValue("before");
    ASSERT_TRUE(Load(engine, text));
    EXPECT_EQ(engine.String(), c.objectsRead ? "hello" : "none");
    EXPECT_EQ(engine.Curve(), c.objectsRead ? 5 : 1);
    EXPECT_EQ(engine.filterState.n, c.filterStateRead ? 9 : 0);
    EXPECT_EQ(engine.params.Param(2).GetValue(), 440);  // parameters are read at every version
  }
}

TEST(EngineState, MissingKeysDefaultOnCompleteStreamsAndStayOnPartialOnes) {
  const std::string text = kDecl + "<Preset version=\"4\"><inputParams count=\"1\" p1=\"3\" /></Preset>";
  for (bool partial : {false, true}) {
    SCOPED_TRACE(partial ? "partial" : "complete");
    CFakeStateEngine engine;
    Change(engine);
    CXmlDataObject document("Preset", 0);
    ASSERT_TRUE(document.LoadFromBuffer(text.data(), text.size()));
    // The same document is read twice, once directly and once through a view that presents it as
    // partial. Only the direct read may treat a missing key as a request for the default.
    EXPECT_TRUE(partial ? engine.DeSerializeState(CPartialView(document)) : engine.DeSerializeState(document));

    EXPECT_EQ(engine.params.Param(1).GetValue(), 3);
    for (int i = 0; i < 4; ++i) {
      // The condition groups as (partial && i != 1) ? 0 : 1. A complete stream touches each
      // parameter once, a partial one only parameter 1, the only key present. Each begin needs its
      // matching end.
      EXPECT_EQ(engine.params.Param(i).begins.load(), partial && i != 1 ? 0 : 1) << i;
      EXPECT_EQ(engine.params.Param(i).ends.load(), engine.params.Param(i).begins.load()) << i;
    }
    EXPECT_EQ(engine.params.Param(2).GetValue(), partial ? 440 : 1000);
    // A complete document without progName gives "Default", which is not the "Default Settings" of
    // a fresh engine.
    EXPECT_EQ(engine.ProgramName(), partial ? "Mine" : "Default");
    EXPECT_EQ(engine.String(), partial ? "hello" : "none");
    EXPECT_EQ(engine.Curve(), partial ? 5 : 1);
  }
}

TEST(EngineState, StoredCountsDoNotDecideHowManyAreRead) {
  // The counts are wrong in both directions: 99 with five keys for four parameters, and 0 with a
  // string present. The engine's own number of inputs decides, so p3 and s0 are still read.
  const std::string text = kDecl +
                           "<Preset version=\"4\"><inputParams count=\"99\" p0=\"1\" p1=\"2\" p2=\"30\" p3=\"3\" "
                           "p4=\"4\" /><inputStrings count=\"0\" s0=\"x\" /></Preset>";
  CFakeStateEngine engine;
  ASSERT_TRUE(Load(engine, text));
  EXPECT_EQ(engine.params.Param(3).GetValue(), 3);
  EXPECT_EQ(engine.String(), "x");
}

TEST(EngineState, MIDIDefaultFlagDecidesWhetherSettingsAreRead) {
  for (const char* flag : {"1", "0"}) {
    SCOPED_TRACE(flag);
    const std::string text = kDecl + "<Preset version=\"4\" MIDIInputDefault=\"" + flag +
                             "\"><MIDIInputSettings settingCount=\"4\"><setting1 channel=\"2\" version=\"3\" "
                             "number=\"5\" /></MIDIInputSettings></Preset>";
    CFakeStateEngine engine;
    // Starting from false makes the "1" case prove that the flag is read. In that case the setting
    // in the document is ignored and the number stays at its default instead of becoming 5.
    engine.inputDefault = false;
    ASSERT_TRUE(Load(engine, text));
    EXPECT_EQ(engine.inputDefault, flag[0] == '1');
    EXPECT_EQ(engine.inputCC.Get(1).GetNumber(), flag[0] == '1' ? CFakeStateEngine::kDefaultNumber : 5);
  }
}

TEST(EngineState, OutsideValuesAreClampedOrDefaulted) {
  struct Case {
    const char* text;
    double expected;
  };
  // Finite numbers beyond the range stop at its ends, 24 and -24. Infinities, nan and text that is
  // no number give the default 0 instead. Change has put the parameter at -6.5, so that 0 is not a
  // leftover.
  const Case cases[] = {{"1e300", 24}, {"-1e300", -24}, {"inf", 0}, {"nan", 0}, {"-inf", 0}, {"abc", 0}, {"7", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = kDecl + "<Preset version=\"4\"><inputParams count=\"4\" p1=\"" + c.text +
                             "\" /><inputCurves count=\"1\"><obj0 isNull=\"0\" type=\"{00000000-dead}\" "
                             "/></inputCurves></Preset>";
    CFakeStateEngine engine;
    Change(engine);
    ASSERT_TRUE(Load(engine, text));
    EXPECT_EQ(engine.params.Param(1).GetValue(), c.expected);
    EXPECT_EQ(engine.Curve(), 1);  // an unknown class gives the default
  }
}

// A hostile chunk of about 1 MB: one element with 100,000 attributes, or 100,000 children.
std::string HostileChunk(bool attributes) {
  std::string text = kDecl + (attributes ? "<Preset" : "<Preset version=\"4\">");
  // Numbering the names keeps them unique. XML forbids repeated attributes, so the refusal cannot
  // be put down to a duplicate name.
  for (int i = 0; i < 100000; ++i)
    text += (attributes ? " a" : "<c") + std::to_string(i) + (attributes ? "=\"\"" : " />");
  return text + (attributes ? " />" : "</Preset>");
}

TEST(EngineState, RefusedDocumentsLeaveTheStateAlone) {
  CFakeStateEngine source;
  Change(source);
  const std::string good = Save(source);
  // A truncated document, a foreign root, no text, and bytes that are not XML. The null bytes need
  // the explicit length 3, since a string built from the literal alone would end at the first one.
  const std::string refused[] = {
      good.substr(0, good.size() / 2),
      kDecl + "<GlobalSettings version=\"3\" />",
      "",
      std::string("\0\0\0", 3),
      HostileChunk(true),
      HostileChunk(false),
  };
  for (const std::string& text : refused) {
    CFakeStateEngine engine;
    // 5 is neither the default 0 nor the -6.5 of the good document, so a reset or a partly applied
    // load would both show.
    engine.params.Param(1).SetValue(5);
    EXPECT_FALSE(Load(engine, text));
    EXPECT_EQ(engine.params.Param(1).GetValue(), 5);
    EXPECT_EQ(engine.ProgramName(), "Default Settings");
    EXPECT_EQ(engine.lastSentResets, 0);
  }
}

TEST(EngineState, ResetInputsGivesEveryDefault) {
  CFakeStateEngine engine;
  Change(engine);
  engine.ResetInputs();
  const double defaults[] = {0, 0, 1000, 0.7};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(engine.params.Param(i).GetValue(), defaults[i]);
  EXPECT_EQ(engine.String(), "none");
  EXPECT_EQ(engine.Curve(), 1);
  // The program name is not an input, so it outlives the reset.
  EXPECT_EQ(engine.ProgramName(), "Mine");
}

}  // namespace
