/*
 * Tests the scan of preset folders, stepping, the default preset and file handling on real files
 * under a temporary root. The usual path is to build the folders, attach a fake host, act through
 * its presets, and then read the outcome from the host's value, the program name or the test
 * access counters. Whether a folder is read again depends on its time stamps, so tests that expect
 * no second read first set them back with Age. The file tests also check what is left on disk and
 * the problem text meant for the user.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/commands/ICommand.h"
#include "plugin/folders/Folder.h"
#include "tests/presets/CAudioPluginPresetsTestAccess.h"
#include "tests/presets/FakePresetsHost.h"
#include "tests/serialization/TempFolder.h"

namespace {

using Orvel::Audio::Plugin::IPreset;
using Orvel::Containers::IFolder;
using OrvelTest::CFakePresetsHost;
using OrvelTest::CTempFolder;

// The name goes into the document unescaped, so it must hold no XML special characters. It may
// differ from the file's name, which several tests use to tell the two apart.
void WritePreset(const std::string& path, const std::string& name, int value) {
  ASSERT_TRUE(CTempFolder::Write(path, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset progName=\"" + name +
                                           "\" value=\"" + std::to_string(value) + "\" />"));
}

// A file that cannot be opened reads as empty text. A check that something is absent therefore
// needs an earlier check that the file was written.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Names(Orvel::Containers::IVector<IPreset>& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.Get(i).GetName());
  return names;
}

// The tree holds numbers, not presets: each is an index into the flat list of the same side.
std::vector<int> Items(const IFolder<int>& folder) {
  std::vector<int> items;
  for (int i = 0; i < folder.GetItems().GetCount(); ++i) items.push_back(folder.GetItems().Get(i));
  return items;
}

// A factory and a user presets folder under one temporary root.
struct PresetFolders {
  // Declared first because the two paths below are built from it.
  CTempFolder root;
  std::string factory = root / "factory";
  std::string user = root / "user";
  PresetFolders() {
    mkdir(factory.c_str(), 0700);
    mkdir(user.c_str(), 0700);
  }
  void Attach(CFakePresetsHost& host) const {
    host.presets.InitFactoryPresets(nullptr, factory.c_str());
    host.presets.SetUserPresetsFolder(user.c_str());
    // Setting the folder is not enough for a current list; the refresh checks the user's folder
    // and reads it when needed.
    host.presets.RefreshPresets();
  }
};

TEST(PresetsScan, SubFoldersFirstAndOnlyExactExtension) {
  PresetFolders folders;
  mkdir((folders.user + "/A").c_str(), 0700);
  mkdir((folders.user + "/A/B").c_str(), 0700);
  WritePreset(folders.user + "/A/B/deep.preset", "deep", 1);
  WritePreset(folders.user + "/A/a1.preset", "a1", 2);
  WritePreset(folders.user + "/b.preset", "b", 3);
  WritePreset(folders.user + "/x.Preset", "x", 4);
  WritePreset(folders.user + "/notes.txt", "n", 5);
  mkdir((folders.user + "/dir.preset").c_str(), 0700);
  CFakePresetsHost host;
  folders.Attach(host);

  auto& list = host.presets.GetUserPresets();
  // Sub-folders come before a folder's own files at each level, so deep is 0, a1 is 1 and b is 2,
  // the numbers the tree must show. x.Preset is left out because the extension's case counts, and
  // notes.txt because it has another one.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"deep", "a1", "b"}));
  auto& tree = host.presets.GetUserPresetsTree();
  EXPECT_STREQ(tree.GetName(), "User Presets");
  EXPECT_EQ(Items(tree), std::vector<int>{2});
  ASSERT_EQ(tree.GetSubFolders().GetCount(), 2);  // "A" and the folder named like a preset
  // Looked up by name, since the position of the two folders is not what this test is about.
  const IFolder<int>* a = nullptr;
  for (int i = 0; i < 2; ++i)
    if (std::string(tree.GetSubFolders().Get(i).GetName()) == "A") a = &tree.GetSubFolders().Get(i);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Items(*a), std::vector<int>{1});
  ASSERT_EQ(a->GetSubFolders().GetCount(), 1);
  EXPECT_STREQ(a->GetSubFolders().Get(0).GetName(), "B");
  EXPECT_EQ(Items(a->GetSubFolders().Get(0)), std::vector<int>{0});
  EXPECT_STREQ(host.presets.GetFactoryPresetsTree().GetName(), "Factory Presets");
  EXPECT_EQ(host.presets.GetFactoryPresets().GetCount(), 0);
}

TEST(PresetsScan, SymlinkLoopsEnd) {
  PresetFolders folders;
  mkdir((folders.user + "/a").c_str(), 0700);
  WritePreset(folders.user + "/a/one.preset", "one", 1);
  WritePreset(folders.user + "/top.preset", "top", 2);
  // Three ways back to the user folder: through the parent, through the folder itself and through
  // an absolute path. A scan that followed them blindly would not end, or would list one and top
  // again; each must appear once.
  ASSERT_EQ(symlink("..", (folders.user + "/a/up").c_str()), 0);
  ASSERT_EQ(symlink(".", (folders.user + "/self").c_str()), 0);
  ASSERT_EQ(symlink(folders.user.c_str(), (folders.user + "/a/abs").c_str()), 0);
  CFakePresetsHost host;
  folders.Attach(host);
  EXPECT_EQ(Names(host.presets.GetUserPresets()), (std::vector<std::string>{"one", "top"}));
}

TEST(PresetsScan, TwoNamesComeInNameOrderWhicheverWasMadeFirst) {
  // Each pair is in the expected order. Runs of digits compare as numbers, so 9 comes before 10
  // and 007 before 8. Case does not decide between different letters, as in alpha, Beta, gamma,
  // but it settles a tie, with Mix before mix. A name that begins another comes first.
  const std::pair<const char*, const char*> rows[] = {
      {"Preset 9", "Preset 10"}, {"alpha", "Beta"}, {"Beta", "gamma"}, {"x2y", "x10y"}, {"007", "8"},
      {"Preset", "Preset 1"},    {"a-1", "a_1"},    {"Mix", "mix"},
  };
  for (const auto& [first, second] : rows) {
    SCOPED_TRACE(std::string(first) + " before " + second);
    // Both orders of creation are tried, so a scan that kept the file system's listing order would
    // fail at least one of them whenever that order follows creation.
    for (const bool firstMadeFirst : {false, true}) {
      PresetFolders folders;
      WritePreset(folders.user + "/" + (firstMadeFirst ? first : second) + ".preset", "x", 1);
      WritePreset(folders.user + "/" + (firstMadeFirst ? second : first) + ".preset", "x", 2);
      CFakePresetsHost host;
      folders.Attach(host);
      EXPECT_EQ(Names(host.presets.GetUserPresets()), (std::vector<std::string>{first, second}));
    }
  }
}

TEST(PresetsScan, MenuTreeAndSteppingFollowNameOrderInFactoryAndUserFolders) {
  PresetFolders folders;
  // Thirty presets and three folders with three each, made in a shuffled order.
  std::vector<std::string> made;
  for (int i = 1; i <= 30; ++i) made.push_back("/Preset " + std::to_string(i));
  for (const int folder : {14, 17, 20}) {
    for (const int preset : {15, 18, 21})
      made.push_back("/Folder " + std::to_string(folder) + "/" + std::to_string(folder) + "-" + std::to_string(preset));
  }
  // The seed is fixed, so a failure can be repeated with the same order.
  std::shuffle(made.begin(), made.end(), std::mt19937(7));
  for (const std::string& root : {folders.factory, folders.user}) {
    for (const std::string& name : made) {
      const std::size_t slash = name.rfind('/');
      // A slash at 0 means a top-level preset. For "/Folder 14/14-15" the slash is at 10, so
      // "/Folder 14" is made first; making it again for its next preset fails harmlessly.
      if (slash != 0) mkdir((root + name.substr(0, slash)).c_str(), 0700);
      WritePreset(root + name + ".preset", name.substr(slash + 1), 1);
    }
  }
  // Folder presets first, then the top level in numeric order: 3 times 3 plus 30 gives 39 names on
  // each side.
  std::vector<std::string> expected;
  for (const int folder : {14, 17, 20}) {
    for (const int preset : {15, 18, 21}) expected.push_back(std::to_string(folder) + "-" + std::to_string(preset));
  }
  for (int i = 1; i <= 30; ++i) expected.push_back("Preset " + std::to_string(i));
  CFakePresetsHost host;
  folders.Attach(host);

  struct Side {
    const char* name;
    Orvel::Containers::IVector<IPreset>& list;
    const IFolder<int>& tree;
    int offset;
  };
  const Side sides[] = {
      {"factory", host.presets.GetFactoryPresets(), host.presets.GetFactoryPresetsTree(), 0},
      {"user", host.presets.GetUserPresets(), host.presets.GetUserPresetsTree(), 39},
  };
  for (const Side& side : sides) {
    SCOPED_TRACE(side.name);
    EXPECT_EQ(Names(side.list), expected);
    // The menu lists the tree: its folders first, each with its presets, then the folder's own presets.
    ASSERT_EQ(side.tree.GetSubFolders().GetCount(), 3);
    std::vector<std::string> menu;
    for (int f = 0; f < 3; ++f) {
      const IFolder<int>& sub = side.tree.GetSubFolders().Get(f);
      EXPECT_EQ(std::string(sub.GetName()), "Folder " + std::to_string(14 + 3 * f));
      // Item numbers count within their own side's list, so the user's tree starts again at 0
      // although stepping numbers its presets after the factory ones.
      for (const int item : Items(sub)) menu.push_back(side.list.Get(item).GetName());
    }
    for (const int item : Items(side.tree)) menu.push_back(side.list.Get(item).GetName());
    EXPECT_EQ(menu, expected);
  }
  // Next and previous walk the same order, the factory presets first.
  for (int step = 0; step < 78; ++step) {
    host.presets.NextPreset();
    ASSERT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetCurrentPreset(host.presets), step);
    EXPECT_EQ(host.ProgramName(), expected[static_cast<std::size_t>(step % 39)]);
  }
  host.presets.PreviousPreset();
  // Stepping ended at 77, so one back is 76, and 76 - 39 = 37.
  EXPECT_EQ(host.ProgramName(), expected[37]);
}

TEST(PresetsDefault, UserTopLevelWinsOverFactoryTopLevel) {
  struct Case {
    const char* label;
    std::vector<std::string> files;  // relative to the root; "user/..." or "factory/..."
    int expectedValue;               // 0: no default preset, the inputs are reset
  };
  const Case cases[] = {
      {"user over factory", {"user/Default.preset", "factory/Default.preset"}, 1},
      {"user sub-folder ignored", {"user/sub/Default.preset", "factory/Default.preset"}, 2},
      {"factory sub-folder ignored", {"user/sub/Default.preset", "factory/sub/Default.preset"}, 0},
      {"case-sensitive name", {"user/default.preset"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PresetFolders folders;
    mkdir((folders.user + "/sub").c_str(), 0700);
    mkdir((folders.factory + "/sub").c_str(), 0700);
    for (const std::string& file : c.files) {
      // True when the path starts with "user/". The value written, 1 or 2, then tells which side's
      // file was loaded.
      const bool user = file.rfind("user/", 0) == 0;
      WritePreset(folders.root / file, "Default", user ? 1 : 2);
    }
    CFakePresetsHost host;
    folders.Attach(host);
    // Differs from each expected value, so a load that changed nothing is noticed.
    host.value = 9;
    // Succeeds even when no default preset exists: the inputs are reset and no preset is current.
    EXPECT_TRUE(host.presets.LoadDefaultPreset());
    EXPECT_EQ(host.value, c.expectedValue);
    if (c.expectedValue == 0) {
      EXPECT_EQ(host.resets, 1);
      EXPECT_EQ(host.ProgramName(), "Default Settings");
      EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetCurrentPreset(host.presets), -1);
    } else {
      EXPECT_EQ(host.ProgramName(), "Default");
    }
  }
}

TEST(PresetsStepping, WrapsOverFactoryThenUserPresets) {
  PresetFolders folders;
  // All documents carry the program name x, so the value shows which one was loaded: 10 to 12 for
  // the factory files, 20 and 21 for the user's.
  for (int i = 0; i < 3; ++i) WritePreset(folders.factory + "/f" + std::to_string(i) + ".preset", "x", 10 + i);
  for (int i = 0; i < 2; ++i) WritePreset(folders.user + "/u" + std::to_string(i) + ".preset", "x", 20 + i);
  CFakePresetsHost host;
  folders.Attach(host);
  auto& factory = host.presets.GetFactoryPresets();
  auto& user = host.presets.GetUserPresets();
  ASSERT_EQ(factory.GetCount(), 3);
  ASSERT_EQ(user.GetCount(), 2);
  // Stepping uses one numbering over both lists, so index 3 is the user's preset 0.
  auto nameAt = [&](int index) {
    return std::string(index < 3 ? factory.Get(index).GetName() : user.Get(index - 3).GetName());
  };

  host.presets.NextPreset();  // from none to the first
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetCurrentPreset(host.presets), 0);
  // The digit in the file's name gives the value: f0 must have set 10 + 0.
  EXPECT_EQ(host.value, 10 + (nameAt(0)[1] - '0'));
  int changes = 0;
  struct Counter : Orvel::Core::ICommand {
    int* count;
    explicit Counter(int* c) : count(c) {}
    void Execute() override { ++*count; }
  } counter(&changes);
  host.presets.GetProgramChangedEvent().AddListener(&counter);

  host.presets.PreviousPreset();  // from the first to the last user preset
  // Three factory and two user presets make 4 the last index, reached by going back from 0.
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetCurrentPreset(host.presets), 4);
  EXPECT_EQ(host.value, 20 + (nameAt(4)[1] - '0'));
  // At least one, because a single load may announce the change more than once.
  EXPECT_GE(changes, 1);
  host.presets.NextPreset();  // from the last back to the first
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetCurrentPreset(host.presets), 0);
  // A file's name is its program name until the document's own name is read.
  host.presets.SetCurrentPreset(3);
  EXPECT_EQ(host.ProgramName(), nameAt(3));
  // The counter is destroyed before the host, so the event must not keep its address.
  host.presets.GetProgramChangedEvent().RemoveAllListener(&counter);
}

TEST(PresetsFiles, SavedNameBecomesProgramNameAndReadsBack) {
  PresetFolders folders;
  CFakePresetsHost host;
  folders.Attach(host);
  host.value = 42;
  const std::string path = folders.user + "/My Sound.preset";
  // The program takes the file's name before its state is written, which is why the document holds
  // "My Sound" too.
  ASSERT_TRUE(host.presets.SavePresetFile(path.c_str()));
  EXPECT_EQ(host.ProgramName(), "My Sound");
  EXPECT_NE(ReadFile(path).find("progName=\"My Sound\""), std::string::npos);
  // No refresh is called here: saving has to bring the list up to date itself.
  ASSERT_EQ(Names(host.presets.GetUserPresets()), std::vector<std::string>{"My Sound"});

  // Value and name are moved away from what was saved, so that the load has something to restore.
  host.value = 0;
  host.presets.SetProgramName("Other");
  EXPECT_TRUE(host.presets.GetUserPresets().Get(0).Load());
  EXPECT_EQ(host.value, 42);
  EXPECT_EQ(host.ProgramName(), "My Sound");
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetCurrentPreset(host.presets), 0);

  // The host now writes nothing yet reports success, so the save goes through and leaves a bare
  // root element.
  host.savingEnabled = false;
  const std::string empty = folders.user + "/Empty.preset";
  ASSERT_TRUE(host.presets.SavePresetFile(empty.c_str()));
  EXPECT_EQ(ReadFile(empty).find("value"), std::string::npos);
  EXPECT_NE(ReadFile(empty).find("<Preset />"), std::string::npos);
}

TEST(PresetsFiles, DefaultPresetSavedFoundAndDeleted) {
  PresetFolders folders;
  CFakePresetsHost host;
  folders.Attach(host);
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetDefaultPreset(host.presets), nullptr);
  host.value = 7;
  ASSERT_TRUE(host.presets.SaveDefaultPreset());
  EXPECT_EQ(host.ProgramName(), "Default");
  // Found without a refresh, so saving the default must also update the pointer to it.
  ASSERT_NE(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetDefaultPreset(host.presets), nullptr);
  host.value = 0;
  EXPECT_TRUE(host.presets.LoadDefaultPreset());
  EXPECT_EQ(host.value, 7);
  host.presets.DeleteDefaultPreset();
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetDefaultPreset(host.presets), nullptr);
  // The file itself must be gone, not just the entry that pointed to it.
  EXPECT_NE(access((folders.user + "/Default.preset").c_str(), F_OK), 0);
  host.presets.DeleteDefaultPreset();  // a missing file is fine

  // Without a user folder nothing is written anywhere.
  CFakePresetsHost homeless;
  // This host was never given a user folder, so the save fails and says why.
  EXPECT_FALSE(homeless.presets.SaveDefaultPreset());
  EXPECT_EQ(homeless.presets.GetLastFileProblem(), "no user presets folder is known");
}

TEST(PresetsFiles, BadDocumentsAreRefusedAndChangeNothing) {
  PresetFolders folders;
  const std::string good = "<?xml version=\"1.0\" ?><Preset progName=\"p\" value=\"3\" />";
  // In order: a whole document with the wrong root, one cut off inside its value attribute, an
  // empty file, and one whose leading bytes announce UTF-16 while the text is single-byte. The
  // reasons below stand in the same order.
  const std::string bad[] = {
      "<?xml version=\"1.0\" ?><GlobalSettings version=\"3\" value=\"3\" />",
      good.substr(0, good.size() - 5),
      "",
      std::string("\xff\xfe<Preset value=\"3\"/>"),
  };
  // Why each is refused, as the user is told.
  const std::string why[] = {
      "it holds a \"GlobalSettings\" document, not a preset",
      "it is not a whole XML document (cut short or not XML)",
      "the file is empty",
      "it is not a whole XML document (cut short or not XML)",
  };
  for (size_t i = 0; i < std::size(bad); ++i)
    ASSERT_TRUE(CTempFolder::Write(folders.user + "/bad" + std::to_string(i) + ".preset", bad[i]));
  CFakePresetsHost host;
  folders.Attach(host);
  // Bad files are listed all the same, because the scan goes by names and does not open them.
  ASSERT_EQ(host.presets.GetUserPresets().GetCount(), static_cast<int>(std::size(bad)));
  host.value = 5;
  for (int i = 0; i < host.presets.GetUserPresets().GetCount(); ++i) {
    IPreset& preset = host.presets.GetUserPresets().Get(i);
    SCOPED_TRACE(preset.GetName());
    const std::string path = folders.user + "/" + preset.GetName() + ".preset";
    // The names are bad0 to bad3, so the text after the third character is the index of the
    // expected reason.
    const std::string told = path + ": " + why[std::stoi(std::string(preset.GetName()).substr(3))];
    EXPECT_FALSE(preset.Load());
    EXPECT_EQ(host.presets.GetLastFileProblem(), told);
    // The same file is tried through the list and by its path; both must refuse it with the same
    // words.
    EXPECT_FALSE(host.presets.LoadPresetFile(path.c_str()));
    EXPECT_EQ(host.presets.GetLastFileProblem(), told);
  }
  EXPECT_FALSE(host.presets.LoadPresetFile((folders.user + "/missing.preset").c_str()));
  EXPECT_EQ(host.presets.GetLastFileProblem(), folders.user + "/missing.preset: No such file or directory");
  // No document reached the host, so nothing can have been applied in part.
  EXPECT_EQ(host.loads, 0);
  EXPECT_EQ(host.value, 5);
  EXPECT_EQ(host.ProgramName(), "Default Settings");
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetCurrentPreset(host.presets), -1);
  // Stepping moves past a preset that cannot be read.
  host.presets.NextPreset();
  host.presets.NextPreset();
  // The first step tries 0 and the second 1. The current index moves although both loads fail;
  // otherwise NextPreset would stay stuck at the first bad file. The program name does not follow.
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetCurrentPreset(host.presets), 1);
  EXPECT_NE(host.presets.GetLastFileProblem(), "");
  EXPECT_EQ(host.ProgramName(), "Default Settings");
  // A file that reads starts afresh.
  WritePreset(folders.user + "/good.preset", "good", 9);
  EXPECT_TRUE(host.presets.LoadPresetFile((folders.user + "/good.preset").c_str()));
  // A successful load clears the earlier problem.
  EXPECT_EQ(host.presets.GetLastFileProblem(), "");
}

// Hidden files are included, so a temporary file left by a save would show up. The names are
// sorted because readdir promises no order, and a folder that cannot be opened gives an empty
// list.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.emplace_back(entry->d_name);
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Writes beyond a few bytes fail as on a full disk, whoever runs the test (root included).
class CFileSizeLimit {
 public:
  explicit CFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &mOld);
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored
    // the write fails with EFBIG, so this has to come before the limit is lowered.
    mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = mOld;
    // Only the soft limit is lowered, so the destructor may raise it again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~CFileSizeLimit() {
    // The limit goes back before the handler does; the other way round, a write in between could
    // end the process.
    setrlimit(RLIMIT_FSIZE, &mOld);
    std::signal(SIGXFSZ, mOldHandler);
  }
  // A copy would restore the limit and the handler a second time.
  CFileSizeLimit(const CFileSizeLimit&) = delete;
  CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

 private:
  rlimit mOld{};
  void (*mOldHandler)(int) = SIG_DFL;
};

TEST(PresetsFiles, AFailedSaveLeavesTheOldFileWholeAndTheProgramNameAndSaysWhy) {
  PresetFolders folders;
  CFakePresetsHost host;
  folders.Attach(host);
  host.value = 42;
  const std::string old = "<?xml version=\"1.0\" ?><Preset progName=\"Warm\" value=\"1\" />";
  const std::string warm = folders.user + "/Warm.preset";
  ASSERT_TRUE(CTempFolder::Write(warm, old));
  // An unusual mode, so that the last check can tell a kept mode from one given to a new file.
  ASSERT_EQ(chmod(warm.c_str(), 0640), 0);
  ASSERT_TRUE(CTempFolder::Write(folders.root / "file", "a file, no folder"));
  struct Row {
    const char* what;
    std::string path;
    rlim_t limit;  // 0: none
    std::string why;
  };
  // The second row aims at the existing file, and 16 bytes are too few even for the XML
  // declaration, so its write must break off part way. The other two fail because their folder
  // cannot be used.
  const Row rows[] = {
      {"a folder that is a file", folders.root / "file/Warm.preset", 0, "Not a directory"},
      {"a full disk", warm, 16, "File too large"},
      {"no folder at all", folders.root / "missing/Warm.preset", 0, "No such file or directory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    host.presets.SetProgramName("Before");
    bool saved = true;
    {
      // The limit holds for the whole process, so it lasts for the save alone and is lifted before
      // the checks, which may write output of their own.
      std::unique_ptr<CFileSizeLimit> limit = row.limit != 0 ? std::make_unique<CFileSizeLimit>(row.limit) : nullptr;
      saved = host.presets.SavePresetFile(row.path.c_str());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(host.ProgramName(), "Before");
    EXPECT_EQ(host.presets.GetLastFileProblem(), row.path + ": " + row.why);
    // Also checked in the rows that aim elsewhere: the old preset must come through each failure
    // unchanged.
    EXPECT_EQ(ReadFile(warm), old);
    EXPECT_EQ(Entries(folders.user), std::vector<std::string>{"Warm.preset"});
  }
  // Then the save goes through: the file is replaced whole, keeps who may read it, and nothing is left beside it.
  ASSERT_TRUE(host.presets.SavePresetFile(warm.c_str()));
  EXPECT_EQ(host.ProgramName(), "Warm");
  EXPECT_EQ(host.presets.GetLastFileProblem(), "");
  EXPECT_NE(ReadFile(warm).find("value=\"42\""), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(warm.c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permissions.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(folders.user), std::vector<std::string>{"Warm.preset"});
}

}  // namespace

namespace {

// Empty files are enough: a scan lists names and never reads the files.
void Touch(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fclose(f);
}

// An hour old, so that the scan trusts the folder's stamps (a folder changed in the last moments is read again).
void Age(const std::string& folder) {
  // utimensat takes the access time first and the modification time second; both get the same
  // moment.
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0) << folder;
}

}  // namespace

TEST(PresetsScan, TwentyThousandPresetsAreCopiedLessThanTwiceAndReadOnceWhileUnchanged) {
  constexpr int kCount = 20000;
  PresetFolders folders;
  const std::string sub = folders.user + "/Sub";
  mkdir(sub.c_str(), 0700);
  // Even numbers go to the top folder and odd ones to Sub, 10000 each, so the copy limit covers a
  // sub-folder's entries as well.
  for (int i = 0; i < kCount; ++i) Touch((i % 2 == 0 ? folders.user : sub) + "/p" + std::to_string(i) + ".preset");
  // Has to follow the last Touch, since adding a file gives its folder a new stamp.
  Age(folders.user);
  Age(sub);
  CFakePresetsHost host;
  // Done step by step, without Attach, so that the copy counter can be read just before the
  // refresh.
  host.presets.InitFactoryPresets(nullptr, folders.factory.c_str());
  host.presets.SetUserPresetsFolder(folders.user.c_str());

  // The counter runs for the whole process, so only the difference belongs to this scan.
  const long copiesBefore = Orvel::Audio::Plugin::CXMLPresetFileTestAccess::GetCopyCount();
  host.presets.RefreshPresets();
  EXPECT_LE(Orvel::Audio::Plugin::CXMLPresetFileTestAccess::GetCopyCount() - copiesBefore, 2L * kCount);
  ASSERT_EQ(host.presets.GetUserPresets().GetCount(), kCount);
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetUserScanCount(host.presets), 1);

  // Two more openings of the menu with nothing changed.
  host.presets.RefreshPresets();
  host.presets.RefreshPresets();
  // Still the one read from the first refresh: the aged stamps match, so the kept list is used.
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetUserScanCount(host.presets), 1);
  EXPECT_EQ(host.presets.GetUserPresets().GetCount(), kCount);

  // This changes the stamp of Sub but not that of the folder above it, so a refresh has to check
  // sub-folders too.
  Touch(sub + "/added.preset");
  host.presets.RefreshPresets();
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetUserScanCount(host.presets), 2);
  const auto names = Names(host.presets.GetUserPresets());
  EXPECT_EQ(names.size(), static_cast<size_t>(kCount + 1));
  EXPECT_NE(std::find(names.begin(), names.end(), "added"), names.end());
}

TEST(PresetsScan, EveryChangeOfAFolderIsSeenAtTheNextRefresh) {
  // Each change runs on a new folder that holds a, b and an empty Sub, and the expected names are
  // sorted.
  struct Case {
    const char* what;
    std::function<void(const std::string& user)> change;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"file added", [](const std::string& u) { Touch(u + "/c.preset"); }, {"a", "b", "c"}},
      {"file added below", [](const std::string& u) { Touch(u + "/Sub/c.preset"); }, {"a", "b", "c"}},
      {"file removed", [](const std::string& u) { std::remove((u + "/b.preset").c_str()); }, {"a"}},
      {"file renamed",
       [](const std::string& u) { std::rename((u + "/b.preset").c_str(), (u + "/z.preset").c_str()); },
       {"a", "z"}},
      {"folder removed", [](const std::string& u) { rmdir((u + "/Sub").c_str()); }, {"a", "b"}},
      {"folder replaced by a new one",
       [](const std::string& u) {
         // The new folder has the old name, so the name alone cannot show the change; the preset
         // inside must still be found.
         rmdir((u + "/Sub").c_str());
         mkdir((u + "/Sub").c_str(), 0700);
         Touch(u + "/Sub/d.preset");
       },
       {"a", "b", "d"}},
  };
  for (const Case& c : cases) {
    PresetFolders folders;
    mkdir((folders.user + "/Sub").c_str(), 0700);
    Touch(folders.user + "/a.preset");
    Touch(folders.user + "/b.preset");
    // Comes after the files are made, as making them would renew the stamps.
    Age(folders.user + "/Sub");
    Age(folders.user);
    CFakePresetsHost host;
    folders.Attach(host);
    // Attach has refreshed once already. This second refresh must not read the folder, so that the
    // next read can be put down to the change.
    host.presets.RefreshPresets();
    ASSERT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetUserScanCount(host.presets), 1) << c.what;
    c.change(folders.user);
    host.presets.RefreshPresets();
    EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetUserScanCount(host.presets), 2) << c.what;
    // In the file system's listing order; the order itself is another test's.
    auto names = Names(host.presets.GetUserPresets());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.expected) << c.what;
  }
}

TEST(PresetsScan, AFolderChangedJustBeforeTheScanIsReadAgain) {
  PresetFolders folders;
  // There is no Age here, so the folder's stamp is only moments old when Attach scans it, and the
  // next refresh reads it again although nothing changed.
  Touch(folders.user + "/a.preset");
  CFakePresetsHost host;
  folders.Attach(host);
  // Changed within the time stamps' granularity: a change in the same tick would leave them equal.
  host.presets.RefreshPresets();
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetUserScanCount(host.presets), 2);
}

namespace {

// Instances made one after another share the factory folder's scan while it stays as it was, each list tied to its
// own instance; the first instance after a change reads the folder anew.
// The factory folder and the user's are each read once per process and handed to every new instance while
// unchanged; the user's presets are numbered after the factory ones.
TEST(PresetsScan, EachInstanceSeesAPresetsFolderAsItIsWhenItIsMade) {
  for (const bool user : {false, true}) {
    SCOPED_TRACE(user ? "user folder" : "factory folder");
    PresetFolders folders;
    const std::string& folder = user ? folders.user : folders.factory;
    // The other side gets one preset of its own, so a mix-up of the two lists or their numbering
    // would show.
    WritePreset((user ? folders.factory : folders.user) + "/other.preset", "other", 9);
    mkdir((folder + "/Sub").c_str(), 0700);
    WritePreset(folder + "/a.preset", "a", 1);
    WritePreset(folder + "/Sub/b.preset", "b", 2);
    // Ageing follows all the writes, so the second instance may take over the scan made for the
    // first.
    Age(folder + "/Sub");
    Age(folders.factory);
    Age(folders.user);
    // The return type is spelled out because a lambda would otherwise return by value, and the
    // list is an interface that cannot be copied.
    const auto presets = [user](CFakePresetsHost& host) -> Orvel::Containers::IVector<IPreset>& {
      return user ? host.presets.GetUserPresets() : host.presets.GetFactoryPresets();
    };
    CFakePresetsHost first, second;
    folders.Attach(first);
    folders.Attach(second);
    for (CFakePresetsHost* host : {&first, &second}) {
      // Sub comes first, so b is 0 and a is 1, the numbers expected in both trees.
      EXPECT_EQ(Names(presets(*host)), (std::vector<std::string>{"b", "a"}));
      auto& tree = user ? host->presets.GetUserPresetsTree() : host->presets.GetFactoryPresetsTree();
      EXPECT_STREQ(tree.GetName(), user ? "User Presets" : "Factory Presets");
      EXPECT_EQ(Items(tree), std::vector<int>{1});
      ASSERT_EQ(tree.GetSubFolders().GetCount(), 1);
      EXPECT_STREQ(tree.GetSubFolders().Get(0).GetName(), "Sub");
      EXPECT_EQ(Items(tree.GetSubFolders().Get(0)), std::vector<int>{0});
    }
    // Loading from the second instance's list must reach the second host alone; a list still tied
    // to the first would change first.value.
    ASSERT_TRUE(presets(second).Get(1).Load());
    EXPECT_EQ(second.value, 1);
    EXPECT_NE(first.value, 1);

    // Gives the folder a new stamp, so the third instance cannot reuse the kept scan.
    WritePreset(folder + "/c.preset", "c", 3);
    CFakePresetsHost third;
    folders.Attach(third);
    EXPECT_EQ(Names(presets(third)), (std::vector<std::string>{"b", "a", "c"}));
    ASSERT_TRUE(presets(third).Get(2).Load());
    EXPECT_EQ(third.value, 3);
    // Instances already made keep the list they had until they refresh.
    EXPECT_EQ(Names(presets(first)), (std::vector<std::string>{"b", "a"}));
    first.presets.RefreshPresets();
    // A refresh renews the user's list, now 3 presets, but leaves the factory list at the 2 it was
    // made with.
    EXPECT_EQ(Names(presets(first)).size(), user ? 3u : 2u);
  }
}

}  // namespace
