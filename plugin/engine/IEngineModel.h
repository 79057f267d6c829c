#pragma once
// What the engine needs of its plug-in model. The engine runs without one.
#include "core/serialization/ISerializable.h"

namespace Orvel::Audio::Plugin {

class IAudioPluginModel;
class IPluginGUIConnections;
class IPreferencesConnect;

class IEngineModel : public virtual Serialization::ISerializable {
 public:
  // Takes the engine's objects (the record is copied); null drops them.
  virtual void Connect(const IPluginGUIConnections* connections) = 0;
  // Disabled while the engine loads a state.
  virtual void SetEnabled(bool enabled) = 0;
  // The model as the editor sees it.
  virtual IAudioPluginModel* GetPluginModel() = 0;
  // Connects a value to the model's preferences through thread-safe proxies; a model without
  // preferences leaves it alone.
  virtual void ConnectPreferences(IPreferencesConnect& value) {}
  ~IEngineModel() override = default;
};

}  // namespace Orvel::Audio::Plugin
