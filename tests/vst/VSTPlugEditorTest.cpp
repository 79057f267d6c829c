/*
 * Drives an editor through the effect's dispatcher as a host does and checks both sides: what the
 * GUI underneath was told and what the host callback was asked. Size changes travel the other way,
 * from the GUI through the editor to audioMasterSizeWindow, while the editor is in the host's
 * window. In the later tests a GUI call waits: it parks on the editor's fiber, the host's call
 * returns, and idle calls on the owner thread resume it until it is answered or cancelled.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "core/events/CEventProvider.h"
#include "platform/runloop/CModalFiber.h"
#include "tests/vst/FakeGUI.h"
#include "tests/vst/FakeHost.h"
#include "vst/editor/VSTPlugEditor.h"

namespace {

using OrvelExt::VSTPlugin::VSTPlugEditor;
using VstTest::CFakeGUI;
using VstTest::Host;

// A stand-in host window: the id the host hands in the pointer.
Orvel::Core::WindowId IdOf(const int& window) {
  // The address of a test's int serves as the id, so distinct variables give distinct windows and
  // nothing needs to be created.
  return Orvel::Core::MakeWindowId(reinterpret_cast<std::uintptr_t>(&window));
}

// Tests finish with setEditor(nullptr) because the editor is subscribed to the GUI's size event,
// and `gui`, declared after `effect`, is destroyed before it.
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override { Host().Clear(); }
  Vst::CEffectBase effect{&VstTest::FakeHostCallback, 1, 1};
  CFakeGUI gui;
  int placeholder = 0;
  int hostWindow = 0;
};

TEST_F(EditorTest, RectBeforeOpenUsesThePlaceholderThenTheHostWindow) {
  auto* editor = new VSTPlugEditor(&effect, &gui, IdOf(placeholder));
  effect.setEditor(editor);
  EXPECT_EQ(effect.GetAEffect()->flags & Vst::effFlagsHasEditor, Vst::effFlagsHasEditor);
  gui.Resize(500, 200);  // not open yet: the host is not asked to resize
  EXPECT_EQ(Host().Count(Vst::audioMasterSizeWindow), 0);
  Vst::ERect* rect = nullptr;
  EXPECT_EQ(effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect, 0), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 500);
  EXPECT_EQ(rect->bottom, 200);
  // The rect request itself opened the GUI, in the placeholder, so that there was a size to
  // report.
  EXPECT_EQ(gui.parents, (std::vector<Orvel::Core::WindowId>{IdOf(placeholder)}));
  EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, &hostWindow, 0), 1);
  EXPECT_EQ(gui.parents.back(), IdOf(hostWindow));
  EXPECT_EQ(gui.visibles, std::vector<bool>{true});
  gui.Resize(640, 480);
  ASSERT_EQ(Host().Count(Vst::audioMasterSizeWindow), 1);
  // The request carries the width in index and the height in value.
  EXPECT_EQ(Host().calls.back().index, 640);
  EXPECT_EQ(Host().calls.back().value, 480);
  effect.Dispatch(Vst::effEditClose, 0, 0, nullptr, 0);
  EXPECT_EQ(gui.closes, 1);
  // Closed: the size is answered without opening anything.
  EXPECT_EQ(effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect, 0), 1);
  // Two opens in all, the placeholder's and the host's; the rect request after the close added
  // none.
  EXPECT_EQ(gui.parents.size(), 2u);
  effect.setEditor(nullptr);
  gui.Resize(10, 10);  // unsubscribed
  EXPECT_EQ(Host().Count(Vst::audioMasterSizeWindow), 1);
}

TEST_F(EditorTest, WithoutAPlaceholderTheRectOpensAHiddenWindowOnceAndTheHostReparents) {
  effect.setEditor(new VSTPlugEditor(&effect, &gui));
  Vst::ERect* rect = nullptr;
  EXPECT_EQ(effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect, 0), 1);
  // 400 by 300 are the fake GUI's initial sizes.
  EXPECT_EQ(rect->right, 400);
  EXPECT_EQ(rect->bottom, 300);
  EXPECT_EQ(effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect, 0), 1);
  EXPECT_EQ(gui.hiddenOpens, 1);
  gui.Resize(420, 310);  // in the hidden window only: the host has no window to size yet
  EXPECT_EQ(Host().Count(Vst::audioMasterSizeWindow), 0);
  EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, &hostWindow, 0), 1);
  // The hidden open records no parent, so the host's window is the single entry although the GUI
  // had been opened before.
  EXPECT_EQ(gui.parents, (std::vector<Orvel::Core::WindowId>{IdOf(hostWindow)}));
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
  // Closing takes the editor out of the host's window but leaves it opened, which is why the later
  // rect request can answer with the new width, 330, without another open.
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

// Notes, at each delivery, how many rounds the editor had run by then.
class CDeliveryProbe final : public Orvel::Core::IPendingEvents {
 public:
  explicit CDeliveryProbe(const CFakeGUI& gui) : mGUI(gui) {}
  bool DeliverPendingEvents() override {
    roundsBefore.push_back(mGUI.idles);
    return true;
  }
  std::vector<int> roundsBefore;

 private:
  const CFakeGUI& mGUI;
};

// The probe notes gui.idles at each delivery. Two calls give 0 and 1, since the first delivery
// precedes any round; delivering after the round would give 1 and 2.
TEST_F(EditorTest, EachIdleCallDeliversTheEnginesNotificationsBeforeTheRound) {
  CDeliveryProbe probe(gui);
  auto* editor = new VSTPlugEditor(&effect, &gui);
  editor->SetPendingEvents(&probe);
  effect.setEditor(editor);
  effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
  effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
  // The round's timers see what the audio thread changed up to this call.
  EXPECT_EQ(probe.roundsBefore, (std::vector<int>{0, 1}));
  EXPECT_EQ(gui.idles, 2);
  effect.setEditor(nullptr);
}

// A null window pointer makes the open answer 0, yet the editor stays usable: the rect request
// that follows still succeeds and no parent is recorded.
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
  // The wait comes before the base call, so hiddenOpens goes up once the wait has ended, not when
  // the open starts.
  bool OpenHidden() override {
    Wait();
    return CFakeGUI::OpenHidden();
  }
  // As in OpenHidden, the parent is recorded after the wait; an empty `parents` therefore shows an
  // open that is still held up.
  bool Open(Orvel::Core::WindowId parent) override {
    if (waitInOpen) Wait();
    return CFakeGUI::Open(parent);
  }
  void Idle() override {
    if (menuOnIdle) {
      // Cleared before waiting so that the next ordinary idle call does not start a second menu.
      menuOnIdle = false;
      Wait();
      // Reached whether the wait was answered or cancelled. The return below skips the base Idle,
      // so `idles` counts ordinary rounds only.
      ++continuations;
      return;
    }
    CFakeGUI::Idle();
  }
  // Returns true once answered, and false when there is no fiber to park on or Park reports that
  // the wait is over. Each successful Park gives control back to the host's call and comes back in
  // a later round, where `answered` is looked at again.
  bool Wait() {
    Orvel::GUI::CModalFiber* fiber = Orvel::GUI::CModalFiber::GetCurrent();
    while (!answered) {
      if (fiber == nullptr || !fiber->Park()) return false;
      // Taken after a resume, so it names the thread that ran the latest round.
      roundThread = std::this_thread::get_id();
    }
    return true;
  }
  std::thread::id roundThread;
  bool answered = false;
  bool menuOnIdle = false;
  bool waitInOpen = false;
  int continuations = 0;
};

// The rect request starts the hidden open, which parks; the host's open then succeeds but is held
// back. Ten idle calls only resume and park the wait. Once it is answered, a single idle call
// finishes the hidden open and then carries out the host's open, which gives one hidden open and
// one parent.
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
  EXPECT_EQ(waiting.parents, (std::vector<Orvel::Core::WindowId>{IdOf(hostWindow)}));
  EXPECT_TRUE(editor->IsInHostWindow());
  waiting.Resize(500, 200);
  EXPECT_EQ(Host().Count(Vst::audioMasterSizeWindow), 1);
  effect.setEditor(nullptr);
}

// Here the wait sits inside the host's own open. The editor already counts as being in the host's
// window while the dialog is pending, but the parent is recorded when the answered wait finishes.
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
  EXPECT_EQ(waiting.parents, (std::vector<Orvel::Core::WindowId>{IdOf(hostWindow)}));
  EXPECT_TRUE(editor->IsOpened());
  effect.setEditor(nullptr);
}

TEST_F(EditorTest, AnEditorCloseTheEffectsCloseOrAStateLoadEndsAWaitingMenuOnceUnanswered) {
  // A fresh GUI and editor for each opcode, since each one ends the menu.
  for (const int32_t opcode : {Vst::effEditClose, Vst::effClose, Vst::effSetChunk}) {
    SCOPED_TRACE(opcode);
    CWaitingGUI waiting;
    auto* editor = new VSTPlugEditor(&effect, &waiting);
    effect.setEditor(editor);
    EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, &hostWindow, 0), 1);
    waiting.menuOnIdle = true;
    effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
    // The first idle call opened the menu and parked; this one resumes it unanswered, so it parks
    // again.
    effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
    ASSERT_TRUE(editor->HasPendingDialog());
    effect.Dispatch(opcode, 0, 0, nullptr, 0);
    EXPECT_FALSE(editor->HasPendingDialog());
    // The cancelled wait ran on to its end during the dispatch itself, without needing another
    // idle call.
    EXPECT_EQ(waiting.continuations, 1);
    EXPECT_FALSE(waiting.answered);
    // The finished menu must not be continued a second time, so the count stays at 1.
    effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
    EXPECT_EQ(waiting.continuations, 1);
    effect.setEditor(nullptr);
  }
}

// A deadlock guard: the call on another thread must come back, whatever it does.
void RunOnOtherThread(const std::function<void()>& call) {
  auto done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the call on the other thread never returned";
    // The future returned by std::async waits for its task when destroyed, so returning from here
    // would hang on the same stuck call; aborting ends the test run instead.
    std::abort();
  }
}

// A fiber's wait belongs to the thread that runs it. An idle call from elsewhere is counted as a
// foreign resume and leaves the wait parked; the owner's next idle call finishes it.
TEST_F(EditorTest, AnIdleCallFromAnotherThreadNeverRunsTheWaitThere) {
  CWaitingGUI waiting;
  auto* editor = new VSTPlugEditor(&effect, &waiting);
  effect.setEditor(editor);
  EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, &hostWindow, 0), 1);
  waiting.menuOnIdle = true;
  effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
  ASSERT_TRUE(editor->HasPendingDialog());
  const long rounds = editor->GetFiber().GetRounds();
  // Answered before the foreign call, so even one resume over there would finish the wait and show
  // up in `continuations`.
  waiting.answered = true;
  RunOnOtherThread([&] { effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0); });
  EXPECT_TRUE(editor->HasPendingDialog()) << "answered, but only the owner thread finishes it";
  EXPECT_EQ(editor->GetFiber().GetRounds(), rounds);
  EXPECT_EQ(editor->GetFiber().GetForeignResumes(), 1);
  EXPECT_EQ(waiting.continuations, 0);
  effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
  EXPECT_FALSE(editor->HasPendingDialog());
  EXPECT_EQ(waiting.continuations, 1);
  EXPECT_EQ(waiting.roundThread, std::this_thread::get_id());
  effect.setEditor(nullptr);
}

// Idle calls one and two each run a round and park. In the third, the round has another thread
// dispatch effSetChunk and waits for it, so that dispatch must return without waiting for the
// round to end. The cancel then makes Park return false, leaving rounds at 3 with one
// continuation.
TEST_F(EditorTest, ACancelFromAnotherThreadDuringARoundEndsTheWaitAtItsNextPark) {
  // The worker's state load cancels while the owner's round runs: the request is not lost.
  class CCancelInRound final : public CFakeGUI {
   public:
    void Idle() override {
      if (!menuOnIdle) return CFakeGUI::Idle();
      menuOnIdle = false;
      Orvel::GUI::CModalFiber* fiber = Orvel::GUI::CModalFiber::GetCurrent();
      while (fiber != nullptr) {
        if (++rounds == 3) RunOnOtherThread([this] { effect->Dispatch(Vst::effSetChunk, 0, 0, nullptr, 0); });
        if (!fiber->Park()) break;
      }
      ++continuations;
    }
    Vst::CEffectBase* effect = nullptr;
    bool menuOnIdle = true;
    int rounds = 0;
    int continuations = 0;
  } gui;
  gui.effect = &effect;
  auto* editor = new VSTPlugEditor(&effect, &gui);
  effect.setEditor(editor);
  EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, &hostWindow, 0), 1);
  // Three rounds are expected; the fourth call leaves room for the cancel to take effect one idle
  // call later.
  for (int i = 0; i < 4 && gui.continuations == 0; ++i) effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
  EXPECT_EQ(gui.rounds, 3);
  EXPECT_EQ(gui.continuations, 1);
  EXPECT_FALSE(editor->HasPendingDialog());
  effect.setEditor(nullptr);
}

// The first call is held inside Idle by `release`, and `entered` proves it is there before the
// second call starts. The second must come back while the first is still held, counted as skipped
// and without entering the GUI.
TEST_F(EditorTest, ASecondIdleCallWhileOneRunsReturnsAtOnce) {
  class CSlowIdleGUI final : public CFakeGUI {
   public:
    void Idle() override {
      ++running;
      entered.store(true);
      while (!release.load()) std::this_thread::yield();
      --running;
      CFakeGUI::Idle();
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<int> running{0};
  } gui;
  auto* editor = new VSTPlugEditor(&effect, &gui);
  effect.setEditor(editor);
  EXPECT_EQ(effect.Dispatch(Vst::effEditOpen, 0, 0, &hostWindow, 0), 1);
  std::thread first([&] { effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0); });
  while (!gui.entered.load()) std::this_thread::yield();
  RunOnOtherThread([&] { effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0); });
  EXPECT_EQ(gui.running.load(), 1);
  EXPECT_EQ(editor->GetSkippedIdles(), 1);
  // Has to precede the join, since the first call spins until it sees this. It stays set, so the
  // last idle call passes straight through.
  gui.release.store(true);
  first.join();
  // `idles` is a plain int written on the other thread; the join makes it readable here.
  EXPECT_EQ(gui.idles, 1);
  effect.Dispatch(Vst::effEditIdle, 0, 0, nullptr, 0);
  EXPECT_EQ(gui.idles, 2) << "the next one runs again";
  effect.setEditor(nullptr);
}

}  // namespace
