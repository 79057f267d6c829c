// MIDI assignments edited in the open editor of a whole engine: through a parameter's context menu and through a
// skin control on the assignment itself. Each is a user edit of the preset: modified, one undo step, kept in the
// saved state. And undo across a state the host loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "core/xml/CXmlDataObject.h"
#include "datamodel/actions/CAction.h"
#include "datamodel/actions/IAction.h"
#include "datamodel/objects/CCaptureParam.h"
#include "gui/light/ILightWidget.h"
#include "platform/responder/CScriptedResponder.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/editor/CGUIControlSetupDialog.h"
#include "plugin/editor/CMIDIAutomSetupCommand.h"
#include "plugin/engine/CAudioPluginInternals.h"
#include "plugin/midicontroller/CMIDIController.h"
#include "tests/editor/CGUIControlSetupDialogTestAccess.h"
#include "tests/editor/EditorDataPaths.h"
#include "tests/editor/EditorDialogRecorder.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/skinui/CGUISkinDataTestAccess.h"
#include "tests/support/ElementAttribute.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "tests/x11/XServerSupport.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::CAudioPluginInternals;
using Orvel::Audio::Plugin::CAudioPluginSkinGUI;
using Orvel::Audio::Plugin::IMIDICCSetting;

// Process-wide settings without a settings file, whose data paths name the test's skin.
class CSkinSettings final : public virtual Orvel::Audio::Plugin::IStaticSettings {
 public:
  explicit CSkinSettings(const std::string& skin) : mPaths(skin), mSettings(&mPaths) {}
  void Init(const ParamInfos& inputs, const ParamInfos& outputs) override {
    if (!mInitialized) mSettings.SetParamInfos(inputs, outputs);
    mInitialized = true;
  }
  Orvel::Audio::Plugin::CAudioPluginDefaultSettings* GetDefaultSettings() override { return &mSettings; }
  const Orvel::Audio::Plugin::IAudioPluginDataPath* GetDataPath() const override { return &mPaths; }

 private:
  CDefaultSkinPath mPaths;
  Orvel::Audio::Plugin::CAudioPluginDefaultSettings mSettings;
  bool mInitialized = false;
};

// The host's side of the engine's one output.
class COutputParams final : public Orvel::Containers::IConstVector<Orvel::DataModel::Objects::IConstCaptureParam> {
 public:
  int GetCount() const override { return 1; }
  const Orvel::DataModel::Objects::IConstCaptureParam& Get(int) const override { return level; }
  Orvel::DataModel::Objects::CCaptureParam level;
};

constexpr int kLeft = 100, kTop = 100;

