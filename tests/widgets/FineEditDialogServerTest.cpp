// The fine-edit dialogs in real windows: opened on a parameter control as the knob opens them, typed
// into with XTest keys, closed by Return, Escape, the focus going elsewhere and their opener.
#include <gtest/gtest.h>
#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/CEventProvider.h"
#include "datamodel/controls/CParamControl.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/window/CWindow.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXClipboard.h"
#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowUtils.h"
#include "tests/support/GestureProbe.h"
#include "tests/widgets/ParamWidgetsSupport.h"
#include "tests/x11/XTestServer.h"
#include "widgets/CGUISysParamFineEditDialog.h"
#include "widgets/CGUISysStringFineEditDialog.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace OrvelTest {
namespace {

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DSize;
using Orvel::DataModel::Controls::CParamControl;
using Orvel::DataModel::GUIWidgets::CGUISysParamFineEditDialog;
using Orvel::DataModel::GUIWidgets::CGUISysStringFineEditDialog;
using Orvel::DataModel::GUIWidgets::ShowFineEditDialog;
using Orvel::DataModel::Objects::CCaptureString;

// Drives the parameter and string fine-edit dialogs in real X windows and checks the value, the
// gesture and the window after each way of closing. A test starts from the fixture's focused owner
// window, which holds the knob, with a second window ready to take the focus. Open shows a dialog
// over the knob and waits until its edit box has the focus; Type then sends keys through the X
// server, so their effect shows after the event loop has been pumped. Closing is asynchronous too,
// which is why tests wait for IsCreated to turn false before they read the value.
class CPlainWindow final : public Orvel::GUI::CWindow {
 protected:
  bool DoCreate(Orvel::GUI::WindowSystem::WindowHandle parent) override { return CreateWindow(parent); }
};

Window XIdOf(const Orvel::GUI::IWindow& window) {
  auto* x = Orvel::GUI::PlatformGUIUtils::CastToWindow(window.GetNativeHandle());
  // The call is qualified because this function hides the OrvelTest overload for unqualified
  // names. A handle that does not cast gives 0, which no X window has as its id.
  return x ? OrvelTest::XIdOf(x->GetId()) : 0;
}

class FineEditDialogs : public CXTestServer {
 protected:
  void SetUp() override {
    CXTestServer::SetUp();
    // A skip in the base SetUp returns from that function alone, so the rest of this one has to be
    // left by hand.
    if (IsSkipped()) return;
    ParkPointer(display);
    content.SetSize(C2DSize(300, 200));
    owner.SetContent(&content, false);
    owner.SetPosition(C2DPoint(100, 100));
    ASSERT_TRUE(owner.CreateWithParent(nullptr));
    knob.SetPosition(C2DPoint(20, 30));
    knob.SetSize(C2DSize(40, 40));
    ASSERT_TRUE(knob.Create(content));
    otherContent.SetSize(C2DSize(100, 100));
    other.SetContent(&otherContent, false);
    other.SetPosition(C2DPoint(600, 100));
    ASSERT_TRUE(other.CreateWithParent(nullptr));
    owner.SetFocus(true);
    // The focus arrives as an event from the server, so it has to be waited for; a dialog opened
    // earlier could lose the focus to the owner again.
    ASSERT_TRUE(PumpUntil([&] { return owner.HasFocus(); }));
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a skipped or failed SetUp, when there may be no display
    // to talk to.
    if (display == nullptr) return;
    // The dialogs go before the owner window they were opened over, and the contents are detached
    // once both windows have closed.
    dialog.reset();
    stringDialog.reset();
    if (owner.IsCreated()) owner.Close();
    if (other.IsCreated()) other.Close();
    Settle(4);
    owner.SetContent(nullptr, false);
    other.SetContent(nullptr, false);
  }
  // Used where there is no condition to wait for, above all before checking that nothing further
  // happened. Each round lets the server finish the requests sent, runs the event loop and sleeps
  // 5 ms, so the default of ten rounds gives late events at least 50 ms.
  void Settle(int rounds = 10) {
    for (int i = 0; i < rounds; ++i) {
      XSync(display, False);
      Orvel::GUI::WindowSystem::PumpGUI(loop);
      poll(nullptr, 0, 5);
    }
  }
  // What the knob's opener does on a double click at point: the old dialog goes first.
  void Open(CParamControl& control, C2DPoint point = C2DPoint(10, 10)) {
    // Assigning the new dialog would delete the old one only after the new one was built, leaving
    // two dialogs on the same control for a moment.
    dialog.reset();
    dialog = std::make_unique<CGUISysParamFineEditDialog>(control);
    // A failing ASSERT leaves this helper but not the test that called it, which then goes on with
    // a dialog that did not open.
    ASSERT_TRUE(ShowFineEditDialog(*dialog, knob, point));
    // Both the window and its edit box must have the focus before a test types, or the first keys
    // would go elsewhere.
    ASSERT_TRUE(PumpUntil([&] { return dialog->HasFocus() && dialog->GetEditBox().HasFocus(); }));
    Settle(2);
  }
  void Type(const std::string& text) {
    for (char c : text) {
      // Letters and digits have their character code as keysym, '5' being 0x35, so a cast is
      // enough for them. The tests type lower-case letters, digits, '.' and '-'.
      const KeySym symbol = c == '.' ? XK_period : c == '-' ? XK_minus : static_cast<KeySym>(c);
      TapKey(display, symbol);
    }
    Settle(4);
  }
  int WindowsTitled(const std::string& name) { return ViewableWindowsTitled(display, name); }

