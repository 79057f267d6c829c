/*
 * Keeps snapshots of a target's state in a list, oldest first, with mCursor on the current step,
 * or at end() when the list is empty. Store compares the target with the current step and appends
 * a snapshot if something differs; Undo and Redo move the cursor and hand values to the target
 * through Apply. Snapshots refer to their predecessor by raw pointer, so steps are dropped from
 * the back, and when the oldest goes, its successor must be detached. Events are sent once the
 * list and cursor agree again.
 */
#include "core/undo/CIncrementalHistoryManager.h"

#include <iterator>
#include <vector>

namespace Orvel::Serialization {

CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* target)
    : mCursor(mSnapshots.end()), mTarget(target) {}

CIncrementalHistoryManager::~CIncrementalHistoryManager() {
  // Newest first: a snapshot's nested values may refer to older ones.
  while (!mSnapshots.empty()) mSnapshots.pop_back();
}

bool CIncrementalHistoryManager::CanUndo() const {
  return mCursor != mSnapshots.end() && mCursor != mSnapshots.begin();
}

bool CIncrementalHistoryManager::CanRedo() const {
  return mCursor != mSnapshots.end() && std::next(mCursor) != mSnapshots.end();
}

const CIncrementalMemDataObject* CIncrementalHistoryManager::GetCurrent() const {
  return mCursor != mSnapshots.end() ? mCursor->snapshot.get() : nullptr;
}

// Ids start at 1, so 0 can stand for an empty history.
std::uint64_t CIncrementalHistoryManager::GetCurrentStepId() const {
  return mCursor != mSnapshots.end() ? mCursor->id : 0;
}

// With five steps and the cursor on the second, three are popped and mCount ends at 2. The events
// are sent only if something was dropped.
void CIncrementalHistoryManager::DropRedo() {
  if (mCursor == mSnapshots.end()) return;
  const bool couldRedo = CanRedo();
  while (std::next(mCursor) != mSnapshots.end()) {
    mSnapshots.pop_back();
    --mCount;
  }
  if (couldRedo) {
    mHistoryChanged.Notify();
    mCanRedoChanged.Notify();
  }
}

void CIncrementalHistoryManager::AmendFrom(std::uint64_t step, const ISerialize& patch) {
  if (mApplying) return;
  auto first = mSnapshots.begin();
  while (first != mSnapshots.end() && first->id != step) ++first;
  if (first == mSnapshots.end()) return;
  // Written without a previous snapshot, so the patch's values are stored in their own right and
  // shared with no step yet.
  CIncrementalMemDataObject values(nullptr, false);
  if (!patch.Serialize(values)) return;
  CIncrementalMemDataObject::CReplacements replacements;
  for (auto it = first; it != mSnapshots.end(); ++it) (*it)->Amend(values, replacements);
}

bool CIncrementalHistoryManager::Forget(std::uint64_t step) {
  // The step must be the newest, current, and have one before it, so that std::prev below has a
  // step to land on. The target is not touched: it keeps its state while the cursor moves back.
  if (mApplying || step == 0 || GetCurrentStepId() != step || CanRedo() || !CanUndo()) return false;
  mSnapshots.pop_back();
  --mCount;
  mCursor = std::prev(mSnapshots.end());
  mHistoryChanged.Notify();
  if (!CanUndo()) mCanUndoChanged.Notify();
  return true;
}

void CIncrementalHistoryManager::Store() {
  if (!mTarget || mApplying) return;
  const bool couldRedo = CanRedo();
  const bool couldUndo = CanUndo();
  CIncrementalMemDataObject* previous = mCursor != mSnapshots.end() ? mCursor->snapshot.get() : nullptr;
  auto snapshot = std::make_unique<CIncrementalMemDataObject>(previous, false);
  mTarget->Serialize(*snapshot);
  // A first snapshot has no previous, so it does not count as unchanged and is stored. Returning
  // here leaves the steps to redo in place.
  if (snapshot->IsUnchanged()) return;

  if (mCursor != mSnapshots.end()) {
    while (std::next(mCursor) != mSnapshots.end()) {
      mSnapshots.pop_back();
      --mCount;
    }
  }
  mSnapshots.push_back(CStep{std::move(snapshot), ++mLastId});
  mCursor = std::prev(mSnapshots.end());
  ++mCount;

  // With a limit of 3, a fourth step pushes out the oldest and mCount returns to 3. With a limit
  // of 0 the new step itself goes, so the cursor must be set again, to the end of the now empty
  // list.
  if (mMaxDepth != -1 && mCount > mMaxDepth) {
    const bool cursorGoes = mCursor == mSnapshots.begin();
    mSnapshots.pop_front();
    --mCount;
    if (!mSnapshots.empty()) mSnapshots.front()->DetachFromPrevious();
    if (cursorGoes) mCursor = mSnapshots.begin();
  }

  mHistoryChanged.Notify();
  if (!couldUndo && CanUndo()) mCanUndoChanged.Notify();
  if (couldRedo) mCanRedoChanged.Notify();
}

