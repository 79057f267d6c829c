#pragma once
// A command that runs a function: tests hand it to timers, loops and invokers.
#include <functional>
#include <utility>

#include "core/commands/ICommand.h"

namespace OrvelTest {

class CCallCommand final : public Orvel::Core::ICommand {
 public:
  explicit CCallCommand(std::function<void()> call) : mCall(std::move(call)) {}
  void Execute() override { mCall(); }

 private:
  std::function<void()> mCall;
};

}  // namespace OrvelTest
