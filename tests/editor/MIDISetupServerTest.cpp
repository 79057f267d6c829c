// The MIDI settings pane and the control setup dialog in windows of a real server, driven with XTest: clicks on
// "Learn" and the masters, a typed channel, a list choice, the dialog's gestures, Escape, reopening and changes
// from another thread; pictures of both panes with the Dual build's parameters and of the dialog.
#include <gtest/gtest.h>
#include <poll.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "gui/menu/CPopupMenu.h"
#include "gui/native/CNativeHost.h"
#include "gui/views/CViewNode.h"
#include "gui/window/CWindow.h"
#include "platform/responder/CScriptedResponder.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/editor/CGUIControlSetupDialog.h"
#include "plugin/editor/CMIDIAutomSetupCommand.h"
#include "plugin/editor/CMIDICCSettingsPane.h"
#include "plugin/midicontroller/CMIDIController.h"
#include "plugin/paths/CAudioPluginFilePathsBase.h"
#include "plugin/values/TValue.h"
#include "tests/editor/CGUIControlSetupDialogTestAccess.h"
#include "tests/editor/EditorDataPaths.h"
#include "tests/editor/EditorDialogRecorder.h"
#include "tests/editor/MIDISetupSupport.h"
#include "tests/x11/XTestServer.h"
#include "tools/common/BitmapPng.h"
#include "widgets/CGUIParamTextControl.h"
#include "widgets/CGUISysParamCheckBox.h"
#include "widgets/CGUISysParamDropDownList.h"
#include "widgets/CGUISysParamTextEditBox.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/windowing/CGuiPump.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::BoolValue;
using Orvel::Audio::Plugin::CGUIControlSetupDialog;
using Orvel::Audio::Plugin::CGUIControlSetupDialogTestAccess;
using Orvel::Audio::Plugin::CMIDIAutomSetupCommand;
using Orvel::Audio::Plugin::CMIDICCSettingsPane;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DSize;
using Orvel::DataModel::GUIWidgets::CGUISysParamCheckBox;
using Orvel::DataModel::GUIWidgets::CGUISysParamDropDownList;
using Orvel::DataModel::GUIWidgets::CGUISysParamTextEditBox;

// Adds nothing but a way to create a plain top-level window; what it shows comes from the
// fixture's content widget.
class COwnerWindow final : public Orvel::GUI::CWindow {
 protected:
  bool DoCreate(Orvel::GUI::WindowSystem::WindowHandle parent) override { return CreateWindow(parent); }
};

// Writes the view tree's picture; true when written.
bool Shoot(Orvel::Core::ViewHandle view, C2DSize size, const char* file) {
  // The picture is painted from the view tree into a bitmap of our own and not read from the
  // screen, so other windows lying on top cannot spoil it. The handle must be a CViewNode.
  Orvel::Graphics::CDIBBitmap picture(size, 32);
  Orvel::GUI::PaintViewTree(static_cast<Orvel::GUI::CViewNode*>(view), picture,
                            Orvel::Core::C2DRectangle(C2DPoint(), size));
  return Orvel::Tools::WriteBitmapPng(picture, file, "plugineditor_midisetup_x11_tests");
}

