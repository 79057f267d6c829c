#include "plugin/engine/CMIDIEventWindow.h"

#include <cmath>

namespace Orvel::Audio::Plugin {

class CMIDIEventWindow::CShiftedEvent : public MIDI::IConstMIDIEvent {
 public:
  int GetSize() const override { return event->GetSize(); }
  const unsigned char* GetData() const override { return event->GetData(); }
  double GetTime() const override { return event->GetTime() - offset; }

  const MIDI::IConstMIDIEvent* event = nullptr;
  double offset = 0.0;
};

CMIDIEventWindow::CMIDIEventWindow(int capacity)
    : mEvents(std::make_unique<CShiftedEvent[]>(static_cast<size_t>(capacity > 0 ? capacity : 0))),
      mCapacity(capacity > 0 ? capacity : 0) {}

CMIDIEventWindow::~CMIDIEventWindow() = default;

void CMIDIEventWindow::Show(const MIDIEvents* source, int first, int count, bool last) {
  mCount = 0;
  if (source == nullptr) return;
  const double begin = first;
  const double end = static_cast<double>(first) + count;
  for (int i = 0; i < source->GetCount() && mCount < mCapacity; ++i) {
    const MIDI::IConstMIDIEvent& event = source->Get(i);
    // An event without a usable time belongs at the block's start.
    const double time = std::isnan(event.GetTime()) ? 0.0 : event.GetTime();
    if ((time < begin && first > 0) || (time >= end && !last)) continue;
    mEvents[mCount].event = &event;
    mEvents[mCount].offset = begin;
    ++mCount;
  }
}

const MIDI::IConstMIDIEvent& CMIDIEventWindow::Get(int index) const {
  return mEvents[index];
}

}  // namespace Orvel::Audio::Plugin
