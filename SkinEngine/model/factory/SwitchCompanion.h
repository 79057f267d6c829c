#pragma once
// A two-state setting of an element's object (a link's mode, a history's pause) published as a boolean parameter
// under its companion name, when something requested that name.
#include <string>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/ISkinModel.h"
#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"

namespace Orvel::AppEngine::FactoryText {

// True when nothing was requested or the model took the companion; texts name the states 0 and 1 (";"-list).
// The companion has no change source of its own: it notifies after its own writes.
template <class Owner>
bool PublishSwitchCompanion(ISkinModel& model, ISkinModelExposure& exposure, const std::string& name, Owner& owner,
                            bool (Owner::*getter)() const, void (Owner::*setter)(bool), const char* texts) {
  const int flags = exposure.GetParamRequestFlags(name.c_str());
  if (flags == 0) return true;
  using Companion = DataModel::TCaptureValueWrapper<Owner, DataModel::Objects::IConstParamInfo,
                                                    DataModel::Objects::CParamInfo, bool, bool, Core::IEventProvider>;
  auto* companion = new Companion(&owner, getter, setter);
  const DataModel::Objects::CParamInfo info(0, name.c_str(), "", "", new DataModel::Objects::CEnumToText(texts), 0, 1,
                                            (owner.*getter)() ? 1 : 0);
  companion->GetInfoImpl().CopyFrom(info);
  return model.AddParam(name.c_str(), static_cast<SkinObject::ParamWrapper*>(companion), flags, 1);
}

}  // namespace Orvel::AppEngine::FactoryText
