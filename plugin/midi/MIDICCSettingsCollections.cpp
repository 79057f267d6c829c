/*
 * Copies MIDI assignments between vectors in two ways. One writes field by field through the
 * destination's setters and leaves its size alone. The other resizes an owning collection to the
 * source's count and assigns whole settings, built first in a temporary.
 */
#include "plugin/midi/MIDICCSettingsCollections.h"

#include <algorithm>

namespace Orvel::Audio::Plugin {

namespace {

// Through the setters, in the order listeners of the destination expect.
void CopyMIDICCSettingFields(const IMIDICCSetting& from, IMIDICCSetting& to) {
  to.SetType(from.GetType());
  to.SetChannel(from.GetChannel());
  to.SetMIDIEnabled(from.IsMIDIEnabled());
  to.SetAutomationEnabled(from.IsAutomationEnabled());
  to.SetNumber(from.GetNumber());
  to.SetCurve(from.GetCurve());
  to.SetMax(from.GetMax());
  to.SetMin(from.GetMin());
}

}  // namespace

void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& destination) {
  // Neither vector is resized: with 5 source and 3 destination settings, 0 to 2 are written and
  // the source's last two are ignored.
  const int count = std::min(source.GetCount(), destination.GetCount());
  for (int i = 0; i < count; ++i) {
    const IMIDICCSetting& from = source.Get(i);
    IMIDICCSetting& to = destination.Get(i);
    if (&from == &to) continue;
    CopyMIDICCSettingFields(from, to);
  }
}

void CloneMIDICCSettings(CMIDICCSettings& destination, const Containers::IConstVector<IMIDICCSetting>& source) {
  const int count = source.GetCount();
  destination.SetSize(count, true);
  for (int i = 0; i < count; ++i) {
    // The temporary has no listeners, and assignment copies fields without notifying the destination's.
    const IMIDICCSetting& from = source.Get(i);
    // A setting of another class behind the interface cannot be copy-constructed, so its fields go
    // through the getters into a default-made temporary.
    if (const auto* setting = dynamic_cast<const CMIDICCSetting*>(&from)) {
      const CMIDICCSetting copy(*setting);
      destination.GetVector()[i] = copy;
    } else {
      CMIDICCSetting copy;
      CopyMIDICCSettingFields(from, copy);
      destination.GetVector()[i] = copy;
    }
  }
}

}  // namespace Orvel::Audio::Plugin
