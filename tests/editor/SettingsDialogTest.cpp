// The settings dialog and its "General" pane in windows of a real server: tabs per mode, how the window closes,
// the remembered tab, greying, browsing and typed refresh rates, and pictures of both modes to look at. The MIDI
// tabs hold stand-in panes here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/serialization/CMemDataObject.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/native/CNativeHost.h"
#include "gui/views/CViewNode.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowUtils.h"
#include "plugin/editor/CPluginSettingsDialog.h"
#include "plugin/midi/CMIDICCMessage.h"
#include "plugin/midi/MIDICCSettingsCollections.h"
#include "plugin/paths/CPickedFiles.h"
#include "tests/editor/EditorDialogRecorder.h"
#include "tests/editor/MIDISetupSupport.h"
#include "tests/support/CallCommand.h"
#include "tools/common/BitmapPng.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/x11/XTestServer.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::BoolValue;
using Orvel::Audio::Plugin::CMIDIPaneArgs;
using Orvel::Audio::Plugin::CPluginSettingsDialog;
using Orvel::Audio::Plugin::DoubleValue;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Serialization::CMemDataObject;

class CNoParams final : public Orvel::Audio::Plugin::SettingsParams {
 public:
  int GetCount() const override { return 0; }
  const Orvel::DataModel::TIConstCaptureObject<double, Orvel::DataModel::Objects::IConstParamInfo>& Get(
      int) const override {
    // Get must return a reference and there is no object to refer to, so a lookup ends the run at
    // once instead of handing back something invalid.
    std::abort();
  }
};

// A MIDI tab's stand-in: a flat page telling which one it is.
class CStandInPane final : public Orvel::GUI::CCustomWidget {
 public:
  explicit CStandInPane(bool output) : output(output) {}
  void OnDraw(const Orvel::GUI::CWidgetDrawContext& context) override {
    // The two directions get different fills and texts, so a picture shows at once if the dialog
    // swapped its panes.
    context.surface.SetFillColor(output ? Orvel::Graphics::CRGBColor{232, 240, 250}
                                        : Orvel::Graphics::CRGBColor{240, 250, 232});
    context.surface.FillRectangle(context.dirty);
    context.surface.SetPenColor(Orvel::Graphics::CRGBColor{60, 60, 60});
    context.surface.DrawText(output ? "(MIDI output pane)" : "(MIDI input pane)", Orvel::Core::C2DPoint(20, 20));
  }
  bool output;
};

// Has the signature the dialog's pane factory argument needs. The direction it is asked for is
// kept in the pane, where TabsFollowTheNumbersOfSettings reads it back.
std::unique_ptr<Orvel::GUI::CWidget> MakeStandIn(const CMIDIPaneArgs& args) {
  return std::make_unique<CStandInPane>(args.output);
}

// What one dialog edits; preset mode has the flags, global mode the refresh rate.
struct CInputs {
  // The two numbers are how many settings each direction has, and the dialog derives its tabs from
  // them.
  CInputs(int inputs, int outputs, bool preset) : input(inputs), output(outputs), preset(preset) {}
  // The mode is told by which pointers are null: preset mode passes the three flags and no refresh
  // rate, global mode the reverse. The dialog is given the addresses of members, so this object
  // has to outlive it; the tests declare it first, which destroys the dialog first.
  std::unique_ptr<CPluginSettingsDialog> Make() {
    return std::make_unique<CPluginSettingsDialog>(message, skinPath, params, input, params, output,
                                                   preset ? nullptr : &refresh, preset ? &useGlobalSkin : nullptr,
                                                   preset ? &inputUseGlobal : nullptr,
                                                   preset ? &outputUseGlobal : nullptr, MakeStandIn);
  }
  Orvel::Audio::Plugin::CMIDICCMessage message;
  Orvel::DataModel::Objects::CCaptureText skinPath{"/skins/Night.xml"};
  CNoParams params;
  Orvel::Audio::Plugin::CMIDICCSettings input;
  Orvel::Audio::Plugin::CMIDICCSettings output;
  // Shown as "50" by the refresh field, and the value that must survive when unusable text is
  // typed.
  DoubleValue refresh{50.0};
  BoolValue useGlobalSkin{false};
  BoolValue inputUseGlobal{false};
  BoolValue outputUseGlobal{true};
  bool preset;
};