// Owns one focused window for the panes and dialogs. Input takes the whole way through the server,
// so each test alternates between sending events and letting the loop handle them.
class MIDISetupServer : public CXTestServer {
 protected:
  void SetUp() override {
    CXTestServer::SetUp();
    // A skip in the base class only leaves the base's own SetUp, so this one has to stop by itself
    // before it uses the display.
    if (IsSkipped()) return;
    ParkPointer(display);
    content.SetSize(C2DSize(720, 560));
    owner.SetContent(&content, false);
    owner.SetTitle("MIDI setup");
    owner.SetPosition(C2DPoint(40, 40));
    ASSERT_TRUE(owner.CreateWithParent(nullptr));
    owner.SetFocus(true);
    // Simulated keys go to whichever window has the focus, so no test may start typing before the
    // server has given it to us.
    ASSERT_TRUE(PumpUntil([&] { return owner.HasFocus(); }));
  }
  void TearDown() override {
    // Also runs after a skipped SetUp, when there is no display to settle on.
    if (display == nullptr) return;
    if (owner.IsCreated()) owner.Close();
    Settle(4);
    // Takes the content back from the window before both members are destroyed.
    owner.SetContent(nullptr, false);
  }
  // Each round lets the server finish what was sent, handles the events that came back, and waits
  // 5 ms for later ones; the default of 10 rounds takes at least 50 ms. Passing False to XSync
  // keeps queued events, where True would throw them away.
  void Settle(int rounds = 10) {
    for (int i = 0; i < rounds; ++i) {
      XSync(display, False);
      Orvel::GUI::WindowSystem::PumpGUI(loop);
      poll(nullptr, 0, 5);
    }
  }
  // A click at the middle of a native widget of ours, through the server.
  void Click(Orvel::GUI::IWidget& widget) {
    // Asked anew for each click, since scrolling and reopening move the widgets. A widget 20 wide
    // at x 100 is hit at 110.
    const C2DPoint at = widget.GetScreenPosition();
    const C2DSize size = widget.GetSize();
    ClickAt(display, at.x + size.width / 2, at.y + size.height / 2);
    Settle(6);
  }
  void Type(const std::string& text) {
    // For letters and digits the key symbol has the same number as the character, so '1' can be
    // cast directly. The Return afterwards makes the field take the text.
    for (char c : text) Key(c == '-' ? XK_minus : static_cast<KeySym>(c));
    Key(XK_Return);
    Settle(4);
  }

  // Declared before the window so that it outlives it.
  Orvel::GUI::CCustomWidget content;
  COwnerWindow owner;
};

// Runs each kind of control once per direction, with one setting for every parameter. The order
// matters: scrolling goes back to the top before the first click, and greying the table comes last
// because nothing in it can be clicked afterwards.
TEST_F(MIDISetupServer, PanesOfTheDualBuildRespondToClicksTypingAndListChoices) {
  for (bool output : {false, true}) {
    SCOPED_TRACE(output ? "Control Output" : "Control Input");
    CParamList params;
    params.AddDual(output);
    ASSERT_GT(params.GetCount(), 0);
    CSettingList settings(params.GetCount(), !output);
    for (int i = 0; i < params.GetCount(); ++i) {
      // Each setting spans its parameter's own range, so the pictures show limits that fit the
      // parameter.
      settings.Get(i).SetMin(params.items[static_cast<size_t>(i)]->GetInfo().GetMin());
      settings.Get(i).SetMax(params.items[static_cast<size_t>(i)]->GetInfo().GetMax());
    }
    Orvel::Audio::Plugin::CMIDICCMessage message;
    BoolValue global(false);
    CMIDICCSettingsPane pane(message, &params, &settings, &global);
    pane.SetOutputPane(output);
    pane.SetPosition(C2DPoint(10, 10));
    pane.SetSize(C2DSize(700, 540));
    ASSERT_TRUE(pane.Create(content));
    Settle();

    const std::string name = output ? "midisetup-pane-output" : "midisetup-pane-input";
    EXPECT_TRUE(Shoot(owner.GetContentView(), C2DSize(720, 560), (name + ".png").c_str()));
    // The table's end, scrolled into view.
    pane.ScrollLines(1000, 1000);
    Settle();
    EXPECT_TRUE(Shoot(owner.GetContentView(), C2DSize(720, 560), (name + "-end.png").c_str()));
    // Rows 0 and 1 and the master are clicked below at their screen positions, so they must be in
    // view again.
    pane.ScrollLines(-1000, -1000);
    Settle();

    // "Learn" in the second row takes the message at once.
    message.SetChannel(3);
    message.SetNumber(44);
    Click(*pane.GetRow(1).learn);
    EXPECT_TRUE(dynamic_cast<CGUISysParamCheckBox&>(*pane.GetRow(1).learn).IsChecked());
    EXPECT_EQ(settings.Get(1).GetChannel(), 3);
    EXPECT_EQ(settings.Get(1).GetNumber(), 44);
    // Ends learning, so row 1 no longer depends on the message in the steps that follow.
    Click(*pane.GetRow(1).learn);

    // The MIDI master switches every row.
    Click(*pane.GetMasterRow().midi);
    for (int i = 0; i < settings.GetCount(); ++i) EXPECT_TRUE(settings.Get(i).IsMIDIEnabled()) << i;

    // A typed channel in the first row.
    Click(*pane.GetRow(0).channel);
    auto& field = dynamic_cast<CGUISysParamTextEditBox&>(*pane.GetRow(0).channel);
    // The click gives the field the focus; selecting everything makes the typed text replace the
    // old channel and not join it.
    field.SelectAll();
    Type("11");
    EXPECT_EQ(settings.Get(0).GetChannel(), 11);

    // A response picked from the list (the menu answered by script).
    Orvel::GUI::CScriptedResponder responder;
    // The answer has to be waiting before the click, because the list asks for it while the click
    // is handled.
    responder.Install();
    responder.AnswerMenuItem(0);
    Click(*pane.GetRow(0).curve);
    Settle(10);
    EXPECT_EQ(settings.Get(0).GetCurve(), 0);
    responder.Uninstall();

    // "Use global setting" greys the table visibly.
    global.SetValue(false);
    Click(*pane.GetUseGlobalBox());
    EXPECT_TRUE(global.GetValue());
    EXPECT_FALSE(pane.GetRow(0).midi->IsEnabled());
    Settle();
    EXPECT_TRUE(Shoot(owner.GetContentView(), C2DSize(720, 560), (name + "-global.png").c_str()));
    // Done while the content, settings and message still exist, and before the next direction puts
    // its own pane in the same place.
    pane.Destroy();
    Settle(4);
  }
}

