/*
 * Picks from a block's MIDI events those that fall into one piece, up to a fixed capacity; each
 * Show replaces the previous selection.
 */
#include "plugin/engine/CMIDIEventWindow.h"

#include <cmath>

namespace Orvel::Audio::Plugin {

CMIDIEventWindow::CMIDIEventWindow(int capacity) : mEvents(capacity) {}

CMIDIEventWindow::~CMIDIEventWindow() = default;

void CMIDIEventWindow::Show(const MIDIEvents* source, int first, int count, bool last) {
  mCount = 0;
  if (source == nullptr) return;
  const double begin = first;
  const double end = static_cast<double>(first) + count;
  for (int i = 0; i < source->GetCount() && mCount < mEvents.GetCapacity(); ++i) {
    const MIDI::IConstMIDIEvent& event = source->Get(i);
    // An event without a usable time belongs at the block's start.
    const double time = std::isnan(event.GetTime()) ? 0.0 : event.GetTime();
    // Negative times go to the piece starting at 0, late ones to the last; with first 64 and count
    // 64, time 64 is kept, but 128 only if last.
    if ((time < begin && first > 0) || (time >= end && !last)) continue;
    mEvents.Fill(mCount++, &event, begin);
  }
}

const MIDI::IConstMIDIEvent& CMIDIEventWindow::Get(int index) const {
  return mEvents[index];
}

}  // namespace Orvel::Audio::Plugin