class SettingsDialog : public CXTestServer {
 protected:
  // Runs the dialog; answer runs inside its modal loop.
  bool Run(CPluginSettingsDialog& dialog, std::function<void()> answer) {
    // Posted before DoModal because that call returns only once the dialog has ended. The answer
    // waits in the loop's queue and runs when the modal loop takes it, so it must end the dialog
    // or the test hangs.
    loop.Post(new CCallCommand(std::move(answer)), true);
    return dialog.DoModal();
  }
  // Opens the window without a modal loop, so a test can inspect the dialog directly and pump
  // events itself. False means there is no native window, and the callers stop there with
  // ASSERT_TRUE.
  static bool Open(CPluginSettingsDialog& dialog) {
    // Kept hidden while the window is created and centred; ShowOnTop then shows it in its final
    // place.
    dialog.Show(false);
    if (!dialog.CreateNativeWindow(nullptr)) return false;
    Orvel::GUI::CenterWindow(dialog);
    dialog.ShowOnTop();
    return true;
  }
  // The handle exists only while the dialog is open, so call this after Open. The result is 0,
  // which is no window in X, when the handle is not a window.
  static Window XId(CPluginSettingsDialog& dialog) {
    auto* window = Orvel::GUI::PlatformGUIUtils::CastToWindow(dialog.GetNativeHandle());
    return window != nullptr ? OrvelTest::XIdOf(window->GetId()) : 0;
  }
  // A real click in the middle of the widget.
  void Click(Orvel::GUI::IWidget& widget) {
    // Works in screen coordinates: a widget at (100, 40) of size 60 x 20 is clicked at (130, 50).
    // The click goes to whatever the server shows there, so the window must be viewable first.
    const auto at = widget.GetScreenPosition();
    const auto size = widget.GetSize();
    ClickAt(display, at.x + size.width / 2, at.y + size.height / 2);
  }
  // The window's content as drawn, written to file.
  static bool Picture(CPluginSettingsDialog& dialog, const char* file) {
    auto* root = Orvel::GUI::CViewNode::FromHandle(dialog.GetContentView());
    if (root == nullptr) return false;
    const C2DSize size = root->GetFrame().GetSize();
    Orvel::Graphics::CDIBBitmap picture(size, 32);
    // Paints the view tree into a bitmap of the root's size with the whole area as the dirty
    // rectangle, so the picture does not depend on what the screen currently shows of the window.
    Orvel::GUI::PaintViewTree(root, picture, C2DRectangle(Orvel::Core::C2DPoint(), size));
    return Orvel::Tools::WriteBitmapPng(picture, file, "plugineditor_settings_tests");
  }
  // The colour the dialog's window shows inside the widget, beside its right edge and away from left-aligned text
  // (0xRRGGBB).
  static std::uint32_t DrawnInside(CPluginSettingsDialog& dialog, Orvel::GUI::IWidget& widget) {
    auto* root = Orvel::GUI::CViewNode::FromHandle(dialog.GetContentView());
    auto* node = Orvel::GUI::CViewNode::FromHandle(widget.GetNativeHandle());
    if (root == nullptr || node == nullptr) return 0;
    const C2DSize size = root->GetFrame().GetSize();
    Orvel::Graphics::CDIBBitmap picture(size, 32);
    Orvel::GUI::PaintViewTree(root, picture, C2DRectangle(Orvel::Core::C2DPoint(), size));
    const C2DSize own = widget.GetSize();
    // Three pixels in from the right edge and halfway down, turned from the widget's own
    // coordinates into the window's, because the bitmap covers the whole window.
    const auto at = node->ToWindow(Orvel::Core::C2DPoint(own.width - 3, own.height / 2));
    // A pixel takes 4 bytes and rows follow each other without padding. With a width of 700, the
    // point (10, 2) starts at byte 4 * (2 * 700 + 10) = 5640.
    const auto* bgra = static_cast<const std::uint8_t*>(picture.GetBits()) + 4 * (at.y * size.width + at.x);
    // The bytes lie in memory as blue, green, red, so 30 20 10 (hex) becomes 0x102030. The fourth
    // byte is ignored.
    return static_cast<std::uint32_t>(bgra[2] << 16 | bgra[1] << 8 | bgra[0]);
  }
};

