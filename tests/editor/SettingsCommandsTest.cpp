// "Preset Settings...", "Global Settings..." and "About" of the editor: what each dialog is given, what "Ok" and
// "Cancel" leave behind in the engine, the editor and "global.pref", and the two forms of the about box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SkinEngine/ui/CGUISkinAboutDialog.h"
#include "core/containers/TDynamicCollection.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CParamInfo.h"
#include "dsp/info/CFilterProductInfo.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "gui/dialogs/CMessageBoxWindow.h"
#include "gui/menu/CNativeMenu.h"
#include "gui/menu/CPopupMenu.h"
#include "gui/native/CNativeHost.h"
#include "gui/views/CViewNode.h"
#include "platform/x11/CXWindow.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/editor/CPluginSettingsDialog.h"
#include "plugin/midicontroller/CMIDIController.h"
#include "plugin/paths/CAudioPluginFilePathsBase.h"
#include "plugin/settings/CAudioPluginDefaultSettings.h"
#include "plugin/values/TValue.h"
#include "tests/dialogs/CMessageBoxWindowTestAccess.h"
#include "tests/editor/EditorDialogRecorder.h"
#include "tests/support/CallCommand.h"
#include "tests/support/CountingHistory.h"
#include "tools/common/BitmapPng.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

#include "platform/x11/WindowRelations.h"
#include "tests/editor/EditorDataFolder.h"
#include "tests/x11/XServerSupport.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;
using Orvel::Audio::Plugin::CPluginSettingsDialog;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::IConstParamInfo;
using Boxes = std::vector<std::pair<std::string, std::string>>;

// Serves as the listener for the editor's settings-changed event. The fixture holds one instance
// and Open registers it by address, so tests that call Open take it off again while their editor
// still exists.
class CCounter : public Orvel::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// Answers the settings dialogs and runs the about box's skin without a window unless asked to.
class CAnsweredEditor : public CAudioPluginSkinGUI, public Orvel::Audio::Plugin::IEditorDialogRunner {
 public:
  // Being its own runner, the editor gets the dialogs in the two overrides below. The runner
  // methods of GetSettingsCommands() remain reachable for the cases that want a real window.
  CAnsweredEditor() { GetSettingsCommands().SetDialogRunner(this); }
  // Returns true for "Ok" and false for "Cancel". Title and input count are noted on both paths,
  // so a test can check them whether or not a window came up.
  bool RunSettingsDialog(CPluginSettingsDialog& dialog, const Orvel::Serialization::IReadDataStream& state) override {
    titles.emplace_back(dialog.GetTitle());
    // Loading the state comes before the answer runs, so whatever the answer sets, such as the
    // selected tab, is not overwritten by the stored values.
    dialog.DeSerialize(state);
    inputCounts.push_back(dialog.GetInputSettings().GetCount());
    if (realDialog) {
      // Has to be set before the call below, which does not return until the dialog closes: a
      // command posted to the loop reads this pointer in the meantime to press "Ok".
      shown = &dialog;
      return GetSettingsCommands().RunSettingsDialog(dialog, state);
    }
    // With no answer set the run counts as a "Cancel".
    return answer ? answer(dialog) : false;
  }
  // Reads the skin's variables before any window could run, so they are recorded for the faked and
  // the real box alike. The result tells the caller whether the skinned box ran; after true no
  // text box follows.
  bool RunSkinAboutBox(Orvel::AppEngine::CGUISkinAboutDialog& box) override {
    auto& variables =
        box.GetSkinWindow().GetUIElementsHandler().GetHandler().GetModelFactory().GetPredefinedVariables();
    for (const char* name : {"SKIN_NAME", "SKIN_AUTHOR", "SKIN_ENGINE_VERSION", "SOFTWARE_NAME"}) {
      // GetValue gives null for a name that was not defined. The marker "(none)" keeps that apart
      // from a variable defined as an empty string.
      const char* value = variables.GetValue(name);
      aboutVariables.emplace_back(name, value != nullptr ? value : "(none)");
    }
    ++aboutRuns;
    return realAbout ? GetSettingsCommands().RunSkinAboutBox(box) : true;
  }
  // Plays the user: edits the dialog it is given, then returns true for "Ok" or false for
  // "Cancel". Tests set it after Open and before the command that shows the dialog.
  std::function<bool(CPluginSettingsDialog&)> answer;
  std::vector<std::string> titles;
  std::vector<int> inputCounts;
  std::vector<std::pair<std::string, std::string>> aboutVariables;
  int aboutRuns = 0;
  bool realAbout = false;
  bool realDialog = false;
  // Filled in on the realDialog path alone, and meant for commands that run while the dialog is
  // up.
  CPluginSettingsDialog* shown = nullptr;
};