void CIncrementalHistoryManager::Apply(const CIncrementalMemDataObject& values) {
  // What the target's listeners ask of the history while a step is applied would rewrite the steps in use.
  mApplying = true;
  mTarget->DeSerialize(values);
  mApplying = false;
}

void CIncrementalHistoryManager::Undo() {
  if (!CanUndo() || !mTarget) return;
  const bool couldRedo = CanRedo();
  CIncrementalMemDataObject& from = **mCursor;
  // The cursor moves before the values are applied, so a listener asking for the current step
  // meanwhile gets the one being restored.
  --mCursor;
  CIncrementalMemDataObject& to = **mCursor;
  if (mIncremental) {
    CIncrementalMemDataObject difference(nullptr, false);
    CIncrementalMemDataObject::BuildDifference(from, to, difference);
    Apply(difference);
  } else {
    Apply(to);
  }
  if (!CanUndo()) mCanUndoChanged.Notify();
  if (!couldRedo) mCanRedoChanged.Notify();
}

void CIncrementalHistoryManager::Redo() {
  if (!CanRedo() || !mTarget) return;
  const bool couldUndo = CanUndo();
  ++mCursor;
  CIncrementalMemDataObject& next = **mCursor;
  if (mIncremental && next.GetPrevious()) {
    CIncrementalMemDataObject difference(nullptr, false);
    CIncrementalMemDataObject::BuildDifference(*next.GetPrevious(), next, difference);
    Apply(difference);
  } else {
    Apply(next);
  }
  if (!CanRedo()) mCanRedoChanged.Notify();
  if (!couldUndo) mCanUndoChanged.Notify();
}

void CIncrementalHistoryManager::UpdateCurrent() {
  if (!mTarget || mApplying) return;
  if (mCursor == mSnapshots.end()) {
    Store();
    return;
  }
  {
    // The probe's nested snapshots point to those of the current step, so the block ends its life
    // before that step is cleared below.
    CIncrementalMemDataObject probe(mCursor->snapshot.get(), false);
    mTarget->Serialize(probe);
    if (probe.IsUnchanged()) return;
    if (mOutsideChangesKept) {
      std::vector<CIncrementalMemDataObject*> steps;
      for (CStep& step : mSnapshots) steps.push_back(step.snapshot.get());
      CIncrementalMemDataObject::TakeOver(**mCursor, probe, steps);
      return;
    }
  }
  // A step to redo refers to the values of this one; rewritten, they would no longer be its neighbours.
  DropRedo();
  CIncrementalMemDataObject& current = **mCursor;
  current.Clear();
  // Clear leaves the unchanged flag false; the reset lets the rewrite be judged against the step
  // before.
  current.ResetUnchanged();
  mTarget->Serialize(current);
}

void CIncrementalHistoryManager::TakeOverCurrent(const ISerialize& source) {
  // Needs a current step, which StoreLoad checks. Keys that source does not write keep their
  // values, since TakeOver walks the probe's keys.
  CIncrementalMemDataObject probe(mCursor->snapshot.get(), false);
  source.Serialize(probe);
  if (probe.IsUnchanged()) return;
  std::vector<CIncrementalMemDataObject*> steps;
  if (mOutsideChangesKept) {
    for (CStep& step : mSnapshots) steps.push_back(step.snapshot.get());
  } else {
    DropRedo();
    steps.push_back(mCursor->snapshot.get());
  }
  CIncrementalMemDataObject::TakeOver(**mCursor, probe, steps);
}

void CIncrementalHistoryManager::StoreLoad(const ISerialize* before) {
  if (!mTarget || mApplying || mCursor == mSnapshots.end()) return;
  if (before != nullptr) TakeOverCurrent(*before);
  // A lone step is updated in place, so a load then leaves nothing to undo; otherwise the load
  // becomes a step of its own if it changed something.
  if (CanUndo() || CanRedo())
    Store();
  else
    UpdateCurrent();
}

void CIncrementalHistoryManager::Clear() {
  const bool couldRedo = CanRedo();
  const bool couldUndo = CanUndo();
  while (!mSnapshots.empty()) mSnapshots.pop_back();
  // mLastId is not reset, so an id handed out earlier cannot match a step stored later.
  mCount = 0;
  mCursor = mSnapshots.end();
  if (couldRedo) mCanRedoChanged.Notify();
  if (couldUndo) mCanUndoChanged.Notify();
}

}  // namespace Orvel::Serialization
