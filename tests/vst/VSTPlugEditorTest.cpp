#include <gtest/gtest.h>

#include "core/events/CEventProvider.h"
#include "platform/runloop/CModalFiber.h"
#include "tests/vst/FakeGUI.h"
#include "tests/vst/FakeHost.h"
#include "vst/editor/VSTPlugEditor.h"

namespace {

using OrvelExt::VSTPlugin::VSTPlugEditor;
using VstTest::CFakeGUI;
using VstTest::Host;

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override { Host().Clear(); }
  Vst::CEffectBase effect{&VstTest::FakeHostCallback, 1, 1};
  CFakeGUI gui;
  int placeholder = 0;
  int hostWindow = 0;
};

TEST_F(EditorTest, RectBeforeOpenUsesThePlaceholderThenTheHostWindow) {
  auto* editor = new VSTPlugEditor(&effect, &gui, &placeholder);
  effect.setEditor(editor);
  EXPECT_EQ(effect.GetAEffect()->flags & Vst::effFlagsHasEditor, Vst::effFlagsHasEditor);
  gui.Resize(500, 200);  // not open yet: the host is not asked to resize
  EXPECT_EQ(Host().Count(Vst::audioMasterSizeWindow), 0);
  Vst::ERect* rect = nullptr;
  EXPECT_EQ(effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect, 0), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 500);
  EXPECT_EQ(rect->bottom, 200);
  EXPECT_EQ(gui.parents, (std::vector<void*>{&placeholder}));
  EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, &hostWindow, 0), 1);
  EXPECT_EQ(gui.parents.back(), &hostWindow);
  EXPECT_EQ(gui.visibles, std::vector<bool>{true});
  gui.Resize(640, 480);
  ASSERT_EQ(Host().Count(Vst::audioMasterSizeWindow), 1);
  EXPECT_EQ(Host().calls.back().index, 640);
  EXPECT_EQ(Host().calls.back().value, 480);
  effect.Dispatch(Vst::effEditClose, 0, 0, nullptr, 0);
  EXPECT_EQ(gui.closes, 1);
  // Closed: the size is answered without opening anything.
  EXPECT_EQ(effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect, 0), 1);
  EXPECT_EQ(gui.parents.size(), 2u);
  effect.setEditor(nullptr);
  gui.Resize(10, 10);  // unsubscribed
  EXPECT_EQ(Host().Count(Vst::audioMasterSizeWindow), 1);
}

TEST_F(EditorTest, WithoutAPlaceholderTheRectOpensAHiddenWindowOnceAndTheHostReparents) {
  effect.setEditor(new VSTPlugEditor(&effect, &gui));
  Vst::ERect* rect = nullptr;
  EXPECT_EQ(effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect, 0), 1);
  EXPECT_EQ(rect->right, 400);
  EXPECT_EQ(rect->bottom, 300);
  EXPECT_EQ(effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect, 0), 1);
  EXPECT_EQ(gui.hiddenOpens, 1);
  gui.Resize(420, 310);  // in the hidden window only: the host has no window to size yet
  EXPECT_EQ(Host().Count(Vst::audioMasterSizeWindow), 0);
  EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, &hostWindow, 0), 1);
  EXPECT_EQ(gui.parents, (std::vector<void*>{&hostWindow}));
  effect.setEditor(nullptr);
}

TEST_F(EditorTest, SizesReachTheHostOnlyWhileOpenInItsWindow) {
  auto* editor = new VSTPlugEditor(&effect, &gui);
  effect.setEditor(editor);
  gui.Resize(300, 200);  // before the first open
  EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, &hostWindow, 0), 1);
  gui.Resize(320, 210);
  EXPECT_EQ(Host().Count(Vst::audioMasterSizeWindow), 1);
  effect.Dispatch(Vst::effEditClose, 0, 0, nullptr, 0);
  EXPECT_TRUE(editor->IsOpened());
  EXPECT_FALSE(editor->IsInHostWindow());
  gui.Resize(330, 220);  // after close the host's window may be gone
  EXPECT_EQ(Host().Count(Vst::audioMasterSizeWindow), 1);
  // A later rect request opens nothing.
  Vst::ERect* rect = nullptr;
  EXPECT_EQ(effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect, 0), 1);
  EXPECT_EQ(rect->right, 330);
  EXPECT_EQ(gui.hiddenOpens, 0);
  EXPECT_EQ(gui.parents.size(), 1u);
  effect.setEditor(nullptr);
}

TEST_F(EditorTest, IdleRunsTheEditorsRound) {
  effect.setEditor(new VSTPlugEditor(&effect, &gui));
  effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
  effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
  EXPECT_EQ(gui.idles, 2);
  effect.setEditor(nullptr);
}

