/*
 * Sets up the engine's own Off/On description and keeps only a pointer to the filter's list, which
 * must stay alive until SetFilterInfos replaces it.
 */
#include "plugin/engine/CInputParamInfos.h"

#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/ParamRounding.h"

namespace Orvel::Audio::Plugin {

CInputParamInfos::CInputParamInfos(const Infos* filterInfos)
    : mBypass(DataModel::Objects::kParamTypeBoolean, kBypassName, "", "",
              new DataModel::Objects::CEnumToText("Off;On", 0), 0.0, 1.0, 0.0),
      mFilterInfos(filterInfos) {}

}  // namespace Orvel::Audio::Plugin
