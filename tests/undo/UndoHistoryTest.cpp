/*
 * Tests of an undo history that stores snapshots of a target, shares unchanged values between
 * neighbouring steps and, when incremental, applies only the difference. The target writes the
 * keys a, b and band, and notes on each read which keys the stream offered, so a test can tell a
 * partial apply from a whole one. The fixture adds listeners that count the undo, redo and history
 * events. Later tests run tables with a fresh target and history for each row; in two of them
 * every letter of a string is one action. Undo needs an earlier step to return to, so tests store
 * or update once before the first change.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/undo/CIncrementalHistoryManager.h"

using namespace Orvel::Serialization;

namespace {

struct Counter : Orvel::Core::ICommand {
  int count = 0;
  void Execute() override { ++count; }
};

struct Band : ISerializable {
  int x = 0, y = 0;
  bool Serialize(IWriteDataStream& w) const override { return w.WriteInt("x", x) && w.WriteInt("y", y); }
  bool DeSerialize(const IReadDataStream& r) override {
    // Both reads run before the result is judged, so a missing x does not keep y from being read.
    // In a partial stream a missing key is normal and its field keeps the value it had.
    const bool gotX = r.ReadInt("x", x), gotY = r.ReadInt("y", y);
    return r.IsPartial() || (gotX && gotY);
  }
};

// A target whose reader records which keys a stream offered.
struct State : ISerializable {
  // Undoing back to the first step is expected to bring these starting values back.
  int a = 1, b = 2;
  Band band;
  mutable std::set<std::string> offered;
  bool lastPartial = false;
  bool Serialize(IWriteDataStream& w) const override {
    return w.WriteInt("a", a) && w.WriteInt("b", b) && w.WriteObject("band", band);
  }
  // Starts a new record at each read, so offered and lastPartial describe only the latest apply. A
  // missing key is not a failure here; the field is simply left alone.
  bool DeSerialize(const IReadDataStream& r) override {
    offered.clear();
    lastPartial = r.IsPartial();
    if (r.ReadInt("a", a)) offered.insert("a");
    if (r.ReadInt("b", b)) offered.insert("b");
    if (r.ReadObject("band", band)) offered.insert("band");
    return true;
  }
};

class UndoHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    history.SetMaxDepth(128);
    history.SetIncremental(true);
    history.GetCanUndoChangedEvent().AddListener(&canUndo);
    history.GetCanRedoChangedEvent().AddListener(&canRedo);
    history.GetHistoryChangedEvent().AddListener(&changed);
  }
  // Declared before the history, which keeps a pointer to it, so that it is built first and
  // destroyed last.
  State state;
  CIncrementalHistoryManager history{&state};
  Counter canUndo, canRedo, changed;
};

TEST_F(UndoHistory, UnchangedStateIsNotStored) {
  history.Store();
  history.Store();
  EXPECT_EQ(history.GetCount(), 1);
  EXPECT_EQ(changed.count, 1);
  // A single step gives no undo, since there is no earlier one to go back to.
  EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoHistory, WorkedCaseSharesAndAppliesOnlyTheDifference) {
  history.Store();
  const CIncrementalMemDataObject* s1 = history.GetCurrent();
  state.b = 3;
  history.Store();
  const CIncrementalMemDataObject* s2 = history.GetCurrent();
  // These are pointer comparisons: both steps hold the very same stored value for a, which is why
  // its reference count is 2. Only b, changed from 2 to 3, gets a value of its own.
  EXPECT_EQ(s2->GetShared("a"), s1->GetShared("a"));
  EXPECT_EQ(s2->GetShared("a")->GetRefCount(), 2);
  EXPECT_NE(s2->GetShared("b"), s1->GetShared("b"));
  EXPECT_EQ(s2->GetShared("band"), s1->GetShared("band"));  // unchanged nested object shared whole
  // The first step made nothing undoable, so only the second one raised the event.
  EXPECT_EQ(canUndo.count, 1);

  state.a = 100;  // a reader that is only offered b keeps a
  history.Undo();
  EXPECT_EQ(state.offered, std::set<std::string>{"b"});
  EXPECT_TRUE(state.lastPartial);
  EXPECT_EQ(state.b, 2);
  EXPECT_EQ(state.a, 100);
  EXPECT_TRUE(history.CanRedo());
  EXPECT_EQ(canRedo.count, 1);
  // Going back to the first step takes undo away again, which is the second change of that state;
  // redo appears for the first time.
  EXPECT_EQ(canUndo.count, 2);

  history.Redo();
  EXPECT_EQ(state.offered, std::set<std::string>{"b"});
  EXPECT_EQ(state.b, 3);
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(canRedo.count, 2);
}

TEST_F(UndoHistory, NestedChangeSharesTheOtherNestedValues) {
  history.Store();
  const CIncrementalMemDataObject* s1 = history.GetCurrent();
  state.band.x = 9;
  history.Store();
  const CIncrementalMemDataObject* s2 = history.GetCurrent();
  const CSharedValue* band1 = s1->GetShared("band");
  const CSharedValue* band2 = s2->GetShared("band");
  ASSERT_NE(band1, band2);
  // The band itself is a new value because x moved, but sharing goes on one level down: y is still
  // the same stored object in both steps.
  EXPECT_EQ(band2->buffer.GetNested()->GetShared("y"), band1->buffer.GetNested()->GetShared("y"));
  EXPECT_NE(band2->buffer.GetNested()->GetShared("x"), band1->buffer.GetNested()->GetShared("x"));

  history.Undo();
  // The record covers top-level keys only: it shows that band was offered, not which of its own
  // keys came with it.
  EXPECT_EQ(state.offered, std::set<std::string>{"band"});
  EXPECT_EQ(state.band.x, 0);
}

TEST_F(UndoHistory, DifferenceWithEveryKeyChangedIsComplete) {
  history.Store();
  state.a = 5;
  state.b = 6;
  state.band.x = 7;
  state.band.y = 8;
  history.Store();
  history.Undo();
  // All the stored values differ between the two steps, so the difference amounts to the whole
  // state and the stream is not marked partial.
  EXPECT_FALSE(state.lastPartial);
  EXPECT_EQ(state.offered.size(), 3u);
  EXPECT_EQ(state.a, 1);
  EXPECT_EQ(state.band.y, 0);
}

TEST_F(UndoHistory, NewChangeAfterUndoDropsRedoButUnchangedKeepsIt) {
  history.Store();
  state.b = 3;
  history.Store();
  history.Undo();
  // Taken after the undo, which raised this event itself, so the checks below see only what the
  // two stores add.
  const int redoNotes = canRedo.count;
  history.Store();  // equal to the current step
  EXPECT_TRUE(history.CanRedo());
  EXPECT_EQ(canRedo.count, redoNotes);
  state.a = 4;
  history.Store();
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(canRedo.count, redoNotes + 1);
  // The step with b = 3 was dropped and the one with a = 4 added, so the count is 2 again.
  EXPECT_EQ(history.GetCount(), 2);
}

TEST_F(UndoHistory, DepthBoundDropsOldestAndCutsItsLink) {
  history.SetMaxDepth(2);
  history.Store();
  state.a = 2;
  history.Store();
  state.a = 3;
  // The third step exceeds the depth of 2, so the one with a = 1 goes and those with a = 2 and a =
  // 3 remain.
  history.Store();
  EXPECT_EQ(history.GetCount(), 2);
  history.Undo();
  EXPECT_EQ(state.a, 2);
  // The oldest kept step must not point at the dropped one, or undo would walk into it.
  EXPECT_EQ(history.GetCurrent()->GetPrevious(), nullptr);
  EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoHistory, DepthZeroKeepsNothing) {
  history.SetMaxDepth(0);
  history.Store();
  EXPECT_EQ(history.GetCount(), 0);
  // With nothing kept there is no current step, even right after a store, so callers have to
  // expect null here.
  EXPECT_EQ(history.GetCurrent(), nullptr);
  EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoHistory, UndoOnFirstStepDoesNothing) {
  history.Store();
  state.a = 50;
  history.Undo();
  // The unstored 50 stays: with no earlier step, undo does not fall back to reapplying the current
  // one.
  EXPECT_EQ(state.a, 50);
  EXPECT_EQ(canUndo.count + canRedo.count, 0);
}

TEST_F(UndoHistory, FullModeReadsWholeSnapshot) {
  history.SetIncremental(false);
  history.Store();
  state.b = 3;
  history.Store();
  history.Undo();
  // Only b differs, yet all three keys are offered, since in this mode the whole snapshot is read.
  EXPECT_EQ(state.offered.size(), 3u);
  EXPECT_FALSE(state.lastPartial);
  EXPECT_EQ(state.b, 2);
}

TEST_F(UndoHistory, UpdateCurrentRewritesWithoutEvents) {
  history.Store();
  state.b = 3;
  history.Store();
  const int notes = changed.count + canUndo.count + canRedo.count;
  state.b = 4;
  // Rewrites the second step in place from b = 3 to b = 4. It adds no step: one undo still reaches
  // b = 2, and redo brings 4.
  history.UpdateCurrent();
  EXPECT_EQ(changed.count + canUndo.count + canRedo.count, notes);
  history.Undo();
  EXPECT_EQ(state.b, 2);
  history.Redo();
  EXPECT_EQ(state.b, 4);
}

TEST_F(UndoHistory, ClearNotifiesWhatItTakesAway) {
  history.Store();
  state.a = 2;
  history.Store();
  state.a = 3;
  history.Store();
  // Stands on the middle of three steps, where both undo and redo are possible, so that clearing
  // has one of each to take away.
  history.Undo();
  const int undoNotes = canUndo.count, redoNotes = canRedo.count;
  history.Clear();
  EXPECT_EQ(canUndo.count, undoNotes + 1);
  EXPECT_EQ(canRedo.count, redoNotes + 1);
  EXPECT_EQ(history.GetCount(), 0);
  history.Clear();
  // An empty history has nothing left to lose, so clearing it again is silent.
  EXPECT_EQ(canUndo.count, undoNotes + 1);
}

TEST_F(UndoHistory, UpdateCurrentAfterAnOutsideChangeDropsRedoAndKeepsUndoWhole) {
  history.Store();
  state.band.x = 3;
  history.Store();
  history.Undo();
  ASSERT_TRUE(history.CanRedo());
  history.UpdateCurrent();  // nothing moved: the step to redo stays
  EXPECT_TRUE(history.CanRedo());

  state.band.y = 6;  // moved from outside, as a host or a controller does
  const int redoNotes = canRedo.count;
  // The first step now holds band.y = 6. The step to redo was taken while y was 0 and no longer
  // fits, so it is dropped.
  history.UpdateCurrent();
  EXPECT_FALSE(history.CanRedo()) << "it was taken from the step as it was";
  EXPECT_EQ(canRedo.count, redoNotes + 1);
  state.band.x = 4;
  history.Store();
  history.Undo();
  EXPECT_EQ(state.band.x, 0);
  // The outside change became part of the first step, so undoing the later move of x from 0 to 4
  // leaves y at 6.
  EXPECT_EQ(state.band.y, 6);
  history.Redo();
  EXPECT_EQ(state.band.x, 4);
  EXPECT_EQ(state.band.y, 6);
}

// The band's x written alone: a patch for AmendFrom.
struct BandX : ISerialize {
  // Uses the same keys as the target, x inside band, and leaves y out, so the patch says nothing
  // about it.
  struct X : ISerialize {
    int x = 0;
    bool Serialize(IWriteDataStream& w) const override { return w.WriteInt("x", x); }
  } inner;
  bool Serialize(IWriteDataStream& w) const override { return w.WriteObject("band", inner); }
};

TEST_F(UndoHistory, AnAmendedValueBelongsToItsStepAndSurvivesUndoingLaterOnes) {
  struct Row {
    const char* name;
    bool laterStepMovesBandY;  // a later step whose nested band is a snapshot of its own
    bool amendBeforeTheLaterStep;
  };
  const Row rows[] = {
      {"later step elsewhere, amended after it", false, false},
      {"later step in the same object, amended after it", true, false},
      {"amended before the later step", true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    State target;
    CIncrementalHistoryManager steps(&target);
    steps.SetIncremental(true);
    steps.Store();  // S0
    target.a = 10;
    steps.Store();  // S1: the step the amendment belongs to
    const std::uint64_t first = steps.GetCurrentStepId();
    BandX patch;
    patch.inner.x = 7;
    // The target gets the value as well as the history. Otherwise the next store would take the
    // difference for a new change.
    auto amend = [&] {
      target.band.x = 7;
      steps.AmendFrom(first, patch);
    };
    if (row.amendBeforeTheLaterStep) amend();
    target.b = 20;
    // Gives S2 a stored band of its own. The amendment made afterwards has to reach that one too,
    // or redoing S2 would bring band.x back as 0.
    if (row.laterStepMovesBandY) target.band.y = 5;
    steps.Store();  // S2
    if (!row.amendBeforeTheLaterStep) amend();

    // Back to S1, where the amendment belongs: b returns to 2 and band.y to 0, while band.x stays
    // 7.
    steps.Undo();
    EXPECT_EQ(target.b, 2);
    EXPECT_EQ(target.band.y, 0);
    EXPECT_EQ(target.band.x, 7) << "undoing a later step keeps it";
    // Back to S0, taken before the amended step, so band.x returns to 0 together with a.
    steps.Undo();
    EXPECT_EQ(target.a, 1);
    EXPECT_EQ(target.band.x, 0) << "undoing its own step takes it back";
    steps.Redo();
    EXPECT_EQ(target.a, 10);
    EXPECT_EQ(target.band.x, 7) << "redoing its step brings it back";
    steps.Redo();
    EXPECT_EQ(target.b, 20);
    EXPECT_EQ(target.band.y, row.laterStepMovesBandY ? 5 : 0);
    EXPECT_EQ(target.band.x, 7);
  }
}

TEST_F(UndoHistory, AmendingAStepNoLongerKeptChangesNothing) {
  history.Store();
  state.a = 2;
  history.Store();
  const std::uint64_t dropped = history.GetCurrentStepId();
  history.Undo();
  state.b = 5;
  history.Store();  // drops the step undone
  BandX patch;
  patch.inner.x = 9;
  history.AmendFrom(dropped, patch);
  // An id of 0 stands for no step and is ignored, just like the id of a dropped one.
  history.AmendFrom(0, patch);
  history.Undo();
  // Only b differs between the two steps left. Had the patch slipped into one of them, band would
  // be offered as well.
  EXPECT_EQ(state.offered, std::set<std::string>{"b"});
  EXPECT_EQ(state.band.x, 0);
}

// A target whose reader asks the history for a step, as a listener of a value it sets may.
struct Asking : State {
  CIncrementalHistoryManager* history = nullptr;
  // Reads the values first, then calls back into the history while that is still applying the
  // step. Both calls have to do nothing at that moment.
  bool DeSerialize(const IReadDataStream& r) override {
    State::DeSerialize(r);
    history->Store();
    history->UpdateCurrent();
    return true;
  }
};

TEST_F(UndoHistory, AStepBeingAppliedIsNotRewritten) {
  Asking target;
  CIncrementalHistoryManager steps(&target);
  target.history = &steps;
  steps.SetIncremental(true);
  steps.Store();
  target.a = 5;
  steps.Store();
  steps.Undo();
  EXPECT_EQ(target.a, 1);
  // No step was added from inside the undo. Such a store could also have dropped the step to redo,
  // and an update could have overwritten a = 5 with the value just restored.
  EXPECT_EQ(steps.GetCount(), 2);
  ASSERT_TRUE(steps.CanRedo());
  steps.Redo();
  EXPECT_EQ(target.a, 5);
  EXPECT_FALSE(steps.CanRedo());
  EXPECT_TRUE(steps.CanUndo());
}

// With outside changes kept, a step takes back and brings again only what its own gesture changed. Steps: a, x
// a gesture on a or on band.x (UpdateCurrent, change, Store); b, y, A an outside change of b, band.y or a itself;
// U, R undo and redo, each after an UpdateCurrent as a click on an undo button begins with.
TEST_F(UndoHistory, KeptOutsideChangesStayThroughAnyUndoAndRedo) {
  struct Row {
    const char* steps;
    int a, b, x, y;
    std::set<std::string> lastOffered;
    bool canRedo;
  };
  // For example axUbURR: a becomes 10 and band.x 7, the first undo sets x to 0, b is then moved to
  // 20 from outside, the second undo sets a to 1, and two redos bring back 10 and 7. Through all
  // of it b stays 20, and the last redo offers band alone.
  const Row rows[] = {
      {"abU", 1, 20, 0, 0, {"a"}, true},     {"abUR", 10, 20, 0, 0, {"a"}, false},
      {"baU", 1, 20, 0, 0, {"a"}, true},     {"aUbR", 10, 20, 0, 0, {"a"}, false},
      {"aUyR", 10, 2, 0, 6, {"a"}, false},   {"xyU", 1, 2, 0, 6, {"band"}, true},
      {"xyUR", 1, 2, 7, 6, {"band"}, false}, {"axbUU", 1, 20, 0, 0, {"a"}, true},
      {"axbUUR", 10, 20, 0, 0, {"a"}, true}, {"axUbURR", 10, 20, 7, 0, {"band"}, false},
      {"aAU", 1, 2, 0, 0, {"a"}, true},     // the value before the gesture
      {"aAUR", 30, 2, 0, 0, {"a"}, false},  // undo then redo leaves what was there
      {"AaU", 30, 2, 0, 0, {"a"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.steps);
    State target;
    CIncrementalHistoryManager steps(&target);
    steps.SetIncremental(true);
    steps.SetOutsideChangesKept(true);
    // On an empty history this stores the starting state as the first step, so the first gesture
    // can be undone.
    steps.UpdateCurrent();
    for (const char step : std::string(row.steps)) {
      switch (step) {
        case 'a':
        case 'x':
          // Takes earlier outside changes into the current step before the gesture begins. In AaU
          // the 30 set from outside thus counts as the value before the gesture, and undo returns
          // to 30 and not to 1.
          steps.UpdateCurrent();
          (step == 'a' ? target.a : target.band.x) = step == 'a' ? 10 : 7;
          steps.Store();
          break;
        case 'b':
          target.b = 20;
          break;
        case 'y':
          target.band.y = 6;
          break;
        case 'A':
          target.a = 30;
          break;
        default:
          steps.UpdateCurrent();
          // Cleared just before the apply, so an undo or redo that did nothing would leave the set
          // empty and fail the check.
          target.offered.clear();
          if (step == 'U')
            steps.Undo();
          else
            steps.Redo();
      }
    }
    EXPECT_EQ(target.a, row.a);
    EXPECT_EQ(target.b, row.b);
    EXPECT_EQ(target.band.x, row.x);
    EXPECT_EQ(target.band.y, row.y);
    EXPECT_EQ(target.offered, row.lastOffered) << "only the step's own values";
    EXPECT_TRUE(target.lastPartial);
    EXPECT_EQ(steps.CanRedo(), row.canRedo);
  }
}

// A whole state loaded from outside is one step: undo and redo give the state before it or the loaded one, whole.
// Steps: g a gesture on a (64, then 128); b an outside change of b; L a load of a = 0, b = 5, band.x = 3; U, R
// undo and redo, each after an UpdateCurrent as a click on an undo button begins with.
TEST_F(UndoHistory, ALoadIsOneStepThatUndoAndRedoGiveWhole) {
  struct Row {
    const char* steps;
    int a, b, x;
    bool canUndo, canRedo;
  };
  // In ggLbU the undo puts b back to 2 although it was moved to 20 after the load: a load is taken
  // back whole, unlike a gesture. In L and LgU the load meets a history with only its first step
  // and becomes that step, so no undo leads to the state before it.
  const Row rows[] = {
      {"ggLU", 128, 2, 0, true, true},   {"ggLUR", 0, 5, 3, true, false},   {"ggLUU", 64, 2, 0, true, true},
      {"ggLUUR", 128, 2, 0, true, true}, {"ggLUURR", 0, 5, 3, true, false}, {"ggLURUU", 64, 2, 0, true, true},
      {"gbLU", 64, 20, 0, true, true},   {"ggLbU", 128, 2, 0, true, true},  {"ggUULU", 1, 2, 0, false, true},
      {"ggUULUR", 0, 5, 3, true, false}, {"L", 0, 5, 3, false, false},      {"LgU", 0, 5, 3, false, true},
      {"ggLLU", 128, 2, 0, true, true},  // the same state again is no step
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.steps);
    State target;
    CIncrementalHistoryManager steps(&target);
    steps.SetIncremental(true);
    steps.SetOutsideChangesKept(true);
    steps.StoreLoad(nullptr);
    EXPECT_EQ(steps.GetCount(), 0) << "no step before the first";
    steps.UpdateCurrent();
    int gestures = 0;
    for (const char step : std::string(row.steps)) {
      if (step == 'g') {
        steps.UpdateCurrent();
        // The first gesture gives a = 64 and the second 128, so the value of a shows how many
        // gestures are in effect.
        target.a = ++gestures == 1 ? 64 : 128;
        steps.Store();
      } else if (step == 'b') {
        target.b = 20;
      } else if (step == 'L') {
        CStateCopy before;
        // Has to be copied before the fields are overwritten. In gbLU the history has not yet been
        // told of b = 20, so undoing the load can restore it only from this copy.
        target.Serialize(before.GetWriter());
        target.a = 0;
        target.b = 5;
        target.band.x = 3;
        steps.StoreLoad(&before);
      } else {
        steps.UpdateCurrent();
        if (step == 'U')
          steps.Undo();
        else
          steps.Redo();
      }
    }
    EXPECT_EQ(target.a, row.a);
    EXPECT_EQ(target.b, row.b);
    EXPECT_EQ(target.band.x, row.x);
    EXPECT_EQ(steps.CanUndo(), row.canUndo);
    EXPECT_EQ(steps.CanRedo(), row.canRedo);
  }
}

TEST_F(UndoHistory, OnlyTheNewestCurrentStepIsForgotten) {
  history.Store();
  const std::uint64_t first = history.GetCurrentStepId();
  state.a = 5;
  history.Store();
  const std::uint64_t second = history.GetCurrentStepId();
  EXPECT_FALSE(history.Forget(first)) << "not the current one";
  EXPECT_FALSE(history.Forget(0));
  const int undoNotes = canUndo.count;
  ASSERT_TRUE(history.Forget(second));
  EXPECT_EQ(history.GetCount(), 1);
  // Forgetting makes the step before it current, without reading that step into the target.
  EXPECT_EQ(history.GetCurrentStepId(), first);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(canUndo.count, undoNotes + 1);
  EXPECT_EQ(state.a, 5) << "nothing is applied";
  EXPECT_FALSE(history.Forget(first)) << "the first step stays";
  // Sets the target back by hand to what the remaining step holds, so the store finds no
  // difference and adds nothing.
  state.a = 1;
  history.Store();
  EXPECT_EQ(history.GetCount(), 1) << "the state set back is the current step's";

  state.a = 6;
  history.Store();
  const std::uint64_t undone = history.GetCurrentStepId();
  history.Undo();
  history.Redo();
  state.b = 7;
  history.Store();
  history.Undo();
  // The step with a = 6 is current here, but the one with b = 7 can still be redone on top of it,
  // so forgetting is refused.
  EXPECT_FALSE(history.Forget(undone)) << "a step to redo follows it";
}

}  // namespace