TEST_F(EditorTest, NullParentFailsCleanly) {
  effect.setEditor(new VSTPlugEditor(&effect, &gui));
  EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, nullptr, 0), 0);
  Vst::ERect* rect = nullptr;
  EXPECT_EQ(effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect, 0), 1);
  EXPECT_TRUE(gui.parents.empty());
  effect.setEditor(nullptr);
}

// A box in the hidden open (a skin's error) and a menu in an idle call, waiting as the GUI's modal loops do inside a
// host's call: parked on the editor's fiber until answered or cancelled.
class CWaitingGUI final : public CFakeGUI {
 public:
  bool OpenHidden() override {
    Wait();
    return CFakeGUI::OpenHidden();
  }
  bool Open(void* parent) override {
    if (waitInOpen) Wait();
    return CFakeGUI::Open(parent);
  }
  void Idle() override {
    if (menuOnIdle) {
      menuOnIdle = false;
      Wait();
      ++continuations;
      return;
    }
    CFakeGUI::Idle();
  }
  bool Wait() {
    Orvel::GUI::CModalFiber* fiber = Orvel::GUI::CModalFiber::GetCurrent();
    while (!answered) {
      if (fiber == nullptr || !fiber->Park()) return false;
    }
    return true;
  }
  bool answered = false;
  bool menuOnIdle = false;
  bool waitInOpen = false;
  int continuations = 0;
};

TEST_F(EditorTest, ABoxWaitingInTheHiddenOpenLeavesTheHostsOpenToTheIdleCallsThatDriveIt) {
  CWaitingGUI waiting;
  auto* editor = new VSTPlugEditor(&effect, &waiting);
  effect.setEditor(editor);
  Vst::ERect* rect = nullptr;
  EXPECT_EQ(effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect, 0), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_TRUE(editor->HasPendingDialog());
  EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, &hostWindow, 0), 1);
  EXPECT_TRUE(waiting.parents.empty()) << "the views stay where the waiting open has them";
  for (int i = 0; i < 10; ++i) effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
  EXPECT_TRUE(editor->HasPendingDialog());
  EXPECT_EQ(waiting.idles, 0) << "the idle calls are the wait's rounds";
  waiting.answered = true;
  effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
  EXPECT_FALSE(editor->HasPendingDialog());
  EXPECT_EQ(waiting.hiddenOpens, 1);
  EXPECT_EQ(waiting.parents, (std::vector<void*>{&hostWindow}));
  EXPECT_TRUE(editor->IsInHostWindow());
  waiting.Resize(500, 200);
  EXPECT_EQ(Host().Count(Vst::audioMasterSizeWindow), 1);
  effect.setEditor(nullptr);
}

TEST_F(EditorTest, ABoxWaitingInTheHostsOpenLetsTheOpenReturnAndTheIdleCallsFinishIt) {
  CWaitingGUI waiting;
  waiting.waitInOpen = true;
  auto* editor = new VSTPlugEditor(&effect, &waiting);
  effect.setEditor(editor);
  EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, &hostWindow, 0), 1);
  EXPECT_TRUE(editor->HasPendingDialog());
  EXPECT_TRUE(editor->IsInHostWindow()) << "the skin's size, once loaded, reaches the host";
  for (int i = 0; i < 10; ++i) effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
  waiting.answered = true;
  effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
  EXPECT_FALSE(editor->HasPendingDialog());
  EXPECT_EQ(waiting.parents, (std::vector<void*>{&hostWindow}));
  EXPECT_TRUE(editor->IsOpened());
  effect.setEditor(nullptr);
}

TEST_F(EditorTest, AnEditorCloseTheEffectsCloseOrAStateLoadEndsAWaitingMenuOnceUnanswered) {
  for (const int32_t opcode : {Vst::effEditClose, Vst::effClose, Vst::effSetChunk}) {
    SCOPED_TRACE(opcode);
    CWaitingGUI waiting;
    auto* editor = new VSTPlugEditor(&effect, &waiting);
    effect.setEditor(editor);
    EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, &hostWindow, 0), 1);
    waiting.menuOnIdle = true;
    effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
    effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
    ASSERT_TRUE(editor->HasPendingDialog());
    effect.Dispatch(opcode, 0, 0, nullptr, 0);
    EXPECT_FALSE(editor->HasPendingDialog());
    EXPECT_EQ(waiting.continuations, 1);
    EXPECT_FALSE(waiting.answered);
    effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
    EXPECT_EQ(waiting.continuations, 1);
    effect.setEditor(nullptr);
  }
}

}  // namespace
