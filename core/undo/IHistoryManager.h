#pragma once
// An undo history of one object's whole state.
#include <cstdint>

#include "core/events/IEventProvider.h"
#include "core/serialization/ISerializable.h"

namespace Orvel::Serialization {

class IHistoryManager {
 public:
  virtual bool CanRedo() const = 0;
  virtual bool CanUndo() const = 0;
  virtual void Redo() = 0;
  virtual void Undo() = 0;
  // Takes a snapshot of the present state, unless it equals the current step.
  virtual void Store() = 0;
  // Rewrites the current step with the present state.
  virtual void UpdateCurrent() = 0;
  virtual void Clear() = 0;
  virtual Orvel::Core::IEventProvider& GetCanRedoChangedEvent() = 0;
  virtual Orvel::Core::IEventProvider& GetCanUndoChangedEvent() = 0;
  virtual ~IHistoryManager() = default;
  virtual Orvel::Core::IEventProvider& GetHistoryChangedEvent() = 0;
  // Names the current step while it is kept; 0 when there is none.
  virtual std::uint64_t GetCurrentStepId() const { return 0; }
  // Writes the plain values patch serializes into the named step and every later one, wherever the same key
  // path holds a plain value there: a change that belongs to that step survives an undo of a later step and
  // comes back with a redo of its own. A step no longer kept amends nothing.
  virtual void AmendFrom(std::uint64_t /*step*/, const ISerialize& /*patch*/) {}
  // Takes the named step out again when it is the newest and the current one and not the first: the step
  // before it becomes the current one, nothing is applied (its owner sets back what the step changed). False
  // when the step is not taken out.
  virtual bool Forget(std::uint64_t /*step*/) { return false; }
  // After a whole state was loaded from outside (a host's): the values before (written just before the load;
  // keys left out count as unchanged) first take over the current step as outside changes do, then the load is a
  // step of its own, so that undo and redo give the state before the load or the loaded one, whole. With nothing
  // to undo or redo (nothing done yet) the current step takes the load instead; with no step at all, nothing.
  virtual void StoreLoad(const ISerialize* /*before*/) {}
};

}  // namespace Orvel::Serialization
