/*
 * Stores parameter values under indexed keys and reads them back by walking the parameters that
 * exist now. The stored count only shows that the section is present, so surplus stored values are
 * ignored and parameters without one are treated as missing.
 */
#include "plugin/state/CInputParamsSerializer.h"

#include <cmath>

#include "core/serialization/ContainerKeys.h"
#include "core/serialization/IDataStream.h"

namespace Orvel::Audio::Plugin {

bool CInputParamsSerializer::Serialize(Serialization::IWriteDataStream& writer) const {
  const int count = mParams.GetCount();
  // With no parameters nothing is written, and DeSerialize accepts that without looking for
  // "count".
  if (count < 1) return true;
  bool ok = writer.WriteInt("count", count);
  Serialization::CItemKeyBuilder keys("p");
  for (int i = 0; i < count; ++i) ok = writer.WriteDouble(keys.Item(i), mParams.Get(i).GetValue()) && ok;
  return ok;
}

bool CInputParamsSerializer::DeSerialize(const Serialization::IReadDataStream& reader) {
  const int count = mParams.GetCount();
  if (count < 1) return true;
  int storedCount = 0;
  const bool countFound = reader.ReadInt("count", storedCount);
  Serialization::CItemKeyBuilder keys("p");
  for (int i = 0; i < count; ++i) {
    double value = 0;
    const bool found = reader.ReadDouble(keys.Item(i), value) && std::isfinite(value);
    if (!found && reader.IsPartial()) continue;
    DataModel::Objects::ICaptureParam& param = mParams.Get(i);
    const DataModel::Objects::IConstParamInfo& info = param.GetInfo();
    // In a range of 0 to 1, a stored 1.5 becomes 1. The default passes through the same clamp.
    value = DataModel::Objects::ClampParamValue(found ? value : info.GetDefault(), info.GetMin(), info.GetMax());
    param.BeginCapture();
    param.SetValue(value);
    param.EndCapture();
  }
  return countFound || reader.IsPartial();
}

}  // namespace Orvel::Audio::Plugin