// The engine's input parameters: three of them.
class CThreeParams final : public Orvel::Audio::Plugin::IConnectedParams {
 public:
  // Must agree with the size of mParams and with the three input infos, the controller's three
  // inputs and the three default assignments of the fixture.
  int GetCount() const override { return 3; }
  const Orvel::DataModel::Objects::ICaptureParam& Get(int index) const override { return mParams[index]; }
  Orvel::DataModel::Objects::ICaptureParam& Get(int index) override { return mParams[index]; }

 private:
  Orvel::DataModel::Objects::CCaptureParam mParams[3];
};

// Skin widths tell the tests which skin runs: 110 is the global one, 120 is preset.xml and 130 is
// other.xml. Assignment numbers do the same for MIDI: 20 to 22 are the controller's own, 70 to 72
// the global defaults. The members here outlive the editors, which are locals of the tests.
class EditorSettings : public CEditorDataFolder {
 protected:
  void SetUp() override {
    CEditorDataFolder::SetUp();
    // A fatal failure or a skip in the base SetUp only leaves that function, so it has to be
    // checked here before root and settings are used.
    if (IsSkipped() || HasFatalFailure()) return;
    loop.BindToCurrentThread();
    // The folder starts out empty, so the text about box is what ShowAbout gives until a test
    // writes about.xml into it.
    std::filesystem::create_directory(root + "/data/About");
    Write("/data/Skins/other.xml", SkinXML(130));
    settings->SetParamInfos(infos, outputInfos);
    // Global defaults that differ from what the controller holds.
    Orvel::Audio::Plugin::CMIDICCSettings defaults(3);
    // Gives the inputs 70, 71 and 72 on channel 5.
    for (int i = 0; i < 3; ++i) {
      defaults.Get(i).SetChannel(5);
      defaults.Get(i).SetNumber(70 + i);
    }
    settings->SetInputCCSettings(defaults);
    // Gives the inputs 20, 21 and 22. Sharing no number with the defaults, a result of 70 can only
    // have come from the defaults and 20 only from here.
    for (int i = 0; i < 3; ++i) midi.GetInputSettings().Get(i).SetNumber(20 + i);
    // The connections hold plain pointers to fixture members. A test that wants another set-up
    // changes a pointer first and then passes the struct to SetConnections.
    connections.midiController = &midi;
    connections.midiInputDefault = &inputDefault;
    connections.midiOutputDefault = &outputDefault;
    connections.historyManager = &history;
    connections.inputParams = &params;
  }
  // An editor open in the host window on the given skin.
  void Open(CAnsweredEditor& editor, const char* presetSkin) {
    editor.SetConnections(&connections);
    editor.GetSettingsChangedEvent().AddListener(&settingsChanged);
    // A null presetSkin means no state is read, which leaves the editor on the global skin.
    // Otherwise the path is appended to root, so it has to begin with a slash, as in
    // "/data/Skins/preset.xml".
    if (presetSkin != nullptr) {
      Orvel::Serialization::CMemDataObject state;
      state.WriteInt("version", 1);
      // Turning useDefault off makes the skin the preset's own; IsUsingGlobalSkin() is later
      // expected to be false for such an editor.
      state.WriteBool("useDefault", false);
      state.WriteString("skinFile", (root + presetSkin).c_str());
      editor.ReadState(state);
    }
    // ASSERT_TRUE needs a function that returns void, so the caller creates the editor and passes
    // it in.
    ASSERT_TRUE(editor.Open(AsHostWindow(host)));
  }
  // Reads the controller and not the dialog, so the result shows what really reached the engine
  // after "Ok" or "Cancel".
  std::vector<int> Numbers(bool input) {
    std::vector<int> numbers;
    auto& vector = input ? midi.GetInputSettings() : midi.GetOutputSettings();
    for (int i = 0; i < vector.GetCount(); ++i) numbers.push_back(vector.Get(i).GetNumber());
    return numbers;
  }

  // Declared first, the loop is destroyed after the members below it.
  Orvel::GUI::CRunLoop loop;
  Orvel::CoreUtilities::TCollection<CParamInfo, IConstParamInfo> infos{3};
  Orvel::CoreUtilities::TCollection<CParamInfo, IConstParamInfo> outputInfos{0};
  CThreeParams params;
  Orvel::Audio::Plugin::CMIDIController midi{3, 0};
  // When true, the inputs follow the global defaults. "Ok" in the preset dialog then puts 70, 71,
  // 72 into the controller, while opening the editor or "Ok" in the global dialog leaves 20, 21,
  // 22 there.
  Orvel::Core::TValue<bool, Orvel::Core::CEventProvider> inputDefault{false};
  Orvel::Core::TValue<bool, Orvel::Core::CEventProvider> outputDefault{false};
  CCountingHistory history;
  CCounter settingsChanged;
};