// Answers the menu from a script.
class CScriptedCommand final : public CMIDIAutomSetupCommand {
 public:
  using CMIDIAutomSetupCommand::CMIDIAutomSetupCommand;
  int choice = -1;
  // Where the command believes the pointer to be; the tests change it to open the dialog somewhere
  // else.
  C2DPoint mouse{30, 30};

 protected:
  // Returns at once, so no menu appears and the settings choice leads straight to the dialog.
  int ShowMenu(Orvel::GUI::CPopupMenu& /*menu*/, const C2DPoint& /*point*/) override { return choice; }
  C2DPoint GetMousePosition() override { return mouse; }
};

// What a control's setup dialog needs, with the command that opens it. The command comes last and
// is therefore destroyed first, ahead of everything it and its dialog refer to.
struct DialogRig {
  DialogRig(Orvel::GUI::IWidget& window, bool output, const char* unit)
      : setting(!output), flag(true), gain(2, "Gain (1)", unit, "", nullptr, -24, 24, 0) {
    // Gives values one decimal, so -12 reads "-12.0"; the unit follows after a space when there is
    // one.
    gain.SetValueToText(new Orvel::DataModel::Objects::CParamValueToText("%.1f", false, "{value}"), true);
    command = std::make_unique<CScriptedCommand>(window, setting, &message, gain, &bracket, &flag, output, &report);
  }
  // Goes the way a user does, through the menu's settings item. Later calls return the same
  // dialog, so a pointer from the first call stays good until the command is deleted.
  CGUIControlSetupDialog* Open(C2DPoint mouse = {30, 30}) {
    command->choice = CMIDIAutomSetupCommand::kItemSettings;
    command->mouse = mouse;
    command->Execute();
    return command->GetDialog();
  }
  Orvel::Audio::Plugin::CMIDICCSetting setting;
  Orvel::Audio::Plugin::CMIDICCMessage message;
  Orvel::Core::TValue<bool, Orvel::Core::CEventProvider> flag;
  Orvel::DataModel::Objects::CParamInfo gain;
  CBracketLog bracket;
  CRunCounter report;
  std::unique_ptr<CScriptedCommand> command;
};

