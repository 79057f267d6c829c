#pragma once
// The events of one stretch of a host block, timed from the stretch's start: a host block longer than the
// engine was prepared for runs in pieces, and each piece sees only its own events. Fixed room, no allocation
// after construction; the room is written only as far as events fill it.
#include "core/containers/TFillRoom.h"
#include "plugin/engine/EngineBlock.h"

namespace Orvel::Audio::Plugin {

class CMIDIEventWindow : public MIDIEvents {
 public:
  explicit CMIDIEventWindow(int capacity);
  CMIDIEventWindow(const CMIDIEventWindow&) = delete;
  CMIDIEventWindow& operator=(const CMIDIEventWindow&) = delete;
  ~CMIDIEventWindow() override;

  // The events of source timed in [first, first + count); the first window also takes earlier ones and the
  // last one later ones, so every event is seen once. Beyond the capacity events are left out.
  void Show(const MIDIEvents* source, int first, int count, bool last);

  int GetCount() const override { return mCount; }
  const MIDI::IConstMIDIEvent& Get(int index) const override;

 private:
  class CShiftedEvent : public MIDI::IConstMIDIEvent {
   public:
    CShiftedEvent(const MIDI::IConstMIDIEvent* e, double o) : event(e), offset(o) {}
    int GetSize() const override { return event->GetSize(); }
    const unsigned char* GetData() const override { return event->GetData(); }
    double GetTime() const override { return event->GetTime() - offset; }

    const MIDI::IConstMIDIEvent* event;
    double offset;
  };
  Core::TFillRoom<CShiftedEvent> mEvents;
  int mCount = 0;
};

}  // namespace Orvel::Audio::Plugin