// An "Ok" that edited nothing still counts as one change. The two rows differ in inputDefault:
// when it is off the controller keeps 20, 21, 22, and when it is on the defaults 70, 71, 72
// replace them.
TEST_F(EditorSettings, PresetOkWithoutAChangeMarksTheModifiedFlagStoresAStepAndTellsTheHost) {
  struct Row {
    bool inputFollows;
    std::vector<int> numbers;
  };
  const Row rows[] = {{false, {20, 21, 22}}, {true, {70, 71, 72}}};
  for (const Row& row : rows) {
    // The fixture lives through both rows, so assignments and counters go back to their starting
    // values; otherwise the second row would count on top of the first.
    for (int i = 0; i < 3; ++i) midi.GetInputSettings().Get(i).SetNumber(20 + i);
    inputDefault.SetValue(row.inputFollows);
    history.stores = 0;
    settingsChanged.count = 0;
    CAnsweredEditor editor;
    Open(editor, nullptr);
    editor.answer = [](CPluginSettingsDialog&) { return true; };
    editor.GetSettingsCommands().ShowPresetSettings();
    // Fatal, because the next lines index the first title and count.
    ASSERT_EQ(editor.titles.size(), 1u);
    // This test connects no product info, so the title carries no product name in front; the next
    // test shows the form with one.
    EXPECT_EQ(editor.titles[0], "Current Preset Settings");
    EXPECT_EQ(editor.inputCounts[0], 3);
    EXPECT_TRUE(editor.IsChangedSincePresetLoaded());
    EXPECT_EQ(history.stores, 1);
    EXPECT_EQ(settingsChanged.count, 1);
    EXPECT_EQ(Numbers(true), row.numbers) << row.inputFollows;
    EXPECT_EQ(inputDefault.GetValue(), row.inputFollows);
    EXPECT_EQ(Width(editor), 110) << "the global skin stays loaded";
    // The editor ends with this pass of the loop while the listener lives on in the fixture, so
    // the two are separated first.
    editor.GetSettingsChangedEvent().RemoveAllListener(&settingsChanged);
  }
}

// The answer changes the skin path, an assignment and the tab, then cancels. The controller still
// holding 20 shows that the dialog edits a copy of the assignments; the tab alone survives, in the
// preset dialog's stored state.
TEST_F(EditorSettings, PresetCancelChangesNothingButRemembersTheTab) {
  Orvel::Audio::DSP::CFilterProductInfo product("Corvane Audio", "Tovra EQ Dual", "1.0", "", "", 0);
  connections.productInfo = &product;
  CAnsweredEditor editor;
  Open(editor, nullptr);
  editor.answer = [&](CPluginSettingsDialog& dialog) {
    dialog.GetGeneralPane().GetPathField().GetText().SetValue((root + "/data/Skins/other.xml").c_str());
    dialog.GetInputSettings().Get(0).SetNumber(99);
    // Tab 2 differs from the 0 that an untouched dialog stores, so finding it later proves that
    // the state was saved on "Cancel" too.
    dialog.GetTabs().SetSelectedTab(2);
    return false;
  };
  editor.GetSettingsCommands().ShowPresetSettings();
  EXPECT_EQ(editor.titles.at(0), "Tovra EQ Dual Current Preset Settings");
  EXPECT_FALSE(editor.IsChangedSincePresetLoaded());
  EXPECT_EQ(history.stores, 0);
  EXPECT_EQ(settingsChanged.count, 0);
  EXPECT_EQ(Numbers(true), (std::vector<int>{20, 21, 22}));
  EXPECT_EQ(Width(editor), 110);
  // Starting at -1, neither value can match by accident if its read fails.
  int tab = -1, version = -1;
  EXPECT_TRUE(editor.GetSettingsCommands().GetPresetSettingsState().ReadInt("tab", tab));
  EXPECT_TRUE(editor.GetSettingsCommands().GetPresetSettingsState().ReadInt("v", version));
  EXPECT_EQ(tab, 2);
  EXPECT_EQ(version, 0);
  EXPECT_FALSE(editor.GetSettingsCommands().GetGlobalSettingsState().HasValue("tab")) << "one store per mode";
  editor.GetSettingsChangedEvent().RemoveAllListener(&settingsChanged);
}