// The "General" tab is there in each row, and each direction with at least one setting adds a tab
// of its own. A direction without settings has no pane at all, so its getter returns null.
TEST_F(SettingsDialog, TabsFollowTheNumbersOfSettings) {
  struct Row {
    int inputs, outputs, tabs;
    bool inputPane, outputPane;
  };
  // For example 3 inputs and 0 outputs give 1 + 1 = 2 tabs, and only the input pane exists. The
  // last row shows that outputs do not depend on inputs being there.
  const Row rows[] = {{0, 0, 1, false, false}, {3, 0, 2, true, false}, {3, 2, 3, true, true}, {0, 2, 2, false, true}};
  for (const Row& row : rows) {
    CInputs inputs(row.inputs, row.outputs, true);
    auto dialog = inputs.Make();
    ASSERT_TRUE(Open(*dialog));
    EXPECT_EQ(dialog->GetTabs().GetTabCount(), row.tabs) << row.inputs << ", " << row.outputs;
    EXPECT_EQ(dialog->GetInputPane() != nullptr, row.inputPane);
    EXPECT_EQ(dialog->GetOutputPane() != nullptr, row.outputPane);
    // The cast gives null for a missing pane, so this check is skipped in rows without outputs.
    // Where the pane exists, it proves that the factory was asked for the right direction.
    if (auto* output = dynamic_cast<CStandInPane*>(dialog->GetOutputPane())) {
      EXPECT_TRUE(output->output);
    }
    if (auto* input = dynamic_cast<CStandInPane*>(dialog->GetInputPane())) {
      EXPECT_FALSE(input->output);
    }
    EXPECT_EQ(dialog->GetTabs().GetSelectedTab(), 0);
    // The same size is expected in every row: the tab area does not shrink when there are fewer
    // tabs.
    EXPECT_EQ(dialog->GetTabs().GetSize(), C2DSize(700, 540));
    dialog->Close();
  }
}

TEST_F(SettingsDialog, OnlyOkConfirms) {
  enum class EHow { kOk, kCancel, kEscape, kCloseButton };
  const std::pair<EHow, bool> rows[] = {
      {EHow::kOk, true}, {EHow::kCancel, false}, {EHow::kEscape, false}, {EHow::kCloseButton, false}};
  for (const auto& [how, accepted] : rows) {
    CInputs inputs(3, 2, true);
    auto dialog = inputs.Make();
    ASSERT_TRUE(Open(*dialog));
    // Fetched before the modal loop starts, since the answer needs the window's id and the window
    // is gone once DoModal returns.
    const Window window = XId(*dialog);
    // A structured binding cannot be captured by reference portably, so the lambda takes its own
    // copy of it.
    const bool result = Run(*dialog, [&, how = how] {
      switch (how) {
        case EHow::kOk:
          dialog->GetOkButton().Click();
          break;
        case EHow::kCancel:
          dialog->GetCancelButton().Click();
          break;
        case EHow::kEscape:
          // X reports an error when focus is set to a window that is not viewable, so the test
          // waits for the window to be mapped first.
          PumpUntil([&] { return WindowViewable(display, window); });
          XSetInputFocus(display, window, RevertToParent, CurrentTime);
          // Makes the server handle the focus change before the key is sent; otherwise Escape
          // could go to whichever window had the focus before.
          XSync(display, False);
          Key(XK_Escape);
          break;
        case EHow::kCloseButton:
          SendCloseRequest(display, window);
          break;
      }
    });
    EXPECT_EQ(result, accepted) << static_cast<int>(how);
    // Holds for all four ways: the native window is gone by the time DoModal returns, whatever the
    // result.
    EXPECT_FALSE(dialog->IsCreated());
  }
}

