#pragma once
// A value that reads preferences of the plug-in model (the hosted plug-ins' folder, for one) connects
// to them through named objects before it is shared, and lets go of them when the engine goes.
#include "dsp/info/LibraryIdentifiers.h"

namespace Orvel::Runtime {
class INamedObjectsFactory;
}

namespace Orvel::Audio::Plugin {

class IPreferencesConnect {
 public:
  static constexpr const char* InterfaceId = Identifiers::kPreferencesConnect;

  // unused is null from every caller.
  virtual void ConnectPreferences(Runtime::INamedObjectsFactory& factory, void* unused) = 0;
  virtual void DisconnectPreferences() = 0;
  virtual ~IPreferencesConnect() = default;
};

}  // namespace Orvel::Audio::Plugin
