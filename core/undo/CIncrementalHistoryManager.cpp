#include "core/undo/CIncrementalHistoryManager.h"

#include <iterator>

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
  return mCursor != mSnapshots.end() ? mCursor->get() : nullptr;
}

void CIncrementalHistoryManager::Store() {
  if (!mTarget) return;
  const bool couldRedo = CanRedo();
  const bool couldUndo = CanUndo();
  CIncrementalMemDataObject* previous = mCursor != mSnapshots.end() ? mCursor->get() : nullptr;
  auto snapshot = std::make_unique<CIncrementalMemDataObject>(previous, false);
  mTarget->Serialize(*snapshot);
  if (snapshot->IsUnchanged()) return;

  if (mCursor != mSnapshots.end()) {
    while (std::next(mCursor) != mSnapshots.end()) {
      mSnapshots.pop_back();
      --mCount;
    }
  }
  mSnapshots.push_back(std::move(snapshot));
  mCursor = std::prev(mSnapshots.end());
  ++mCount;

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

void CIncrementalHistoryManager::Undo() {
  if (!CanUndo() || !mTarget) return;
  const bool couldRedo = CanRedo();
  CIncrementalMemDataObject& from = **mCursor;
  --mCursor;
  CIncrementalMemDataObject& to = **mCursor;
  if (mIncremental) {
    CIncrementalMemDataObject difference(nullptr, false);
    CIncrementalMemDataObject::BuildDifference(from, to, difference);
    mTarget->DeSerialize(difference);
  } else {
    mTarget->DeSerialize(to);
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
    mTarget->DeSerialize(difference);
  } else {
    mTarget->DeSerialize(next);
  }
  if (!CanRedo()) mCanRedoChanged.Notify();
  if (!couldUndo) mCanUndoChanged.Notify();
}

void CIncrementalHistoryManager::UpdateCurrent() {
  if (!mTarget) return;
  if (mCursor == mSnapshots.end()) {
    Store();
    return;
  }
  CIncrementalMemDataObject& current = **mCursor;
  current.Clear();
  current.ResetUnchanged();
  mTarget->Serialize(current);
}

void CIncrementalHistoryManager::Clear() {
  const bool couldRedo = CanRedo();
  const bool couldUndo = CanUndo();
  while (!mSnapshots.empty()) mSnapshots.pop_back();
  mCount = 0;
  mCursor = mSnapshots.end();
  if (couldRedo) mCanRedoChanged.Notify();
  if (couldUndo) mCanUndoChanged.Notify();
}

}  // namespace Orvel::Serialization
