// The main menu and the presets menu as lists of (title, enabled, checked), for the connections a plug-in may
// lack: no presets manager, no history, no manual, no legal folder, no preset state, empty folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/serialization/CMemDataObject.h"
#include "core/serialization/IDataStream.h"
#include "gui/menu/CNativeMenu.h"
#include "gui/menu/CPopupMenu.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/folders/Folder.h"
#include "plugin/paths/CAudioPluginFilePathsBase.h"
#include "plugin/presets/IPreset.h"
#include "plugin/presets/IPresetsManager.h"
#include "tests/support/CountingHistory.h"
#include "tests/support/MemClipboard.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;

// One line per item: "title" with " -" when disabled and " *" when checked; "---" for separators; a submenu's
// items follow indented.
void List(const Orvel::GUI::CNativeMenu& menu, const std::string& indent, std::vector<std::string>& lines) {
  // The walk goes depth first: a submenu's own line goes in before its items, so the flat list
  // keeps the order a user reads the menu in.
  for (int i = 0; i < menu.GetCount(); ++i) {
    const Orvel::GUI::CNativeMenu::CItem* item = menu.GetItem(i);
    if (item->separator) {
      lines.push_back(indent + "---");
      continue;
    }
    // The disabled mark comes before the checked one, so an item that is both reads "Use Global
    // Skin - *".
    lines.push_back(indent + item->title + (item->enabled ? "" : " -") + (item->checked ? " *" : ""));
    // Each level adds two spaces: "Flat" inside "Factory" inside "Presets" comes out indented by
    // four.
    if (item->submenu != nullptr) List(*item->submenu, indent + "  ", lines);
  }
}

// An editor that lists its menus as text. OpenMenu and OpenPresetsMenu both end in the shower set
// here, so a test opens a menu and then compares `lines`. The shower keeps a pointer to this
// object, so the editor must stay where it was made.
class CListingEditor : public CAudioPluginSkinGUI {
 public:
  CListingEditor() {
    GetMenus().SetMenuShower([this](Orvel::GUI::CPopupMenu& menu) {
      // Emptied first, so `lines` holds the menu opened last and not a mix of two.
      lines.clear();
      List(menu.GetNativeMenu(), "", lines);
      return -1;
    });
  }
  std::vector<std::string> lines;
};

// A preset that is no more than a name, which is what its menu line shows.
class CNamedPreset : public Orvel::Audio::Plugin::IPreset {
 public:
  explicit CNamedPreset(std::string name) : mName(std::move(name)) {}
  // The pointer leads into mName, so it is good only while this preset stays in place. Adding to
  // the vector that holds it may move it.
  const char* GetName() const override { return mName.c_str(); }
  bool Load() override { return true; }

 private:
  std::string mName;
};

class CPresetList : public Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset> {
 public:
  int GetCount() const override { return static_cast<int>(items.size()); }
  // at() throws on a bad index, so a menu that looked up index 5 in a list of one would fail the
  // test and not read past the end.
  const Orvel::Audio::Plugin::IPreset& Get(int i) const override { return items.at(i); }
  Orvel::Audio::Plugin::IPreset& Get(int i) override { return items.at(i); }
  std::vector<CNamedPreset> items;
};

