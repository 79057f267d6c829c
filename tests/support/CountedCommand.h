#pragma once

#include "core/commands/ICommand.h"

namespace OrvelTest {

// A command that counts its runs and its deletion.
class CCountedCommand : public Orvel::Core::ICommand {
 public:
  CCountedCommand(int* runs, int* deletions) : mRuns(runs), mDeletions(deletions) {}
  ~CCountedCommand() override { ++*mDeletions; }
  void Execute() override { ++*mRuns; }

 private:
  int* mRuns;
  int* mDeletions;
};

}  // namespace OrvelTest