// The editor starts on a skin of its preset's own, 120 wide. Both edits arrive with one "Ok": the
// second assignment goes from 21 to 99 with its neighbours untouched, the width goes to 130, and
// the two together make a single history step.
TEST_F(EditorSettings, PresetOkWithAnEditedAssignmentAndAnotherSkinAppliesBoth) {
  CAnsweredEditor editor;
  Open(editor, "/data/Skins/preset.xml");
  ASSERT_EQ(Width(editor), 120);
  editor.answer = [&](CPluginSettingsDialog& dialog) {
    dialog.GetGeneralPane().GetPathField().GetText().SetValue((root + "/data/Skins/other.xml").c_str());
    dialog.GetInputSettings().Get(1).SetNumber(99);
    return true;
  };
  editor.GetSettingsCommands().ShowPresetSettings();
  EXPECT_EQ(Numbers(true), (std::vector<int>{20, 99, 22}));
  EXPECT_EQ(Width(editor), 130);
  EXPECT_FALSE(editor.GetSkinLoader().IsUsingGlobalSkin());
  EXPECT_EQ(history.stores, 1);
  editor.GetSettingsChangedEvent().RemoveAllListener(&settingsChanged);
}

// The global dialog edits the defaults, not the open preset. Even with inputDefault on, the
// controller keeps 20, 21, 22, the preset is not marked as changed and no history step is stored.
TEST_F(EditorSettings, GlobalOkSavesDefaultsSkinAndRateButLeavesThePresetsAssignments) {
  inputDefault.SetValue(true);
  CAnsweredEditor editor;
  Open(editor, "/data/Skins/preset.xml");
  const std::string other = root + "/data/Skins/other.xml";
  editor.answer = [&](CPluginSettingsDialog& dialog) {
    // The field shows the global skin although the editor is running preset.xml, so the dialog
    // takes its path from the global settings and not from the loaded skin.
    EXPECT_EQ(std::string(dialog.GetGeneralPane().GetPathField().GetText().GetValue()),
              root + "/data/Skins/global.xml");
    dialog.GetGeneralPane().GetPathField().GetText().SetValue(other.c_str());
    dialog.GetGeneralPane().GetRefreshField()->GetControl().SetValue("35");
    // Changes the third default from 72 to 88. The first is checked below as well, to show that
    // the untouched ones are saved with their old numbers.
    dialog.GetInputSettings().Get(2).SetNumber(88);
    return true;
  };
  editor.GetSettingsCommands().ShowGlobalSettings();
  EXPECT_EQ(editor.titles.at(0), "Global Settings");
  EXPECT_EQ(editor.inputCounts.at(0), 3) << "one per input parameter";
  // A second settings object loads the values afresh, so the checks see what "Ok" stored and not
  // what the fixture's own object still holds in memory. It gets the same parameter infos as that
  // object before it loads.
  Orvel::Audio::Plugin::CAudioPluginDefaultSettings saved(data.get());
  saved.SetParamInfos(infos, outputInfos);
  saved.Load();
  // GetSkinFile hands over an array that the caller has to free, hence the array form of
  // unique_ptr.
  std::unique_ptr<char[]> skin(saved.GetSkinFile());
  EXPECT_EQ(std::string(skin.get()), other);
  EXPECT_EQ(saved.GetOutputRefreshRate(), 35.0);
  Orvel::Audio::Plugin::CMIDICCSettings defaults(3);
  saved.GetInputCCSettings(defaults);
  EXPECT_EQ(defaults.Get(2).GetNumber(), 88);
  EXPECT_EQ(defaults.Get(0).GetNumber(), 70);
  EXPECT_EQ(Numbers(true), (std::vector<int>{20, 21, 22})) << "not even when they follow the defaults";
  EXPECT_EQ(Width(editor), 120) << "a preset skin of its own is not reloaded";
  EXPECT_FALSE(editor.IsChangedSincePresetLoaded());
  EXPECT_EQ(history.stores, 0);
  editor.GetSettingsChangedEvent().RemoveAllListener(&settingsChanged);
}

// The counterpart of the test above: here the editor runs on the global skin, so a new global path
// changes what is on screen, from 110 to 130. That reload marks the preset as changed and stores
// one step.
TEST_F(EditorSettings, GlobalOkWithANewSkinReloadsAnEditorOnTheGlobalSkin) {
  CAnsweredEditor editor;
  Open(editor, nullptr);
  ASSERT_EQ(Width(editor), 110);
  editor.answer = [&](CPluginSettingsDialog& dialog) {
    dialog.GetGeneralPane().GetPathField().GetText().SetValue((root + "/data/Skins/other.xml").c_str());
    return true;
  };
  editor.GetSettingsCommands().ShowGlobalSettings();
  EXPECT_EQ(Width(editor), 130);
  EXPECT_TRUE(editor.IsChangedSincePresetLoaded());
  EXPECT_EQ(history.stores, 1);
  editor.GetSettingsChangedEvent().RemoveAllListener(&settingsChanged);
}

