/*
 * Subscribes on construction and unsubscribes on destruction, so the event must outlive the
 * counter, and copying is deleted because the event holds this object's address.
 */
#pragma once
// Counts the notifications of one event for the lifetime of the counter.
#include <functional>

#include "core/commands/ICommand.h"
#include "core/events/CEventProvider.h"

namespace OrvelTest {

class EventCounter : public Orvel::Core::ICommand {
 public:
  explicit EventCounter(Orvel::Core::IEventProvider& event, std::function<void()> onNotify = {})
      : mEvent(event), mOnNotify(std::move(onNotify)) {
    mEvent.AddListener(this);
  }
  ~EventCounter() override { mEvent.RemoveAllListener(this); }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;

  void Execute() override {
    // Raised before the callback, which therefore already sees the new count.
    ++mCount;
    if (mOnNotify) mOnNotify();
  }
  int Count() const { return mCount; }
  // Starts again from zero, so a test can check each step alone.
  int Take() {
    const int count = mCount;
    mCount = 0;
    return count;
  }

 private:
  Orvel::Core::IEventProvider& mEvent;
  std::function<void()> mOnNotify;
  int mCount = 0;
};

}  // namespace OrvelTest
