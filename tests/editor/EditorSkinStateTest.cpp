// The editor's skin choice and its part of the plug-in's state: the fall-back chain with its boxes and choosers,
// which paths a state may name, the "GUI" element's keys, and reloads that always wait for the run loop.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "core/serialization/CMemDataObject.h"
#include "core/xml/CXmlDataObject.h"
#include "dsp/info/CFilterProductInfo.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/paths/CAudioPluginFilePathsBase.h"
#include "plugin/settings/CAudioPluginDefaultSettings.h"
#include "tests/editor/EditorDialogRecorder.h"
#include "tests/editor/ThreadedPluginModel.h"
#include "tests/support/CountingHistory.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

#include "tests/editor/EditorDataFolder.h"
#include "tests/x11/XServerSupport.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;
using Orvel::Serialization::CMemDataObject;
using Boxes = std::vector<std::pair<std::string, std::string>>;

const std::pair<std::string, std::string> kSkinError{"Error", "Could not load skin. Please choose a valid skin file."};
const std::pair<std::string, std::string> kLoadingGlobal{"Information", "Loading global skin."};
const std::pair<std::string, std::string> kGlobalError{
    "Error", "Could not load global skin. Loading factory default skin instead."};
const std::pair<std::string, std::string> kFactoryError{
    "Error", "Could not load factory default skin. Please reinstall the software."};
const char* const kPresetTitle = "Choose skin for current preset";
const char* const kGlobalTitle = "Choose global skin";

// A reader of an undo step: only what changed.
class CPartialObject : public CMemDataObject {
 public:
  bool IsPartial() const override { return true; }
};

class EditorSkinState : public CEditorDataFolder {
 protected:
  void SetUp() override {
    CEditorDataFolder::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::filesystem::create_directory(root + "/elsewhere");
    Write("/user/mine.xml", SkinXML(130));
    Write("/elsewhere/valid.xml", SkinXML(140));
    Write("/data/Skins/bad.xml", "<SKIN><");
  }
  // The editor's own boxes only (a broken skin adds the parser's report).
  static Boxes EditorBoxes(const CEditorDialogRecorder& recorder) {
    Boxes boxes;
    for (const auto& box : recorder.boxes)
      if (box == kSkinError || box == kLoadingGlobal || box == kGlobalError || box == kFactoryError)
        boxes.push_back(box);
    return boxes;
  }
  static void Pump(CAudioPluginSkinGUI& editor, int rounds = 20) {
    for (int i = 0; i < rounds; ++i) {
      editor.Idle();
      usleep(2000);
    }
  }
  // The state of a preset using its own skin (path as stored).
  static void ReadPresetSkin(CAudioPluginSkinGUI& editor, const char* path) {
    CMemDataObject state;
    state.WriteInt("version", 1);
    state.WriteBool("useDefault", false);
    state.WriteString("skinFile", path);
    editor.DeSerialize(state);
  }
  bool GlobalPrefWritten() const { return std::filesystem::exists(root + "/global.pref"); }
};

TEST_F(EditorSkinState, WritesTheKeysInOrderWithAPresetSkinRelativeToTheDataFolder) {
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  ReadPresetSkin(editor, (root + "/data/Skins/preset.xml").c_str());
  editor.GetEditorState().SetChangedSincePresetLoaded(true);
  const auto print = [&] {
    Orvel::Serialization::CXmlDataObject doc("GUI", 0);
    EXPECT_TRUE(editor.Serialize(doc));
    char* text = nullptr;
    EXPECT_TRUE(doc.SaveToString(text));
    std::string out = text != nullptr ? text : "";
    delete[] text;
    return out;
  };
  const std::string own = print();
  size_t at = 0;
  for (const char* key :
       {"version=\"1\"", "useDefault=", "skinFile=\"Skins/preset.xml\"", "changedSincePresetLoaded=\"", "<skin"}) {
    const size_t found = own.find(key);
    ASSERT_NE(found, std::string::npos) << key << " in " << own;
    EXPECT_GT(found, at) << key;
    at = found;
  }
  // Read back: absolute again, and the flag returns.
  CAudioPluginSkinGUI other;
  other.SetConnections(&connections);
  Orvel::Serialization::CXmlDataObject back("GUI", 0);
  ASSERT_TRUE(back.LoadFromBuffer(own.c_str(), own.size()));
  other.DeSerialize(back);
  EXPECT_EQ(std::string(other.GetSkinLoader().GetSkinPath()), root + "/data/Skins/preset.xml");
  EXPECT_FALSE(other.GetSkinLoader().IsUsingGlobalSkin());
  EXPECT_TRUE(other.IsChangedSincePresetLoaded());

  CMemDataObject global;
  global.WriteBool("useDefault", true);
  editor.DeSerialize(global);
  EXPECT_EQ(print().find("skinFile"), std::string::npos);
}