// A presets manager with contents the test fills in before a menu opens. The trees hold indexes
// into the preset lists, not presets. The file commands report success without doing anything.
class CMenuPresets : public Orvel::Audio::Plugin::IPresetsManager {
 public:
  // The two roots are listed differently: "Factory" becomes a submenu, while "User" appears
  // nowhere in the expected lines and its subfolder "Mine" stands beside "Factory".
  CMenuPresets() : factoryTree("Factory"), userTree("User") {}
  Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset>& GetFactoryPresets() override { return factory; }
  Orvel::Containers::IFolder<int>& GetFactoryPresetsTree() override { return factoryTree; }
  Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset>& GetUserPresets() override { return user; }
  Orvel::Containers::IFolder<int>& GetUserPresetsTree() override { return userTree; }
  void RefreshPresets() override { ++refreshes; }
  // A new array on each call and no pointer kept here, so the caller owns it and frees it with
  // delete[]. The single zero character makes an empty name.
  char* GetProgramName() const override { return new char[1]{}; }
  void PreviousPreset() override {}
  void NextPreset() override {}
  Orvel::Core::IEventProvider& GetProgramChangedEvent() override { return changed; }
  bool SavePresetFile(const char*) override { return true; }
  bool LoadPresetFile(const char*) override { return true; }
  bool SaveDefaultPreset() override { return true; }
  bool LoadDefaultPreset() override { return true; }
  void DeleteDefaultPreset() override {}

  CPresetList factory, user;
  Orvel::Containers::Folder<int, int> factoryTree, userTree;
  Orvel::Core::CEventProvider changed;
  int refreshes = 0;
};

// A state with nothing in it. Having one connected is enough for the presets menu to offer its
// file and clipboard commands.
class CNoState : public Orvel::Serialization::ISerializable {
 public:
  bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }
};

// Sets the two paths directly and does not look at the disk, so it can also name a manual and a
// folder that do not exist.
class CMenuDataPath : public Orvel::Audio::Plugin::CAudioPluginFilePathsBase {
 public:
  CMenuDataPath(const std::string& manual, const std::string& legal) {
    mManualFile = Orvel::Core::CCharString(manual.c_str());
    mLegal = Orvel::Core::CCharString(legal.c_str());
  }
};

TEST(EditorMenus, MainMenuListsWhatTheConnectionsOffer) {
  // mkdtemp writes the real name over the X's, so this has to be a writable array, and `root` is
  // copied from it only after the call.
  char pattern[] = "/tmp/orvel-editormenus-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  // The temporary stream closes at the end of the statement, so the file is complete before an
  // editor looks for it.
  std::ofstream(root + "/Manual.pdf") << "manual";
  std::filesystem::create_directory(root + "/Legal");
  CMenuDataPath present(root + "/Manual.pdf", root + "/Legal");
  CMenuDataPath absent(root + "/gone.pdf", root + "/NoLegal");
  CMenuPresets presets;
  presets.factory.items.emplace_back("Flat");
  // Index 0 is "Flat", the one factory preset.
  presets.factoryTree.AddItem(0);
  // An index past the presets is skipped; an empty user folder is a submenu with "(None)".
  presets.factoryTree.AddItem(5);
  presets.userTree.AddSubFolder("Mine");
  CCountingHistory history;
  CNoState state;

  // Everything connected, a preset skin in use.
  Orvel::Audio::Plugin::CGUIConnections all;
  // The connections hold plain pointers. Everything they point to is declared before the editor
  // and so is destroyed after it; keep that order when adding a slot.
  all.presetsManager = &presets;
  all.historyManager = &history;
  all.dataPath = &present;
  all.serializable = &state;
  OrvelTest::CMemClipboard clipboard;
  CListingEditor editor;
  editor.SetConnections(&all);
  // This clipboard holds no preset yet, which is why "Paste" is expected disabled while "Copy" is
  // enabled.
  editor.GetPresetCommands().SetClipboard(&clipboard);
  editor.OpenMenu();
  const std::vector<std::string> full = {"Presets",
                                         "  Factory",
                                         "    Flat",
                                         "  Mine",
                                         "    (None) -",
                                         "  ---",
                                         "  Load...",
                                         "  Save As...",
                                         "  ---",
                                         "  Copy",
                                         "  Paste -",
                                         "  ---",
                                         "  Save As Default",
                                         "  Reset Default",
                                         "---",
                                         "Set Preset Skin...",
                                         "Use Global Skin - *",
                                         "---",
                                         "Undo -",
                                         "Redo -",
                                         "---",
                                         "Preset Settings...",
                                         "Global Settings...",
                                         "---",
                                         "User Manual",
                                         "Check for Updates",
                                         "Get More Skins",
                                         "---",
                                         "Legal Information",
                                         "About"};
  EXPECT_EQ(editor.lines, full);

  // Nothing optional: no presets submenu, no history, no manual, no legal folder; a preset skin in use.
  Orvel::Audio::Plugin::CGUIConnections bare;
  bare.dataPath = &absent;
  CListingEditor plain;
  plain.SetConnections(&bare);
  Orvel::Serialization::CMemDataObject own;
  // With useDefault false the editor no longer follows the global skin, so "Use Global Skin" turns
  // from disabled and checked in the full list to enabled and unchecked in this one.
  own.WriteBool("useDefault", false);
  plain.DeSerialize(own);
  plain.OpenMenu();
  // The missing presets take their separator with them, so the list starts at the skin items. The
  // missing history does not: two separators stand together where Undo and Redo would be between
  // them.
  const std::vector<std::string> least = {
      "Set Preset Skin...", "Use Global Skin", "---", "---",  "Preset Settings...", "Global Settings...", "---",
      "Check for Updates",  "Get More Skins",  "---", "About"};
  EXPECT_EQ(plain.lines, least);
  // Without presets at all the presets menu starts with a disabled "(None)"; without a preset state it offers no
  // file or clipboard commands.
  CMenuPresets none;
  Orvel::Audio::Plugin::CGUIConnections noState;
  noState.presetsManager = &none;
  CListingEditor presetsOnly;
  presetsOnly.SetConnections(&noState);
  // Shows the presets menu by itself, so its lines are not indented under a "Presets" title.
  presetsOnly.OpenPresetsMenu();
  EXPECT_EQ(presetsOnly.lines, (std::vector<std::string>{"(None) -", "---"}));
  // Opening the menu asks the manager to reread the presets, once per opening.
  EXPECT_EQ(none.refreshes, 1);
  std::filesystem::remove_all(root);
}

