// The preset commands without any window: their choosers, boxes and effect on the modified flag, the clipboard
// type, and presets copied between plug-ins of one kind only.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/serialization/IDataStream.h"
#include "dsp/info/CFilterProductInfo.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/folders/Folder.h"
#include "plugin/paths/CAudioPluginFilePathsBase.h"
#include "plugin/paths/CPackageInfo.h"
#include "plugin/presets/IPresetsManager.h"
#include "tests/editor/EditorDialogRecorder.h"
#include "tests/serialization/TempFolder.h"
#include "tests/support/MemClipboard.h"
#include "tests/support/NumberState.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;
using Orvel::Audio::Plugin::CPackageInfo;

// A list that stays empty. No index is valid, so Get throws, and a caller that skips GetCount
// fails the test.
class CNoPresets : public Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset> {
 public:
  int GetCount() const override { return 0; }
  const Orvel::Audio::Plugin::IPreset& Get(int) const override { throw std::out_of_range("none"); }
  Orvel::Audio::Plugin::IPreset& Get(int) override { throw std::out_of_range("none"); }
};

// Records the calls; file operations answer `result`.
class CCommandPresets : public Orvel::Audio::Plugin::IPresetsManager {
 public:
  // Factory and user presets share one empty list and one tree, since these tests look at the
  // commands and not at what a menu would list.
  Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset>& GetFactoryPresets() override { return presets; }
  Orvel::Containers::IFolder<int>& GetFactoryPresetsTree() override { return tree; }
  Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset>& GetUserPresets() override { return presets; }
  Orvel::Containers::IFolder<int>& GetUserPresetsTree() override { return tree; }
  void RefreshPresets() override { calls.emplace_back("refresh"); }
  // Five bytes are four letters and the closing zero. The caller owns the array. Save As proposes
  // this name, so the chooser starts at "/home/u/Presets/Warm".
  char* GetProgramName() const override {
    char* copy = new char[5];
    std::memcpy(copy, "Warm", 5);
    return copy;
  }
  void PreviousPreset() override { calls.emplace_back("previous"); }
  void NextPreset() override { calls.emplace_back("next"); }
  Orvel::Core::IEventProvider& GetProgramChangedEvent() override { return changed; }
  bool SavePresetFile(const char* path) override { return Call("save " + std::string(path)); }
  bool LoadPresetFile(const char* path) override { return Call("load " + std::string(path)); }
  bool SaveDefaultPreset() override { return Call("save default"); }
  bool LoadDefaultPreset() override { return Call("load default"); }
  // Has no result to give, so `result` plays no part in resetting the default.
  void DeleteDefaultPreset() override { calls.emplace_back("delete default"); }
  // Kept apart from `result`, because NextPreset and PreviousPreset return nothing: for them this
  // text is the only sign that a preset could not be read.
  std::string GetLastFileProblem() const override { return problem; }

  // Notes the call before answering, so an operation that fails is still found in `calls`.
  bool Call(std::string call) {
    calls.push_back(std::move(call));
    return result;
  }
  bool result = true;
  // What the last file operation went wrong with ("": nothing).
  std::string problem;
  std::vector<std::string> calls;
  Orvel::Core::CEventProvider changed;
  CNoPresets presets;
  Orvel::Containers::Folder<int, int> tree;
};

class CPresetsDataPath : public Orvel::Audio::Plugin::CAudioPluginFilePathsBase {
 public:
  // The default folder need not exist; it is only compared as text with where the choosers start.
  explicit CPresetsDataPath(const char* folder = "/home/u/Presets") {
    mUserPresetsFolder = Orvel::Core::CCharString(folder);
  }
};

// An editor over the presets that record its calls, its preset marked modified.
struct CPresetsEditor {
  // Keeps a pointer to `data`, so the caller's object must outlive this one.
  explicit CPresetsEditor(CPresetsDataPath& data) {
    connections.presetsManager = &presets;
    connections.dataPath = &data;
    editor.SetConnections(&connections);
    // Starts from true so that a command that clears the flag can be told from one that leaves it
    // alone.
    editor.GetEditorState().SetChangedSincePresetLoaded(true);
  }
  // The order of the members matters. They are destroyed from the last to the first, so the editor
  // goes while the connections and presets it points to still exist.
  CCommandPresets presets;
  Orvel::Audio::Plugin::CGUIConnections connections;
  CAudioPluginSkinGUI editor;
};