// The window a modal run shows: transient for the top-level window holding the editor.
Window TransientFor(Display* display, Window window) {
  // Stays 0 when the window has no transient hint, as XGetTransientForHint then returns zero.
  // Callers can therefore read 0 as "no owner".
  Window owner = 0;
  return XGetTransientForHint(display, window, &owner) != 0 ? owner : 0;
}

TEST_F(EditorSettings, TheDialogRunsModallyOverTheEditorsWindow) {
  CAnsweredEditor editor;
  Open(editor, nullptr);
  editor.realDialog = true;
  Window owner = 0;
  bool modal = false;
  // Posted ahead of ShowPresetSettings because that call blocks until the dialog closes. The
  // command runs inside the modal loop, the one time when the modal window, its owner and the
  // dialog can be looked at.
  loop.Post(new CCallCommand([&] {
              Orvel::GUI::X11::CXWindow* window = Orvel::GUI::X11::GetModalWindow();
              modal = window != nullptr && editor.shown != nullptr && editor.shown->IsModal();
              if (window != nullptr) owner = TransientFor(display, OrvelTest::XIdOf(window->GetId()));
              // Pressing "Ok" ends the modal run and lets ShowPresetSettings return, so it comes
              // after the window has been examined.
              if (editor.shown != nullptr) editor.shown->GetOkButton().Click();
            }),
            true);
  editor.GetSettingsCommands().ShowPresetSettings();
  EXPECT_TRUE(modal);
  EXPECT_NE(owner, 0u) << "owned by the editor's window";
  EXPECT_TRUE(editor.IsChangedSincePresetLoaded()) << "\"Ok\" pressed";
  // No tab was picked in this run, so the stored one is the first, 0.
  int tab = -1;
  EXPECT_TRUE(editor.GetSettingsCommands().GetPresetSettingsState().ReadInt("tab", tab));
  EXPECT_EQ(tab, 0);
  editor.GetSettingsChangedEvent().RemoveAllListener(&settingsChanged);
}

// The path has a name of 65536 letters and no file behind it. The field must hand it back uncut,
// and "Ok" must then report the failed load, announce the global skin and end on it at width 110.
TEST_F(EditorSettings, AHugeSkinPathIsStoredAndTheFallBackChainRunsOnOk) {
  CEditorDialogRecorder recorder;
  CAnsweredEditor editor;
  Open(editor, nullptr);
  const std::string huge = root + "/" + std::string(64 * 1024, 'a') + ".xml";
  editor.answer = [&](CPluginSettingsDialog& dialog) {
    auto* box = dialog.GetGeneralPane().GetGlobalSkinBox();
    // An ASSERT cannot stand in a lambda that returns bool, so the null check below keeps a
    // missing box from being dereferenced.
    EXPECT_NE(box, nullptr);
    // Clears the box for the global skin, so that the path in the field is what "Ok" applies.
    if (box != nullptr) box->GetControl().GetControlledParam().SetValue(0.0);
    dialog.GetGeneralPane().GetPathField().GetText().SetValue(huge.c_str());
    EXPECT_EQ(dialog.GetGeneralPane().GetPathField().GetFieldText(), huge);
    return true;
  };
  editor.GetSettingsCommands().ShowPresetSettings();
  const Boxes expected = {{"Error", "Could not load skin. Please choose a valid skin file."},
                          {"Information", "Loading global skin."}};
  EXPECT_EQ(recorder.boxes, expected);
  EXPECT_EQ(Width(editor), 110);
  EXPECT_TRUE(editor.GetSkinLoader().IsUsingGlobalSkin());
  editor.GetSettingsChangedEvent().RemoveAllListener(&settingsChanged);
}

