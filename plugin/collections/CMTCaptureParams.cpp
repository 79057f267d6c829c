/*
 * Rebuilds the collection from a list of descriptions: the size is set first, then each parameter
 * gets its description and its default value.
 */
#include "plugin/collections/CMTCaptureParams.h"

namespace Orvel::Audio::Plugin {

void CMTCaptureParams::SetupFrom(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos) {
  const int count = infos.GetCount();
  SetSize(count, true);
  for (int i = 0; i < count; ++i) {
    DataModel::Objects::CMTCaptureParam& param = mVector[i];
    param.GetInfo().CopyFrom(infos.Get(i));
    param.SetValue(infos.Get(i).GetDefault());
  }
}

}  // namespace Orvel::Audio::Plugin