// The type is "Preset_" followed by company, product and flavour, joined by underscores. Plug-ins
// exchange presets only when these strings match, so a change to the format also changes who can
// paste from whom.
TEST(EditorPresetCommands, ClipboardTypeNamesCompanyProductAndFlavourOrTheProduct) {
  CPackageInfo stereo("Corvane Audio", "Tovra EQ", "Mono-Stereo");
  Orvel::Audio::DSP::CFilterProductInfo product("Corvane Audio", "Tovra EQ Stereo", "1.0", "", "", 0, "TovraS");
  // Leaves out the last argument, the short name, so the type has to fall back to the full product
  // name.
  Orvel::Audio::DSP::CFilterProductInfo unnamed("Corvane Audio", "Tovra EQ Stereo", "1.0", "", "", 0);
  struct Row {
    const Orvel::Audio::Plugin::IPackageInfo* package;
    const Orvel::Audio::DSP::IConstFilterProductInfo* product;
    const char* type;
  };
  // In the first row both infos are set and the package wins. Product info has no flavour, yet the
  // underscore before it stays, so those types end in "_". With neither info only the prefix is
  // left.
  const Row rows[] = {
      {&stereo, &product, "Preset_Corvane Audio_Tovra EQ_Mono-Stereo"},
      {nullptr, &product, "Preset_Corvane Audio_TovraS_"},
      {nullptr, &unnamed, "Preset_Corvane Audio_Tovra EQ Stereo_"},
      {nullptr, nullptr, "Preset_"},
  };
  for (const Row& row : rows) {
    Orvel::Audio::Plugin::CGUIConnections connections;
    connections.packageInfo = row.package;
    connections.productInfo = row.product;
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    EXPECT_EQ(editor.GetPresetCommands().GetPresetClipboardType(), row.type);
  }
}

// Three editors share one clipboard. Two have the same package info, and the third differs in its
// flavour alone, which must be enough to refuse the preset.
TEST(EditorPresetCommands, PresetsPasteOnlyIntoTheSameKindOfPlugIn) {
  CEditorDialogRecorder dialogs;
  OrvelTest::CMemClipboard clipboard;
  CPackageInfo stereo("Corvane Audio", "Tovra EQ", "Mono-Stereo");
  CPackageInfo dual("Corvane Audio", "Tovra EQ", "Dual");
  CNumberState source, same, other;
  // Differs from the 0 the other states start with, so a paste that arrives can be seen.
  source.value = 7;
  // Sets no presets manager: copying and pasting need only the package info, the state and the
  // clipboard.
  const auto make = [&](Orvel::Audio::Plugin::CGUIConnections& slots, const CPackageInfo* package,
                        CNumberState* state) {
    slots.packageInfo = package;
    slots.serializable = state;
  };
  Orvel::Audio::Plugin::CGUIConnections a, b, c;
  make(a, &stereo, &source);
  make(b, &stereo, &same);
  make(c, &dual, &other);
  CAudioPluginSkinGUI stereoEditor, monoEditor, dualEditor;
  // The pairs hold pointers, so although each pair is copied, the loop sets up the three editors
  // themselves.
  for (auto [editor, slots] : {std::pair{&stereoEditor, &a}, std::pair{&monoEditor, &b}, std::pair{&dualEditor, &c}}) {
    editor->SetConnections(slots);
    editor->GetPresetCommands().SetClipboard(&clipboard);
  }
  EXPECT_FALSE(monoEditor.CanPastePreset());
  stereoEditor.CopyPreset();
  EXPECT_TRUE(monoEditor.CanPastePreset());
  EXPECT_FALSE(dualEditor.CanPastePreset());
  // The action has to agree with CanPastePreset, because it decides whether the command is
  // offered.
  EXPECT_FALSE(dualEditor.GetAction(CAudioPluginSkinGUI::kActionPaste).IsEnabled());
  monoEditor.PastePreset();
  EXPECT_EQ(same.value, 7);
  // Calls the command although its action is disabled. It must check the clipboard itself, leave
  // the state at 0 and show a box.
  dualEditor.PastePreset();
  EXPECT_EQ(other.value, 0);
  using Box = std::pair<std::string, std::string>;
  // Exactly one box, from the refused paste; the paste that worked shows none.
  EXPECT_EQ(dialogs.boxes, (std::vector<Box>{{"Paste Preset Error", "Could not paste preset from clipboard."}}));
}

