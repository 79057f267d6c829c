/*
 * Tests the property value that holds a hosted plug-in: what it writes to a stored entry, when it
 * loads the library, from which places, and how its copies share one instance. Reading and loading
 * are separate steps: DeSerialize takes in the name and state, and LoadStoredPlugin runs the
 * library. The HostedValue fixture builds a temporary folder tree and points the environment at it
 * before a test, then restores both. Whether a library ran is seen in one of two ways: by the
 * probe for the build's own plug-in, or by a marker file for copies installed in the tree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SkinEngine/model/CAppNamedObjectsMTProxyFactory.h"
#include "core/serialization/CMemDataObject.h"
#include "core/xml/CXmlDataObject.h"
#include "datamodel/objects/CCaptureString.h"
#include "plugin/collections/CCustomPropertyValuePostCreateCallback.h"
#include "plugin/engine/IEngineModel.h"
#include "plugin/paths/CPickedFiles.h"
#include "pluginhost/CVSTAudioPluginPropertyValue.h"
#include "tests/pluginhost/FlatObjects.h"
#include "tests/pluginhost/TestPlugins.h"

namespace {

namespace fs = std::filesystem;
using Orvel::Audio::Plugin::CPickedFiles;
using Orvel::Audio::Plugin::EPickedKind;
using Orvel::Audio::PluginHost::CVSTAudioPluginPropertyValue;
using Orvel::Serialization::CMemDataObject;
using PluginHostTest::CountCalls;
using PluginHostTest::FreshProbe;
using PluginHostTest::PluginPath;

// Tells a missing key, returned as "<absent>", from an empty text. The reader hands over an array,
// which is freed here after its content has been copied into the result.
std::string ReadText(const CMemDataObject& stored, const char* key) {
  char* text = nullptr;
  if (!stored.ReadString(key, text)) return "<absent>";
  std::unique_ptr<char[]> owned(text);
  return owned != nullptr ? owned.get() : "";
}

int ReadInt(const CMemDataObject& stored, const char* key) {
  // An unlikely start value, so a read that leaves it untouched is not mistaken for a stored 0.
  int value = -12345;
  stored.ReadInt(key, value);
  return value;
}

// Answers the named string objects it was given, as the plug-in model's proxy factory does.
class CFakeNamedObjects : public Orvel::Runtime::INamedObjectsFactory {
 public:
  CFakeNamedObjects(std::string name, std::string text) : mName(std::move(name)), mText(std::move(text)) {}
  void* Create(const char* name, const char* interfaceId) override {
    // Counted before the name is checked, so refused requests count as well.
    ++asked;
    if (mName != name || std::string(interfaceId) != CVSTAudioPluginPropertyValue::kStringInterfaceId) return nullptr;
    auto* text = new Orvel::DataModel::Objects::CCaptureString();
    text->SetValue(mText.c_str());
    // Goes through the interface pointer before becoming void*, because the receiver can cast the
    // void* back only to the type it came from. The object is not kept here; the caller takes it
    // over.
    return static_cast<void*>(static_cast<Orvel::DataModel::Objects::ICaptureString*>(text));
  }
  int asked = 0;

 private:
  std::string mName;
  std::string mText;
};

// A private home, preferences folder and VST_PATH entry, and the test plug-in's load marker.
class HostedValue : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char pattern[] = "/tmp/orvel-hosted-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // Resolves links in the temporary path itself, so paths built from root compare equal to the
    // real paths that the code under test reports.
    root = fs::canonical(pattern);
    for (const char* sub : {"home/.vst/Sub", "config", "vstpath", "picked", "outside", "elsewhere"})
      fs::create_directories(root / sub);
    Keep("HOME", (root / "home").string());
    Keep("XDG_CONFIG_HOME", (root / "config").string());
    Keep("VST_PATH", (root / "vstpath").string());
    marker = root / "marker";
    // The file is not created here; its existence later means that a test plug-in's initialiser
    // has run.
    Keep("ORVEL_TEST_PLUGIN_LOAD_MARKER", marker.string());
  }
  // A variable that was unset before is removed again and not set to an empty text, since the two
  // can mean different things to later tests.
  void TearDown() override {
    for (auto& [name, value] : saved) {
      if (value.has_value()) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    // The overload with an error code does not throw if the tree cannot be removed.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  // Copies the old value before calling setenv, which may invalidate the pointer that getenv
  // returned.
  void Keep(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  // A copy of the test plug-in (its own library, so loading it runs its initialiser again).
  fs::path Install(const fs::path& where, const char* variant = "basic") {
    // Makes the parent folders first, as copy_file does not, and replaces an earlier copy.
    // Returning the path lets a test install a file in the middle of building a table.
    fs::create_directories(where.parent_path());
    fs::copy_file(PluginPath(variant), where, fs::copy_options::overwrite_existing);
    return where;
  }
  bool MarkerWritten() const { return fs::exists(marker); }
  // Stored data naming path (without extension).
  static void Name(CMemDataObject& stored, const std::string& path, int id = 0) {
    // Writes an entry without plug-in state. The identifier 0 does not tie the entry to one
    // plug-in: loading works with it although the plug-in's own identifier is not 0.
    stored.WriteString("type", "vst");
    stored.WriteString("path", path.c_str());
    stored.WriteInt("pluginID", id);
    stored.WriteBool("savedState", false);
  }

  fs::path root;
  fs::path marker;
  // An empty optional records that the variable did not exist.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(HostedValue, NewValueWritesAnEmptyPlugInSlot) {
  const CVSTAudioPluginPropertyValue value;
  CMemDataObject stored;
  EXPECT_TRUE(value.Serialize(stored));
  EXPECT_EQ(ReadText(stored, "type"), "vst");
  EXPECT_EQ(ReadText(stored, "path"), "");
  EXPECT_EQ(ReadInt(stored, "pluginID"), 0);
  // Starts as the opposite of the expected value, so the read has to have changed it.
  bool savedState = true;
  EXPECT_TRUE(stored.ReadBool("savedState", savedState));
  EXPECT_FALSE(savedState);
  EXPECT_FALSE(stored.HasValue("plugin"));
  EXPECT_STREQ(value.GetName().GetText(), "");
  EXPECT_EQ(value.GetPlugin(), nullptr);
}

TEST_F(HostedValue, PathsAreStoredRelativeInsideTheFolderAbsoluteOutsideAndReadBack) {
  const fs::path inside = Install(root / "home/.vst/Sub/Echo.so");
  const fs::path outside = Install(root / "outside/Echo.so");
  // The second file lies outside the plug-in folder, so its stored entry loads only because it was
  // picked.
  ASSERT_TRUE(CPickedFiles::GetShared().Add(EPickedKind::kPlugin, outside.c_str()));
  // The default folder is .vst under HOME. A file below it is stored as "Sub/Echo", without folder
  // or extension, and reading has to add both again.
  const struct {
    fs::path file;
    std::string stored;
  } cases[] = {{inside, "Sub/Echo"}, {outside, (root / "outside/Echo").string()}};
  for (const auto& c : cases) {
    CVSTAudioPluginPropertyValue value;
    ASSERT_TRUE(value.LoadPlugin(c.file.c_str(), 0));
    CMemDataObject stored;
    value.Serialize(stored);
    EXPECT_EQ(ReadText(stored, "path"), c.stored);
    // LoadPlugin was given 0, so the number stored is the one the loaded plug-in reported.
    EXPECT_NE(ReadInt(stored, "pluginID"), 0);
    CVSTAudioPluginPropertyValue read;
    EXPECT_TRUE(read.DeSerialize(stored));
    // The full path is known as soon as the entry is read, before the library is loaded.
    EXPECT_EQ(read.GetPath(), c.file.string());
    EXPECT_TRUE(read.LoadStoredPlugin()) << c.stored;
    ASSERT_NE(read.GetPlugin(), nullptr) << c.stored;
    EXPECT_STREQ(read.GetName().GetText(), "Test Plugin");
  }
}

// Reading names the plug-in without running it; until someone needs it every save writes the stored entry
// unchanged, and the first copy that needs it loads it once for all copies, with its stored state.
TEST_F(HostedValue, StoredPlugInLoadsOnlyWhenNeededAndKeepsItsEntryUntilThen) {
  // The build's own copy, picked by the user, so that its calls reach the probe this test reads.
  const fs::path file = PluginPath("basic");
  ASSERT_TRUE(CPickedFiles::GetShared().Add(EPickedKind::kPlugin, file.c_str()));
  auto original = std::make_unique<CVSTAudioPluginPropertyValue>();
  ASSERT_TRUE(original->LoadPlugin(file.c_str(), 0));
  // A value set by hand, so finding it after the reload shows that the stored state was applied.
  original->GetPlugin()->Get()->GetProcessor().GetParams().Get(0).SetValue(0.75);
  const auto save = [](const CVSTAudioPluginPropertyValue& value) {
    Orvel::Serialization::CXmlDataObject document("Preset", 0);
    document.WriteObject("hosted", value);
    char* text = nullptr;
    EXPECT_TRUE(document.SaveToString(text));
    const std::unique_ptr<char[]> owned(text);
    return std::string(owned != nullptr ? owned.get() : "");
  };
  const std::string entry = save(*original);
  // Released before the probe is reset, so its entry and close calls stay out of the counts and
  // the later load cannot reuse its instance.
  original.reset();
  TestPlugin::Probe& probe = FreshProbe("basic");

  Orvel::Serialization::CXmlDataObject document("Preset", 0);
  ASSERT_TRUE(document.LoadFromBuffer(entry.c_str(), entry.size()));
  CVSTAudioPluginPropertyValue read;
  ASSERT_TRUE(document.ReadObject("hosted", read));
  // Cloned while the load is still pending, so the two values have to share the pending load and
  // not just a finished plug-in.
  std::unique_ptr<Orvel::DataModel::Objects::IDynamicPropertyValue> clone(read.Clone());
  auto& copy = *static_cast<CVSTAudioPluginPropertyValue*>(clone->GetInterface(CVSTAudioPluginPropertyValue::ClassId));
  EXPECT_EQ(CountCalls(probe, TestPlugin::kCallEntry), 0);
  EXPECT_EQ(read.GetPlugin(), nullptr);
  EXPECT_TRUE(read.IsLoadPending());
  // Compares the whole text, so a reordered or dropped field in the entry would show as well.
  EXPECT_EQ(save(read), entry);
  EXPECT_EQ(save(copy), entry);

  // The copy loads first. The original then reports success with the same holder, and the entry
  // count of 1 shows that the library was not entered again.
  ASSERT_TRUE(copy.LoadStoredPlugin());
  EXPECT_TRUE(read.LoadStoredPlugin());
  EXPECT_FALSE(read.IsLoadPending());
  ASSERT_NE(read.GetPlugin(), nullptr);
  EXPECT_EQ(read.GetPlugin(), copy.GetPlugin());
  EXPECT_EQ(CountCalls(probe, TestPlugin::kCallEntry), 1);
  EXPECT_NEAR(read.GetPlugin()->Get()->GetProcessor().GetParams().Get(0).GetValue(), 0.75, 1e-6);
  // Now the entry is written from the live plug-in, and it still matches because the state was
  // restored before saving.
  EXPECT_EQ(save(read), entry);
}

// The folder is "Plugs" and the stored path has "plugs". Ignoring case would shorten the path to
// "Echo"; it has to stay absolute. Neither folder exists, so this is a comparison of text alone.
TEST_F(HostedValue, PrefixMatchIsCaseSensitive) {
  CVSTAudioPluginPropertyValue value;
  CFakeNamedObjects prefs("vst_plugins_path", (root / "Plugs").string());
  value.ConnectPreferences(prefs, nullptr);
  CMemDataObject named;
  Name(named, (root / "plugs/Echo").string());
  value.DeSerialize(named);
  CMemDataObject stored;
  value.Serialize(stored);
  EXPECT_EQ(ReadText(stored, "path"), (root / "plugs/Echo").string());
}

TEST_F(HostedValue, DataNamingTheLoadedPlugInDoesNotReloadIt) {
  const fs::path file = Install(root / "home/.vst/Same.so");
  CVSTAudioPluginPropertyValue value;
  ASSERT_TRUE(value.LoadPlugin(file.c_str(), 0));
  auto* holder = value.GetPlugin();
  CMemDataObject stored;
  value.Serialize(stored);
  EXPECT_TRUE(value.DeSerialize(stored));
  // The same holder address means that the running instance, with its current settings, was kept.
  EXPECT_EQ(value.GetPlugin(), holder);
}

// Repeating the same setup leaves the count at 1. The third setup changes the rate and the last
// number from 2 to 1, which raises the count to 2 and takes the arranged inputs from 2 to 1.
TEST_F(HostedValue, InitReachesTheProcessorOnlyOnChangeWithinItsChannels) {
  TestPlugin::Probe& probe = FreshProbe("basic");
  CVSTAudioPluginPropertyValue value;
  ASSERT_TRUE(value.LoadPlugin(PluginPath("basic").c_str(), 0));
  value.Init({48000.0, 256, 1, 2});
  EXPECT_EQ(CountCalls(probe, Vst::effSetSampleRate), 1);
  EXPECT_EQ(probe.arrangedInputs, 2);
  EXPECT_EQ(probe.arrangedOutputs, 2);
  value.Init({48000.0, 256, 1, 2});
  EXPECT_EQ(CountCalls(probe, Vst::effSetSampleRate), 1);
  value.Init({44100.0, 256, 1, 1});
  EXPECT_EQ(CountCalls(probe, Vst::effSetSampleRate), 2);
  EXPECT_EQ(probe.arrangedInputs, 1);
}

TEST_F(HostedValue, ClonesShareOnePlugInClosedAfterTheLast) {
  TestPlugin::Probe& probe = FreshProbe("basic");
  auto value = std::make_unique<CVSTAudioPluginPropertyValue>();
  ASSERT_TRUE(value->LoadPlugin(PluginPath("basic").c_str(), 0));
  std::unique_ptr<Orvel::DataModel::Objects::IDynamicPropertyValue> clone(value->Clone());
  // GetInterface returns void*, and ClassId asks for the concrete class, so the cast has to name
  // exactly that class. The pointer belongs to clone and ends with it.
  auto* copy = static_cast<CVSTAudioPluginPropertyValue*>(clone->GetInterface(CVSTAudioPluginPropertyValue::ClassId));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPlugin(), value->GetPlugin());
  // One reference for the value and one for its clone.
  EXPECT_EQ(value->GetPlugin()->GetRefCount(), 2);
  // Sharing the plug-in does not make two values equal.
  EXPECT_FALSE(value->IsEqual(*clone));
  EXPECT_EQ(value->GetInterface(Orvel::DataModel::Objects::IDynamicPropertyValue::InterfaceId), nullptr);
  // The value passes this request on to the plug-in it holds, so callers can reach the plug-in's
  // interface through the property. Its own property interface above is answered with null.
  EXPECT_EQ(value->GetInterface(Orvel::Audio::Plugin::IAudioPlugin::InterfaceId), value->GetPlugin()->Get());
  value.reset();
  // The clone still holds a reference, so the plug-in must stay open until that is released too.
  EXPECT_EQ(CountCalls(probe, Vst::effClose), 0);
  clone.reset();
  EXPECT_EQ(CountCalls(probe, Vst::effClose), 1);
}

TEST_F(HostedValue, FolderPreferenceFallsBackToX64AndEmptyCountsAsUnset) {
  {
    CVSTAudioPluginPropertyValue value;
    CFakeNamedObjects prefs("vst_plugins_path_x64", "/opt//plugs/");
    value.ConnectPreferences(prefs, nullptr);
    // The fake refuses "vst_plugins_path" and answers the x64 name, which makes two requests.
    // Connecting a second time asks for nothing more.
    EXPECT_EQ(prefs.asked, 2);
    // The doubled slash is reduced to one, while the slash at the end is kept.
    EXPECT_STREQ(value.GetPluginsFolder().GetText(), "/opt/plugs/");
    value.ConnectPreferences(prefs, nullptr);
    EXPECT_EQ(prefs.asked, 2);
    value.DisconnectPreferences();
    EXPECT_STREQ(value.GetPluginsFolder().GetText(), (root / "home/.vst").c_str());
  }
  CVSTAudioPluginPropertyValue value;
  CFakeNamedObjects empty("vst_plugins_path", "");
  value.ConnectPreferences(empty, nullptr);
  EXPECT_STREQ(value.GetPluginsFolder().GetText(), (root / "home/.vst").c_str());
}

TEST_F(HostedValue, StoredPathsLoadOnlyFromTrustedPlaces) {
  // The folder preference counts once the user picked it in a folder dialog.
  const fs::path preference = root / "picked";
  ASSERT_TRUE(CPickedFiles::GetShared().Add(EPickedKind::kFolder, preference.c_str()));
  const fs::path listed = Install(root / "elsewhere/Listed.so");
  ASSERT_TRUE(CPickedFiles::GetShared().Add(EPickedKind::kPlugin, listed.c_str()));
  // The file is real and loadable, but the link in the plug-in folder leads out of it, so neither
  // name may load it.
  Install(root / "outside/Link.so");
  fs::create_symlink(root / "outside/Link.so", root / "home/.vst/Link.so");
  // Opening a pipe for reading can block until a writer appears, so it has to be refused by its
  // file type and not by trying it.
  ASSERT_EQ(mkfifo((root / "home/.vst/Fifo.so").c_str(), 0600), 0);
  fs::create_directories(root / "home/.vst/Folder.so");
  std::ofstream(root / "home/.vst/Text.so") << "not a library\n";
  // Serves as the folder preference in its row but was not picked, which shows that a preference
  // alone does not permit loading.
  const fs::path unpicked = root / "unpicked";
  Install(unpicked / "Unpicked.so");

  // The first five rows cover the default folder, a relative name, VST_PATH, a picked folder and a
  // picked file. The path with ".." is refused although it leads to the Home.so that the first row
  // loads. Installing inside the table means that those files exist before the loop starts.
  const struct {
    std::string stored;  // as data names it, without extension
    bool loads;
  } cases[] = {
      {(Install(root / "home/.vst/Home.so").parent_path() / "Home").string(), true},
      {"Sub/Relative", true},
      {(Install(root / "vstpath/Listed.so").parent_path() / "Listed").string(), true},
      {(Install(preference / "Preferred.so").parent_path() / "Preferred").string(), true},
      {(listed.parent_path() / "Listed").string(), true},
      {(root / "home/.vst/../.vst/Home").string(), false},
      {(root / "home/.vst/Link").string(), false},
      {(root / "home/.vst/Fifo").string(), false},
      {(root / "home/.vst/Folder").string(), false},
      {(root / "home/.vst/Text").string(), false},
      {(root / "outside/Link").string(), false},
      {(unpicked / "Unpicked").string(), false},
  };
  // The relative row holds just text, so its file can be installed after the table.
  Install(root / "home/.vst/Sub/Relative.so");
  for (const auto& c : cases) {
    // Clears the trace of an earlier row, which would otherwise count as a load in this one.
    fs::remove(marker);
    CVSTAudioPluginPropertyValue value;
    // The row's own path selects the folder preference; the other rows get the default folder
    // named explicitly.
    const bool preferred = c.stored.find("Preferred") != std::string::npos;
    const bool notPicked = c.stored.find("Unpicked") != std::string::npos;
    CFakeNamedObjects prefs("vst_plugins_path", preferred   ? preference.string()
                                                : notPicked ? unpicked.string()
                                                            : (root / "home/.vst").string());
    value.ConnectPreferences(prefs, nullptr);
    CMemDataObject stored;
    Name(stored, c.stored);
    value.DeSerialize(stored);
    // Reading an entry must not run the library, even for the rows that load in the next step.
    EXPECT_FALSE(MarkerWritten()) << c.stored;
    EXPECT_EQ(value.LoadStoredPlugin(), c.loads) << c.stored;
    EXPECT_EQ(value.GetPlugin() != nullptr, c.loads) << c.stored;
    EXPECT_EQ(MarkerWritten(), c.loads) << c.stored;
    EXPECT_EQ(value.IsMissing(), !c.loads) << c.stored;
  }
}

TEST_F(HostedValue, MissingPlugInKeepsItsIdentifierAndStateThroughSaves) {
  // Stands in for the state of a plug-in that cannot be found. The value cannot interpret it and
  // has to carry it along as it is.
  const PluginHostTest::CWrite state([](Orvel::Serialization::IWriteDataStream& plugin) {
    plugin.WriteInt("version", 2);
    plugin.WriteDouble("p0", 0.25);
    plugin.WriteString("programName", "Init");
  });
  CMemDataObject first;
  first.WriteString("type", "vst");
  first.WriteString("path", "Gone/Away");
  first.WriteInt("pluginID", 1234);
  first.WriteBool("savedState", true);
  first.WriteObject("plugin", state);
  // The second pass reads what the first wrote, so a loss that appears only on saving a saved
  // entry is caught too.
  CMemDataObject* current = &first;
  CMemDataObject saves[2];
  for (CMemDataObject& save : saves) {
    CVSTAudioPluginPropertyValue value;
    value.DeSerialize(*current);
    EXPECT_TRUE(value.IsMissing());
    // With no plug-in to ask, the name is the last part of the stored path "Gone/Away".
    EXPECT_STREQ(value.GetName().GetText(), "Away");
    value.Serialize(save);
    current = &save;
  }
  const CMemDataObject& last = saves[1];
  EXPECT_EQ(ReadText(last, "path"), "Gone/Away");
  EXPECT_EQ(ReadInt(last, "pluginID"), 1234);
  bool savedState = false;
  EXPECT_TRUE(last.ReadBool("savedState", savedState));
  EXPECT_TRUE(savedState);
  double p0 = 0.0;
  int version = 0;
  // Starts true and has to become false: p1 was not in the stored state, so the saves must not
  // have added it.
  bool p1 = true;
  PluginHostTest::CRead kept([&](const Orvel::Serialization::IReadDataStream& plugin) {
    plugin.ReadDouble("p0", p0);
    plugin.ReadInt("version", version);
    double ignored = 0.0;
    p1 = plugin.ReadDouble("p1", ignored);
  });
  ASSERT_TRUE(last.ReadObject("plugin", kept));
  EXPECT_EQ(p0, 0.25);
  EXPECT_EQ(version, 2);
  EXPECT_FALSE(p1);
  EXPECT_FALSE(MarkerWritten());
}

}  // namespace

namespace {

TEST_F(HostedValue, PickedStoreKeepsRealPathsPerKindInAPrivateFile) {
  CPickedFiles& picked = CPickedFiles::GetShared();
  const fs::path file = Install(root / "elsewhere/Picked.so");
  fs::create_symlink(file, root / "outside/Alias.so");
  // Picks through a link; the store has to record the file that it leads to, which the next check
  // asks for by its real path.
  ASSERT_TRUE(picked.Add(EPickedKind::kPlugin, (root / "outside/Alias.so").c_str()));
  EXPECT_TRUE(picked.Contains(EPickedKind::kPlugin, file.c_str()));
  // A pick counts for the kind it was made for: the same file is unknown as a skin or a folder.
  EXPECT_FALSE(picked.Contains(EPickedKind::kSkin, file.c_str()));
  EXPECT_FALSE(picked.Contains(EPickedKind::kFolder, file.c_str()));
  // A path that does not exist has no real path to store, so Add reports false.
  EXPECT_FALSE(picked.Add(EPickedKind::kSkin, (root / "nothing-here.xml").c_str()));
  const fs::path store = picked.GetFile();
  // Three steps up from the file reach the configuration folder, so the store lies two folders
  // below it.
  EXPECT_EQ(store.parent_path().parent_path().parent_path(), root / "config");
  // Masked to the permission bits, the mode has to be exactly 0600, with no access for group or
  // others.
  EXPECT_EQ(fs::status(store).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  std::ifstream text(store);
  std::string line;
  std::getline(text, line);
  // A line is the kind, a tab and the real path. The configuration folder is new for this test, so
  // the first line is the pick made above.
  EXPECT_EQ(line, "plugin\t" + file.string());
}

}  // namespace

namespace {

// A plug-in model whose preferences hold one folder.
class CFolderModel : public Orvel::Audio::Plugin::IEngineModel {
 public:
  explicit CFolderModel(std::string folder) : mFolder(std::move(folder)) {}
  void Connect(const Orvel::Audio::Plugin::IPluginGUIConnections*) override {}
  void SetEnabled(bool) override {}
  Orvel::Audio::Plugin::IAudioPluginModel* GetPluginModel() override { return nullptr; }
  void ConnectPreferences(Orvel::Audio::Plugin::IPreferencesConnect& value) override {
    // Exists only during this call, so the connected value has to take the folder from it before
    // ConnectPreferences returns.
    CFakeNamedObjects factory("vst_plugins_path", mFolder);
    value.ConnectPreferences(factory, nullptr);
  }
  bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }

 private:
  std::string mFolder;
};

TEST_F(HostedValue, LoadedValuesConnectToTheModelPreferencesBeforeTheirAudioSetup) {
  const Orvel::Audio::DSP::AudioInitInfo audio{44100.0, 128, 2, 2};
  CFolderModel model((root / "picked").string());
  // Takes addresses, so audio and model have to live until Execute has run.
  Orvel::Audio::Plugin::CCustomPropertyValuePostCreateCallback prepare(&audio, &model);
  CVSTAudioPluginPropertyValue value;
  prepare.Execute(&value);
  // The folder was not picked in this test and is reported all the same; picking matters for
  // loading, not for the name of the folder.
  EXPECT_EQ(value.GetPluginsFolder().GetText(), (root / "picked").string());
  EXPECT_EQ(value.GetAudioInfo().maxBlockSize, 128);
  // Without a model the value keeps the default folder.
  Orvel::Audio::Plugin::CCustomPropertyValuePostCreateCallback alone(&audio);
  CVSTAudioPluginPropertyValue other;
  alone.Execute(&other);
  EXPECT_EQ(other.GetPluginsFolder().GetText(), (root / "home/.vst").string());
}

}  // namespace
