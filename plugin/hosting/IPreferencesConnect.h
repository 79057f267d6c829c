#pragma once
// A value that reads preferences of the plug-in model (the hosted plug-ins' folder, for one) connects
// to them through named objects before it is shared, and lets go of them when the engine goes.
#include <cstddef>

#include "dsp/info/LibraryIdentifiers.h"

namespace Orvel::Runtime {
class INamedObjectsFactory;
}

namespace Orvel::Audio::Plugin {

class IPreferencesConnect {
 public:
  static constexpr const char* InterfaceId = Identifiers::kPreferencesConnect;

  // The second argument holds nothing: every caller passes null.
  virtual void ConnectPreferences(Runtime::INamedObjectsFactory& factory, std::nullptr_t unused) = 0;
  virtual void DisconnectPreferences() = 0;
  virtual ~IPreferencesConnect() = default;
};

}  // namespace Orvel::Audio::Plugin
