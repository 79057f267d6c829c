/*
 * Tests the default settings of a plugin: the factory MIDI assignments worked out from parameter
 * counts, the XML file they are saved to and loaded from, and the shared configuration object.
 * Parameter infos must be supplied before assignments are read or a file is loaded, and the
 * fixture's helper keeps that order for the file tests. Those tests write a document, build new
 * settings from it and compare what comes back. Small counting commands serve as event listeners
 * to show which changes notify.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/log/CMemMessageLog.h"
#include "datamodel/objects/CParamInfo.h"
#include "plugin/paths/CAudioPluginDllFilePaths.h"
#include "plugin/paths/CPackageInfo.h"
#include "plugin/paths/PluginFolders.h"
#include "plugin/settings/AudioPluginConfig.h"
#include "plugin/settings/CAudioPluginDefaultSettings.h"
#include "tests/engine-settings/TempUserFolders.h"

namespace {

using namespace Orvel::Audio::Plugin;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::IConstParamInfo;

class Infos : public Orvel::Containers::IConstVector<IConstParamInfo> {
 public:
  // Parameter i ranges over [i, i + 10].
  explicit Infos(int count) {
    // The range differs for each index, so a minimum or maximum taken from the wrong parameter
    // shows up in a test.
    for (int i = 0; i < count; ++i) mInfos.emplace_back(0, "p", "", "", nullptr, i, i + 10.0, i);
  }
  int GetCount() const override { return static_cast<int>(mInfos.size()); }
  const IConstParamInfo& Get(int index) const override { return mInfos[index]; }

 private:
  std::vector<CParamInfo> mInfos;
};

// Paths with only a settings file (or none).
class FilePaths : public CAudioPluginFilePathsBase {
 public:
  explicit FilePaths(const std::string& settingsFile) { mGlobalSettingsFile = settingsFile.c_str(); }
};

struct DefaultsCounter : Orvel::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened gives an empty string, so a missing file and an empty one look
  // the same to the caller.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the text is written out before
  // the next call reads the file. Earlier contents are replaced.
  std::ofstream(path) << text;
}

// Takes ownership of an array made with new[] and frees it once the text has been copied into the
// returned string. The pointer must not be null, since it is turned into a std::string.
std::string TakeDefaultText(char* text) {
  std::unique_ptr<char[]> owned(text);
  return owned.get();
}

struct Expected {
  int index, channel, number;
};

TEST(DefaultSettings, FactoryInputAssignmentsFollowTheParameterCount) {
  // With 13 or 128 parameters, each gets its index as number, on channel 0. With 200 or 2200,
  // channels start at 1 and hold 128 numbers each: index 199 is 128 + 71, so channel 2, number 71.
  // Index 2047 is 15 * 128 + 127, the last place on channel 16, and index 2048 wraps round to
  // channel 1, number 0.
  struct Case {
    int count;
    std::vector<Expected> expected;
  } cases[] = {
      {13, {{0, 0, 0}, {5, 0, 5}, {12, 0, 12}}},
      {128, {{0, 0, 0}, {127, 0, 127}}},
      {200, {{0, 1, 0}, {127, 1, 127}, {128, 2, 0}, {199, 2, 71}}},
      {2200, {{2047, 16, 127}, {2048, 1, 0}}},
  };
  FilePaths paths("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    CAudioPluginDefaultSettings settings(&paths);
    CMIDICCSettings mine(c.count);
    // Must come before the assignments are read, as these depend on the count and the ranges. Both
    // Infos objects are destroyed at the end of this statement.
    settings.SetParamInfos(Infos(c.count), Infos(0));
    settings.GetInputCCSettings(mine);
    for (const Expected& e : c.expected) {
      const IMIDICCSetting& s = mine.Get(e.index);
      EXPECT_EQ(s.GetChannel(), e.channel) << e.index;
      EXPECT_EQ(s.GetNumber(), e.number) << e.index;
      EXPECT_FALSE(s.IsMIDIEnabled());
      EXPECT_TRUE(s.IsAutomationEnabled());
      // The ends come from the parameter's own range, which is [i, i + 10] here.
      EXPECT_EQ(s.GetMin(), e.index);
      EXPECT_EQ(s.GetMax(), e.index + 10.0);
    }
  }
}

TEST(DefaultSettings, FactoryOutputAssignmentsStartAtChannelOneNumberOne) {
  FilePaths paths("");
  CAudioPluginDefaultSettings settings(&paths);
  settings.SetParamInfos(Infos(1), Infos(2048));
  CMIDICCSettings mine(2048);
  // Starting from a curve and an automation flag that differ from the factory state shows which of
  // the two a reset touches.
  for (int i = 0; i < mine.GetCount(); ++i) {
    mine.Get(i).SetCurve(2);
    mine.Get(i).SetAutomationEnabled(true);
  }
  settings.ResetOutputCCSettings(mine);
  // Outputs are numbered one place further on than inputs. Index 127 becomes 128, which is channel
  // 2, number 0; index 1919 becomes 1920 = 15 * 128, which is channel 16, number 0. Index 2047
  // becomes 2048, just past the sixteenth channel, and wraps to channel 1, number 0.
  for (const Expected& e :
       std::vector<Expected>{{0, 1, 1}, {126, 1, 127}, {127, 2, 0}, {1919, 16, 0}, {2046, 16, 127}, {2047, 1, 0}}) {
    const IMIDICCSetting& s = mine.Get(e.index);
    EXPECT_EQ(s.GetChannel(), e.channel) << e.index;
    EXPECT_EQ(s.GetNumber(), e.number) << e.index;
    EXPECT_FALSE(s.IsAutomationEnabled());
    EXPECT_EQ(s.GetCurve(), 2);  // resets leave the curve alone
    EXPECT_EQ(s.GetMin(), e.index);
  }
}

class GlobalPrefFile : public testing::Test {
 protected:
  // Members are built in the order of their declaration, and that order matters: the folders exist
  // before any path is asked for, and the package before the paths object that takes its address.
  TempUserFolders folders;
  CPackageInfo package{"Corvane Audio", "Corvane's Tovra EQ 5", "Dual"};
  CAudioPluginDllFilePaths paths{&package};
  std::string data = TakeDefaultText(GetPluginDataFolder());
  std::string file = paths.GetGlobalSettingsFilePath();

  // Builds settings as at a plugin's start. The log is set before Load so that a warning about the
  // file reaches it, and the default rate and parameter infos are in place before the file is
  // read. Each call gives a new object, so a second call after a save shows what was really
  // stored.
  std::unique_ptr<CAudioPluginDefaultSettings> MakeSettings(Orvel::Core::IMessageLog* log = nullptr) {
    auto settings = std::make_unique<CAudioPluginDefaultSettings>(&paths);
    settings->SetMessageLog(log);
    settings->SetDefaultOutputRefreshRate(50);
    settings->SetParamInfos(Infos(2), Infos(1));
    settings->Load();
    return settings;
  }
};

TEST_F(GlobalPrefFile, FactorySettingsSaveToTheKnownDocument) {
  auto settings = MakeSettings();
  settings->Save();
  // The whole text is compared, so attribute order, indentation and number format are all part of
  // the check. The two inputs are on channel 0 with numbers 0 and 1, while the output starts at
  // channel 1, number 1. The skin path is stored relative to the data folder.
  EXPECT_EQ(ReadFile(file),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
            "<GlobalSettings version=\"3\" skinFile=\"Skins/default.xml\" outputRefreshRate=\"50\">\n"
            "    <inputCCSettings itemCount=\"2\">\n"
            "        <item0 channel=\"0\" version=\"3\" number=\"0\" midiEnabled=\"0\" automationEnabled=\"1\" "
            "curve=\"Linear\" min=\"0\" max=\"10\" type=\"CC\" />\n"
            "        <item1 channel=\"0\" version=\"3\" number=\"1\" midiEnabled=\"0\" automationEnabled=\"1\" "
            "curve=\"Linear\" min=\"1\" max=\"11\" type=\"CC\" />\n"
            "    </inputCCSettings>\n"
            "    <outputCCSettings itemCount=\"1\">\n"
            "        <item0 channel=\"1\" version=\"3\" number=\"1\" midiEnabled=\"0\" automationEnabled=\"0\" "
            "curve=\"Linear\" min=\"0\" max=\"10\" type=\"CC\" />\n"
            "    </outputCCSettings>\n"
            "</GlobalSettings>\n");
}

TEST_F(GlobalPrefFile, ChangesSurviveSaveAndLoad) {
  // A skin inside the data folder is saved relative to it, with doubled slashes reduced to one. A
  // path outside that folder is saved unchanged.
  struct Case {
    std::string skin, saved;
  } cases[] = {
      {data + "/Skins/Dark/dark.xml", "Skins/Dark/dark.xml"},
      {data + "//Skins//x.xml", "Skins/x.xml"},
      {"/elsewhere/skin.xml", "/elsewhere/skin.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    auto settings = MakeSettings();
    settings->SetSkinFile(c.skin.c_str());
    CMIDICCSettings inputs(2);
    // Fills the test's own collection, which is changed and then handed back through
    // SetInputCCSettings.
    settings->GetInputCCSettings(inputs);
    inputs.Get(1).SetMIDIEnabled(true);
    inputs.Get(1).SetChannel(7);
    inputs.Get(1).SetCurve(9);
    settings->SetInputCCSettings(inputs);
    settings->SetOutputRefreshRate(25);
    settings->Save();
    EXPECT_NE(ReadFile(file).find("skinFile=\"" + c.saved + "\""), std::string::npos);

    auto reread = MakeSettings();
    // A relative path is joined to the data folder again on reading, so the second case comes back
    // with single slashes.
    std::string expectedSkin = c.saved[0] == '/' ? c.saved : data + "/" + c.saved;
    EXPECT_EQ(TakeDefaultText(reread->GetSkinFile()), expectedSkin);
    EXPECT_EQ(reread->GetOutputRefreshRate(), 25);
    CMIDICCSettings back(2);
    reread->GetInputCCSettings(back);
    EXPECT_TRUE(back.Get(1).IsMIDIEnabled());
    EXPECT_EQ(back.Get(1).GetChannel(), 7);
    EXPECT_EQ(back.Get(1).GetCurve(), 9);
    // The first item was not changed, which shows that the edit stayed with its own index.
    EXPECT_FALSE(back.Get(0).IsMIDIEnabled());
  }
}

TEST_F(GlobalPrefFile, UnreadableFileGivesDefaultsAMessageAndIsKeptUntilAChange) {
  // The element is never closed, so the text is not well-formed XML. Its rate of 20 and its skin
  // path differ from the defaults, so values taken from the damaged text would be seen.
  const std::string broken = "<GlobalSettings version=\"3\" skinFile=\"/x.xml\" outputRefreshRate=\"20\"";
  WriteFile(file, broken);
  Orvel::CoreUtilities::CMemMessageLog log;
  auto settings = MakeSettings(&log);
  EXPECT_EQ(log.GetMessageCount(Orvel::Core::kMessageWarning), 1);
  EXPECT_EQ(settings->GetOutputRefreshRate(), 50);
  EXPECT_EQ(TakeDefaultText(settings->GetSkinFile()), data + "/Skins/default.xml");

  // Nothing has changed since the failed load, so saving must leave the damaged file exactly as it
  // was.
  settings->Save();
  EXPECT_EQ(ReadFile(file), broken);
  settings->SetOutputRefreshRate(50);  // no change: still kept
  settings->Save();
  EXPECT_EQ(ReadFile(file), broken);
  // A real change ends that protection, and the next save replaces the file with a readable one.
  settings->SetOutputRefreshRate(30);
  settings->Save();
  EXPECT_EQ(MakeSettings()->GetOutputRefreshRate(), 30);

  // A missing file is the first run, not a fault.
  std::remove(file.c_str());
  Orvel::CoreUtilities::CMemMessageLog quiet;
  MakeSettings(&quiet);
  EXPECT_EQ(quiet.GetMessageCount(), 0);
}

TEST_F(GlobalPrefFile, StoredRefreshRateMustBeUsableAndCurrent) {
  struct Case {
    const char* version;
    const char* rate;
    double expected;
  } cases[] = {
      {"3", "20", 20},  {"3", "0", 50},     {"3", "-5", 50}, {"3", "inf", 50},
      {"3", "nan", 50}, {"3", "1e999", 50}, {"2", "20", 50},  // older files reset the rate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + c.rate);
    WriteFile(file,
              std::string("<GlobalSettings version=\"") + c.version + "\" outputRefreshRate=\"" + c.rate + "\"/>");
    EXPECT_EQ(MakeSettings()->GetOutputRefreshRate(), c.expected);
  }
}

TEST(DefaultSettings, RefreshRateSetterNotifiesOnlyUsableChanges) {
  FilePaths paths("");
  CAudioPluginDefaultSettings settings(&paths);
  DefaultsCounter changed;
  settings.GetOutputRefreshRateChangedEvent().AddListener(&changed);
  // The first rate equals the current one and the rest are unusable, so none of the five may
  // notify or change the value.
  for (double rate : {50.0, 0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
    settings.SetOutputRefreshRate(rate);
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(settings.GetOutputRefreshRate(), 50);
  settings.SetOutputRefreshRate(10);
  EXPECT_EQ(changed.count, 1);

  DefaultsCounter skin;
  settings.GetSettingsChangedEvent().AddListener(&skin);
  // A new skin file does not raise the settings-changed event.
  settings.SetSkinFile("/a.xml");
  EXPECT_EQ(skin.count, 0);
}

TEST(AudioPluginConfig, OneConfigurationWhoseFirstInitWins) {
  TempUserFolders folders;
  CPackageInfo package("Corvane Audio", "Corvane's Tovra EQ 5", "Dual");
  IStaticSettings* config = GetAudioPluginConfig(&package);
  // Once the configuration exists, a call without a package returns the same object.
  EXPECT_EQ(GetAudioPluginConfig(nullptr), config);
  config->Init(Infos(3), Infos(0));
  config->Init(Infos(7), Infos(0));
  // Has room for seven items, though the first Init supplied only three. Index 5 is marked with 99
  // so that a second Init that took effect would overwrite it and be noticed.
  CMIDICCSettings mine(7);
  mine.Get(5).SetNumber(99);
  config->GetDefaultSettings()->GetInputCCSettings(mine);
  EXPECT_EQ(mine.Get(2).GetNumber(), 2);
  EXPECT_EQ(mine.Get(5).GetNumber(), 99);  // beyond the three the first Init knew
  EXPECT_STREQ(config->GetDataPath()->GetDefaultSkinFilePath(),
               (TakeDefaultText(GetPluginDataFolder()) + "/Skins/default.xml").c_str());
}

}  // namespace