  // Members are destroyed in reverse order, so this order matters: the dialogs go first, then each
  // window before its content, and the control before the parameter it is bound to.
  std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> gain = MakeParam(-24, 24, -6);
  CParamControl control{*gain};
  Orvel::GUI::CCustomWidget content;
  Orvel::GUI::CCustomWidget knob;
  CPlainWindow owner;
  Orvel::GUI::CCustomWidget otherContent;
  CPlainWindow other;
  std::unique_ptr<CGUISysParamFineEditDialog> dialog;
  std::unique_ptr<CGUISysStringFineEditDialog> stringDialog;
};

TEST_F(FineEditDialogs, OpensAsOneTransientWindowNamedAfterTheParameterWithItsTextSelected) {
  CGestureProbe probe(*gain);
  Open(control, C2DPoint(10, 12));
  EXPECT_EQ(WindowsTitled("Gain"), 1);
  Window transient = 0;
  // The hint names the window a dialog belongs to; without one the variable stays 0 and the
  // comparison with the owner fails.
  XGetTransientForHint(display, XIdOf(*dialog), &transient);
  EXPECT_EQ(transient, XIdOf(owner));
  const C2DPoint expected(knob.GetScreenPosition().x + 10, knob.GetScreenPosition().y + 12);
  EXPECT_EQ(dialog->GetPosition(), expected);
  auto& box = dialog->GetEditBox();
  EXPECT_EQ(box.GetSize(), C2DSize(75, 23));
  EXPECT_EQ(box.GetPositionInParent(), C2DPoint(0, 0));
  EXPECT_EQ(dialog->GetContent()->GetSize(), C2DSize(75, 23));
  EXPECT_EQ(box.GetFieldText(), "-6.0 dB");
  EXPECT_EQ(box.GetEditState().GetSelectionStart(), 0u);
  // With the whole text selected the first key typed replaces it, which the other tests rely on
  // when they type straight after Open.
  EXPECT_EQ(box.GetEditState().GetSelectionEnd(), box.GetFieldText().size());
  EXPECT_EQ(probe.begun, 1) << "the gesture spans the open dialog";
  EXPECT_EQ(probe.ended, 0);
}

TEST_F(FineEditDialogs, TypedTextAndReturnSetTheValueInOneGestureAndClose) {
  // The rows cover a plain value, a text that is no number and leaves -6, and numbers beyond
  // either end of -24 … 24, which are clamped to that end.
  const struct {
    const char* typed;
    double value;
  } rows[] = {{"0.5", 0.5}, {"abc", -6}, {"-100", -24}, {"100", 24}};
  for (const auto& row : rows) {
    // Undoes the previous row's result, and does so before the probe exists so that this change is
    // not counted as one outside a gesture.
    gain->SetValue(-6);
    CGestureProbe probe(*gain);
    Open(control);
    Type(row.typed);
    EXPECT_DOUBLE_EQ(gain->GetValue(), -6) << "nothing before Return: " << row.typed;
    TapKey(display, XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsCreated(); })) << row.typed;
    EXPECT_DOUBLE_EQ(gain->GetValue(), row.value) << row.typed;
    EXPECT_EQ(probe.begun, 1) << row.typed;
    EXPECT_EQ(probe.ended, 1) << row.typed;
    EXPECT_EQ(probe.changesOutsideGesture, 0) << row.typed;
    EXPECT_EQ(WindowsTitled("Gain"), 0);
    dialog->Close();  // closing a closed dialog does nothing
    EXPECT_EQ(probe.ended, 1);
  }
}

