// The factory presets of the build this program is linked with, as the build's own engine and editor see them:
// one preset per recipe in its folder, all in the presets menu, each loading the recipe's values and saving
// again to the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gui/menu/CNativeMenu.h"
#include "gui/menu/CPopupMenu.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/engine/CAudioPluginInternals.h"
#include "plugin/presets/CXMLPresetFile.h"
#include "tests/presets/CAudioPluginPresetsTestAccess.h"
#include "tools/presetwriter/BuildPlug.h"
#include "tools/presetwriter/Recipe.h"

namespace {

namespace fs = std::filesystem;
using Orvel::Audio::Plugin::CAudioPluginInternals;

// Checks the presets against the recipe files from three sides: the engine's preset tree, the
// editor's menu, and the parameters and saved bytes after a load. Recipes() keys each parsed
// recipe by its relative path without the extension, and each test brings its own view to that
// same form before comparing. The fixture makes a new plug and a temporary user folder for each
// test. ReadFile reads in binary, because it also serves the comparison of saved bytes, and gives
// an empty string for a file it cannot open.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "Folder/Name" of every recipe, with its settings.
std::map<std::string, PresetWriter::Recipe> Recipes() {
  std::map<std::string, PresetWriter::Recipe> recipes;
  for (const auto& entry : fs::recursive_directory_iterator(ORVEL_RECIPES_DIR)) {
    if (entry.path().extension() != ".recipe") continue;
    // The recipe Flat.recipe at the top gives "Flat"; one in a folder keeps the folder's name in
    // front of its own.
    fs::path key = fs::relative(entry.path(), ORVEL_RECIPES_DIR);
    key.replace_extension();
    std::string error;
    // The map entry is made before parsing, so a recipe that fails to parse is reported and still
    // counts as an expected preset.
    EXPECT_TRUE(PresetWriter::ParseRecipe(ReadFile(entry.path()), recipes[key.string()], error)) << error;
  }
  return recipes;
}

// The menu as indented lines, as the editor would show it.
void List(const Orvel::GUI::CNativeMenu& menu, const std::string& indent, std::vector<std::string>& lines) {
  for (int i = 0; i < menu.GetCount(); ++i) {
    const Orvel::GUI::CNativeMenu::CItem* item = menu.GetItem(i);
    lines.push_back(indent + (item->separator ? "---" : item->title));
    // A submenu's lines follow its title, two spaces deeper; the menu test divides the indentation
    // by two to get the depth back.
    if (item->submenu != nullptr) List(*item->submenu, indent + "  ", lines);
  }
}

class CListingEditor : public Orvel::Audio::Plugin::CAudioPluginSkinGUI {
 public:
  CListingEditor() {
    // Takes the place of showing the menu: the titles are copied while the menu is at hand, and -1
    // is no item's index. The callback keeps this, so it must not be called once the editor is
    // gone.
    GetMenus().SetMenuShower([this](Orvel::GUI::CPopupMenu& menu) {
      lines.clear();
      List(menu.GetNativeMenu(), "", lines);
      return -1;
    });
  }
  std::vector<std::string> lines;
};

// One suite name per build, so the three programs' cases stay apart in ctest.
#define ORVEL_JOIN2(a, b) a##b
// The second step is needed because ## pastes its arguments unexpanded: used directly, it would
// give the name FactoryPresetsORVEL_BUILD instead of one with the build's value.
#define ORVEL_JOIN(a, b) ORVEL_JOIN2(a, b)
#define FactoryPresetsOfBuild ORVEL_JOIN(FactoryPresets, ORVEL_BUILD)

class FactoryPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, since mkdtemp writes the real name over the six
    // X's.
    char pattern[] = "/tmp/orvel-factorypresets-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mUserFolder = pattern;
    plug = PresetWriter::MakeBuildPlug(ORVEL_FACTORY_PRESETS_DIR, mUserFolder);
    ASSERT_NE(plug, nullptr);
    engine = dynamic_cast<CAudioPluginInternals*>(&plug->GetEngine());
    ASSERT_NE(engine, nullptr);
    engine->GetPresets().RefreshPresets();
  }
  // Runs before plug is destroyed, and also removes a copy left behind when a test stops at an
  // ASSERT.
  void TearDown() override { fs::remove_all(mUserFolder); }

  std::unique_ptr<OrvelExt::VSTPlugin::CVSTPlug> plug;
  CAudioPluginInternals* engine = nullptr;
  std::string mUserFolder;
};

using FactoryPresetsOfBuild = FactoryPresets;

// "Folder/Name" of every preset of the tree, through its sub-trees.
void TreePaths(Orvel::Containers::IFolder<int>& folder, Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset>& list,
               const std::string& prefix, std::multiset<std::string>& paths) {
  auto& folders = folder.GetSubFolders();
  for (int i = 0; i < folders.GetCount(); ++i)
    TreePaths(folders.Get(i), list, prefix + folders.Get(i).GetName() + "/", paths);
  // The folder holds indexes into list, not the presets themselves.
  auto& items = folder.GetItems();
  for (int i = 0; i < items.GetCount(); ++i) paths.insert(prefix + list.Get(items.Get(i)).GetName());
}