// Both files hold the same valid skin, 130 wide, and are refused for where they lie or how their
// name ends. A width of 110 at the end therefore shows that the refused file was not loaded.
TEST_F(EditorSettings, ASkinThatMayNotLoadSaysWhyBeforeTheFallBackChain) {
  std::filesystem::create_directory(root + "/elsewhere");
  Write("/elsewhere/copy.xml", SkinXML(130));
  Write("/data/Skins/copy.txt", SkinXML(130));
  // The message names the data folder with symbolic links resolved, so the expected text needs the
  // canonical path. The user folder is expected as it stands under root.
  const std::string data = std::filesystem::canonical(root + "/data").string();
  const struct {
    const char* what;
    std::string path;
    std::vector<std::string> told;  // what the first box's text holds
  } rows[] = {
      {"a copy outside the folders",
       root + "/elsewhere/copy.xml",
       {"/elsewhere/copy.xml\u201D was not loaded: skins load only from the plug-in's data folder (" + data +
        ") and the user folder (" + root + "/user), or from a file picked in the skin chooser."}},
      {"no skin file", root + "/data/Skins/copy.txt", {"copy.txt\u201D was not loaded: skin files end in"}},
  };
  for (const auto& row : rows) {
    CEditorDialogRecorder recorder;
    CAnsweredEditor editor;
    Open(editor, nullptr);
    editor.answer = [&](CPluginSettingsDialog& dialog) {
      auto* box = dialog.GetGeneralPane().GetGlobalSkinBox();
      if (box != nullptr) box->GetControl().GetControlledParam().SetValue(0.0);
      dialog.GetGeneralPane().GetPathField().GetText().SetValue(row.path.c_str());
      return true;
    };
    editor.GetSettingsCommands().ShowPresetSettings();
    // The reason comes first and the two boxes of the fall-back chain follow. The count is fatal
    // because the code below reads the first box and compares the range after it.
    ASSERT_EQ(recorder.boxes.size(), 3u) << row.what;
    EXPECT_EQ(recorder.boxes[0].first, "Skin Not Loaded") << row.what;
    for (const std::string& part : row.told)
      EXPECT_NE(recorder.boxes[0].second.find(part), std::string::npos) << row.what << ": " << recorder.boxes[0].second;
    const Boxes chain = {{"Error", "Could not load skin. Please choose a valid skin file."},
                         {"Information", "Loading global skin."}};
    EXPECT_EQ(Boxes(recorder.boxes.begin() + 1, recorder.boxes.end()), chain) << row.what;
    EXPECT_EQ(Width(editor), 110) << row.what << ": the global skin runs";
    editor.GetSettingsChangedEvent().RemoveAllListener(&settingsChanged);
  }
}

// The first call lacks midiInputDefault, the second lacks the controller as well. An empty title
// list shows that the runner was not reached and no dialog was made ready.
TEST_F(EditorSettings, WithoutTheirObjectsTheCommandsDoNothing) {
  connections.midiInputDefault = nullptr;
  CAnsweredEditor editor;
  editor.SetConnections(&connections);
  editor.GetSettingsCommands().ShowPresetSettings();
  EXPECT_TRUE(editor.titles.empty());
  connections.midiController = nullptr;
  // Repeated after the pointer changed, so that the editor takes up the new connections.
  editor.SetConnections(&connections);
  editor.GetSettingsCommands().ShowGlobalSettings();
  EXPECT_TRUE(editor.titles.empty());
}

TEST_F(EditorSettings, TheMainMenusSettingsItemsOpenTheirDialogs) {
  const std::pair<std::string, std::string> rows[] = {{"Preset Settings...", "Current Preset Settings"},
                                                      {"Global Settings...", "Global Settings"}};
  for (const auto& [item, title] : rows) {
    CAnsweredEditor editor;
    Open(editor, nullptr);
    // Stands in for the user at the menu: finds the entry by its title, selects it and returns its
    // index. The capture has an initialiser because C++17 does not let a lambda capture a
    // structured binding directly.
    editor.GetMenus().SetMenuShower([&item = item](Orvel::GUI::CPopupMenu& menu) {
      const Orvel::GUI::CNativeMenu& items = menu.GetNativeMenu();
      for (int i = 0; i < items.GetCount(); ++i) {
        if (items.GetItem(i)->separator || items.GetItem(i)->title != item) continue;
        menu.OnItemSelected(i);
        return i;
      }
      // Reached when no entry has the title. No dialog opens then, the title list stays empty and
      // the comparison below fails for that item.
      return -1;
    });
    editor.OpenMenu();
    EXPECT_EQ(editor.titles, std::vector<std::string>{title}) << item;
    editor.GetSettingsChangedEvent().RemoveAllListener(&settingsChanged);
  }
}

TEST_F(EditorSettings, TheTextAboutBoxTitleAndText) {
  Orvel::Audio::DSP::CFilterProductInfo product("Corvane Audio", "Tovra EQ Dual", "1.2.0", "2026 Corvane Audio", "", 0);
  const std::string site = "https://www.corvane-audio.example/";
  struct Row {
    bool product;
    const char* name;
    const char* author;
    const char* comment;
    const char* title;
    std::string text;
  };
  const Row rows[] = {
      {true, "", "", "", "About Tovra EQ Dual",
       "Tovra EQ Dual (v1.2.0)\nby Corvane Audio (" + site +
           ")\n\nSkinning engine version: 1.1\n\nCopyright 2026 "
           "Corvane Audio"},
      {true, "Night", "Ana", "Dark and calm", "About Tovra EQ Dual",
       "Tovra EQ Dual (v1.2.0)\nby Corvane Audio (" + site +
           ")\n\nSkin: Night\nSkin design: Ana\nSkin comment: Dark and calm\nSkinning engine version: 1.1\n\n"
           "Copyright 2026 Corvane Audio"},
      {false, "", "", "", "About This Plug-in",
       "This Plug-in\nby Corvane Audio (" + site + ")\n\nSkinning engine version: 1.1"},
      {false, "Night", "", "Dark", "About This Plug-in",
       "This Plug-in\nby Corvane Audio (" + site +
           ")\n\nSkin: Night\nSkin comment: Dark\nSkinning engine version: 1.1"},
  };
  for (const Row& row : rows) {
    CEditorDialogRecorder recorder;
    connections.productInfo = row.product ? &product : nullptr;
    CAnsweredEditor editor;
    editor.SetConnections(&connections);
    // The editor is not opened here: the about text is built from the fields of the skin window,
    // which can be set directly.
    editor.GetSkinWindow().SetName(row.name);
    editor.GetSkinWindow().SetAuthor(row.author);
    editor.GetSkinWindow().SetComment(row.comment);
    editor.GetSkinWindow().SetEngineVersion("1.1");
    editor.ShowAbout();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].first, row.title);
    EXPECT_EQ(recorder.boxes[0].second, row.text);
    EXPECT_EQ(editor.aboutRuns, 0) << "no about.xml";
  }
}

