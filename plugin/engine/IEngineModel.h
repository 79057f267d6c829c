#pragma once
// What the engine needs of its plug-in model. The engine runs without one.
#include "core/serialization/ISerializable.h"

namespace Orvel::Audio::Plugin {

class IAudioPluginModel;
class IPluginGUIConnections;

class IEngineModel : public virtual Serialization::ISerializable {
 public:
  // Takes the engine's objects (the record is copied); null drops them.
  virtual void Connect(const IPluginGUIConnections* connections) = 0;
  // Disabled while the engine loads a state.
  virtual void SetEnabled(bool enabled) = 0;
  // The model as the editor sees it.
  virtual IAudioPluginModel* GetPluginModel() = 0;
  ~IEngineModel() override = default;
};

}  // namespace Orvel::Audio::Plugin