// Follows the state through a full round: write it after a cancelled run, look at the stored
// values, read it into a new dialog, then feed damaged states to others.
TEST_F(SettingsDialog, TheShownTabIsRememberedAndABadOneShowsTheFirst) {
  CMemDataObject state;
  {
    CInputs inputs(3, 2, true);
    auto dialog = inputs.Make();
    ASSERT_TRUE(Open(*dialog));
    EXPECT_FALSE(dialog->DeSerialize(state)) << "nothing remembered yet";
    EXPECT_EQ(dialog->GetTabs().GetSelectedTab(), 0);
    // The run ends with Cancel on purpose: the shown tab is remembered even when the edits are not
    // confirmed.
    Run(*dialog, [&] {
      dialog->GetTabs().SetSelectedTab(2);
      dialog->GetCancelButton().Click();
    });
    // Serialize comes after the tab widgets are gone, so the dialog has to have noted the index 2
    // while it was closing.
    EXPECT_EQ(dialog->GetTabs().GetTabCount(), 0) << "the tabs went with the window";
    ASSERT_TRUE(dialog->Serialize(state));
  }
  // Starting at -1 keeps a value that was never read from passing as the expected version 0.
  int version = -1, tab = -1;
  EXPECT_TRUE(state.ReadInt("v", version));
  EXPECT_TRUE(state.ReadInt("tab", tab));
  EXPECT_EQ(version, 0);
  EXPECT_EQ(tab, 2);
  {
    CInputs inputs(3, 2, true);
    auto dialog = inputs.Make();
    ASSERT_TRUE(Open(*dialog));
    EXPECT_TRUE(dialog->DeSerialize(state));
    EXPECT_EQ(dialog->GetTabs().GetSelectedTab(), 2) << "\"Control Output\" again";
    dialog->Close();
  }
  // One kind of damage to an otherwise valid state; read is what DeSerialize must return for it.
  struct Bad {
    const char* name;
    std::function<void(CMemDataObject&)> write;
    bool read;
  };
  // An integer out of range still counts as read and only falls back to the first tab. A value of
  // the wrong type or a missing version makes the read fail. The text "1" would name an existing
  // tab if it were converted, so its row shows that it is not.
  const Bad bad[] = {
      {"past the tabs this time", [](CMemDataObject& s) { s.WriteInt("tab", 2); }, true},
      {"negative", [](CMemDataObject& s) { s.WriteInt("tab", -1); }, true},
      {"huge", [](CMemDataObject& s) { s.WriteInt("tab", 1000000000); }, true},
      {"text", [](CMemDataObject& s) { s.WriteString("tab", "1"); }, false},
      {"no version", [](CMemDataObject& s) { s.RemoveValue("v"); }, false},
  };
  for (const Bad& row : bad) {
    CMemDataObject damaged;
    damaged.WriteInt("v", 0);
    row.write(damaged);
    // No outputs here, so the valid tabs are 0 and 1. The 2 that was fine in the dialog above is
    // now one past the end.
    CInputs inputs(3, 0, true);
    auto dialog = inputs.Make();
    ASSERT_TRUE(Open(*dialog));
    EXPECT_EQ(dialog->DeSerialize(damaged), row.read) << row.name;
    EXPECT_EQ(dialog->GetTabs().GetSelectedTab(), 0) << row.name;
    dialog->Close();
  }
}

TEST_F(SettingsDialog, GeneralPaneInGlobalModeHasTheRefreshRowAndNothingGreyed) {
  // Global mode gives the dialog a refresh rate and no flag for the global skin, so the pane
  // builds the refresh field and leaves out the check box. With no box there is nothing that could
  // grey the path.
  CInputs inputs(3, 2, false);
  auto dialog = inputs.Make();
  ASSERT_TRUE(Open(*dialog));
  auto& pane = dialog->GetGeneralPane();
  EXPECT_EQ(pane.GetGlobalSkinBox(), nullptr);
  ASSERT_NE(pane.GetRefreshField(), nullptr);
  EXPECT_EQ(pane.GetRefreshField()->GetFieldText(), "50");
  EXPECT_TRUE(pane.GetPathField().IsEnabled());
  EXPECT_TRUE(pane.GetBrowseButton().IsEnabled());
  EXPECT_EQ(pane.GetPathField().GetFieldText(), "/skins/Night.xml");
  EXPECT_EQ(pane.GetPathField().GetSize(), C2DSize(450, 20));
  EXPECT_EQ(pane.GetRefreshField()->GetSize().width, 35);
  dialog->Close();
}

TEST_F(SettingsDialog, GeneralPaneInPresetModeGreysPathAndBrowseWhileTheGlobalSkinIsUsed) {
  CInputs inputs(3, 2, true);
  // Set before the dialog is made, so the first checks see the state the pane starts in and not a
  // reaction to a change.
  inputs.useGlobalSkin.SetValue(true);
  auto dialog = inputs.Make();
  ASSERT_TRUE(Open(*dialog));
  auto& pane = dialog->GetGeneralPane();
  EXPECT_EQ(pane.GetRefreshField(), nullptr);
  ASSERT_NE(pane.GetGlobalSkinBox(), nullptr);
  EXPECT_TRUE(pane.GetGlobalSkinBox()->IsChecked());
  EXPECT_FALSE(pane.GetPathField().IsEnabled()) << "greyed from the start";
  EXPECT_FALSE(pane.GetBrowseButton().IsEnabled());
  // The clicks below are real pointer events at screen positions and would miss a window that is
  // not on the screen yet.
  ASSERT_TRUE(PumpUntil([&] { return WindowViewable(display, XId(*dialog)); }));
  Click(*pane.GetGlobalSkinBox());
  // The click comes back through the server, so the flag changes only while events are pumped. The
  // enabled states are read right after that, so the pane must update them along with the flag.
  EXPECT_TRUE(PumpUntil([&] { return !inputs.useGlobalSkin.GetValue(); }));
  EXPECT_TRUE(pane.GetPathField().IsEnabled());
  EXPECT_TRUE(pane.GetBrowseButton().IsEnabled());
  Click(*pane.GetGlobalSkinBox());
  EXPECT_TRUE(PumpUntil([&] { return inputs.useGlobalSkin.GetValue(); }));
  EXPECT_FALSE(pane.GetPathField().IsEnabled());
  EXPECT_FALSE(pane.GetBrowseButton().IsEnabled());
  dialog->Close();
}