TEST_F(EditorSkinState, MissingKeysFallBackAsTheReadKindSays) {
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  const std::string preset = root + "/data/Skins/preset.xml";
  // A full read without "useDefault" while on the global skin takes the current global skin path.
  settings->SetSkinFile((root + "/user/mine.xml").c_str());
  editor.GetEditorState().SetChangedSincePresetLoaded(true);
  CMemDataObject empty;
  editor.DeSerialize(empty);
  EXPECT_EQ(std::string(editor.GetSkinLoader().GetSkinPath()), root + "/user/mine.xml");
  // Version 0: the flag stays.
  EXPECT_TRUE(editor.IsChangedSincePresetLoaded());
  // While on a preset skin, it keeps that skin.
  ReadPresetSkin(editor, preset.c_str());
  editor.DeSerialize(empty);
  EXPECT_EQ(std::string(editor.GetSkinLoader().GetSkinPath()), preset);
  EXPECT_FALSE(editor.GetSkinLoader().IsUsingGlobalSkin());
  // A version-1 read sets the flag; a partial read without the keys changes nothing.
  CMemDataObject clean;
  clean.WriteInt("version", 1);
  clean.WriteBool("useDefault", false);
  clean.WriteBool("changedSincePresetLoaded", false);
  editor.DeSerialize(clean);
  EXPECT_FALSE(editor.IsChangedSincePresetLoaded());
  EXPECT_EQ(std::string(editor.GetSkinLoader().GetSkinPath()), preset);
  CPartialObject step;
  editor.DeSerialize(step);
  EXPECT_FALSE(editor.GetSkinLoader().IsUsingGlobalSkin());
  EXPECT_EQ(std::string(editor.GetSkinLoader().GetSkinPath()), preset);
  CPartialObject back;
  back.WriteBool("useDefault", true);
  editor.DeSerialize(back);
  EXPECT_TRUE(editor.GetSkinLoader().IsUsingGlobalSkin());
  EXPECT_EQ(std::string(editor.GetSkinLoader().GetSkinPath()), root + "/user/mine.xml");
}

