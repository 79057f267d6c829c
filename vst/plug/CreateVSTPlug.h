#pragma once
// Turns a build's plug-in definition into a running effect.
#include <cstdint>

#include "vst/plug/CVSTPlug.h"

namespace OrvelExt::VSTPlugin {

// Null when the definition has no filter or the host answers 0 to the version request; the definition's filter,
// editor and model are then deleted. Otherwise the filter is initialised once alone, the effect is built around the
// engine the factory makes, takes the unique identifier and, when the definition has an editor, an editor
// adapter; the editor object then gets the engine's connections.
CVSTPlug* CreateVSTPlug(Vst::HostCallback host, int32_t uniqueID,
                        const Orvel::Audio::Plugin::PluginDefinition& definition,
                        CVSTPlug::EngineFactory factory = &CVSTPlug::MakeEngine);

}  // namespace OrvelExt::VSTPlugin
