#pragma once
// Undo history of an object's whole state. Consecutive snapshots share unchanged values; an unchanged
// state is not stored. In incremental mode undo and redo hand the object only the values that differ.
#include <cstdint>
#include <list>
#include <memory>

#include "core/events/CEventProvider.h"
#include "core/serialization/ISerializable.h"
#include "core/undo/CIncrementalMemDataObject.h"
#include "core/undo/IHistoryManager.h"

namespace Orvel::Serialization {

class CIncrementalHistoryManager : public IHistoryManager {
 public:
  explicit CIncrementalHistoryManager(ISerializable* target);
  ~CIncrementalHistoryManager() override;

  void SetMaxDepth(int depth) { mMaxDepth = depth; }
  void SetIncremental(bool incremental) { mIncremental = incremental; }
  // With outside changes kept, UpdateCurrent no longer rewrites the current step: each value changed from
  // outside (by a host's automation, a controller) replaces the value it changed in every step that holds
  // that very value, the steps to redo included. A step then keeps only what its own gesture changed: undo
  // and redo set nothing else and the steps to redo stay.
  void SetOutsideChangesKept(bool kept) { mOutsideChangesKept = kept; }

  bool CanRedo() const override;
  bool CanUndo() const override;
  void Redo() override;
  void Undo() override;
  void Store() override;
  // Store, UpdateCurrent and AmendFrom do nothing while Undo or Redo applies a step.
  // When the present state differs from the current step, the steps to redo are dropped: they were taken
  // from the step as it was.
  void UpdateCurrent() override;
  void Clear() override;
  std::uint64_t GetCurrentStepId() const override;
  void AmendFrom(std::uint64_t step, const ISerialize& patch) override;
  bool Forget(std::uint64_t step) override;
  void StoreLoad(const ISerialize* before) override;
  Orvel::Core::IEventProvider& GetCanRedoChangedEvent() override { return mCanRedoChanged; }
  Orvel::Core::IEventProvider& GetCanUndoChangedEvent() override { return mCanUndoChanged; }
  Orvel::Core::IEventProvider& GetHistoryChangedEvent() override { return mHistoryChanged; }

  int GetCount() const { return mCount; }
  // The snapshot matching the target's present state, or null.
  const CIncrementalMemDataObject* GetCurrent() const;

 private:
  struct CStep {
    std::unique_ptr<CIncrementalMemDataObject> snapshot;
    std::uint64_t id;
    CIncrementalMemDataObject* operator->() const { return snapshot.get(); }
    CIncrementalMemDataObject& operator*() const { return *snapshot; }
  };
  using Snapshots = std::list<CStep>;

  void DropRedo();
  // The values source writes replace the current step's where they differ, as UpdateCurrent's outside changes.
  void TakeOverCurrent(const ISerialize& source);
  void Apply(const CIncrementalMemDataObject& values);

  Snapshots mSnapshots;
  Snapshots::iterator mCursor;
  ISerializable* mTarget;
  Orvel::Core::CEventProvider mCanUndoChanged;
  Orvel::Core::CEventProvider mCanRedoChanged;
  Orvel::Core::CEventProvider mHistoryChanged;
  std::uint64_t mLastId = 0;
  int mCount = 0;
  int mMaxDepth = -1;
  bool mIncremental = false;
  bool mOutsideChangesKept = false;
  bool mApplying = false;
};

}  // namespace Orvel::Serialization
