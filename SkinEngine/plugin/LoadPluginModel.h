#pragma once
// The plug-in's own model file bound to its engine: the plug-in's constants as preprocessor variables, the engine
// objects the file names published in the model, and the shared and global models' exposed objects visible in it.
#include "core/commands/ICommand.h"

namespace Orvel::Containers {
class INamedAttributes;
}
namespace Orvel::Core {
class IMessageLog;
}
namespace Orvel::Audio::Plugin {
class IPluginGUIConnections;
}

namespace Orvel::AppEngine {

class ISkinModel;

// Sets (replacing) the plug-in's variables; removes nothing. Counts are decimal, "0" for an absent family.
void DefinePluginVariables(const Audio::Plugin::IPluginGUIConnections& connections,
                           Containers::INamedAttributes& variables);

// Variables, pre-parse, the engine's requested objects, the shared then the global model's exposed objects, parse.
// False when the pre-parse failed (nothing is then exposed or parsed), else the parse's result. The commands and
// the two models are optional; the models must outlive the one loaded here.
bool LoadPluginModel(const char* path, ISkinModel& model, const Audio::Plugin::IPluginGUIConnections& connections,
                     Core::IMessageLog* log, Core::ICommand* inputChange, Core::ICommand* editChange,
                     ISkinModel* sharedModel, ISkinModel* globalModel);

}  // namespace Orvel::AppEngine