// One table for all the commands. Each row runs one command on a fresh editor with prepared
// answers, then compares the calls made, the choosers and boxes shown and the modified flag.
TEST(EditorPresetCommands, EachCommandShowsItsDialogsAndSetsTheModifiedFlagItsWay) {
  using Box = std::pair<std::string, std::string>;
  struct Row {
    // Takes a pointer to a member function as it is; run(editor) then calls that method on the
    // editor.
    std::function<void(CAudioPluginSkinGUI&)> run;
    std::vector<std::string> answers;  // "" cancels
    bool result;
    std::vector<std::string> calls;
    std::vector<std::string> titles;
    std::vector<Box> boxes;
    // The flag starts as true, so false here means the command cleared it and true that it left
    // it.
    bool modified;
    // The file and why the presets tell after a failure.
    std::string problem = "";
  };
  const Box loadError{"Load Preset Error", "Could not load preset file. Invalid preset file."};
  // When the presets give a reason, it follows the fixed text on a line of its own; without one
  // the fixed text stands alone, as in loadError.
  const Box emptyFile{"Load Preset Error", "Could not load preset file. Invalid preset file.\n/p/x: the file is empty"};
  const Box fullDisk{"Save Preset Error", "Could not save preset file.\n/p/b.preset: No space left on device"};
  const Box saveError{"Save Preset Error", "Could not save preset file."};
  // A cancelled chooser makes no call and shows no box. Loading, saving and stepping clear the
  // flag only when they succeed, while resetting the default and copying leave it, as neither
  // changes or saves the current settings.
  const std::vector<Row> rows = {
      {&CAudioPluginSkinGUI::LoadPreset, {""}, true, {}, {"Load Preset"}, {}, true},
      {&CAudioPluginSkinGUI::LoadPreset, {"/p/a.preset"}, true, {"load /p/a.preset"}, {"Load Preset"}, {}, false},
      {&CAudioPluginSkinGUI::LoadPreset, {"/p/x"}, false, {"load /p/x"}, {"Load Preset"}, {loadError}, true},
      {&CAudioPluginSkinGUI::SavePresetAs, {""}, true, {}, {"Save Preset As"}, {}, true},
      {&CAudioPluginSkinGUI::SavePresetAs,
       {"/p/b.preset"},
       false,
       {"save /p/b.preset"},
       {"Save Preset As"},
       {saveError},
       true},
      {&CAudioPluginSkinGUI::SaveAsDefaultPreset, {}, true, {"save default"}, {}, {}, false},
      {&CAudioPluginSkinGUI::SaveAsDefaultPreset, {}, false, {"save default"}, {}, {saveError}, true},
      {&CAudioPluginSkinGUI::ResetDefaultPreset, {}, true, {"delete default"}, {}, {}, true},
      {&CAudioPluginSkinGUI::NextPreset, {}, true, {"next"}, {}, {}, false},
      {&CAudioPluginSkinGUI::PreviousPreset, {}, true, {"previous"}, {}, {}, false},
      {&CAudioPluginSkinGUI::CopyPreset, {}, true, {}, {}, {}, true},
      // A preset that cannot be read, or a save that failed, names the file and why and leaves the mark.
      {&CAudioPluginSkinGUI::LoadPreset,
       {"/p/x"},
       false,
       {"load /p/x"},
       {"Load Preset"},
       {emptyFile},
       true,
       "/p/x: the file is empty"},
      {&CAudioPluginSkinGUI::NextPreset, {}, true, {"next"}, {}, {emptyFile}, true, "/p/x: the file is empty"},
      {&CAudioPluginSkinGUI::PreviousPreset, {}, true, {"previous"}, {}, {emptyFile}, true, "/p/x: the file is empty"},
      {&CAudioPluginSkinGUI::SavePresetAs,
       {"/p/b.preset"},
       false,
       {"save /p/b.preset"},
       {"Save Preset As"},
       {fullDisk},
       true,
       "/p/b.preset: No space left on device"},
  };
  CPresetsDataPath data;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Row& row = rows[i];
    // Made anew for each row and before the command runs, since it supplies the chooser answers
    // and collects the boxes.
    CEditorDialogRecorder dialogs;
    for (const std::string& answer : row.answers) dialogs.files.push_back(answer);
    CPresetsEditor rig(data);
    rig.presets.result = row.result;
    rig.presets.problem = row.problem;
    CAudioPluginSkinGUI& editor = rig.editor;
    row.run(editor);
    EXPECT_EQ(rig.presets.calls, row.calls);
    EXPECT_EQ(dialogs.chooserTitles, row.titles);
    EXPECT_EQ(dialogs.boxes, row.boxes);
    EXPECT_EQ(editor.IsChangedSincePresetLoaded(), row.modified);
    // Load starts in the user presets folder with an empty name, Save As with the preset's name there.
    if (!row.titles.empty()) {
      EXPECT_EQ(dialogs.chooserFiles[0], row.titles[0] == "Load Preset" ? "/home/u/Presets/" : "/home/u/Presets/Warm");
    }
  }
}

