#pragma once
// Every class whose objects are saved with their class identifier and recreated from it enters the
// object factory registry here, under "classId-interfaceId".

namespace Orvel::Runtime {
class IObjectFactory;
}

namespace Orvel::Audio::Plugin {

// The plug-in host's classes are stored like the engine's but live above it: their keys are always
// registered, and whoever links the host hands their factories in (the plug-in's entry does).
// Until then, and for a null factory, the key creates nothing.
struct HostedClassFactories {
  const Runtime::IObjectFactory* pluginValue;               // as IDynamicPropertyValue
  const Runtime::IObjectFactory* pluginValueAsPluginValue;  // as IAudioPluginPropertyValue
  const Runtime::IObjectFactory* paramsMappingTable;        // as IDynamicPropertyValue
};
void SetHostedClassFactories(const HostedClassFactories& factories);

// Registers every serializable class of the framework that this library contains, in a fixed order.
// Runs its work once per process; later calls return at once. True when every key is registered
// afterwards (a class may have registered itself from its own unit first).
bool RegisterSerializableClasses();

}  // namespace Orvel::Audio::Plugin
