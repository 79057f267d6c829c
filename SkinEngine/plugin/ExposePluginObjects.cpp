#include "SkinEngine/plugin/ExposePluginObjects.h"

#include <string>
#include <type_traits>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/ISkinModel.h"
#include "core/containers/IVector.h"
#include "core/events/CEventProvider.h"
#include "core/ownership/TOwnership.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/timed/CCaptureParamTimerProxy.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"
#include "plugin/connections/IPluginGUIConnections.h"
#include "plugin/timed/TCaptureObjectTimerProxy.h"

namespace Orvel::AppEngine {

namespace {

using DataModel::Objects::CConstCaptureParamTimerProxy;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

constexpr int kTriggerType = 3;
constexpr int kBooleanType = 0;

// The class of a proxy that carries its pause flag.
CConstCaptureParamTimerProxy* PausableOf(CConstCaptureParamTimerProxy* proxy) {
  return proxy;
}
template <class T, class Info>
DataModel::TConstCaptureObjectTimerProxy<T, Info>* PausableOf(
    DataModel::TConstCaptureObjectTimerProxy<T, Info>* proxy) {
  return proxy;
}

class CExposer {
 public:
  CExposer(ISkinModel& model, ISkinModelExposure* exposure, Core::ICommand* inputChange, Core::ICommand* editChange)
      : mModel(model), mExposure(exposure), mInputChange(inputChange), mEditChange(editChange) {}

  // Each element of a family: its proxy when the name or its pause switch is requested.
  template <class Proxy, class Vector, class Add>
  void Family(Vector* vector, const char* prefix, bool input, Add add, bool switchNamedAfterObject = false) {
    if (vector == nullptr || mModel.GetTimerProvider() == nullptr) return;
    for (int i = 0; i < vector->GetCount(); ++i) {
      const std::string name = prefix + std::to_string(i);
      const std::string pausedName = name + ".paused";
      const int flags = Flags(name);
      const int pausedFlags = Flags(pausedName);
      if (flags == 0 && pausedFlags == 0) continue;
      auto* proxy = new Proxy(vector->Get(i), *mModel.GetTimerProvider());
      // Refused (a duplicate name), the proxy is still the model's; the next name goes on.
      add(name.c_str(), proxy, flags);
      if (input) {
        Subscribe(proxy->GetValueChangedEvent(), mInputChange);
        if (!IsTrigger(*proxy)) Subscribe(proxy->GetValueChangedEvent(), mEditChange);
      }
      if (pausedFlags != 0) AddPauseSwitch(*proxy, pausedName, switchNamedAfterObject ? name : pausedName, pausedFlags);
    }
  }

 private:
  int Flags(const std::string& name) const {
    return mExposure != nullptr ? mExposure->GetParamRequestFlags(name.c_str()) : 7;
  }

  template <class Proxy>
  static bool IsTrigger(const Proxy& proxy) {
    if constexpr (std::is_base_of_v<CConstCaptureParamTimerProxy, Proxy>)
      return proxy.GetInfo().GetType() == kTriggerType;
    else
      return false;
  }

  void Subscribe(Core::IEventProvider& event, Core::ICommand* command) {
    if (command == nullptr) return;
    mModel.AddOwned(new CoreUtilities::TDestroyAdapter<CoreUtilities::CCallbackHelper>(
        new CoreUtilities::CCallbackHelper(&event, command)));
  }

  // The switch reads and writes the proxy's pause flag; it has no change event of its own.
  template <class Proxy>
  void AddPauseSwitch(Proxy& proxy, const std::string& name, const std::string& infoName, int flags) {
    auto* owner = PausableOf(&proxy);
    using Owner = std::remove_pointer_t<decltype(owner)>;
    using Switch = DataModel::TCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, bool, bool>;
    auto* pauseSwitch = new Switch(owner, &Owner::IsPaused, &Owner::SetPaused);
    CParamInfo& info = pauseSwitch->GetInfoImpl();
    info.SetName(infoName.c_str());
    info.SetType(kBooleanType);
    info.SetMax(1);
    info.SetMin(0);
    info.SetDefault(0);
    mModel.AddParam(name.c_str(), static_cast<SkinObject::ParamWrapper*>(pauseSwitch), flags, 1);
  }