// One dialog is taken through its whole life: edits, outside changes, learning, Escape, reopening,
// and deletion of its command while open. The steps build on each other, as in the number 77 that
// has to survive to the end.
TEST_F(MIDISetupServer, ControlSetupDialogEditsLiveInGesturesAndReopensWithCurrentValues) {
  for (bool output : {false, true}) {
    SCOPED_TRACE(output ? "output" : "input");
    // The output runs without a unit, which shows that no space is left behind the number.
    DialogRig rig(content, output, output ? "" : "dB");
    CGUIControlSetupDialog* dialog = rig.Open();
    ASSERT_NE(dialog, nullptr);
    Settle();
    ASSERT_TRUE(dialog->IsCreated());
    EXPECT_STREQ(dialog->GetTitle(), "\"Gain (1)\" - MIDI & Automation Settings");
    EXPECT_EQ(CGUIControlSetupDialogTestAccess::GetControl(*dialog, "automationEnabled") != nullptr, output);
    for (const char* id : {"midiEnabled", "channel", "number", "learn", "curve"}) {
      EXPECT_NE(CGUIControlSetupDialogTestAccess::GetControl(*dialog, id), nullptr) << id;
    }
    // The limits are light controls and are looked up separately from the native ones. A missing
    // control or null text becomes "(none)", so the comparison fails with a readable message.
    const auto text = [&](const char* id) {
      auto* light = dynamic_cast<Orvel::DataModel::GUIWidgets::CGUIParamTextControl*>(
          CGUIControlSetupDialogTestAccess::GetLightControl(*dialog, id));
      const char* value = light != nullptr ? light->GetTextViewer().GetValue() : nullptr;
      return std::string(value != nullptr ? value : "(none)");
    };
    // Set after the dialog has opened, so the texts can only be right if they follow the setting.
    rig.setting.SetMin(-12);
    rig.setting.SetMax(6);
    EXPECT_EQ(text("min"), output ? "-12.0" : "-12.0 dB");
    EXPECT_EQ(text("max"), output ? "6.0" : "6.0 dB");
    EXPECT_TRUE(Shoot(dialog->GetContentView(), dialog->GetContent()->GetSize(),
                      output ? "midisetup-dialog-output.png" : "midisetup-dialog-input.png"));

    // One gesture each: a click, a typed channel, a list choice.
    int changes = 0;
    CRunCounter changeCounter;
    // Added after the limits were changed, so just the three edits below are counted, one for each
    // gesture.
    dialog->GetChangeEvent().AddListener(&changeCounter);
    rig.bracket.log.clear();
    Click(*CGUIControlSetupDialogTestAccess::GetControl(*dialog, "midiEnabled"));
    EXPECT_TRUE(rig.setting.IsMIDIEnabled());
    // One opening and one closing mark: a click is a complete gesture of its own.
    EXPECT_EQ(rig.bracket.log, "()");
    EXPECT_EQ(changeCounter.runs, ++changes);
    EXPECT_FALSE(rig.flag.GetValue()) << "an edit in the dialog leaves the defaults";

    // A typed channel: Return writes it and ends its gesture; the focus then goes to the list.
    rig.bracket.log.clear();
    Click(*CGUIControlSetupDialogTestAccess::GetControl(*dialog, "channel"));
    dynamic_cast<CGUISysParamTextEditBox&>(*CGUIControlSetupDialogTestAccess::GetControl(*dialog, "channel"))
        .SelectAll();
    Type("0");
    Settle();
    EXPECT_EQ(rig.setting.GetChannel(), 0) << "0 is any channel for an input and still stored for an output";
    // Return has to close the gesture by itself, while the field still has the focus; waiting for
    // the focus to leave would keep the host's capture open.
    EXPECT_EQ(rig.bracket.log, "()");
    EXPECT_EQ(changeCounter.runs, ++changes);

    Orvel::GUI::CScriptedResponder responder;
    responder.Install();
    responder.AnswerMenuItem(12);
    Click(*CGUIControlSetupDialogTestAccess::GetControl(*dialog, "curve"));
    Settle(10);
    responder.Uninstall();
    EXPECT_EQ(rig.setting.GetCurve(), 12);
    // The log is deliberately not cleared after the typed channel. A second closing mark from the
    // field losing its focus would show up here.
    EXPECT_EQ(rig.bracket.log, "()()") << "the field's gesture, then the list's";
    EXPECT_EQ(changeCounter.runs, ++changes);

    // A change made elsewhere, also on another thread, shows at once.
    rig.setting.SetNumber(33);
    EXPECT_EQ(dynamic_cast<CGUISysParamTextEditBox&>(*CGUIControlSetupDialogTestAccess::GetControl(*dialog, "number"))
                  .GetFieldText(),
              "33");
    // Joined first, so the value is certainly set; the loop then gets its turn, as the text of a
    // change from another thread may have to wait for it.
    std::thread([&] { rig.setting.SetNumber(34); }).join();
    Settle(4);
    EXPECT_EQ(dynamic_cast<CGUISysParamTextEditBox&>(*CGUIControlSetupDialogTestAccess::GetControl(*dialog, "number"))
                  .GetFieldText(),
              "34");

    // Learning, then Escape: closed and no longer learning.
    Click(*CGUIControlSetupDialogTestAccess::GetControl(*dialog, "learn"));
    EXPECT_TRUE(dialog->GetLearner().IsEnabled());
    rig.message.SetNumber(77);
    EXPECT_EQ(rig.setting.GetNumber(), 77);
    // The counter covers the edits only, not the closing or the second opening.
    dialog->GetChangeEvent().RemoveAllListener(&changeCounter);
    Key(XK_Escape);
    Settle(10);
    EXPECT_FALSE(dialog->IsCreated());
    // Closing must also end learning, or a hidden dialog would go on changing the setting: 78 is
    // sent and 77 stays.
    EXPECT_FALSE(dialog->GetLearner().IsEnabled());
    rig.message.SetNumber(78);
    EXPECT_EQ(rig.setting.GetNumber(), 77);

    // Reopened at a new place: the same dialog with the current values.
    rig.setting.SetChannel(9);
    CGUIControlSetupDialog* again = rig.Open({60, 50});
    Settle();
    EXPECT_EQ(again, dialog);
    ASSERT_TRUE(again->IsCreated());
    EXPECT_EQ(dynamic_cast<CGUISysParamTextEditBox&>(*CGUIControlSetupDialogTestAccess::GetControl(*again, "channel"))
                  .GetFieldText(),
              "9");
    EXPECT_EQ(dynamic_cast<CGUISysParamDropDownList&>(*CGUIControlSetupDialogTestAccess::GetControl(*again, "curve"))
                  .GetSelectedIndex(),
              12);

    // The command goes with the dialog open and learning.
    Click(*CGUIControlSetupDialogTestAccess::GetControl(*again, "learn"));
    EXPECT_TRUE(again->GetLearner().IsEnabled());
    // From here on both dialog pointers are dead. The message still exists, and sending 5 shows
    // that the deleted learner no longer listens.
    rig.command.reset();
    Settle(4);
    rig.message.SetNumber(5);
    EXPECT_EQ(rig.setting.GetNumber(), 77);
  }
}

