#pragma once
// Hands the factories of the host's stored classes (the hosted-plug-in value and the parameter
// mapping table) to the library's class registry. Called by whatever links the host into a plug-in.
namespace Orvel::Audio::PluginHost {

void InstallHostedClasses();

}  // namespace Orvel::Audio::PluginHost