  ISkinModel& mModel;
  ISkinModelExposure* mExposure;
  Core::ICommand* mInputChange;
  Core::ICommand* mEditChange;
};

template <class T, class Info>
using ConstObjectProxy = DataModel::TConstCaptureObjectTimerProxy<T, Info>;
template <class T, class Info>
using ObjectProxy = DataModel::TCaptureObjectTimerProxy<T, Info>;

}  // namespace

void ExposePluginObjects(const Audio::Plugin::IPluginGUIConnections& connections, ISkinModel& model,
                         ISkinModelExposure* exposure, Core::ICommand* inputChange, Core::ICommand* editChange,
                         Core::ICommand* /*midiInputChange*/, Core::ICommand* /*midiOutputChange*/) {
  namespace S = SkinObject;
  using namespace DataModel::Objects;
  CExposer exposer(model, exposure, inputChange, editChange);
  exposer.Family<DataModel::Objects::CCaptureParamTimerProxy>(
      connections.GetInputParams(), "dsp.input", true, [&](const char* id, auto* proxy, int flags) {
        model.AddParam(id, static_cast<S::TimerProxy<S::ConstParam, S::Param>*>(proxy), flags, 1);
      });
  auto addConstParam = [&](const char* id, auto* proxy, int flags) {
    model.AddParam(id, static_cast<S::ConstTimerProxy<S::ConstParam>*>(proxy), flags, 1);
  };
  // The pause switches of output parameters are described with the parameter's own name.
  exposer.Family<CConstCaptureParamTimerProxy>(connections.GetOutputParams(), "dsp.output", false, addConstParam, true);
  exposer.Family<CConstCaptureParamTimerProxy>(connections.GetGUIOutputParams(), "dsp.private_output", false,
                                               addConstParam, true);
  exposer.Family<ObjectProxy<const Math::IFunction&, IConstCurveInfo>>(
      connections.GetInputCurves(), "dsp.input_curve", true, [&](const char* id, auto* proxy, int flags) {
        model.AddCurve(id, static_cast<S::TimerProxy<S::ConstCurve, S::Curve>*>(proxy), flags, 1);
      });
  exposer.Family<ConstObjectProxy<const Math::IFunction&, IConstCurveInfo>>(
      connections.GetOutputCurves(), "dsp.output_curve", false, [&](const char* id, auto* proxy, int flags) {
        model.AddCurve(id, static_cast<S::ConstTimerProxy<S::ConstCurve>*>(proxy), flags, 1);
      });
  exposer.Family<ObjectProxy<const char*, IConstStringInfo>>(
      connections.GetInputStrings(), "dsp.input_string", true, [&](const char* id, auto* proxy, int flags) {
        model.AddString(id, static_cast<S::TimerProxy<S::ConstString, S::String>*>(proxy), flags, 1);
      });
  exposer.Family<ConstObjectProxy<const char*, IConstStringInfo>>(
      connections.GetOutputStrings(), "dsp.output_string", false, [&](const char* id, auto* proxy, int flags) {
        model.AddString(id, static_cast<S::ConstTimerProxy<S::ConstString>*>(proxy), flags, 1);
      });
  exposer.Family<ObjectProxy<const Math::IBinaryFunction&, IConstSurfaceInfo>>(
      connections.GetInputSurfaces(), "dsp.input_surface", true, [&](const char* id, auto* proxy, int flags) {
        model.AddSurface(id, static_cast<S::TimerProxy<S::ConstSurface, S::Surface>*>(proxy), flags, 1);
      });
  exposer.Family<ConstObjectProxy<const Math::IBinaryFunction&, IConstSurfaceInfo>>(
      connections.GetOutputSurfaces(), "dsp.output_surface", false, [&](const char* id, auto* proxy, int flags) {
        model.AddSurface(id, static_cast<S::ConstTimerProxy<S::ConstSurface>*>(proxy), flags, 1);
      });
  exposer.Family<ObjectProxy<const IDynamicPropertyValue&, IConstCustomPropertyInfo>>(
      connections.GetInputCustomProperties(), "dsp.input_property", true, [&](const char* id, auto* proxy, int flags) {
        model.AddCustomProperty(id, static_cast<S::TimerProxy<S::ConstCustomProperty, S::CustomProperty>*>(proxy),
                                flags, 1);
      });
  exposer.Family<ConstObjectProxy<const IDynamicPropertyValue&, IConstCustomPropertyInfo>>(
      connections.GetOutputCustomProperties(), "dsp.output_property", false,
      [&](const char* id, auto* proxy, int flags) {
        model.AddCustomProperty(id, static_cast<S::ConstTimerProxy<S::ConstCustomProperty>*>(proxy), flags, 1);
      });
}

}  // namespace Orvel::AppEngine
