#pragma once
// Records, in order, which of several events fired, so a test can pin their sequence.
#include <memory>
#include <string>
#include <vector>

#include "core/commands/ICommand.h"
#include "core/events/IEventProvider.h"

namespace OrvelTest {

class EventRecorder {
 public:
  EventRecorder() = default;
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;
  ~EventRecorder() {
    for (auto& entry : mEntries) entry->event.RemoveAllListener(entry.get());
  }

  void Listen(Orvel::Core::IEventProvider& event, std::string name) {
    mEntries.push_back(std::make_unique<Entry>(event, std::move(name), mLog));
    event.AddListener(mEntries.back().get());
  }
  // The names recorded since the last call.
  std::vector<std::string> Take() { return std::exchange(mLog, {}); }

 private:
  struct Entry : Orvel::Core::ICommand {
    Entry(Orvel::Core::IEventProvider& e, std::string n, std::vector<std::string>& l)
        : event(e), name(std::move(n)), log(l) {}
    void Execute() override { log.push_back(name); }
    Orvel::Core::IEventProvider& event;
    std::string name;
    std::vector<std::string>& log;
  };
  std::vector<std::string> mLog;
  std::vector<std::unique_ptr<Entry>> mEntries;
};

}  // namespace OrvelTest