TEST_F(FineEditDialogs, FocusGoingToAnotherWindowClosesItKeepingTheTypedText) {
  CGestureProbe probe(*gain);
  Open(control);
  Type("2");
  // Losing the focus commits the text just as Return does, whereas Escape drops it.
  other.SetFocus(true);
  ASSERT_TRUE(PumpUntil([&] { return !dialog->IsCreated(); }));
  EXPECT_DOUBLE_EQ(gain->GetValue(), 2);
  EXPECT_EQ(probe.begun, 1);
  EXPECT_EQ(probe.ended, 1);
  EXPECT_EQ(probe.changesOutsideGesture, 0);
}

TEST_F(FineEditDialogs, EscapeClosesItWithoutTheTypedText) {
  CGestureProbe probe(*gain);
  Open(control);
  Type("12");
  TapKey(display, XK_Escape);
  ASSERT_TRUE(PumpUntil([&] { return !dialog->IsCreated(); }));
  // The window is already gone here; the extra rounds give a late write of the typed text the
  // chance to show up before the value is checked.
  Settle(4);
  EXPECT_DOUBLE_EQ(gain->GetValue(), -6);
  // Not even a write of the unchanged value may be seen.
  EXPECT_TRUE(probe.values.empty());
  EXPECT_EQ(probe.begun, 1);
  EXPECT_EQ(probe.ended, 1);
}

TEST_F(FineEditDialogs, ASecondOpeningDeletesTheFirst) {
  CGestureProbe probe(*gain);
  Open(control);
  Open(control);
  Settle(4);
  EXPECT_EQ(WindowsTitled("Gain"), 1);
  // Two gestures have begun and one has ended, because the second dialog is still open.
  EXPECT_EQ(probe.begun, 2);
  EXPECT_EQ(probe.ended, 1) << "the first dialog's gesture ended with it";
  EXPECT_TRUE(dialog->GetEditBox().HasFocus());
}

TEST_F(FineEditDialogs, RebindingTheControlWhileOpenEditsTheNewParameter) {
  auto freq = MakeParam(20, 20000, 1000, "Frequency", "Hz");
  CGestureProbe gainProbe(*gain);
  CGestureProbe freqProbe(*freq);
  Open(control);
  control.Connect(*freq);
  // The field follows the new parameter at once, without the event loop being pumped.
  EXPECT_EQ(dialog->GetEditBox().GetFieldText(), "1000.0 Hz");
  EXPECT_EQ(gainProbe.ended, 1) << "the gesture on the old parameter ended";
  // Selects the new text so that 440 replaces it whatever the rebinding did to the selection.
  dialog->GetEditBox().SelectAll();
  Type("440");
  TapKey(display, XK_Return);
  ASSERT_TRUE(PumpUntil([&] { return !dialog->IsCreated(); }));
  EXPECT_DOUBLE_EQ(freq->GetValue(), 440);
  EXPECT_DOUBLE_EQ(gain->GetValue(), -6);
  EXPECT_EQ(freqProbe.begun, 1);
  EXPECT_EQ(freqProbe.ended, 1);
  EXPECT_EQ(freqProbe.changesOutsideGesture, 0);
  dialog.reset();
  // The local parameter dies at the end of this test while the control lives on in the fixture, so
  // the control must be bound back to gain first. The dialog is deleted before that and does not
  // see the change.
  control.Connect(*gain);  // the frequency goes first
}

TEST_F(FineEditDialogs, AnOpenerDeletedWithACloseStillPostedRunsNothing) {
  Open(control);
  // The window loses the focus: only the server's events are handled, so the close stays posted, and
  // the opener deletes the dialog before it runs.
  const int postedBefore = loop.GetPostedCount();
  other.SetFocus(true);
  XSync(display, False);
  for (int i = 0; i < 200 && dialog->HasFocus(); ++i) {
    Orvel::GUI::X11::CXLibraryConnection::Get().DispatchEvents(&loop, loop.Now() + 5000000);
    poll(nullptr, 0, 5);
  }
  ASSERT_FALSE(dialog->HasFocus());
  // Shows that something really is waiting in the loop; without it the test could pass with no
  // close pending at all.
  ASSERT_GT(loop.GetPostedCount(), postedBefore);
  dialog.reset();
  // Runs what was posted, now that the dialog it was meant for is gone.
  Settle(10);
  EXPECT_EQ(WindowsTitled("Gain"), 0);
  EXPECT_FALSE(gain->IsCaptured());
}