TEST_F(SettingsDialog, BrowseOffersAnExistingFileAndAPickJoinsThePickedFiles) {
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/orvel-settings-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  // Points configuration at the scratch directory, so the test does not touch the settings of the
  // user who runs it.
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  const std::string existing = root + "/Dusk.xml";
  const std::string picked = root + "/Dawn.xml";
  std::ofstream(existing) << "<SKIN/>";
  std::ofstream(picked) << "<SKIN/>";
  struct Row {
    std::string field;
    std::string answer;  // "" cancels
    std::string offered;
    std::string after;
  };
  // In order: an empty field offers nothing; an existing file is offered and a cancel keeps it; a
  // missing file is not offered, yet its text stays after a cancel; a pick replaces both the value
  // and the field's text.
  const Row rows[] = {
      {"", "", "", ""},
      {existing, "", existing, existing},
      {root + "/Gone.xml", "", "", root + "/Gone.xml"},
      {existing, picked, existing, picked},
  };
  for (const Row& row : rows) {
    // A new recorder for each row, so chooserFiles holds only this row's request. The answer must
    // be queued before the button is clicked.
    CEditorDialogRecorder recorder;
    recorder.files.push_back(row.answer);
    CInputs inputs(0, 0, false);
    inputs.skinPath.SetValue(row.field.c_str());
    auto dialog = inputs.Make();
    ASSERT_TRUE(Open(*dialog));
    dialog->GetGeneralPane().GetBrowseButton().Click();
    ASSERT_EQ(recorder.chooserFiles.size(), 1u);
    EXPECT_EQ(recorder.chooserFiles[0], row.offered) << row.field;
    EXPECT_EQ(inputs.skinPath.GetValue(), row.after);
    EXPECT_EQ(dialog->GetGeneralPane().GetPathField().GetFieldText(), row.after);
    dialog->Close();
  }
  // Only the last row picked a file. The other one was in the field and was offered by the
  // chooser, and neither makes it a picked file.
  EXPECT_TRUE(Orvel::Audio::Plugin::CPickedFiles::GetShared().Contains(Orvel::Audio::Plugin::EPickedKind::kSkin,
                                                                       picked.c_str()));
  EXPECT_FALSE(Orvel::Audio::Plugin::CPickedFiles::GetShared().Contains(Orvel::Audio::Plugin::EPickedKind::kSkin,
                                                                        existing.c_str()));
  unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(root);
}

TEST_F(SettingsDialog, ATypedRefreshRateStaysWithinOneToFiveHundred) {
  struct Row {
    const char* typed;
    double value;
    const char* shown;
  };
  // Numbers are clamped: 0 becomes 1 and 1000 becomes 500. Text that is no finite number leaves
  // the old rate of 50, and that includes "-inf", which is not clamped to 1.
  const Row rows[] = {{"35", 35, "35"},  {"0", 1, "1"},     {"1000", 500, "500"},
                      {"nan", 50, "50"}, {"abc", 50, "50"}, {"-inf", 50, "50"}};
  for (const Row& row : rows) {
    CInputs inputs(0, 0, false);
    auto dialog = inputs.Make();
    ASSERT_TRUE(Open(*dialog));
    auto* field = dialog->GetGeneralPane().GetRefreshField();
    ASSERT_NE(field, nullptr);
    // Each row has new inputs, so the rate before typing is 50 every time. Afterwards both the
    // stored value and the field's text must show the corrected number.
    field->GetControl().SetValue(row.typed);
    EXPECT_EQ(inputs.refresh.GetValue(), row.value) << row.typed;
    EXPECT_EQ(field->GetFieldText(), row.shown) << row.typed;
    dialog->Close();
  }
}

