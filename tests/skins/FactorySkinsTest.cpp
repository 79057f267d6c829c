// The factory skins as assembled in the plug-ins' data folders: each parses in its build's model without a message,
// binds a control to every input parameter of its build, and names only images that exist with the frames it
// declares; the About skin parses with its variables. Bad art (a corrupt picture, a giant one) and a missing or
// broken skin give messages, never a crash.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "core/commands/ICommand.h"
#include "core/log/CMemMessageLog.h"
#include "datamodel/actions/CAction.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CCaptureString.h"
#include "dsp/filter/IFilter.h"
#include "filters/dual/CDualTovraEQ.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "filters/tovraeqstereo/CTovraEQStereo.h"
#include "graphics/resources/CResourcesManager.h"
#include "gui/panes/CTooltip.h"
#include "plugin/engine/CInputParamInfos.h"
#include "tests/support/FakeSkinWindow.h"
#include "tests/support/SkinDefinitions.h"
#include "widgets/CGUISysParamTextEditBox.h"

namespace OrvelTest {
namespace {

using Orvel::DataModel::Objects::CCaptureParam;
namespace SkinObject = Orvel::AppEngine::SkinObject;

// The progress lines every parse writes; anything else is a message about the skin.
const std::set<std::string> kProgress = {"Pre-Parsing the model...",
                                         "Parsing the skin...",
                                         "Building widgets...",
                                         "Pre-Linking objects (managing dynamic collections)...",
                                         "Setting up collections count...",
                                         "Linking objects...",
                                         "Storing objects information...",
                                         "Cleaning..."};

// The editor's commands that a skin may name.
const char* const kActions[] = {"OpenMenu",
                                "OpenPresetsMenu",
                                "DisplayAbout",
                                "OpenManual",
                                "OpenWebsite",
                                "Undo",
                                "Redo",
                                "LoadPreset",
                                "SavePreset",
                                "SaveAsDefaultPreset",
                                "NextPreset",
                                "PreviousPreset",
                                "ResetPresetMIDISettings"};

class CNothing : public Orvel::Core::ICommand {
 public:
  void Execute() override {}
};

struct CBuild {
  const char* name;
  std::function<Orvel::Audio::DSP::IFilter*()> make;
};

void PrintTo(const CBuild& build, std::ostream* out) {
  *out << build.name;
}

std::string DataFolder(const std::string& build) {
  return std::string(ORVEL_TEST_PLUGIN_DIR) + "/TovraEQ" + build + " data";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A skin window whose model holds what the editor publishes for a build: the filter's parameters, outputs and
// curves under the engine's names, the preset's name and modified flag, the editor's commands and the inputs' menus.
class CSkinUnderTest {
 public:
  explicit CSkinUnderTest(const Orvel::Audio::DSP::IFilter* filter) : window(&log) {
    Orvel::AppEngine::CSkinModel& model = window.GetFakeSkinUI().GetModel();
    if (filter != nullptr) {
      // The engine's inputs: its "Bypass", then the filter's.
      const Orvel::Audio::Plugin::CInputParamInfos inputInfos(&filter->GetInputParamsInfos());
      for (int i = 0; i < inputInfos.GetCount(); ++i) {
        auto* param = new CCaptureParam;
        param->GetInfo().CopyFrom(inputInfos.Get(i));
        param->SetValue(inputInfos.Get(i).GetDefault());
        inputs.push_back(param);
        model.AddParam(("dsp.input" + std::to_string(i)).c_str(), param, 7, 1);
        // Each input's MIDI and automation menu, as the editor publishes it with the engine's MIDI settings.
        model.AddAction(("Show_dsp.input" + std::to_string(i) + "_ControlSetup").c_str(),
                        new Orvel::DataModel::Objects::CAction(new CNothing, 1), 1);
      }
      AddOutputs(filter->GetOutputParamsInfos(), "dsp.output");
      AddOutputs(filter->GetGUIOutputParamsInfos(), "dsp.private_output");
      const auto& curveInfos = filter->GetOutputCurvesInfos();
      for (int i = 0; i < curveInfos.GetCount(); ++i) {
        auto* curve = new Orvel::DataModel::Objects::CCaptureCurve;
        curve->GetInfo() = curveInfos.Get(i);
        model.AddCurve(("dsp.output_curve" + std::to_string(i)).c_str(), static_cast<SkinObject::Curve*>(curve), 7, 1);
      }
    }
    auto* name = new Orvel::DataModel::Objects::CCaptureString;
    name->SetValue("Flat");
    model.AddString("current_preset.name", static_cast<SkinObject::String*>(name), 7, 1);
    auto* modified = new CCaptureParam;
    modified->GetInfo().SetType(0);
    modified->GetInfo().SetMax(1);
    model.AddParam("current_preset.modified", modified, 7, 1);
    for (const char* id : kActions) model.AddAction(id, new Orvel::DataModel::Objects::CAction(new CNothing, 1), 1);
    model.AddAction("CloseWindow", new Orvel::DataModel::Objects::CAction(new CNothing, 1), 1);
  }
  ~CSkinUnderTest() { Orvel::GUI::CResourcesManager::GetInstance().Release(true); }

  void AddOutputs(const Orvel::Audio::DSP::IConstParamInfos& infos, const std::string& prefix) {
    for (int i = 0; i < infos.GetCount(); ++i) {
      auto* param = new CCaptureParam;
      param->GetInfo().CopyFrom(infos.Get(i));
      window.GetFakeSkinUI().GetModel().AddParam((prefix + std::to_string(i)).c_str(), param, 7, 1);
    }
  }

  bool Parse(const std::string& path, const std::vector<std::pair<std::string, std::string>>& variables = {}) {
    Orvel::AppEngine::CSkinUIFactory factory(&log, &parser, &window, nullptr);
    for (const auto& [id, value] : variables)
      factory.GetHandler().GetModelFactory().GetPredefinedVariables().SetValue(id.c_str(), value.c_str());
    return factory.Parse(path.c_str());
  }

  // Every error and warning, and every piece of information that is not the engine's progress.
  std::vector<std::string> Messages() const {
    std::vector<std::string> found;
    for (int i = 0; i < log.GetEntryCount(); ++i) {
      const std::string text = log.GetEntry(i).text.GetText();
      const bool information =
          log.GetEntry(i).type != Orvel::Core::kMessageError && log.GetEntry(i).type != Orvel::Core::kMessageWarning;
      if (!information || !IsProgress(text)) found.push_back(text);
    }
    return found;
  }
  static bool IsProgress(const std::string& text) {
    // The pre-pass skips the elements it does not declare anything for.
    static const std::regex skipped(R"(Skipping '[A-Z_0-9]+': unknown tag)");
    return kProgress.count(text) != 0 || std::regex_match(text, skipped);
  }

  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser{&log};
  CFakeSkinWindow window;
  std::vector<CCaptureParam*> inputs;  // owned by the model
};

class FactorySkin : public testing::TestWithParam<CBuild> {};

TEST_P(FactorySkin, ParsesWithoutAMessageAndBindsEveryInputParameter) {
  const std::unique_ptr<Orvel::Audio::DSP::IFilter> filter(GetParam().make());
  CSkinUnderTest skin(filter.get());
  const std::string path = DataFolder(GetParam().name) + "/Skins/default.xml";
  ASSERT_TRUE(skin.Parse(path)) << path << testing::PrintToString(skin.Messages());
  EXPECT_EQ(skin.Messages(), std::vector<std::string>());
  EXPECT_EQ(skin.window.GetFakeSkinUI().GetRefreshMode(), 0) << "the skin asks for a timer thread of its own";
  ASSERT_EQ(skin.inputs.size(), static_cast<size_t>(filter->GetInputParamsInfos().GetCount() + 1));
  // A control bound to a parameter listens to its changes; nothing else in this model does.
  for (size_t i = 0; i < skin.inputs.size(); ++i) {
    auto& changed = dynamic_cast<Orvel::Core::CEventProvider&>(skin.inputs[i]->GetValueChangedEvent());
    EXPECT_GT(changed.GetListenerCount(), 0) << "no control for \"" << skin.inputs[i]->GetInfo().GetName() << "\"";
  }
}

// Every value box shows its value with the unit: decibels with two decimals, the mix in whole percent.
TEST_P(FactorySkin, ValueBoxesShowTheUnitAndTwoDecimalsOfADecibel) {
  const std::unique_ptr<Orvel::Audio::DSP::IFilter> filter(GetParam().make());
  CSkinUnderTest skin(filter.get());
  for (CCaptureParam* input : skin.inputs) {
    if (std::string(input->GetInfo().GetUnit()) == "dB") input->SetValue(-7.125);
  }
  ASSERT_TRUE(skin.Parse(DataFolder(GetParam().name) + "/Skins/default.xml"));
  const std::regex shown(R"((-7\.13|-7\.12) dB|100 %)");
  int boxes = 0;
  for (Orvel::GUI::IChildCreate* widget : skin.window.GetFakeSkinUI().nativeWidgets) {
    auto* box = dynamic_cast<Orvel::DataModel::GUIWidgets::CGUISysParamTextEditBox*>(widget);
    if (box == nullptr) continue;
    ++boxes;
    EXPECT_TRUE(std::regex_match(box->GetControl().GetValue(), shown)) << box->GetControl().GetValue();
  }
  // A box under each band, gain and mix knob.
  EXPECT_EQ(boxes, GetParam().name == std::string("Dual") ? 20 : 10);
}

// A button that shows only a picture says what it does when the pointer rests on it, each menu arrow whose menu it
// opens.
TEST_P(FactorySkin, ButtonsOfOnlyAPictureHaveTooltips) {
  const std::unique_ptr<Orvel::Audio::DSP::IFilter> filter(GetParam().make());
  CSkinUnderTest skin(filter.get());
  ASSERT_TRUE(skin.Parse(DataFolder(GetParam().name) + "/Skins/default.xml"));
  std::multiset<std::string> tips;
  for (Orvel::GUI::IChildCreate* widget : skin.window.GetFakeSkinUI().nativeWidgets) {
    if (auto* tip = dynamic_cast<Orvel::GUI::Widgets::CTooltip*>(widget)) tips.insert(tip->GetText().GetValue());
  }
  for (const char* named : {"Bypass", "Previous preset", "Next preset", "Undo", "Redo", "Menu"})
    EXPECT_EQ(tips.count(named), 1u) << named;
  const std::regex arrow(R"(.+: MIDI and automation)");
  const auto arrows =
      std::count_if(tips.begin(), tips.end(), [&](const std::string& t) { return std::regex_match(t, arrow); });
  EXPECT_EQ(arrows, GetParam().name == std::string("Dual") ? 20 : 10);
}

// Each image attribute of the skin: the file exists, and a film strip holds the frames the element declares.
TEST_P(FactorySkin, NamesOnlyImagesThatExistWithTheirFrames) {
  const std::string folder = DataFolder(GetParam().name) + "/Skins";
  const std::string xml = ReadFile(folder + "/default.xml");
  ASSERT_FALSE(xml.empty());
  const std::regex image(R"re(\b((?:background_|thumb_)?image(?:_[a-z_]+)?)="([^"]+)")re");
  const std::regex count(R"re(\bimages_count="(\d+)")re");
  int checked = 0;
  const std::sregex_iterator end;
  for (const auto& [name, attributes] : ResolvedSkinElements(xml)) {
    std::smatch frames;
    int declared = 1;
    if (std::regex_search(attributes, frames, count))
      declared = std::stoi(frames[1]);
    else if (name == "IMAGE_PARAM_BUTTON" || name == "IMAGE_PARAM_KNOB")
      declared = 2;
    std::set<std::string> seen;
    for (std::sregex_iterator i(attributes.begin(), attributes.end(), image); i != end; ++i) {
      const std::string attribute = (*i)[1], file = folder + "/" + std::string((*i)[2]);
      if (!seen.insert(attribute).second) continue;  // set by the element over its definition's
      cairo_surface_t* picture = cairo_image_surface_create_from_png(file.c_str());
      ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS) << file;
      const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
      cairo_surface_destroy(picture);
      // Strips of the controls and meters run downwards; other pictures are one frame.
      const bool strip = attribute == "image" && name != "IMAGE_ACTION_BUTTON" && name != "IMAGE_PARAM_LINEAR_METER";
      if (strip) {
        EXPECT_EQ(height % declared, 0) << file << " is no strip of " << declared;
        if (name == "IMAGE_PARAM_KNOB") {
          EXPECT_EQ(height, declared * width) << file;
        }
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

const CBuild kBuilds[] = {
    {"Stereo", [] { return new PluginsFilters::CTovraEQStereo(); }},
    {"Mono", [] { return new PluginsFilters::CTovraEQ(); }},
    {"Dual", [] { return new PluginsFilters::CDualTovraEQ(); }},
};

INSTANTIATE_TEST_SUITE_P(Builds, FactorySkin, testing::ValuesIn(kBuilds),
                         [](const testing::TestParamInfo<CBuild>& info) { return std::string(info.param.name); });

TEST(AboutSkin, ParsesWithoutAMessageWithItsVariables) {
  CSkinUnderTest skin(nullptr);
  ASSERT_TRUE(
      skin.Parse(DataFolder("Stereo") + "/About/about.xml", {{"SOFTWARE_NAME", "Tovra EQ (Stereo)"},
                                                             {"SOFTWARE_VERSION", "5.0"},
                                                             {"SOFTWARE_COPYRIGHT", "Copyright (c) Corvane Audio."},
                                                             {"SOFTWARE_COMMENT", "Linear phase equalizer"},
                                                             {"SKIN_NAME", "Tovra EQ Stereo"},
                                                             {"SKIN_AUTHOR", "Corvane Audio"},
                                                             {"SKIN_ENGINE_VERSION", "1.9.2"}}))
      << testing::PrintToString(skin.Messages());
  EXPECT_EQ(skin.Messages(), std::vector<std::string>());
}

// Bad input in a copy of the Stereo data folder.
class FactorySkinBadInput : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvel-skins-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    folder = made;
    const std::string copy = "cp -r '" + DataFolder("Stereo") + "/Skins' '" + folder + "/'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
  }
  void TearDown() override {
    if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
  }
  std::string Skin() const { return folder + "/Skins/default.xml"; }
  std::string Art(const char* name) const { return folder + "/Skins/Art/" + name; }
  static bool Mentions(const std::vector<std::string>& messages, const std::string& text) {
    for (const std::string& message : messages)
      if (message.find(text) != std::string::npos) return true;
    return false;
  }

  std::string folder;
};

// The CRC of a PNG chunk (type and data).
unsigned Crc(const unsigned char* bytes, size_t count) {
  unsigned crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& bytes, size_t at, unsigned value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// A well-formed PNG whose header claims 40,000 x 40,000 pixels.
void WriteGiantPng(const std::string& path) {
  cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_surface_write_to_png(one, path.c_str());
  cairo_surface_destroy(one);
  std::string bytes = ReadFile(path);
  // Signature (8), IHDR length (4), "IHDR" at 12, width at 16, height at 20, CRC at 29.
  PutBigEndian(bytes, 16, 40000);
  PutBigEndian(bytes, 20, 40000);
  PutBigEndian(bytes, 29, Crc(reinterpret_cast<const unsigned char*>(bytes.data()) + 12, 17));
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(FactorySkinBadInput, ACorruptOrGiantPictureGivesAMessageAndTheRestOfTheSkin) {
  std::ofstream(Art("knob_bi_44_a.png"), std::ios::binary | std::ios::trunc) << "\x89PNG\r\n\x1a\n not a picture";
  WriteGiantPng(Art("panel_stereo.png"));
  const std::unique_ptr<Orvel::Audio::DSP::IFilter> filter(new PluginsFilters::CTovraEQStereo());
  CSkinUnderTest skin(filter.get());
  EXPECT_TRUE(skin.Parse(Skin()));
  const std::vector<std::string> messages = skin.Messages();
  EXPECT_TRUE(Mentions(messages, "knob_bi_44_a.png")) << testing::PrintToString(messages);
  EXPECT_TRUE(Mentions(messages, "panel_stereo.png")) << testing::PrintToString(messages);
  // The controls are there all the same.
  for (CCaptureParam* input : skin.inputs)
    EXPECT_GT(dynamic_cast<Orvel::Core::CEventProvider&>(input->GetValueChangedEvent()).GetListenerCount(), 0);
}

TEST_F(FactorySkinBadInput, AMissingOrBrokenSkinFailsWithAMessage) {
  const std::string whole = ReadFile(Skin());
  const struct {
    const char* name;
    std::function<void()> spoil;
  } cases[] = {
      {"missing", [&] { std::remove(Skin().c_str()); }},
      {"cut short", [&] { std::ofstream(Skin(), std::ios::trunc) << whole.substr(0, whole.size() / 2); }},
      {"not XML", [&] { std::ofstream(Skin(), std::ios::trunc) << "\x01\x02 garbage"; }},
  };
  for (const auto& c : cases) {
    c.spoil();
    CSkinUnderTest skin(nullptr);
    EXPECT_FALSE(skin.Parse(Skin())) << c.name;
    EXPECT_FALSE(skin.Messages().empty()) << c.name;
  }
}

}  // namespace
}  // namespace OrvelTest
