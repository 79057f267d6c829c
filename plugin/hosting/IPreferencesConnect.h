#pragma once
// A value that reads preferences of the plug-in model (the hosted plug-ins' folder, for one) connects
// to them through named objects before it is shared, and lets go of them when the engine goes.
namespace Orvel::Runtime {
class INamedObjectsFactory;
}

namespace Orvel::Audio::Plugin {

class IPreferencesConnect {
 public:
  static constexpr const char* InterfaceId = "{E00CA5A9-58FA-4e78-B724-556D1F9F9E2D}";

  // unused is null from every caller.
  virtual void ConnectPreferences(Runtime::INamedObjectsFactory& factory, void* unused) = 0;
  virtual void DisconnectPreferences() = 0;
  virtual ~IPreferencesConnect() = default;
};

}  // namespace Orvel::Audio::Plugin
