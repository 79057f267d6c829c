#pragma once
// The last received control change. Written on the thread the host delivers MIDI on and read
// from others, so the fields are atomics and the events thread-safe providers.
#include <atomic>

#include "core/events/CDeferredEventProvider.h"
#include "core/events/IPendingEvents.h"
#include "plugin/midi/IMIDICCMessage.h"

namespace Orvel::Audio::Plugin {

class CMIDICCMessage : public virtual IMIDICCMessage, public virtual Core::IPendingEvents {
 public:
  // Deferred, its events only raise marks, and DeliverPendingEvents runs the listeners (the engine's last
  // message is written on the audio thread).
  explicit CMIDICCMessage(bool deferred = false) : mChangedEvent(deferred), mReceivedEvent(deferred) {}
  CMIDICCMessage(const CMIDICCMessage&) = delete;
  CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;
  ~CMIDICCMessage() override = default;

  int GetChannel() const override { return mChannel.load(std::memory_order_relaxed); }
  int GetNumber() const override { return mNumber.load(std::memory_order_relaxed); }
  int GetValue() const override { return mValue.load(std::memory_order_relaxed); }
  Core::IEventProvider& GetChangedEvent() override { return mChangedEvent; }
  Core::IEventProvider& GetReceivedEvent() override { return mReceivedEvent; }

  void SetChannel(int channel) override { Set(mChannel, channel); }
  void SetNumber(int number) override { Set(mNumber, number); }
  void SetValue(int value) override { Set(mValue, value); }
  void CopyFrom(const IConstMIDICCMessage& source, bool forceNotify) override;

  // Stores the three fields and notifies nothing: the engine fills a scratch message this way
  // on the audio thread and its caller passes it on with CopyFrom.
  void SetQuietly(int channel, int number, int value);
  bool DeliverPendingEvents() override;
  bool SetPendingMark(Core::CPendingMark* mark, Core::CPendingMark::Bits bits) override {
    mChangedEvent.SetPendingMark(mark, bits);
    mReceivedEvent.SetPendingMark(mark, bits);
    return true;
  }

 private:
  void Set(std::atomic<int>& field, int value);

  std::atomic<int> mChannel{0};
  std::atomic<int> mNumber{0};
  std::atomic<int> mValue{0};
  System::CDeferredEventProvider mChangedEvent;
  System::CDeferredEventProvider mReceivedEvent;
};

}  // namespace Orvel::Audio::Plugin