// Compares one drawn pixel from each of the two fields. The sample lies near the right edge, clear
// of the text, so different contents such as "50" and the path do not matter.
TEST_F(SettingsDialog, RefreshFieldHasTheFaceOfTheDialogsOtherFields) {
  CInputs inputs(0, 0, false);
  auto dialog = inputs.Make();
  ASSERT_TRUE(Open(*dialog));
  auto& pane = dialog->GetGeneralPane();
  ASSERT_NE(pane.GetRefreshField(), nullptr);
  const std::uint32_t refresh = DrawnInside(*dialog, *pane.GetRefreshField());
  EXPECT_NE(refresh, 0xFFFFFFu);
  EXPECT_EQ(refresh, DrawnInside(*dialog, pane.GetPathField()));
  dialog->Close();
}

TEST_F(SettingsDialog, PicturesOfBothModesAndEveryTab) {
  for (const bool preset : {true, false}) {
    CInputs inputs(3, 2, preset);
    // Greys the path row in the preset pictures. In global mode the dialog gets no pointer to this
    // flag, so it changes nothing there.
    inputs.useGlobalSkin.SetValue(true);
    auto dialog = inputs.Make();
    dialog->SetTitle(preset ? "Tovra EQ Dual Current Preset Settings" : "Tovra EQ Dual Global Settings");
    ASSERT_TRUE(Open(*dialog));
    // 700 for the tabs plus 4 on each side.
    EXPECT_EQ(dialog->GetSize().width, 708) << "the tabs and the margins of 4";
    const auto ok = dialog->GetOkButton().GetPosition();
    const auto cancel = dialog->GetCancelButton().GetPosition();
    EXPECT_EQ(ok.y, cancel.y);
    EXPECT_LT(ok.x, cancel.x);
    // The button's right edge plus 2 and the margin of 4 makes the full width, so the edge lies at
    // 708 - 6 = 702.
    EXPECT_EQ(cancel.x + dialog->GetCancelButton().GetSize().width + 2 + 4, dialog->GetSize().width) << "right-aligned";
    // Three settings in and two out give all three tabs in both modes, so this writes six
    // pictures, from settings-preset-tab0.png to settings-global-tab2.png.
    for (int tab = 0; tab < 3; ++tab) {
      dialog->GetTabs().SetSelectedTab(tab);
      const std::string file =
          std::string("settings-") + (preset ? "preset" : "global") + "-tab" + std::to_string(tab) + ".png";
      EXPECT_TRUE(Picture(*dialog, file.c_str())) << file;
    }
    dialog->Close();
  }
}

TEST_F(SettingsDialog, PicturesWithTheMIDIPanesOfTheDualBuild) {
  // The lists live outside the loop, so the dialogs of both modes show the same parameters and
  // settings.
  CParamList inputParams;
  CParamList outputParams;
  inputParams.AddDual(false);
  outputParams.AddDual(true);
  // Sized from the parameter list, so there is one setting for each parameter.
  CSettingList input(inputParams.GetCount(), true);
  CSettingList output(outputParams.GetCount(), false);
  for (const bool preset : {true, false}) {
    Orvel::Audio::Plugin::CMIDICCMessage message;
    Orvel::DataModel::Objects::CCaptureText skinPath("/home/me/Skins/Night/night.xml");
    DoubleValue refresh(50.0);
    BoolValue useGlobalSkin(false), inputUseGlobal(false), outputUseGlobal(true);
    // No pane factory is passed, unlike in CInputs::Make, so the dialog builds its own MIDI panes.
    // It is declared after all it refers to and is therefore destroyed first.
    CPluginSettingsDialog dialog(message, skinPath, inputParams, input, outputParams, output,
                                 preset ? nullptr : &refresh, preset ? &useGlobalSkin : nullptr,
                                 preset ? &inputUseGlobal : nullptr, preset ? &outputUseGlobal : nullptr);
    ASSERT_TRUE(Open(dialog));
    EXPECT_EQ(dialog.GetTabs().GetTabCount(), 3);
    for (int tab = 0; tab < 3; ++tab) {
      dialog.GetTabs().SetSelectedTab(tab);
      const std::string file =
          std::string("settings-dual-") + (preset ? "preset" : "global") + "-tab" + std::to_string(tab) + ".png";
      EXPECT_TRUE(Picture(dialog, file.c_str())) << file;
    }
    dialog.Close();
  }
}

}  // namespace
}  // namespace OrvelTest
