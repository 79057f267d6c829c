#pragma once
// An undo history of one object's whole state.
#include "core/events/IEventProvider.h"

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
};

}  // namespace Orvel::Serialization