// Takes a picture of the box on screen and presses its button; posted again until the box is there.
class CShootAndAnswer final : public Orvel::Core::ICommand {
 public:
  CShootAndAnswer(Orvel::GUI::CRunLoop& loop, bool& shot, int tries) : mLoop(loop), mShot(shot), mTries(tries) {}
  // One attempt. While the panel or its buttons are missing it waits 2 ms and posts a successor
  // with one try fewer, so the 500 tries used below amount to about one second of waiting.
  void Execute() override {
    Orvel::GUI::CMessageBoxPanel* panel = Orvel::GUI::CMessageBoxWindowViewTestAccess::GetShownPanel();
    if (panel == nullptr || Orvel::GUI::CMessageBoxPanelTestAccess::GetButtonCount(*panel) == 0) {
      usleep(2000);
      if (mTries > 0) mLoop.Post(new CShootAndAnswer(mLoop, mShot, mTries - 1), true);
      return;
    }
    auto* node = Orvel::GUI::CViewNode::FromHandle(panel->GetNativeHandle());
    if (node != nullptr) {
      const Orvel::Core::C2DSize size = node->GetFrame().GetSize();
      Orvel::Graphics::CDIBBitmap picture(size, 32);
      Orvel::GUI::PaintViewTree(node, picture, Orvel::Core::C2DRectangle(Orvel::Core::C2DPoint(), size));
      // Becomes true only if the file was written; a missing node leaves it false and the test
      // fails.
      mShot = Orvel::Tools::WriteBitmapPng(picture, "about-text-box.png", "plugineditor_settingscommands_tests");
    }
    // Outside the check for the node, so the box is closed even when no picture could be taken.
    // ShowAbout waits for this click.
    Orvel::GUI::CMessageBoxPanelTestAccess::GetButton(*panel, 0)->Click();
  }

 private:
  Orvel::GUI::CRunLoop& mLoop;
  // Refers to a local of the test, which reads it once ShowAbout has returned.
  bool& mShot;
  int mTries;
};

TEST_F(EditorSettings, PictureOfTheTextAboutBox) {
  Orvel::Audio::DSP::CFilterProductInfo product("Corvane Audio", "Tovra EQ Dual", "1.2.0", "2026 Corvane Audio", "", 0);
  connections.productInfo = &product;
  CAnsweredEditor editor;
  Open(editor, nullptr);
  editor.GetSkinWindow().SetName("Night");
  editor.GetSkinWindow().SetAuthor("Ana");
  editor.GetSkinWindow().SetComment("Dark and calm");
  editor.GetSkinWindow().SetEngineVersion("1.1");
  Orvel::GUI::Dialogs::IDialogResponder* previous = Orvel::GUI::Dialogs::GetDialogResponder();
  // With no responder installed the real box appears on screen, which the picture needs. The
  // previous responder is put back right after the box closes, so that later dialogs are answered
  // as before.
  Orvel::GUI::Dialogs::SetDialogResponder(nullptr);
  bool shot = false;
  loop.Post(new CShootAndAnswer(loop, shot, 500), true);
  editor.ShowAbout();
  Orvel::GUI::Dialogs::SetDialogResponder(previous);
  EXPECT_TRUE(shot);
  editor.GetSettingsChangedEvent().RemoveAllListener(&settingsChanged);
}

