#pragma once
// The editor-only output parameters of the filter: thread-safe parameters that the editor reads
// and the engine sets at every output refresh. Resizing builds new parameters (they are never
// copied), so the engine sizes the collection once.
#include "core/containers/TDynamicCollection.h"
#include "datamodel/objects/CMTCaptureParam.h"

namespace Orvel::Audio::Plugin {

using IConstCaptureParamObject = DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>;

class CMTCaptureParams
    : public CoreUtilities::TDynamicCollection<DataModel::Objects::CMTCaptureParam, IConstCaptureParamObject,
                                               Containers::IVector<IConstCaptureParamObject>,
                                               Core::TNCDynamicVector<DataModel::Objects::CMTCaptureParam>> {
 public:
  CMTCaptureParams() = default;
  CMTCaptureParams(const CMTCaptureParams&) = delete;
  CMTCaptureParams& operator=(const CMTCaptureParams&) = delete;
  ~CMTCaptureParams() override = default;

  // One parameter per description, each described by a copy of it and set to its default.
  void SetupFrom(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos);

  DataModel::Objects::CMTCaptureParam& GetElement(int index) { return mVector[index]; }
};

}  // namespace Orvel::Audio::Plugin
