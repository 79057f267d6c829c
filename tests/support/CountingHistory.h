#pragma once
// A history that never has anything to undo or redo and counts the undo steps it is asked to store and update.
#include "core/events/CEventProvider.h"
#include "core/undo/IHistoryManager.h"

namespace OrvelTest {

class CCountingHistory : public Orvel::Serialization::IHistoryManager {
 public:
  bool CanRedo() const override { return false; }
  bool CanUndo() const override { return false; }
  void Redo() override {}
  void Undo() override {}
  void Store() override { ++stores; }
  void UpdateCurrent() override { ++updates; }
  void Clear() override {}
  Orvel::Core::IEventProvider& GetCanRedoChangedEvent() override { return mChanged; }
  Orvel::Core::IEventProvider& GetCanUndoChangedEvent() override { return mChanged; }
  Orvel::Core::IEventProvider& GetHistoryChangedEvent() override { return mChanged; }

  int stores = 0;
  int updates = 0;

 private:
  Orvel::Core::CEventProvider mChanged;
};

}  // namespace OrvelTest
