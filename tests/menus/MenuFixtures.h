#pragma once
// Actions that count their runs, for the menu tests.
#include <functional>
#include <memory>
#include <string>

#include "core/commands/ICommand.h"
#include "datamodel/actions/CAction.h"

namespace OrvelTest {

class CCountingAction : public Orvel::DataModel::Objects::CAction {
 public:
  explicit CCountingAction(const char* name, std::function<void()> also = {}) : CAction(&mCommand, 0), mCommand(this) {
    GetInfo().SetName(name);
    mAlso = std::move(also);
  }
  int runs = 0;

 private:
  struct CRun final : Orvel::Core::ICommand {
    explicit CRun(CCountingAction* owner) : action(owner) {}
    void Execute() override {
      ++action->runs;
      // Copied first: the extra work may delete this action.
      const std::function<void()> also = action->mAlso;
      if (also) also();
    }
    CCountingAction* action;
  };
  CRun mCommand;
  std::function<void()> mAlso;
};

}  // namespace OrvelTest