// An engine over the fake filter (inputs In0 and In1, output Level) with this editor, opened in a host window.
struct EditorEngine {
  EditorEngine(Display* display, CSkinSettings& settings) : display(display) {
    Orvel::Audio::Plugin::PluginDefinition definition;
    definition.filter = new EngineTest::CFakeFilter();
    editor = new CAudioPluginSkinGUI();
    definition.editor = editor;
    engine = std::make_unique<CAudioPluginInternals>(definition, &settings);
    params = std::make_unique<EngineTest::CRawParams>(engine->GetInputParamsInfos());
    engine->ConnectAdapters(params.get(), &outputs, nullptr, nullptr);
    host = MapOverrideHost(display, kLeft, kTop, 200, 100);
    EXPECT_TRUE(editor->Open(AsHostWindow(host)));
    editor->SetVisible(true);
    for (int i = 0; i < 200 && ServerPixel(display, host, 100, 90) != 0x3366CC; ++i) Idle(1);
    EXPECT_EQ(ServerPixel(display, host, 100, 90), 0x3366CCu) << "the skin is shown";
    for (const auto& box : dialogs.boxes) ADD_FAILURE() << box.first << ": " << box.second;
  }
  ~EditorEngine() {
    editor->Close();
    engine->Disconnect();
    DestroyHostWindow(display, host);
  }
  void Idle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) {
      XSync(display, False);
      editor->Idle();
      usleep(2000);
    }
  }
  template <class Interface>
  Interface* Find(const char* id) {
    return Orvel::AppEngine::FindSkinModelObject<Interface>(
        &editor->GetSkinWindow().GetSkinData().GetModel().GetObjects(), id, false);
  }
  // The centre of the skin's one 40 by 40 widget (a switch; the skin lays it out) on the screen, with the pointer
  // come to rest on it as a hand's does before it presses.
  void RestOnSwitch(int& x, int& y) {
    Orvel::Core::C2DPoint at(-1, -1);
    Orvel::AppEngine::CGUISkinDataTestAccess::ForEachLightWidget(editor->GetSkinWindow().GetSkinData(),
                                                                 [&](Orvel::GUI::ILightWidget* widget) {
                                                                   if (widget->GetSize().width == 40)
                                                                     at = widget->GetAbsolutePosition();
                                                                 });
    ASSERT_GE(at.x, 0);
    x = kLeft + static_cast<int>(at.x) + 20;
    y = kTop + static_cast<int>(at.y) + 20;
    XTestFakeMotionEvent(display, -1, x - 5, y - 5, 0);
    XTestFakeMotionEvent(display, -1, x, y, 0);
    Idle(150);
  }
  // The item'th of the menu the action opens chosen, as a user does.
  void Choose(const char* id, int item) {
    auto* action = Find<Orvel::DataModel::Objects::IConstAction>(id);
    ASSERT_NE(action, nullptr);
    Orvel::GUI::CScriptedResponder responder;
    responder.Install();
    responder.AnswerMenuItem(item);
    action->Execute();
    responder.Uninstall();
  }
  IMIDICCSetting& Input(int index) { return engine->GetMIDIController().GetInputSettings().Get(index); }
  IMIDICCSetting& Output(int index) { return engine->GetMIDIController().GetOutputSettings().Get(index); }
  std::string Save() {
    Orvel::Serialization::CXmlDataObject document("Preset", 0);
    EXPECT_TRUE(engine->SerializeState(document));
    char* text = nullptr;
    EXPECT_TRUE(document.SaveToString(text));
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
  }

  Display* display;
  CEditorDialogRecorder dialogs;
  CAudioPluginSkinGUI* editor = nullptr;  // owned by the engine
  std::unique_ptr<CAudioPluginInternals> engine;
  std::unique_ptr<EngineTest::CRawParams> params;
  COutputParams outputs;
  Window host = 0;
};

class EditorMIDIEdits : public testing::Test {
 protected:
  void SetUp() override {
    display = AnchorDisplay();
    if (!display) GTEST_SKIP() << "no X server";
    char pattern[] = "/tmp/orvel-editor-midiedits-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    skin = folder + "/default.xml";
  }
  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  void WriteSkin(const std::string& body) {
    std::ofstream(skin) << "<SKIN background_color='#3366CC' width='200' height='100'>" << body << "</SKIN>";
  }

  Display* display = nullptr;
  std::string folder;
  std::string skin;
};