// Keeps the messages the editor would show.
class CReportingEditor : public CAudioPluginSkinGUI {
 public:
  void ReportOpenFailure(const std::string& message) override { messages.push_back(message); }
  std::vector<std::string> messages;
};

// Points PATH at an empty folder, so that no program can be found to open the manual, and checks
// that the user is told.
TEST(EditorMenus, TheManualWithNoDocumentOpenerInstalledGivesAMessage) {
  char pattern[] = "/tmp/orvel-editormenus-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  std::ofstream(root + "/Manual.pdf") << "manual";
  std::filesystem::create_directory(root + "/Legal");
  std::filesystem::create_directory(root + "/bin");
  CMenuDataPath data(root + "/Manual.pdf", root + "/Legal");
  Orvel::Audio::Plugin::CGUIConnections connections;
  connections.dataPath = &data;
  const char* path = std::getenv("PATH");
  // Copied into a string, because the setenv below may change or free what getenv's pointer leads
  // to.
  const std::string kept = path != nullptr ? path : "/usr/bin:/bin";
  // The final 1 means overwrite. With 0 an existing PATH would stay, and a real viewer could start
  // during the test.
  setenv("PATH", (root + "/bin").c_str(), 1);
  CReportingEditor editor;
  editor.SetConnections(&connections);
  editor.OpenManual();
  // Put back before the checks: a failing ASSERT leaves the function at once, and later tests in
  // this process would run with the empty PATH.
  setenv("PATH", kept.c_str(), 1);
  // An ASSERT and not an EXPECT, because the next lines read messages[0].
  ASSERT_EQ(editor.messages.size(), 1u);
  EXPECT_NE(editor.messages[0].find("Manual.pdf"), std::string::npos) << editor.messages[0];
  EXPECT_NE(editor.messages[0].find("xdg-open"), std::string::npos) << editor.messages[0];
  editor.SetConnections(nullptr);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace OrvelTest