TEST_F(FineEditDialogs, ADialogThatCannotLayOutItsFieldDoesNotOpenAndLeavesNoGesture) {
  CGestureProbe probe(*gain);
  dialog = std::make_unique<CGUISysParamFineEditDialog>(control);
  // Taking the content away leaves the dialog nothing to lay its field out in, which makes the
  // opening fail.
  dialog->SetContent(nullptr, false);
  EXPECT_FALSE(ShowFineEditDialog(*dialog, knob, C2DPoint(0, 0)));
  EXPECT_FALSE(dialog->IsCreated());
  // Equal counts accept both a gesture that never began and one that was begun and ended again on
  // the way out.
  EXPECT_EQ(probe.begun, probe.ended);
  EXPECT_FALSE(gain->IsCaptured());
}

TEST_F(FineEditDialogs, NamesEmptyOrVeryLongTitleTheWindowAsTheyStand) {
  for (const std::string& name : {std::string(), std::string(1000, 'n')}) {
    gain->GetInfo().SetName(name.c_str());
    Open(control);
    EXPECT_EQ(dialog->GetTitle(), name);
    if (!name.empty()) {
      EXPECT_EQ(WindowsTitled(name), 1);
    }
    TapKey(display, XK_Escape);
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsCreated(); }));
  }
}

TEST_F(FineEditDialogs, TenThousandPastedDigitsSnapBackWithoutHarm) {
  CGestureProbe probe(*gain);
  Open(control);
  ASSERT_TRUE(Orvel::GUI::X11::CXClipboard::Get().SetText(std::string(10000, '9').c_str()));
  const KeyCode controlKey = XKeysymToKeycode(display, XK_Control_L);
  // Control is held down around the tap of V to make the paste shortcut, and must be released
  // again or the Return that follows would arrive with Control held.
  XTestFakeKeyEvent(display, controlKey, True, 0);
  TapKey(display, XK_v);
  XTestFakeKeyEvent(display, controlKey, False, 0);
  XSync(display, False);
  // Exactly 10000 characters means that the paste is complete and has replaced the selected text.
  ASSERT_TRUE(PumpUntil([&] { return dialog->GetEditBox().GetFieldText().size() == 10000; }))
      << dialog->GetEditBox().GetFieldText().size();
  TapKey(display, XK_Return);
  ASSERT_TRUE(PumpUntil([&] { return !dialog->IsCreated(); }));
  // Ten thousand nines exceed the largest double, about 1.8e308, so the old value stays; a finite
  // 100 would have been clamped to 24.
  EXPECT_DOUBLE_EQ(gain->GetValue(), -6) << "no finite number";
  EXPECT_EQ(probe.ended, 1);
}

TEST_F(FineEditDialogs, TheStringDialogWritesEveryKeystrokeAndEscapePutsTheTextBack) {
  CCaptureString name;
  name.GetInfo().SetName("Preset Name");
  name.SetValue("old");
  CStringObserver observer(name);
  for (bool escape : {false, true}) {
    // The observer lives through both rounds, so the changes seen in the first, including the
    // reset to "old", must be dropped.
    observer.seen.clear();
    stringDialog = std::make_unique<CGUISysStringFineEditDialog>(name);
    ASSERT_TRUE(ShowFineEditDialog(*stringDialog, knob, C2DPoint(5, 5)));
    ASSERT_TRUE(PumpUntil([&] { return stringDialog->GetEditBox().HasFocus(); }));
    EXPECT_EQ(WindowsTitled("Preset Name"), 1);
    EXPECT_TRUE(name.IsCaptured());
    Type("ab");
    // Unlike the parameter dialog this one writes while typing: the first key gives "a", not
    // "olda", since the old text was selected.
    EXPECT_EQ(observer.seen, (std::vector<std::string>{"a", "ab"})) << "the selected text is replaced";
    TapKey(display, escape ? XK_Escape : XK_Return);
    ASSERT_TRUE(PumpUntil([&] { return !stringDialog->IsCreated(); }));
    EXPECT_STREQ(name.GetValue(), escape ? "old" : "ab");
    EXPECT_FALSE(name.IsCaptured());
    // The dialog goes before the text is reset, so the reset happens with no dialog open on it.
    stringDialog.reset();
    name.SetValue("old");
  }
}

}  // namespace
}  // namespace OrvelTest