TEST_F(EditorMIDIEdits, ContextMenuEditsAreOneUndoStepEachAndUndoTakesBackOnlyThatOne) {
  WriteSkin(
      "<INVISIBLE_ACTION_BUTTON action='Show_dsp.input1_ControlSetup' width='20' height='20'/>"
      "<INVISIBLE_ACTION_BUTTON action='Show_dsp.output0_ControlSetup' width='20' height='20'/>");
  struct Row {
    const char* name;
    const char* action;
    int item;
    bool followsDefaults;  // else the preset holds its own settings, MIDI on
    bool changes;
  };
  const Row rows[] = {
      {"MIDI Learn", "Show_dsp.input1_ControlSetup", 0, true, true},
      {"MIDI Unlearn", "Show_dsp.input1_ControlSetup", 1, false, true},
      {"Enable Automation", "Show_dsp.output0_ControlSetup", 2, true, true},
      {"dismissed", "Show_dsp.input1_ControlSetup", -1, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CSkinSettings settings(skin);
    EditorEngine rig(display, settings);
    const bool output = row.action == std::string("Show_dsp.output0_ControlSetup");
    IMIDICCSetting& setting = output ? rig.Output(0) : rig.Input(1);
    auto& useDefaults = output ? rig.engine->GetMIDIOutputDefaultValue() : rig.engine->GetMIDIInputDefaultValue();
    // The edit before, stored as its own step: In0 at 5 (and the preset's own settings).
    if (!row.followsDefaults) {
      useDefaults.SetValue(false);
      setting.SetMIDIEnabled(true);
    }
    rig.params->At(0).SetValue(5);
    rig.engine->GetHistory().Store();
    rig.Idle();
    rig.editor->GetEditorState().SetChangedSincePresetLoaded(false);
    const bool midiBefore = setting.IsMIDIEnabled();
    const bool automationBefore = setting.IsAutomationEnabled();
    const int stepsBefore = rig.engine->GetHistory().GetCount();

    auto* action = rig.Find<Orvel::DataModel::Objects::IConstAction>(row.action);
    ASSERT_NE(action, nullptr);
    Orvel::GUI::CScriptedResponder responder;
    responder.Install();
    if (row.item >= 0)
      responder.AnswerMenuItem(row.item);
    else
      responder.AnswerCancel();
    action->Execute();
    rig.Idle();
    responder.Uninstall();

    const bool changed = setting.IsMIDIEnabled() != midiBefore || setting.IsAutomationEnabled() != automationBefore;
    EXPECT_EQ(changed, row.changes);
    EXPECT_EQ(rig.editor->IsChangedSincePresetLoaded(), row.changes);
    EXPECT_EQ(rig.engine->GetHistory().GetCount(), stepsBefore + (row.changes ? 1 : 0)) << "one undo step";
    EXPECT_EQ(useDefaults.GetValue(), row.followsDefaults && !row.changes) << "the preset's own settings now";
    ASSERT_NE(rig.editor->GetUndoAction(), nullptr);
    EXPECT_TRUE(rig.editor->GetUndoAction()->IsEnabled());
    if (!row.changes) continue;

    rig.editor->GetUndoAction()->Execute();
    rig.Idle();
    EXPECT_EQ(setting.IsMIDIEnabled(), midiBefore) << "the menu's edit is taken back";
    EXPECT_EQ(setting.IsAutomationEnabled(), automationBefore);
    EXPECT_EQ(useDefaults.GetValue(), row.followsDefaults);
    EXPECT_DOUBLE_EQ(rig.params->At(0).GetValue(), 5) << "the edit before stays";
  }
}

TEST_F(EditorMIDIEdits, AnEditInTheSettingsWindowOfTheMenuIsOneUndoStep) {
  if (!HasXTest(display)) GTEST_SKIP() << "no XTest";
  ParkPointer(display);
  WriteSkin("<INVISIBLE_ACTION_BUTTON action='Show_dsp.input1_ControlSetup' width='20' height='20'/>");
  CSkinSettings settings(skin);
  EditorEngine rig(display, settings);
  rig.editor->GetEditorState().SetChangedSincePresetLoaded(false);
  const int steps = rig.engine->GetHistory().GetCount();
  auto* action = rig.Find<Orvel::DataModel::Objects::IConstAction>("Show_dsp.input1_ControlSetup");
  ASSERT_NE(action, nullptr);
  // The window opens at the pointer, which rests on the skin as after a click there.
  XTestFakeMotionEvent(display, -1, kLeft + 30, kTop + 20, 0);
  rig.Idle();
  Orvel::GUI::CScriptedResponder responder;
  responder.Install();
  responder.AnswerMenuItem(Orvel::Audio::Plugin::CMIDIAutomSetupCommand::kItemSettings);
  action->Execute();
  responder.Uninstall();
  rig.Idle();
  EXPECT_FALSE(rig.editor->IsChangedSincePresetLoaded()) << "opening the window changes nothing";
  EXPECT_EQ(rig.engine->GetHistory().GetCount(), steps);

  auto* command = dynamic_cast<Orvel::Audio::Plugin::CMIDIAutomSetupCommand*>(
      dynamic_cast<Orvel::DataModel::Objects::CAction*>(action)->GetCommand());
  ASSERT_NE(command, nullptr);
  ASSERT_NE(command->GetDialog(), nullptr);
  Orvel::GUI::IWidget* midi =
      Orvel::Audio::Plugin::CGUIControlSetupDialogTestAccess::GetControl(*command->GetDialog(), "midiEnabled");
  ASSERT_NE(midi, nullptr);
  ASSERT_TRUE(command->GetDialog()->IsCreated());
  // The window maps and settles, and the pointer rests before the press, as a hand's does.
  rig.Idle(100);
  const Orvel::Core::C2DPoint at = midi->GetScreenPosition();
  const Orvel::Core::C2DSize size = midi->GetSize();
  XTestFakeMotionEvent(display, -1, static_cast<int>(at.x + size.width / 2), static_cast<int>(at.y + size.height / 2),
                       0);
  rig.Idle(150);
  ClickAt(display, static_cast<int>(at.x + size.width / 2), static_cast<int>(at.y + size.height / 2));
  rig.Idle();
  EXPECT_TRUE(rig.Input(1).IsMIDIEnabled());
  EXPECT_FALSE(rig.engine->GetMIDIInputDefaultValue().GetValue()) << "the preset's own settings now";
  EXPECT_TRUE(rig.editor->IsChangedSincePresetLoaded());
  EXPECT_EQ(rig.engine->GetHistory().GetCount(), steps + 1) << "one undo step";
}

TEST_F(EditorMIDIEdits, AnAssignmentSwitchedInTheSkinIsTheUsersAndKeptInTheSavedState) {
  if (!HasXTest(display)) GTEST_SKIP() << "no XTest";
  ParkPointer(display);
  WriteSkin("<INVISIBLE_PARAM_BUTTON param_id='midi.input1.enabled' positions_count='2' width='40' height='40'/>");
  std::string saved;
  {
    CSkinSettings settings(skin);
    EditorEngine rig(display, settings);
    ASSERT_FALSE(rig.Input(1).IsMIDIEnabled());
    // New defaults reach a preset that follows them, and it goes on following them.
    Orvel::Audio::Plugin::CMIDIController defaults(3, 1);
    defaults.GetInputSettings().Get(1).SetNumber(9);
    settings.GetDefaultSettings()->SetInputCCSettings(defaults.GetInputSettings());
    // Past the skin's refresh of the assignment it shows.
    rig.Idle(60);
    EXPECT_EQ(rig.Input(1).GetNumber(), 9);
    EXPECT_TRUE(rig.engine->GetMIDIInputDefaultValue().GetValue());
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(rig.RestOnSwitch(x, y));
    ClickAt(display, x, y);
    rig.Idle();
    EXPECT_TRUE(rig.Input(1).IsMIDIEnabled());
    EXPECT_FALSE(rig.engine->GetMIDIInputDefaultValue().GetValue()) << "no longer the defaults";
    EXPECT_TRUE(rig.engine->GetMIDIOutputDefaultValue().GetValue());
    EXPECT_TRUE(rig.editor->IsChangedSincePresetLoaded());
    saved = rig.Save();
  }
  EXPECT_NE(saved.find("MIDIInputDefault=\"0\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("MIDIInputSettings"), std::string::npos) << saved;

  CSkinSettings settings(skin);
  EditorEngine fresh(display, settings);
  Orvel::Serialization::CXmlDataObject document("Preset", 0);
  ASSERT_TRUE(document.LoadFromBuffer(saved.c_str(), static_cast<unsigned long>(saved.size())));
  ASSERT_TRUE(fresh.engine->DeSerializeState(document));
  fresh.Idle();
  EXPECT_TRUE(fresh.Input(1).IsMIDIEnabled());
  auto* shown = fresh.Find<Orvel::DataModel::Objects::IConstCaptureParam>("midi.input1.enabled");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetValue(), 1.0) << "the fresh editor shows On";
}

// A control change as the host delivers it: the engine moves what it drives, the editor hears of it by its timer.
void SendController(EditorEngine& rig, int channel, int number, int value) {
  Orvel::Audio::MIDI::CMIDIEvent event;
  event.SetSize(3);
  event.GetData()[0] = static_cast<unsigned char>(0xB0 | (channel - 1));
  event.GetData()[1] = static_cast<unsigned char>(number);
  event.GetData()[2] = static_cast<unsigned char>(value);
  Orvel::Audio::Plugin::CMIDICCMessage message;
  rig.engine->HandleMIDIEvent(event, message);
  rig.engine->GetMIDIController().GetLastCCMessage().CopyFrom(message, true);
}

// Input 1's menu behind a button, and a switch of input 2 for a gesture.
constexpr const char* kLearnSkin =
    "<INVISIBLE_ACTION_BUTTON action='Show_dsp.input1_ControlSetup' width='20' height='20'/>"
    "<INVISIBLE_PARAM_BUTTON param_id='dsp.input2' positions_count='2' width='40' height='40'/>";

TEST_F(EditorMIDIEdits, UndoKeepsTheLearnedControllerAndWhatMIDIMovedBeforeAGesture) {
  if (!HasXTest(display)) GTEST_SKIP() << "no XTest";
  ParkPointer(display);
  WriteSkin(kLearnSkin);
  // Steps: A input 1 assigned by hand to controller 50 on any channel (one undo step), L "MIDI Learn" on input
  // 1, C controller 50 on channel 1 (learned, or driving input 1), D a gesture on input 2, U undo, R redo.
  struct Row {
    const char* steps;
    bool learned;      // the assignment is the learned one, else the one set by hand
    bool input2Moved;  // a gesture on input 2 is left
  };
  const Row rows[] = {
      {"LCUR", true, false},  {"LCDU", true, false},  {"LDCU", true, false}, {"LDCUUR", true, false},
      {"ACDU", false, false}, {"ADLCU", false, true},  // a learn that changed nothing: the controller learned makes its
                                                       // step
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.steps);
    CSkinSettings settings(skin);
    EditorEngine rig(display, settings);
    IMIDICCSetting& learned = rig.Input(1);
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(rig.RestOnSwitch(x, y));
    const double input2Before = rig.params->At(2).GetValue();
    double moved = 0;
    bool gestured = false;
    for (const char step : std::string(row.steps)) {
      if (step == 'A') {
        rig.engine->GetMIDIInputDefaultValue().SetValue(false);
        learned.SetMIDIEnabled(true);
        learned.SetChannel(0);
        learned.SetNumber(50);
        rig.engine->GetHistory().Store();
      } else if (step == 'L') {
        ASSERT_NO_FATAL_FAILURE(
            rig.Choose("Show_dsp.input1_ControlSetup", Orvel::Audio::Plugin::CMIDIAutomSetupCommand::kItemLearn));
      } else if (step == 'C') {
        SendController(rig, 1, 50, 100);
        moved = rig.params->At(1).GetValue();
        // Past the editor's timer that hands the message to the learner, as a hand's pause would be.
        rig.Idle(100);
      } else if (step == 'D') {
        ClickAt(display, x, y);
        rig.Idle();
        gestured = gestured || rig.params->At(2).GetValue() != input2Before;
      } else {
        ASSERT_NE(rig.editor->GetUndoAction(), nullptr);
        (step == 'U' ? rig.editor->GetUndoAction() : rig.editor->GetRedoAction())->Execute();
      }
      rig.Idle();
    }
    EXPECT_TRUE(learned.IsMIDIEnabled());
    EXPECT_EQ(learned.GetChannel(), row.learned ? 1 : 0);
    EXPECT_EQ(learned.GetNumber(), 50);
    EXPECT_DOUBLE_EQ(rig.params->At(1).GetValue(), moved) << "what the controller moved stays";
    EXPECT_EQ(gestured, std::string(row.steps).find('D') != std::string::npos);
    EXPECT_EQ(rig.params->At(2).GetValue() != input2Before, row.input2Moved);
    SendController(rig, 1, 50, 10);
    EXPECT_NE(rig.params->At(1).GetValue(), moved) << "the controller still moves input 1";
    const double now = rig.params->At(1).GetValue();
    SendController(rig, 1, 2, 127);
    EXPECT_DOUBLE_EQ(rig.params->At(1).GetValue(), now) << "controller 2 does not";
  }
}

// "MIDI Learn" chosen and chosen again (a learn ended), with or without a controller in between, under undo and
// redo. Steps: A input 1 learned before on channel 3, CC 60 (its own step); X the same assignment switched off;
// L "MIDI Learn" chosen; C controller 70 on channel 1; D a gesture on input 2; U undo; R redo. Input 1 follows
// controller 1 on any channel by default.
TEST_F(EditorMIDIEdits, ALearnEndedWithoutAControllerChangesNothingAndOneLearnIsOneUndoStep) {
  if (!HasXTest(display)) GTEST_SKIP() << "no XTest";
  ParkPointer(display);
  WriteSkin(kLearnSkin);
  struct Row {
    const char* steps;
    bool enabled;
    int channel, number;
    bool followsDefaults;
    int newSteps;  // since the first L
    bool input2Moved;
  };
  const Row rows[] = {
      {"LL", false, 0, 1, true, 0, false},       {"LLU", false, 0, 1, true, 0, false},
      {"LCL", true, 1, 70, false, 1, false},     {"LCLU", false, 0, 1, true, 1, false},
      {"LCLUR", true, 1, 70, false, 1, false},   {"LCLURU", false, 0, 1, true, 1, false},
      {"LCLUURR", true, 1, 70, false, 1, false}, {"LCLURUUR", true, 1, 70, false, 1, false},
      {"ALL", true, 3, 60, false, 0, false},     {"ALCLU", true, 3, 60, false, 1, false},
      {"ALCLUR", true, 1, 70, false, 1, false},  {"ALLU", false, 0, 1, true, 0, false},
      {"XLL", false, 3, 60, false, 0, false},    {"XLCLU", false, 3, 60, false, 1, false},
      {"XLCLUR", true, 1, 70, false, 1, false},  {"LDL", false, 0, 1, true, 2, true},
      {"LDLU", false, 0, 1, true, 2, false},     {"LDLUU", false, 0, 1, true, 2, false},
      {"LDLUURR", false, 0, 1, true, 2, true},   {"LCDLUU", false, 0, 1, true, 2, false},
      {"LCDLUUR", true, 1, 70, false, 2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.steps);
    CSkinSettings settings(skin);
    EditorEngine rig(display, settings);
    IMIDICCSetting& setting = rig.Input(1);
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(rig.RestOnSwitch(x, y));
    ASSERT_FALSE(setting.IsMIDIEnabled());
    ASSERT_EQ(setting.GetNumber(), 1);
    const double input2Before = rig.params->At(2).GetValue();
    int steps = -1;
    bool modifiedBefore = false;
    for (const char step : std::string(row.steps)) {
      if (step == 'L' && steps < 0) {
        steps = rig.engine->GetHistory().GetCount();
        modifiedBefore = rig.editor->IsChangedSincePresetLoaded();
      }
      if (step == 'A' || step == 'X') {
        rig.engine->GetMIDIInputDefaultValue().SetValue(false);
        setting.SetMIDIEnabled(step == 'A');
        setting.SetChannel(3);
        setting.SetNumber(60);
        rig.engine->GetHistory().Store();
      } else if (step == 'L') {
        ASSERT_NO_FATAL_FAILURE(
            rig.Choose("Show_dsp.input1_ControlSetup", Orvel::Audio::Plugin::CMIDIAutomSetupCommand::kItemLearn));
      } else if (step == 'C') {
        SendController(rig, 1, 70, 100);
        rig.Idle(100);
      } else if (step == 'D') {
        ClickAt(display, x, y);
      } else {
        (step == 'U' ? rig.editor->GetUndoAction() : rig.editor->GetRedoAction())->Execute();
      }
      rig.Idle();
    }
    EXPECT_EQ(setting.IsMIDIEnabled(), row.enabled);
    EXPECT_EQ(setting.GetChannel(), row.channel);
    EXPECT_EQ(setting.GetNumber(), row.number);
    EXPECT_EQ(rig.engine->GetMIDIInputDefaultValue().GetValue(), row.followsDefaults);
    EXPECT_EQ(rig.engine->GetHistory().GetCount() - steps, row.newSteps) << "undo steps";
    EXPECT_EQ(rig.params->At(2).GetValue() != input2Before, row.input2Moved);
    if (std::string(row.steps).ends_with("LL")) {
      EXPECT_EQ(rig.editor->IsChangedSincePresetLoaded(), modifiedBefore) << "the preset's modified mark too";
    }
    const std::string saved = rig.Save();
    EXPECT_EQ(ElementAttribute(saved, "Preset", "MIDIInputDefault"), row.followsDefaults ? "1" : "0");
    if (!row.followsDefaults) {
      EXPECT_EQ(ElementAttribute(saved, "setting1", "midiEnabled"), row.enabled ? "1" : "0");
      EXPECT_EQ(ElementAttribute(saved, "setting1", "channel"), std::to_string(row.channel));
      EXPECT_EQ(ElementAttribute(saved, "setting1", "number"), std::to_string(row.number));
    }
    // Only what the assignment names moves input 1.
    const double before = rig.params->At(1).GetValue();
    SendController(rig, 1, 1, 127);
    SendController(rig, 5, 60, 127);
    EXPECT_DOUBLE_EQ(rig.params->At(1).GetValue(), before) << "neither the default controller nor another channel";
    SendController(rig, row.channel == 0 ? 9 : row.channel, row.number, 3);
    EXPECT_EQ(rig.params->At(1).GetValue() != before, row.enabled) << "the assignment drives it";
  }
}

// A state the host loads is one undo step: undo and redo give the state just before it or the loaded one, whole.
// Input 2 is the band a hand sets, input 1 what the host's automation moves. Steps: g a gesture on input 2 (6.4,
// then 12.8); a the host's automation sets input 1 to -3; L the host loads its state (input 1 at 5, input 2 at 0)
// on the editor's thread, W from another thread, C while the editor is closed (then it opens again); U, R a click
// on undo and redo.
TEST_F(EditorMIDIEdits, AStateTheHostLoadsIsOneUndoStepThatUndoAndRedoGiveWhole) {
  WriteSkin("");
  struct Row {
    const char* steps;
    double band, other;
    bool canUndo, canRedo;
  };
  const Row rows[] = {
      {"ggLU", 12.8, 0, true, true},  {"ggLUR", 0, 5, true, false},    {"ggLUU", 6.4, 0, true, true},
      {"ggLUURR", 0, 5, true, false}, {"ggLURUU", 6.4, 0, true, true}, {"ggWU", 12.8, 0, true, true},
      {"ggWUR", 0, 5, true, false},   {"ggWUU", 6.4, 0, true, true},   {"ggCU", 12.8, 0, true, true},
      {"ggCUR", 0, 5, true, false},   {"gaLU", 6.4, -3, true, true},   {"ggLaU", 12.8, 0, true, true},
      {"ggLaUR", 0, -3, true, false}, {"ggUULU", 0, 0, false, true},   {"ggUULUR", 0, 5, true, false},
      {"L", 0, 5, false, false},      {"W", 0, 5, false, false},  // before any gesture: nothing to undo
      {"LgU", 0, 5, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.steps);
    CSkinSettings settings(skin);
    EditorEngine rig(display, settings);
    auto& band = rig.params->At(2);
    auto& other = rig.params->At(1);
    other.SetValue(5);
    const std::string loaded = rig.Save();
    other.SetValue(0);
    auto& data = rig.editor->GetSkinWindow().GetSkinData();
    auto load = [&] {
      Orvel::Serialization::CXmlDataObject document("Preset", 0);
      ASSERT_TRUE(document.LoadFromBuffer(loaded.c_str(), static_cast<unsigned long>(loaded.size())));
      EXPECT_TRUE(rig.engine->LoadHostState(document));
    };
    int gestures = 0;
    for (const char step : std::string(row.steps)) {
      if (step == 'g') {
        data.BeginCapture();
        band.SetValue(++gestures == 1 ? 6.4 : 12.8);
        rig.editor->GetSkinWindow().mChangeRecordCommand.Execute();
        data.EndCapture();
      } else if (step == 'a') {
        other.SetValue(-3);
      } else if (step == 'L') {
        load();
      } else if (step == 'W') {
        std::thread(load).join();
      } else if (step == 'C') {
        rig.editor->Close();
        load();
        ASSERT_TRUE(rig.editor->Open(AsHostWindow(rig.host)));
      } else {
        data.BeginCapture();
        (step == 'U' ? rig.editor->GetUndoAction() : rig.editor->GetRedoAction())->Execute();
        rig.Idle();
        data.EndCapture();
      }
      rig.Idle();
    }
    EXPECT_DOUBLE_EQ(band.GetValue(), row.band);
    EXPECT_DOUBLE_EQ(other.GetValue(), row.other);
    EXPECT_EQ(rig.engine->GetHistory().CanUndo(), row.canUndo);
    EXPECT_EQ(rig.engine->GetHistory().CanRedo(), row.canRedo);
  }
}

}  // namespace
}  // namespace OrvelTest