// The limits are bad before the dialog exists, so its first layout and formatting meet them. Some
// text must appear for NaN; which text is left open.
TEST_F(MIDISetupServer, BadLimitsAreShownWithoutHarm) {
  DialogRig rig(content, false, "dB");
  rig.setting.SetMin(std::numeric_limits<double>::quiet_NaN());
  rig.setting.SetMax(std::numeric_limits<double>::infinity());
  CGUIControlSetupDialog* dialog = rig.Open();
  Settle();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->IsCreated());
  auto* min = dynamic_cast<Orvel::DataModel::GUIWidgets::CGUIParamTextControl*>(
      CGUIControlSetupDialogTestAccess::GetLightControl(*dialog, "min"));
  ASSERT_NE(min, nullptr);
  ASSERT_NE(min->GetTextViewer().GetValue(), nullptr);
  EXPECT_GT(std::string(min->GetTextViewer().GetValue()).size(), 0u);
  // Closed and settled while the rig is alive, so no late event finds the setting gone.
  dialog->Close();
  Settle(4);
}

// The host binding's writable parameters.
class CInputParamList final : public Orvel::Containers::IVector<Orvel::DataModel::Objects::ICaptureParam> {
 public:
  // Each parameter is allocated separately, so references handed out by Get stay valid whatever
  // the vector does.
  explicit CInputParamList(int count) {
    for (int i = 0; i < count; ++i) items.push_back(std::make_unique<CCaptureParam>());
  }
  int GetCount() const override { return static_cast<int>(items.size()); }
  const Orvel::DataModel::Objects::ICaptureParam& Get(int index) const override {
    return *items[static_cast<size_t>(index)];
  }
  Orvel::DataModel::Objects::ICaptureParam& Get(int index) override { return *items[static_cast<size_t>(index)]; }
  std::vector<std::unique_ptr<CCaptureParam>> items;
};