// (case, chooser answers) -> editor boxes, chooser titles, skin width, useDefault, "global.pref" written.
TEST_F(EditorSkinState, FallBackChainShowsItsBoxesInOrderAndRewritesTheGlobalSkinOnlyWhenChosen) {
  enum ECase { kPresetMissing, kGlobalBad, kAllBad };
  struct Row {
    ECase what;
    std::vector<std::string> answers;  // "" cancels
    Boxes boxes;
    std::vector<std::string> titles;
    int width;
    bool useDefault;
    bool written;
  };
  const std::string valid = "/user/mine.xml";
  const std::string bad = "/data/Skins/bad.xml";
  const std::vector<Row> rows = {
      {kPresetMissing, {""}, {kSkinError, kLoadingGlobal}, {kPresetTitle}, 110, true, false},
      {kPresetMissing, {valid}, {kSkinError}, {kPresetTitle}, 130, false, false},
      {kPresetMissing,
       {bad, ""},
       {kSkinError, kSkinError, kLoadingGlobal},
       {kPresetTitle, kPresetTitle},
       110,
       true,
       false},
      {kGlobalBad, {""}, {kSkinError}, {kGlobalTitle}, 100, true, false},
      {kGlobalBad, {valid}, {kSkinError}, {kGlobalTitle}, 130, true, true},
      {kGlobalBad, {bad, ""}, {kSkinError, kSkinError}, {kGlobalTitle, kGlobalTitle}, 100, true, false},
      {kAllBad, {""}, {kSkinError, kLoadingGlobal, kGlobalError, kFactoryError}, {kPresetTitle}, 0, true, false},
      {kAllBad, {valid}, {kSkinError}, {kPresetTitle}, 130, false, false},
      {kAllBad,
       {bad, ""},
       {kSkinError, kSkinError, kLoadingGlobal, kGlobalError, kFactoryError},
       {kPresetTitle, kPresetTitle},
       0,
       true,
       false},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(i);
    std::filesystem::remove(root + "/global.pref");
    Write("/data/Skins/default.xml", row.what == kAllBad ? "<SKIN><" : SkinXML(100));
    settings->SetSkinFile((root + (row.what == kPresetMissing ? "/data/Skins/global.xml" : bad)).c_str());
    CEditorDialogRecorder recorder;
    for (const std::string& answer : row.answers) recorder.files.push_back(answer.empty() ? "" : root + answer);
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    if (row.what != kGlobalBad) ReadPresetSkin(editor, "Skins/gone.xml");
    ASSERT_TRUE(editor.Open(AsHostWindow(host)));
    EXPECT_EQ(EditorBoxes(recorder), row.boxes);
    EXPECT_EQ(recorder.chooserTitles, row.titles);
    EXPECT_EQ(Width(editor), row.width);
    EXPECT_EQ(editor.GetSkinLoader().IsUsingGlobalSkin(), row.useDefault);
    EXPECT_EQ(GlobalPrefWritten(), row.written);
    editor.Close();
  }
}

// A "global.pref" that names no skin file means the factory skin, without a box or a chooser.
TEST_F(EditorSkinState, AnEmptyGlobalSkinFileIsTheFactorySkinQuietly) {
  Write("/data/Skins/default.xml", SkinXML(100));
  Orvel::Serialization::CXmlDataObject pref("GlobalSettings", 0);
  const std::string text = "<GlobalSettings version=\"3\" skinFile=\"\" outputRefreshRate=\"50\"/>";
  ASSERT_TRUE(pref.LoadFromBuffer(text.c_str(), text.size()));
  settings->DeSerialize(pref);
  const std::unique_ptr<char[]> global(settings->GetSkinFile());
  EXPECT_STREQ(global.get(), "");
  CEditorDialogRecorder recorder;
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  ASSERT_TRUE(editor.Open(AsHostWindow(host)));
  EXPECT_EQ(recorder.boxes.size(), 0u) << (recorder.boxes.empty() ? "" : recorder.boxes.front().second);
  EXPECT_TRUE(recorder.chooserTitles.empty());
  EXPECT_EQ(Width(editor), 100);
  EXPECT_TRUE(editor.GetSkinLoader().IsUsingGlobalSkin());
  editor.Close();
}

// A host's window that does not exist (gone, or never made): the editor opens nothing and says so, whether or not
// its size was asked for first; the real window opens it afterwards.
TEST_F(EditorSkinState, OpeningInAWindowThatDoesNotExistOpensNothing) {
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, gone);
  XSync(display, False);
  for (const bool sizedFirst : {false, true}) {
    SCOPED_TRACE(sizedFirst);
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    if (sizedFirst) {
      ASSERT_TRUE(editor.OpenHidden());
    }
    EXPECT_FALSE(editor.Open(AsHostWindow(gone)));
    EXPECT_FALSE(editor.GetIsolationView().IsCreated());
    EXPECT_FALSE(editor.GetSkinWindow().IsOpen());
    ASSERT_TRUE(editor.Open(AsHostWindow(host)));
    EXPECT_EQ(Width(editor), 110);
    editor.Close();
  }
}

