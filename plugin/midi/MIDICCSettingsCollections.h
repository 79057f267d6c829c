#pragma once
// Owning collections of MIDI assignments, seen as vectors of IMIDICCSetting, and the copy of
// every field from one vector into another.
#include "core/containers/IVector.h"
#include "core/containers/TDynamicCollection.h"
#include "plugin/midi/CMIDICCSetting.h"

namespace Orvel::Audio::Plugin {

using CInputMIDICCSettings =
    CoreUtilities::TDynamicCollection<CInputMIDICCSetting, IMIDICCSetting, Containers::IVector<IMIDICCSetting>>;
using CMIDICCSettings =
    CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting, Containers::IVector<IMIDICCSetting>>;

// Copies type, channel, both enable flags, number, curve, max and min of each setting over the
// shorter of the two counts, through the setters, so each changed setting notifies.
void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& destination);

// Makes the collection an editable copy of the source (same count, same fields), notifying nobody.
void CloneMIDICCSettings(CMIDICCSettings& destination, const Containers::IConstVector<IMIDICCSetting>& source);

}  // namespace Orvel::Audio::Plugin
