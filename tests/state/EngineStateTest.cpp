// The state document and preset files through the engine a host binding holds, over a fake filter
// with three parameters, one input string and one input curve.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/xml/CXmlDataObject.h"
#include "datamodel/objects/CCurveInfo.h"
#include "plugin/engine/CAudioPluginInternals.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/serialization/TempFolder.h"

namespace {

using namespace Orvel;
using EngineTest::CFakeFilter;
using EngineTest::CFakeStaticSettings;
using EngineTest::CRawParams;
using Orvel::Audio::Plugin::CAudioPluginInternals;
using Orvel::Audio::Plugin::PluginDefinition;
using Serialization::CXmlDataObject;

// Adds descriptions for the string and the curve to the fake filter, so that the saved document
// has an entry in both sections.
class CStateFilter : public CFakeFilter {
 public:
  CStateFilter() : CFakeFilter(Options()) {
    // The string list is sized here, while the curve list already has its slot because the options
    // ask for one input curve.
    mInputStringsInfos.SetSize(1);
    mInputStringsInfos.GetVector()[0].SetName("Label");
    mInputStringsInfos.GetVector()[0].SetDefaultText("none");
    const DataModel::Objects::CParamInfo axis;
    // This constant is the curve's fallback and shows up as value="2" in the expected document.
    const Math::CConstantFunction fallback(2);
    mInputCurvesInfos.GetVector()[0] = DataModel::Objects::CCurveInfo("Shape", "", axis, axis, &fallback);
  }

 private:
  // Static because it runs while the base class is being constructed, before this object's own
  // part exists.
  static EngineTest::FilterOptions Options() {
    EngineTest::FilterOptions options;
    options.inputParams = 3;
    options.outputParams = 0;
    options.guiOutputParams = 0;
    options.outputCurves = 0;
    options.inputCurves = 1;
    return options;
  }
};

struct EngineRig {
  explicit EngineRig(bool stateSaving = true) {
    PluginDefinition definition;
    definition.filter = new CStateFilter();
    definition.options[PluginDefinition::kStateSavingOption] = stateSaving ? 1 : 0;
    engine = std::make_unique<CAudioPluginInternals>(definition, &settings);
    // Built from the engine's own descriptions, so the number of values matches what the engine
    // expects: four for a filter with three parameters, the extra one at index 0.
    params = std::make_unique<CRawParams>(engine->GetInputParamsInfos());
    engine->ConnectAdapters(params.get(), nullptr, nullptr, nullptr);
  }
  // Runs before the members are destroyed. The parameters are declared last and go first, so the
  // engine must let go of them here while they still exist.
  ~EngineRig() { engine->Disconnect(); }

  std::string Save() {
    CXmlDataObject document("Preset", 0);
    EXPECT_TRUE(engine->SerializeState(document));
    // The text comes back as an array that the caller has to delete; a null pointer is turned into
    // an empty string.
    char* text = nullptr;
    EXPECT_TRUE(document.SaveToString(text));
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
  }
  std::string String() {
    char* text = engine->GetInputStrings().Get(0).CreateValue();
    std::string s = text != nullptr ? text : "";
    delete[] text;
    return s;
  }

  // Declared before the engine, which is given its address, so that it is destroyed after the
  // engine.
  CFakeStaticSettings settings;
  std::unique_ptr<CAudioPluginInternals> engine;
  std::unique_ptr<CRawParams> params;
};

const std::string kEngineDecl = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

TEST(EngineStateDocument, GoldenTextOfAFakeFilter) {
  EngineRig rig;
  // Index 1 appears as p1 and index 3 as p3. -12.25 is exact in binary and stays short, while 0.1
  // is not and is written out to 20 significant digits.
  rig.params->At(1).SetValue(-12.25);
  rig.params->At(3).SetValue(0.1);
  // Quotes and an ampersand, to show that they are escaped in the attribute.
  rig.engine->GetInputStrings().Get(0).SetValue("a \"b\" & c");
  EXPECT_EQ(rig.Save(),
            kEngineDecl +
                "<Preset version=\"4\" progName=\"Default Settings\" MIDIInputDefault=\"1\" MIDIOutputDefault=\"1\">"
                "<inputParams count=\"4\" p0=\"0\" p1=\"-12.25\" p2=\"0\" p3=\"0.10000000000000000555\" />"
                "<inputStrings count=\"1\" s0=\"a &quot;b&quot; &amp; c\" />"
                "<inputCurves count=\"1\"><obj0 isNull=\"0\" type=\"{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}\">"
                "<Y29udGVudHs3MkUyRTQ3NS01MjQ4LTQxY2ItQkJFMi05RTFGMUU0QkFGMzB9 value=\"2\" /></obj0></inputCurves>"
                "<inputSurfaces /><inputCustomProperties /><model /><GUI /></Preset>");
}

TEST(EngineStateDocument, NothingIsSavedWhileStateSavingIsOff) {
  EngineRig rig(false);
  rig.params->At(1).SetValue(3);
  // Saving still reports success, which Save checks, but the element stays bare: not even the
  // version is written.
  EXPECT_EQ(rig.Save(), kEngineDecl + "<Preset />");
}

TEST(EngineStateDocument, PresetFilesCarryTheStateAndForeignOnesAreRefused) {
  OrvelTest::CTempFolder folder;
  const std::string path = folder / "My Sound.preset";
  EngineRig rig;
  rig.params->At(2).SetValue(7);
  rig.engine->GetInputStrings().Get(0).SetValue("kept");
  ASSERT_TRUE(rig.engine->GetPresets().SavePresetFile(path.c_str()));

  // A fresh engine, so the 7 and the text "kept" can come only from the file.
  EngineRig other;
  ASSERT_TRUE(other.engine->GetPresets().LoadPresetFile(path.c_str()));
  EXPECT_EQ(other.params->At(2).GetValue(), 7);
  EXPECT_EQ(other.String(), "kept");
  char* name = other.engine->GetPresets().GetProgramName();
  // The program name matches the file name without its folder and extension.
  EXPECT_STREQ(name, "My Sound");
  delete[] name;

  const std::string foreign = folder / "global.pref";
  // Well-formed XML whose root element is not Preset, so the refusal is about the kind of document
  // and not its syntax.
  ASSERT_TRUE(OrvelTest::CTempFolder::Write(foreign, kEngineDecl + "<GlobalSettings version=\"3\" />"));
  // Moved away from the 7 that was loaded, so a refused file that still changed or reset the value
  // would be noticed.
  other.params->At(2).SetValue(5);
  EXPECT_FALSE(other.engine->GetPresets().LoadPresetFile(foreign.c_str()));
  EXPECT_EQ(other.params->At(2).GetValue(), 5);
  EXPECT_EQ(other.String(), "kept");
}

}  // namespace