// Paths a state may not load run the fall-back chain (here: cancelled to the global skin), without hanging.
TEST_F(EditorSkinState, SkinFilesOutsideTheAllowedPlacesFallBack) {
  mkfifo((root + "/data/Skins/fifo.xml").c_str(), 0600);
  Write("/data/Skins/notes.txt", SkinXML(150));
  Write("/data/Skins/folder.xml", "");
  std::filesystem::remove(root + "/data/Skins/folder.xml");
  std::filesystem::create_directory(root + "/data/Skins/folder.xml");
  const std::vector<std::string> paths = {"Skins/gone.xml",
                                          "Skins/folder.xml",
                                          "Skins/fifo.xml",
                                          "Skins/notes.txt",
                                          "Skins/../../elsewhere/valid.xml",
                                          root + "/elsewhere/valid.xml"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    CEditorDialogRecorder recorder;
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    ReadPresetSkin(editor, path.c_str());
    ASSERT_TRUE(editor.Open(AsHostWindow(host)));
    EXPECT_EQ(EditorBoxes(recorder), (Boxes{kSkinError, kLoadingGlobal}));
    EXPECT_EQ(Width(editor), 110);
    EXPECT_TRUE(editor.GetSkinLoader().IsUsingGlobalSkin());
    editor.Close();
  }
  // The same outside file, once picked by the user in the chooser, may come back from a state.
  CEditorDialogRecorder recorder;
  recorder.files.push_back(root + "/elsewhere/valid.xml");
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  ReadPresetSkin(editor, "Skins/gone.xml");
  ASSERT_TRUE(editor.Open(AsHostWindow(host)));
  EXPECT_EQ(Width(editor), 140);
  editor.Close();
  CAudioPluginSkinGUI later;
  later.SetConnections(&connections);
  ReadPresetSkin(later, (root + "/elsewhere/valid.xml").c_str());
  ASSERT_TRUE(later.Open(AsHostWindow(host)));
  EXPECT_EQ(Width(later), 140);
  // A huge version reads like any other.
  CMemDataObject huge;
  huge.WriteInt("version", 2147483647);
  huge.WriteBool("useDefault", true);
  huge.WriteBool("changedSincePresetLoaded", true);
  later.DeSerialize(huge);
  EXPECT_TRUE(later.IsChangedSincePresetLoaded());
}