// Uses real files, because the question about replacing depends on what is on disk. The saves
// themselves are only recorded, so both files stay as written from row to row.
TEST(EditorPresetCommands, SaveAsOverAFileAsksAndCancelKeepsTheDialogOpen) {
  using Box = std::pair<std::string, std::string>;
  CTempFolder folder;
  ASSERT_TRUE(CTempFolder::Write(folder / "Warm.preset", "old"));
  ASSERT_TRUE(CTempFolder::Write(folder / "Default.preset", "old default"));
  const std::string warm = folder / "Warm.preset";
  const std::string fallback = folder / "Default.preset";
  const Box replaceWarm{"Save Preset As", "\"Warm.preset\" already exists. Do you want to replace it?"};
  // The default preset gets a question of its own, as replacing it affects more than one file.
  const Box replaceDefault{"Save Preset As",
                           "\"Default.preset\" is the default preset, the settings every new instance starts from. Do "
                           "you want to replace the default with these settings?"};
  struct Row {
    std::vector<std::string> answers;  // file dialog answers in turn, "" cancels
    std::vector<int> buttons;          // 0 Replace, 1 Cancel, -1 closed
    std::vector<std::string> calls;
    std::vector<Box> boxes;
    // One more than the number of refused boxes, as each refusal brings the chooser back: in the
    // row with two refusals and then "" it is 3.
    int choosersAsked;
    bool modified;
    bool noDefaultYet = false;
  };
  // A name typed without an extension gets ".preset" before the check, so "Warm" asks about
  // "Warm.preset" and saves there, while "New" finds no file and saves without asking.
  const std::vector<Row> rows = {
      {{folder / "New"}, {}, {"save " + folder / "New.preset"}, {}, 1, false},
      {{folder / "Warm"}, {0}, {"save " + warm}, {replaceWarm}, 1, false},
      // Cancel or closing the box: nothing written, the dialog asks again.
      {{warm, ""}, {1}, {}, {replaceWarm}, 2, true},
      {{warm, ""}, {-1}, {}, {replaceWarm}, 2, true},
      {{warm, folder / "Other.preset"}, {1}, {"save " + folder / "Other.preset"}, {replaceWarm}, 2, false},
      {{folder / "Default"}, {0}, {"save " + fallback}, {replaceDefault}, 1, false},
      {{fallback, warm, ""}, {1, 1}, {}, {replaceDefault, replaceWarm}, 3, true},
      // Saving the default changes how new instances start even when there was none.
      {{fallback, ""}, {1}, {}, {replaceDefault}, 2, true, true},
  };
  CPresetsDataPath data(folder.Path().c_str());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Row& row = rows[i];
    // The file is not put back afterwards, so a row that sets this belongs after the rows that
    // count on the file being there.
    if (row.noDefaultYet) std::remove(fallback.c_str());
    CEditorDialogRecorder dialogs;
    for (const std::string& answer : row.answers) dialogs.files.push_back(answer);
    // The buttons are used in turn, one per box. A row without buttons expects no box at all.
    for (const int button : row.buttons) dialogs.buttons.push_back(button);
    CPresetsEditor rig(data);
    CAudioPluginSkinGUI& editor = rig.editor;
    editor.SavePresetAs();
    EXPECT_EQ(rig.presets.calls, row.calls);
    EXPECT_EQ(dialogs.boxes, row.boxes);
    // Checks the order as well as the words: the answers are positions, so Replace has to stay
    // first to be 0. With no box shown the loop does nothing.
    for (const auto& buttons : dialogs.boxButtons) EXPECT_EQ(buttons, (std::vector<std::string>{"Replace", "Cancel"}));
    EXPECT_EQ(static_cast<int>(dialogs.chooserTitles.size()), row.choosersAsked);
    // Only a save clears the flag; a row that ends in a cancelled chooser keeps it set.
    EXPECT_EQ(editor.IsChangedSincePresetLoaded(), row.modified);
  }
}

}  // namespace
}  // namespace OrvelTest