// With about.xml in place the runner is called instead of the text box. Empty fields become "No
// Name" and "Unknown", and SOFTWARE_NAME stays undefined even though a product is connected.
TEST_F(EditorSettings, TheSkinnedAboutBoxGetsTheSkinsNameAuthorAndEngine) {
  Orvel::Audio::DSP::CFilterProductInfo product("Corvane Audio", "Tovra EQ Dual", "1.2.0", "", "", 0);
  connections.productInfo = &product;
  Write("/data/About/about.xml", "<SKIN width='200' height='80' background_color='#E8E4DA'></SKIN>");
  struct Row {
    const char* name;
    const char* author;
    const char* shownName;
    const char* shownAuthor;
  };
  const Row rows[] = {{"", "", "No Name", "Unknown"}, {"Night", "Ana", "Night", "Ana"}};
  for (const Row& row : rows) {
    CEditorDialogRecorder recorder;
    CAnsweredEditor editor;
    editor.SetConnections(&connections);
    editor.GetSkinWindow().SetName(row.name);
    editor.GetSkinWindow().SetAuthor(row.author);
    editor.GetSkinWindow().SetEngineVersion("1.1");
    editor.ShowAbout();
    EXPECT_EQ(editor.aboutRuns, 1);
    const std::vector<std::pair<std::string, std::string>> expected = {{"SKIN_NAME", row.shownName},
                                                                       {"SKIN_AUTHOR", row.shownAuthor},
                                                                       {"SKIN_ENGINE_VERSION", "1.1"},
                                                                       {"SOFTWARE_NAME", "(none)"}};
    EXPECT_EQ(editor.aboutVariables, expected);
    EXPECT_TRUE(recorder.boxes.empty());
  }
}

// The skin has a background and no controls, so the posted command ends the modal run with a close
// request to the window. The owner has to be read before that request goes out.
TEST_F(EditorSettings, TheSkinnedAboutBoxRunsModallyOverTheEditor) {
  Orvel::Audio::DSP::CFilterProductInfo product("Corvane Audio", "Tovra EQ Dual", "1.2.0", "", "", 0);
  connections.productInfo = &product;
  Write("/data/About/about.xml", "<SKIN width='200' height='80' background_color='#E8E4DA'></SKIN>");
  CEditorDialogRecorder recorder;
  CAnsweredEditor editor;
  Open(editor, nullptr);
  editor.realAbout = true;
  bool shown = false;
  Window owner = 0;
  loop.Post(new CCallCommand([&] {
              shown = Orvel::GUI::X11::GetModalWindow() != nullptr;
              Orvel::GUI::X11::CXWindow* window = Orvel::GUI::X11::GetModalWindow();
              if (window != nullptr) owner = TransientFor(display, OrvelTest::XIdOf(window->GetId()));
              if (window != nullptr) SendCloseRequest(display, OrvelTest::XIdOf(window->GetId()));
            }),
            true);
  editor.ShowAbout();
  EXPECT_TRUE(shown);
  EXPECT_NE(owner, 0u) << "owned by the editor's window";
  EXPECT_TRUE(recorder.boxes.empty()) << "no text box after the skinned one";
  editor.GetSettingsChangedEvent().RemoveAllListener(&settingsChanged);
}

// The first skin is cut off in mid-tag, the second is well-formed but names an image that is not
// there. Both must fail before a window appears, and the text box has to follow the error message.
TEST_F(EditorSettings, AnAboutSkinThatFailsGivesItsMessageThenTheTextBox) {
  Orvel::Audio::DSP::CFilterProductInfo product("Corvane Audio", "Tovra EQ Dual", "1.2.0", "", "", 0);
  connections.productInfo = &product;
  const char* const skins[] = {"<SKIN width='200'><",
                               "<SKIN width='200' height='80'><IMAGE image='missing.png'/></SKIN>"};
  for (const char* skin : skins) {
    Write("/data/About/about.xml", skin);
    CEditorDialogRecorder recorder;
    CAnsweredEditor editor;
    Open(editor, nullptr);
    editor.realAbout = true;
    bool opened = false;
    loop.Post(new CCallCommand([&] {
                // No window is expected. Should one come up, it is noted and closed, so that
                // ShowAbout can return and the check on opened reports it.
                if (Orvel::GUI::X11::CXWindow* window = Orvel::GUI::X11::GetModalWindow()) {
                  opened = true;
                  SendCloseRequest(display, OrvelTest::XIdOf(window->GetId()));
                }
              }),
              true);
    editor.ShowAbout();
    EXPECT_FALSE(opened) << skin;
    // The number of messages about the skin is left open: the last box must be the text box and
    // the first must be something else. The check is fatal because front and back need a filled
    // list.
    ASSERT_GE(recorder.boxes.size(), 2u) << skin;
    EXPECT_EQ(recorder.boxes.back().first, "About Tovra EQ Dual") << skin;
    EXPECT_NE(recorder.boxes.front().first, "About Tovra EQ Dual") << "the parser's message first";
    editor.GetSettingsChangedEvent().RemoveAllListener(&settingsChanged);
  }
}

}  // namespace
}  // namespace OrvelTest
