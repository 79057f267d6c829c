#pragma once
// What the presets need from the plug-in engine that owns them.
#include "core/containers/IVector.h"
#include "datamodel/objects/CCaptureParam.h"

namespace Orvel::Serialization {
class IReadDataStream;
class IWriteDataStream;
}  // namespace Orvel::Serialization

namespace Orvel::Audio::Plugin {

class IPresetsHost {
 public:
  // The engine's state, or nothing (and true) when state saving is off.
  virtual bool SerializeState(Serialization::IWriteDataStream& writer) = 0;
  virtual bool DeSerializeState(const Serialization::IReadDataStream& reader) = 0;
  // Every input back to its description's default.
  virtual void ResetInputs() = 0;
  // The host-visible input parameters ("Bypass" first); null until the binding connects them.
  virtual Containers::IVector<DataModel::Objects::ICaptureParam>* GetInputParams() = 0;
  virtual ~IPresetsHost() = default;
};

}  // namespace Orvel::Audio::Plugin