TEST_F(FactoryPresetsOfBuild, EveryRecipeIsAPresetInItsFolder) {
  std::multiset<std::string> expected;
  for (const auto& [path, recipe] : Recipes()) expected.insert(path);
  // Without a lower bound, an empty recipe folder and an empty preset tree would compare equal and
  // pass.
  ASSERT_GE(expected.size(), 6u);
  ASSERT_EQ(expected.count("Flat"), 1u);

  auto& presets = engine->GetPresets();
  std::multiset<std::string> found;
  TreePaths(presets.GetFactoryPresetsTree(), presets.GetFactoryPresets(), "", found);
  EXPECT_EQ(found, expected);
  // Finds a preset that is in the list but in no folder of the tree.
  EXPECT_EQ(presets.GetFactoryPresets().GetCount(), static_cast<int>(expected.size()));
  // None is named "Default": it would replace the filter's defaults in every new instance.
  EXPECT_EQ(Orvel::Audio::Plugin::CAudioPluginPresetsTestAccess::GetDefaultPreset(presets), nullptr);
}

TEST_F(FactoryPresetsOfBuild, ShowInThePresetsMenuUnderTheirFolders) {
  CListingEditor editor;
  editor.SetConnections(&engine->GetConnections());
  editor.OpenPresetsMenu();
  editor.SetConnections(nullptr);

  // The path of every leaf under "Factory Presets", from the indentation.
  std::multiset<std::string> shown;
  std::vector<std::string> path;
  bool inFactory = false;
  for (size_t i = 0; i < editor.lines.size(); ++i) {
    const std::string& line = editor.lines[i];
    const size_t depth = line.find_first_not_of(' ') / 2;
    const std::string title = line.substr(depth * 2);
    if (depth == 0) inFactory = title == "Factory Presets";
    if (!inFactory || depth == 0) continue;
    // Keeps the folders above this line and drops what is left of the previous one: at depth 2 the
    // folder from depth 1 stays and the title follows it, giving "Folder/Name".
    path.resize(depth - 1);
    path.push_back(title);
    // A line is a leaf when no deeper line follows, so an empty folder would count as a preset and
    // fail the comparison.
    const bool leaf = i + 1 == editor.lines.size() || editor.lines[i + 1].find_first_not_of(' ') / 2 <= depth;
    if (!leaf) continue;
    std::string joined;
    for (const std::string& part : path) joined += (joined.empty() ? "" : "/") + part;
    shown.insert(joined);
  }
  std::multiset<std::string> expected;
  for (const auto& [name, recipe] : Recipes()) expected.insert(name);
  EXPECT_EQ(shown, expected);
}

TEST_F(FactoryPresetsOfBuild, EachLoadsItsRecipeAndSavesTheSameBytes) {
  const auto recipes = Recipes();
  auto& presets = engine->GetPresets();
  auto& list = presets.GetFactoryPresets();
  auto* params = engine->GetInputParams();
  ASSERT_NE(params, nullptr);
  for (int i = 0; i < list.GetCount(); ++i) {
    auto* file = dynamic_cast<Orvel::Audio::Plugin::CXMLPresetFile*>(&list.Get(i));
    ASSERT_NE(file, nullptr);
    const std::string name = file->GetName();
    SCOPED_TRACE(file->GetPath());
    // Another preset's values first, so that a load that changes nothing shows.
    list.Get((i + 1) % list.GetCount()).Load();
    ASSERT_TRUE(file->Load());
    // The caller owns the returned array and frees it with delete[].
    char* program = presets.GetProgramName();
    EXPECT_EQ(std::string(program), name);
    delete[] program;

    fs::path key = fs::relative(file->GetPath(), ORVEL_FACTORY_PRESETS_DIR);
    key.replace_extension();
    const auto recipe = recipes.find(key.string());
    ASSERT_NE(recipe, recipes.end());
    for (int p = 0; p < params->GetCount(); ++p) {
      const auto& info = params->Get(p).GetInfo();
      // A parameter the recipe does not name must be back at its default, even though another
      // preset was loaded just before.
      double expected = info.GetDefault();
      for (const auto& [setting, value] : recipe->second.settings)
        if (setting == info.GetName()) expected = value;
      EXPECT_DOUBLE_EQ(params->Get(p).GetValue(), expected) << info.GetName();
    }

    const std::string copy = mUserFolder + "/" + name + ".preset";
    ASSERT_TRUE(presets.SavePresetFile(copy.c_str()));
    EXPECT_EQ(ReadFile(copy), ReadFile(file->GetPath()));
    // Presets of the same name in different folders share this path, so each copy is removed
    // before the next is saved.
    fs::remove(copy);
  }
}

}  // namespace