// The chooser that follows a refused path starts in the Skins folder with nothing selected, so Return cannot
// load the refused file and record it as picked; a path the editor may load is still offered as it was.
TEST_F(EditorSkinState, TheChooserAfterARefusedPathOffersNothingOfIt) {
  struct Row {
    std::string stored;
    std::string chooserStart;
  };
  const std::vector<Row> rows = {
      {"/etc/passwd", root + "/data/Skins/"},
      {root + "/elsewhere/valid.xml", root + "/data/Skins/"},
      {"Skins/../../elsewhere/valid.xml", root + "/data/Skins/"},
      {"Skins/gone.xml", root + "/data/Skins/"},
      // Allowed but broken: offered again, as before.
      {"Skins/bad.xml", root + "/data/Skins/bad.xml"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    CEditorDialogRecorder recorder;
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    ReadPresetSkin(editor, row.stored.c_str());
    ASSERT_TRUE(editor.Open(AsHostWindow(host)));
    EXPECT_EQ(recorder.chooserFiles, std::vector<std::string>{row.chooserStart});
    EXPECT_TRUE(editor.GetSkinLoader().IsUsingGlobalSkin());
    editor.Close();
  }
  // Without the data folder's Skins folder, the user's.
  std::filesystem::create_directory(root + "/user/Skins");
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  EXPECT_EQ(editor.GetSkinLoader().GetSkinsFolder(), root + "/data/Skins");
  std::filesystem::rename(root + "/data/Skins", root + "/data/Skins.away");
  EXPECT_EQ(editor.GetSkinLoader().GetSkinsFolder(), root + "/user/Skins");
  std::filesystem::rename(root + "/data/Skins.away", root + "/data/Skins");
}

TEST_F(EditorSkinState, ReloadsWaitForTheRunLoopAndHostThreadReadsApplyInOrder) {
  CEditorDialogRecorder recorder;
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  ASSERT_TRUE(editor.Open(AsHostWindow(host)));
  ASSERT_EQ(Width(editor), 110);
  // On the GUI thread: the values at once, the reload later.
  ReadPresetSkin(editor, "Skins/preset.xml");
  EXPECT_FALSE(editor.GetSkinLoader().IsUsingGlobalSkin());
  EXPECT_EQ(Width(editor), 110);
  Pump(editor);
  EXPECT_EQ(Width(editor), 120);
  // Two reads from a host thread: both applied, in order.
  std::thread other([&] {
    ReadPresetSkin(editor, "../user/mine.xml");
    CMemDataObject global;
    global.WriteInt("version", 1);
    global.WriteBool("useDefault", true);
    editor.DeSerialize(global);
  });
  other.join();
  EXPECT_EQ(Width(editor), 120);
  Pump(editor);
  EXPECT_EQ(Width(editor), 110);
  EXPECT_TRUE(editor.GetSkinLoader().IsUsingGlobalSkin());
  EXPECT_TRUE(EditorBoxes(recorder).empty());
  // A read posted before the editor closes still lands: the next open loads its skin.
  std::thread before([&] { ReadPresetSkin(editor, "Skins/preset.xml"); });
  before.join();
  editor.Close();
  Pump(editor);
  ASSERT_TRUE(editor.Open(AsHostWindow(host)));
  EXPECT_EQ(Width(editor), 120);
  // A read posted but never run: the editor goes first (the sanitizer build sees a leak otherwise).
  std::thread last([&] { ReadPresetSkin(editor, "Skins/preset.xml"); });
  last.join();
}

// A skin naming every action id gets the editor's actions it may have, and only those.
TEST_F(EditorSkinState, ASkinGetsTheActionsItNamesThatTheConnectionsAllow) {
  const std::vector<std::string> always = {"OpenMenu",   "OpenPresetsMenu", "DisplayAbout",
                                           "OpenManual", "OpenWebsite",     "ResetPresetMIDISettings"};
  const std::vector<std::string> withHistory = {"Undo", "Redo"};
  std::string skin = "<SKIN width='80' height='50'>";
  for (const auto* list : {&always, &withHistory})
    for (const std::string& id : *list) skin += "<INVISIBLE_ACTION_BUTTON action='" + id + "'/>";
  skin += "</SKIN>";
  Write("/data/Skins/global.xml", skin);
  CCountingHistory history;
  for (const bool hasHistory : {false, true}) {
    SCOPED_TRACE(hasHistory);
    CEditorDialogRecorder recorder;
    Orvel::Audio::Plugin::CGUIConnections slots = connections;
    slots.historyManager = hasHistory ? &history : nullptr;
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&slots);
    ASSERT_TRUE(editor.Open(AsHostWindow(host)));
    ASSERT_TRUE(editor.GetSkinWindow().IsOpen());
    auto& objects = editor.GetSkinWindow().GetSkinData().GetSkinModel().GetObjects();
    const auto found = [&](const std::string& id) {
      return Orvel::AppEngine::FindSkinModelObject<Orvel::DataModel::Objects::IConstAction>(&objects, id.c_str(),
                                                                                            false) != nullptr;
    };
    for (const std::string& id : always) EXPECT_TRUE(found(id)) << id;
    for (const std::string& id : withHistory) EXPECT_EQ(found(id), hasHistory) << id;
    // Not named by the skin: not registered.
    EXPECT_FALSE(found("NextPreset"));
    editor.Close();
  }
}

// The skin reaches the plug-in model's objects from the editor's thread only, their companions included: a change
// made on the model's thread is heard on the editor's, a write from the skin lands on the model's object.
TEST_F(EditorSkinState, ASkinUsesThePluginModelsObjectsOnTheEditorsThread) {
  namespace S = Orvel::AppEngine::SkinObject;
  Write("/data/Skins/global.xml",
        "<SKIN width='80' height='50'><PARAM_TEXT param_id='pm.gain' width='40' height='20'/>"
        "<PARAM_TEXT param_id='pm.gain.max' width='40' height='20'/></SKIN>");
  CEditorDialogRecorder recorder;
  CThreadedPluginModel plugin;
  Orvel::Audio::Plugin::CGUIConnections slots = connections;
  slots.pluginModel = &plugin;
  std::atomic<int> heard{0};
  std::thread::id where;
  CCall listener([&] {
    where = std::this_thread::get_id();
    ++heard;
  });
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&slots);
  ASSERT_TRUE(editor.Open(AsHostWindow(host)));
  auto& objects = editor.GetSkinWindow().GetSkinData().GetSkinModel().GetObjects();
  auto* gain = Orvel::AppEngine::FindSkinModelObject<S::Param>(&objects, "pm.gain", false);
  ASSERT_NE(gain, nullptr);
  const auto* max = Orvel::AppEngine::FindSkinModelObject<S::ConstParam>(&objects, "pm.gain.max", false);
  EXPECT_NE(max, nullptr) << "the skin names the companion";
  if (max != nullptr) {
    EXPECT_EQ(max->GetValue(), 10.0);
  }

  gain->GetValueChangedEvent().AddListener(&listener);
  RunOn(plugin.thread, [&] { plugin.gain->SetValue(3); });
  for (int i = 0; i < 500 && heard.load() == 0; ++i) {
    editor.Idle();
    usleep(2000);
  }
  EXPECT_EQ(heard.load(), 1);
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_EQ(gain->GetValue(), 3.0);
  gain->GetValueChangedEvent().RemoveAllListener(&listener);

  gain->SetValue(5);
  double atSource = 0;
  RunOn(plugin.thread, [&] { atSource = plugin.gain->GetValue(); });
  EXPECT_EQ(atSource, 5.0);
  editor.Close();
}

