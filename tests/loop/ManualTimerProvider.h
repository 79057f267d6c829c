#pragma once
// A timer provider whose ticks the test drives by hand.
#include <map>
#include <vector>

#include "core/commands/ICommand.h"
#include "core/loop/ITimerProvider.h"

namespace LoopTest {

class CManualTimerProvider : public Orvel::System::ITimerProvider {
 public:
  void AddTimer(int milliseconds, Orvel::Core::ICommand* target) override {
    ++adds;
    periods[target] = milliseconds;
  }
  void RemoveTimer(Orvel::Core::ICommand* target, bool deleteTarget) override {
    ++removes;
    periods.erase(target);
    if (deleteTarget) delete target;
  }
  // Runs every registered target once (a target removed meanwhile is skipped).
  void TickAll() {
    std::vector<Orvel::Core::ICommand*> targets;
    for (auto& item : periods) targets.push_back(item.first);
    for (auto* target : targets)
      if (periods.count(target)) target->Execute();
  }
  std::map<Orvel::Core::ICommand*, int> periods;
  int adds = 0;
  int removes = 0;
};

}  // namespace LoopTest
