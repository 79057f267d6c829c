#pragma once
// The input parameters as "count" and one value per parameter under "p" and its index ("p0" is
// "Bypass"), in the parameter's own units.
#include "core/containers/IVector.h"
#include "core/serialization/ISerializable.h"
#include "datamodel/objects/CCaptureParam.h"

namespace Orvel::Audio::Plugin {

class CInputParamsSerializer : public virtual Serialization::ISerializable {
 public:
  using Params = Containers::IVector<DataModel::Objects::ICaptureParam>;
  explicit CInputParamsSerializer(Params& params) : mParams(params) {}

  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  // Every current parameter is visited whatever count was stored. A value found is clamped into the
  // parameter's range; a missing or non-finite one gives the default on a complete stream and
  // leaves the parameter alone on a partial one. Each change is one edit gesture. False only when
  // "count" is missing from a complete stream.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

 private:
  Params& mParams;
};

}  // namespace Orvel::Audio::Plugin