// Records the load steps a derived editor can join, and what the skin's variables held when it was asked.
class CHookedEditor : public CAudioPluginSkinGUI {
 public:
  std::vector<std::string> steps;
  std::string nameSeen;
  std::string ownSeen;

 protected:
  void OnSkinDefines(Orvel::Containers::INamedAttributes& defines) override {
    steps.emplace_back("defines");
    const char* name = defines.GetValue("PLUGIN_NAME");
    nameSeen = name != nullptr ? name : "(none)";
    const char* own = defines.GetValue("HOOK_TEXT");
    ownSeen = own != nullptr ? own : "(none)";
    defines.SetValue("HOOK_TEXT", "from hook");
  }
  void OnSkinPreParsed(Orvel::AppEngine::ISkinModelExposure& /*request*/) override { steps.emplace_back("preparsed"); }
  void OnSkinOpened() override { steps.emplace_back("opened"); }
};

// The skin reads the plug-in's variables, then the editor's own, which win over both the plug-in's and the hook's.
TEST_F(EditorSkinState, SkinVariablesComeFromThePluginThenTheHookThenTheEditor) {
  Write("/data/Skins/global.xml",
        "<SKIN width='80' height='50' name='$PLUGIN_NAME$ $PLUGIN_VERSION$' author='$HOOK_TEXT$' "
        "comment='$PLUGIN_MANUFACTURER$ $EDITOR_TEXT$'></SKIN>");
  CEditorDialogRecorder recorder;
  Orvel::Audio::DSP::CFilterProductInfo product("Maker", "Product", "2.1", "(c)", "", 0);
  Orvel::Audio::Plugin::CGUIConnections slots = connections;
  slots.productInfo = &product;
  CHookedEditor editor;
  editor.SetConnections(&slots);
  editor.SetSkinDefine("EDITOR_TEXT", "mine");
  editor.SetSkinDefine("PLUGIN_MANUFACTURER", "Editor Maker");
  ASSERT_TRUE(editor.Open(AsHostWindow(host)));
  auto& window = editor.GetSkinWindow();
  EXPECT_STREQ(window.GetName(), "Product 2.1");
  EXPECT_STREQ(window.GetAuthor(), "from hook");
  EXPECT_STREQ(window.GetComment(), "Editor Maker mine");
  EXPECT_EQ(editor.nameSeen, "Product");
  EXPECT_EQ(editor.ownSeen, "(none)");
  EXPECT_EQ(editor.steps, (std::vector<std::string>{"defines", "preparsed", "opened"}));

  // An editor define overrides the hook's value at the next load; a failed parse never reports "opened".
  editor.SetSkinDefine("HOOK_TEXT", "editor wins");
  editor.steps.clear();
  ASSERT_TRUE(editor.OpenSkinFile());
  EXPECT_STREQ(window.GetAuthor(), "editor wins");
  Write("/data/Skins/global.xml", "<SKIN><");
  EXPECT_FALSE(editor.OpenSkinFile());
  EXPECT_EQ(editor.steps, (std::vector<std::string>{"defines", "preparsed", "opened", "defines"}));
  editor.Close();
}

}  // namespace
}  // namespace OrvelTest