// Each case writes a skin that names one action and opens the editor on it. Whether the action
// exists is checked twice, in the skin's model and in the reported errors, and the two must agree.
TEST_F(MIDISetupServer, TheEditorRegistersTheActionsOfExistingSettingsOnlyWithAMIDIController) {
  // mkdtemp writes the final name into this array, so it cannot be a string literal.
  char pattern[] = "/tmp/orvel-midisetup-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  // Comes before the skin is written, since a file stream does not create missing folders.
  std::filesystem::create_directories(folder + "/data/Skins");
  const std::string skin = folder + "/data/Skins/default.xml";
  CDefaultSkinPath data(skin);
  CInputParamList params(3);
  Orvel::Audio::Plugin::CMIDIController midi(3, 0);
  Window host = MapHostWindow(display, 200, 100);
  struct Case {
    int index;
    bool controller;
    bool registered;
  };
  // A skin naming an action that is not there does not load.
  const Case cases[] = {{1, true, true}, {2, true, true}, {3, true, false}, {1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << (c.controller ? "" : ", no MIDI controller"));
    // Index 2 gives "Show_dsp.input2_ControlSetup".
    const std::string id = "Show_dsp.input" + std::to_string(c.index) + "_ControlSetup";
    // The stream is a temporary, closed at the end of the statement, so the editor reads a
    // complete file. Each case overwrites the one before.
    std::ofstream(skin) << "<SKIN width='120' height='40'><INVISIBLE_ACTION_BUTTON action='" << id
                        << "' width='20' height='20'/></SKIN>";
    // New for each case, so an error box from an earlier skin cannot be taken for this one's.
    CEditorDialogRecorder recorder;
    Orvel::Audio::Plugin::CGUIConnections connections;
    connections.dataPath = &data;
    connections.inputParams = &params;
    if (c.controller) connections.midiController = &midi;
    Orvel::Audio::Plugin::CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    // The editor opens in any case; a skin that cannot load is reported.
    editor.Open(AsHostWindow(host));
    // Looked up while the editor is open, in the model of the skin it has just tried to load.
    const auto* action = Orvel::AppEngine::FindSkinModelObject<Orvel::DataModel::Objects::IConstAction>(
        &editor.GetSkinWindow().GetSkinData().GetModel().GetObjects(), id.c_str(), false);
    EXPECT_EQ(action != nullptr, c.registered);
    bool named = false;
    for (const auto& box : recorder.boxes)
      named = named || box.second.find(id + ": Unknown identifier") != std::string::npos;
    // Only a box naming this very id counts, so an unrelated error neither hides a missing report
    // nor passes for one.
    EXPECT_EQ(named, !c.registered);
    editor.Close();
    editor.SetConnections(nullptr);
  }
  DestroyHostWindow(display, host);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace OrvelTest
