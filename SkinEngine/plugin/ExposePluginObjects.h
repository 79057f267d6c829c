#pragma once
// The plug-in engine's objects published in a skin model by name: each requested engine object gets a timer proxy
// on the model's timer provider, owned by the model, and, when requested, a pause switch named after it.
#include "core/commands/ICommand.h"

namespace Orvel::Audio::Plugin {
class IPluginGUIConnections;
}

namespace Orvel::AppEngine {

class ISkinModel;
class ISkinModelExposure;

// Only names the exposure registry requests are built; without a registry every name is registered with flags 7.
// The commands are optional: input change runs on every change of an input object, edit change too except for
// trigger parameters; each MIDI command runs on every change of the parameters of its direction's CC settings.
void ExposePluginObjects(const Audio::Plugin::IPluginGUIConnections& connections, ISkinModel& model,
                         ISkinModelExposure* exposure, Core::ICommand* inputChange, Core::ICommand* editChange,
                         Core::ICommand* midiInputChange, Core::ICommand* midiOutputChange);

}  // namespace Orvel::AppEngine
