#pragma once
// The engine's input parameters: its own "Bypass" first, then the filter's inputs (index i + 1 is
// the filter's input i). The filter's part can be dropped when the filter goes away.
#include "core/containers/IVector.h"
#include "datamodel/objects/CParamInfo.h"

namespace Orvel::Audio::Plugin {

class CInputParamInfos : public virtual Containers::IConstVector<DataModel::Objects::IConstParamInfo> {
 public:
  using Infos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;

  static constexpr const char* kBypassName = "Bypass";

  // filterInfos is not owned; null stands for none.
  explicit CInputParamInfos(const Infos* filterInfos);

  int GetCount() const override { return 1 + (mFilterInfos != nullptr ? mFilterInfos->GetCount() : 0); }
  const DataModel::Objects::IConstParamInfo& Get(int index) const override {
    return index == 0 ? mBypass : mFilterInfos->Get(index - 1);
  }
  void SetFilterInfos(const Infos* filterInfos) { mFilterInfos = filterInfos; }

 private:
  DataModel::Objects::CParamInfo mBypass;
  const Infos* mFilterInfos;
};

}  // namespace Orvel::Audio::Plugin
