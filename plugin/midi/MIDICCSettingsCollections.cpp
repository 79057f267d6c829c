#include "plugin/midi/MIDICCSettingsCollections.h"

#include <algorithm>

namespace Orvel::Audio::Plugin {

void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& destination) {
  const int count = std::min(source.GetCount(), destination.GetCount());
  for (int i = 0; i < count; ++i) {
    const IMIDICCSetting& from = source.Get(i);
    IMIDICCSetting& to = destination.Get(i);
    if (&from == &to) continue;
    to.SetChannel(from.GetChannel());
    to.SetNumber(from.GetNumber());
    to.SetMIDIEnabled(from.IsMIDIEnabled());
    to.SetAutomationEnabled(from.IsAutomationEnabled());
    to.SetMin(from.GetMin());
    to.SetMax(from.GetMax());
    to.SetCurve(from.GetCurve());
    to.SetType(from.GetType());
  }
}

}  // namespace Orvel::Audio::Plugin
