/*
 * Publishes a plug-in's parameters, curves, strings, surfaces, custom properties, engine values
 * and MIDI settings as named objects of a skin model. Names are built from a prefix and an index,
 * and apart from the last MIDI message an object is created only when the exposure's flags for its
 * name ask for it. Engine objects are put behind proxies bound to the model's timer provider, and
 * without that provider nothing is exposed. Changes of inputs and MIDI settings are tied to the
 * caller's commands. The model takes over the proxies, wrappers and subscriptions created here, so
 * they outlast the short-lived exposer.
 */
#include "SkinEngine/plugin/ExposePluginObjects.h"

#include <limits>
#include <string>
#include <type_traits>

#include "SkinEngine/model/CDynamicObject.h"
#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/ISkinModel.h"
#include "core/containers/IVector.h"
#include "core/events/CEventProvider.h"
#include "core/ownership/TOwnership.h"
#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/CParamValueToText.h"
#include "datamodel/timed/CCaptureParamTimerProxy.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"
#include "dsp/info/IIOConfiguration.h"
#include "plugin/connections/IPluginGUIConnections.h"
#include "plugin/midi/CConstMIDICCMessageTimerProxy.h"
#include "plugin/midi/IMIDICCSetting.h"
#include "plugin/midicontroller/IMIDIController.h"
#include "plugin/timed/TCaptureObjectTimerProxy.h"

namespace Orvel::AppEngine {

namespace {

using DataModel::Objects::CConstCaptureParamTimerProxy;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

// These are the type codes that CParamInfo stores and IsTrigger compares with, so they cannot be
// renumbered here alone.
constexpr int kTriggerType = 3;
constexpr int kBooleanType = 0;
constexpr int kIntegerType = 1;
constexpr int kRealType = 2;

// For values whose range starts at 0 and whose default is 0. A null unit leaves the unit of the
// info as it was.
void Describe(CParamInfo& info, const char* name, const char* unit, int type, double max) {
  info.SetName(name);
  if (unit != nullptr) info.SetUnit(unit);
  info.SetType(type);
  info.SetMax(max);
  info.SetMin(0);
  info.SetDefault(0);
}

// The class of a proxy that carries its pause flag.
CConstCaptureParamTimerProxy* PausableOf(CConstCaptureParamTimerProxy* proxy) {
  // A derived parameter proxy converts to this base implicitly, so overload resolution finds the
  // class whose IsPaused and SetPaused the pause switch needs.
  return proxy;
}
// For a pointer to a derived object proxy, T and Info are deduced from its base class, so the
// writable ObjectProxy ends up here as well as the const one.
template <class T, class Info>
DataModel::TConstCaptureObjectTimerProxy<T, Info>* PausableOf(
    DataModel::TConstCaptureObjectTimerProxy<T, Info>* proxy) {
  return proxy;
}

// Lives only for one ExposePluginObjects call and owns nothing: what it creates goes to the model.
// The exposure and both commands may be null; Flags and Subscribe deal with that.
class CExposer {
 public:
  CExposer(ISkinModel& model, ISkinModelExposure* exposure, Core::ICommand* inputChange, Core::ICommand* editChange)
      : mModel(model), mExposure(exposure), mInputChange(inputChange), mEditChange(editChange) {}

  // Each element of a family: its proxy when the name or its pause switch is requested.
  template <class Proxy, class Vector, class Add>
  void Family(Vector* vector, const char* prefix, bool input, Add add, bool switchNamedAfterObject = false) {
    // The proxies take the timer provider by reference, so a missing provider ends the family just
    // as a missing vector does.
    if (vector == nullptr || mModel.GetTimerProvider() == nullptr) return;
    for (int i = 0; i < vector->GetCount(); ++i) {
      // With the prefix "dsp.input" and i = 2 the names are "dsp.input2" and "dsp.input2.paused".
      // The number is the element's place in the vector, so reordering the vector changes what a
      // skin's name refers to.
      const std::string name = prefix + std::to_string(i);
      const std::string pausedName = name + ".paused";
      const int flags = Flags(name);
      const int pausedFlags = Flags(pausedName);
      // A request for the pause switch alone still needs the proxy, because the switch works on
      // the proxy's flag. The proxy is then added with flags of 0.
      if (flags == 0 && pausedFlags == 0) continue;
      auto* proxy = new Proxy(vector->Get(i), *mModel.GetTimerProvider());
      // Refused (a duplicate name), the proxy is still the model's; the next name goes on.
      add(name.c_str(), proxy, flags);
      // Only input families report changes; output proxies get no subscription here.
      if (input) {
        Subscribe(proxy->GetValueChangedEvent(), mInputChange);
        // A trigger runs the input command but not the edit command.
        if (!IsTrigger(*proxy)) Subscribe(proxy->GetValueChangedEvent(), mEditChange);
      }
      // Only the description differs, not the id: "dsp.output0.paused" is described as
      // "dsp.output0", while "dsp.input0.paused" is described by its full id.
      if (pausedFlags != 0) AddPauseSwitch(*proxy, pausedName, switchNamedAfterObject ? name : pausedName, pausedFlags);
    }
  }

  // One engine value (sample rate, block size, connected counts), read-only behind a proxy on the model's timer.
  template <class V, class Describe>
  void Single(const Core::TIConstValue<V>* value, const char* name, Describe describe) {
    if (value == nullptr || mModel.GetTimerProvider() == nullptr) return;
    const int flags = Flags(name);
    if (flags == 0) return;
    using Wrapper = DataModel::TConstCaptureValueWrapper<Core::TIConstValue<V>, IConstParamInfo, CParamInfo, V,
                                                         Core::IEventProvider>;
    // The cast gives the non-const pointer that the wrapper and the event access use. The wrapper
    // receives a getter and no setter, so the value is not written through it.
    auto* source = const_cast<Core::TIConstValue<V>*>(value);
    auto* wrapper = new Wrapper(source, &Core::TIConstValue<V>::GetValue, &source->GetValueChangedEvent());
    // The info is filled in before the proxy is built on the wrapper and before the model sees
    // either of them.
    describe(wrapper->GetInfoImpl());
    // The proxy below is built on this wrapper, so the wrapper has to stay alive with it; the
    // model takes it through the destroy adapter, while the proxy itself goes in through AddParam.
    mModel.AddOwned(new CoreUtilities::TDestroyAdapter<Wrapper>(wrapper));
    auto* proxy = new CConstCaptureParamTimerProxy(*wrapper, *mModel.GetTimerProvider());
    mModel.AddParam(name, static_cast<SkinObject::ConstTimerProxy<SkinObject::ConstParam>*>(proxy), flags, 1);
  }

  // The last received message (always, once there is a controller) and its two requested parameters.
  void LastMessage(Audio::Plugin::IMIDICCMessage& source) {
    // Created without asking Flags, unlike the parameters below. The model owns it because those
    // parameters keep reading from it after this method returns.
    auto* message = new Audio::Plugin::CConstMIDICCMessageTimerProxy(&source, mModel.GetTimerProvider());
    mModel.AddOwned(new CoreUtilities::TDestroyAdapter<Audio::Plugin::CConstMIDICCMessageTimerProxy>(message));
    // The object under this id offers the refresh time alone; channel and number are published as
    // parameters with ids of their own.
    auto* object = new Runtime::CDynamicObject(1);
    object->AddInterface<Core::IRefreshTime>(message, InterfaceId::kRefreshTime, 0);
    mModel.GetObjects().Add("midi.last_message", object, 1);
    MessageParam(*message, "midi.last_message.channel", &Audio::Plugin::IConstMIDICCMessage::GetChannel, "Channel", 1,
                 16, 1);
    MessageParam(*message, "midi.last_message.cc", &Audio::Plugin::IConstMIDICCMessage::GetNumber, "CC", 0, 127, 0);
  }

  // The five parameters of each CC setting, described after the engine parameter of the same index.
  template <class Params>
  void Settings(Containers::IVector<Audio::Plugin::IMIDICCSetting>& settings, Params* params, const char* prefix,
                Core::ICommand* midiChange) {
    using Setting = Audio::Plugin::IMIDICCSetting;
    for (int i = 0; i < settings.GetCount(); ++i) {
      // A setting without its parameter has nothing to be described with.
      if (params == nullptr || i >= params->GetCount()) return;
      const IConstParamInfo& paramInfo = params->Get(i).GetInfo();
      const std::string base = prefix + std::to_string(i);
      // A std::string must not be built from a null pointer. With an empty name the descriptions
      // become just " Channel", " CC" and so on.
      const std::string paramName = paramInfo.GetName() != nullptr ? paramInfo.GetName() : "";
      Setting& setting = settings.Get(i);
      SettingParam<int>(setting, base + ".channel", &Setting::GetChannel, &Setting::SetChannel, midiChange,
                        [&](CParamInfo& info) {
                          // The range starts at 0 here, while the channel of the last received
                          // message starts at 1.
                          Integer(info, paramName + " Channel", 0, 16, 0);
                          WholeNumberText(info);
                        });
      SettingParam<int>(setting, base + ".cc", &Setting::GetNumber, &Setting::SetNumber, midiChange,
                        [&](CParamInfo& info) {
                          Integer(info, paramName + " CC", 0, 127, 65);
                          WholeNumberText(info);
                        });
      SettingParam<double>(setting, base + ".min", &Setting::GetMin, &Setting::SetMin, midiChange,
                           [&](CParamInfo& info) {
                             // The limit is a value of the engine parameter, so it takes over that
                             // parameter's description. The name is set after the copy so that the
                             // copy cannot replace it.
                             info.CopyFrom(paramInfo);
                             info.SetName((paramName + " min").c_str());
                           });
      SettingParam<double>(setting, base + ".max", &Setting::GetMax, &Setting::SetMax, midiChange,
                           [&](CParamInfo& info) {
                             info.CopyFrom(paramInfo);
                             info.SetName((paramName + " max").c_str());
                           });
      SettingParam<bool>(setting, base + ".enabled", &Setting::IsMIDIEnabled, &Setting::SetMIDIEnabled, midiChange,
                         [&](CParamInfo& info) {
                           Integer(info, paramName + " Enabled", 0, 1, 0);
                           // Has to follow Integer, which sets the integer type; the range of 0 to
                           // 1 from that call is kept.
                           info.SetType(kBooleanType);
                           info.SetValueToText(new DataModel::Objects::CEnumToText("Off;On"), true);
                         });
    }
  }

 private:
  static void WholeNumberText(CParamInfo& info) {
    // The format prints no decimals, so a value of 64 reads "64" and not "64.000000".
    info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), true);
  }

  static void Integer(CParamInfo& info, const std::string& name, double min, double max, double defaultValue) {
    info.SetName(name.c_str());
    info.SetType(kIntegerType);
    info.SetMax(max);
    info.SetMin(min);
    info.SetDefault(defaultValue);
  }

  void MessageParam(Audio::Plugin::CConstMIDICCMessageTimerProxy& message, const char* name,
                    int (Audio::Plugin::IConstMIDICCMessage::*getter)() const, const char* infoName, double min,
                    double max, double defaultValue) {
    const int flags = Flags(name);
    if (flags == 0) return;
    using Wrapper = DataModel::TConstCaptureValueWrapper<Audio::Plugin::IConstMIDICCMessage, IConstParamInfo,
                                                         CParamInfo, int, Core::IEventProvider>;
    // Reads and listens to the timer proxy instead of the controller's own message, so no further
    // proxy is put around this wrapper.
    auto* wrapper = new Wrapper(&message, getter, &message.GetChangedEvent());
    Integer(wrapper->GetInfoImpl(), infoName, min, max, defaultValue);
    // The wrapper itself is the published parameter here, so it is not passed to AddOwned as well;
    // that would hand it over twice.
    mModel.AddParam(name, static_cast<SkinObject::ConstParamWrapper*>(wrapper), flags, 1);
  }

  // The setting's field through a wrapper the model owns, behind a writable proxy on the model's timer.
  template <class V, class Describe>
  void SettingParam(Audio::Plugin::IMIDICCSetting& setting, const std::string& name,
                    V (Audio::Plugin::IMIDICCSetting::*getter)() const,
                    void (Audio::Plugin::IMIDICCSetting::*setter)(V), Core::ICommand* midiChange, Describe describe) {
    const int flags = Flags(name);
    if (flags == 0) return;
    using Wrapper = DataModel::TCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, IConstParamInfo, CParamInfo, V, V,
                                                    Core::IEventProvider>;
    // Works in both directions: the setter carries a skin's edit into the setting, and the
    // setting's own event announces changes made elsewhere.
    auto* wrapper = new Wrapper(&setting, getter, setter, nullptr, nullptr, &setting.GetChangedEvent());
    describe(wrapper->GetInfoImpl());
    mModel.AddOwned(new CoreUtilities::TDestroyAdapter<Wrapper>(wrapper));
    auto* proxy = new DataModel::Objects::CCaptureParamTimerProxy(*wrapper, *mModel.GetTimerProvider());
    mModel.AddParam(name.c_str(),
                    static_cast<SkinObject::TimerProxy<SkinObject::ConstParam, SkinObject::Param>*>(proxy), flags, 1);
    // One change of a MIDI setting is tied to three commands: the general input and edit commands,
    // and the one Settings was given for its direction. A null command is skipped without
    // affecting the others.
    Subscribe(proxy->GetValueChangedEvent(), mInputChange);
    Subscribe(proxy->GetValueChangedEvent(), mEditChange);
    Subscribe(proxy->GetValueChangedEvent(), midiChange);
  }

  int Flags(const std::string& name) const {
    // A result of 0 makes the callers skip the name. Without an exposure each name gets 7, so
    // every element is published together with its pause switch.
    return mExposure != nullptr ? mExposure->GetParamRequestFlags(name.c_str()) : 7;
  }

  template <class Proxy>
  static bool IsTrigger(const Proxy& proxy) {
    // Decided at compile time, so GetInfo().GetType() has to compile for parameter proxies only.
    // Curves, strings, surfaces and custom properties never count as triggers, and their input
    // changes reach both commands.
    if constexpr (std::is_base_of_v<CConstCaptureParamTimerProxy, Proxy>)
      return proxy.GetInfo().GetType() == kTriggerType;
    else
      return false;
  }

  void Subscribe(Core::IEventProvider& event, Core::ICommand* command) {
    if (command == nullptr) return;
    // The helper ties the event to the command and is owned by the model, so the subscription
    // stays when the exposer is gone. The command is passed as a plain pointer and must remain
    // valid for as long.
    mModel.AddOwned(new CoreUtilities::TDestroyAdapter<CoreUtilities::CCallbackHelper>(
        new CoreUtilities::CCallbackHelper(&event, command)));
  }

  // The switch reads and writes the proxy's pause flag; it has no change event of its own.
  template <class Proxy>
  void AddPauseSwitch(Proxy& proxy, const std::string& name, const std::string& infoName, int flags) {
    // Owner becomes the base class that PausableOf names, so the wrapper's object type and the two
    // member pointers below agree even when the proxy is of a derived class.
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
    // The switch refers to the proxy by pointer and does not own it; both are handed to the model
    // separately.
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
                         Core::ICommand* midiInputChange, Core::ICommand* midiOutputChange) {
  namespace S = SkinObject;
  using namespace DataModel::Objects;
  CExposer exposer(model, exposure, inputChange, editChange);
  // These two engine values have no natural upper limit here, so the largest finite double stands
  // in for one.
  constexpr double kLargest = std::numeric_limits<double>::max();
  exposer.Single<double>(connections.GetSampleRate(), "dsp.sample_rate",
                         [](CParamInfo& info) { Describe(info, "Sample Rate", "Hz", kRealType, kLargest); });
  exposer.Single<double>(connections.GetMaxBlockSize(), "dsp.max_block_size",
                         [](CParamInfo& info) { Describe(info, "Max Block Size", "samples", kRealType, kLargest); });
  // Without a description of the plug-in's channels any count is allowed.
  const Audio::DSP::IProcessInfo* channels = connections.GetProcessInfo();
  // A plug-in described with 2 inputs gets a maximum of 2. The fallback passes through Describe's
  // double parameter without loss, since a double holds the largest 32-bit int exactly.
  const int maxInputs = channels != nullptr ? channels->GetInputs().GetCount() : std::numeric_limits<int>::max();
  const int maxOutputs = channels != nullptr ? channels->GetOutputs().GetCount() : std::numeric_limits<int>::max();
  exposer.Single<int>(connections.GetInputsCount(), "dsp.connected_inputs_count", [&](CParamInfo& info) {
    Describe(info, "Connected Audio Inputs", nullptr, kIntegerType, maxInputs);
  });
  exposer.Single<int>(connections.GetOutputsCount(), "dsp.connected_outputs_count", [&](CParamInfo& info) {
    Describe(info, "Connected Audio Outputs", nullptr, kIntegerType, maxOutputs);
  });
  exposer.Family<DataModel::Objects::CCaptureParamTimerProxy>(
      connections.GetInputParams(), "dsp.input", true, [&](const char* id, auto* proxy, int flags) {
        // The cast chooses the interface the model receives: inputs go in as TimerProxy, which has
        // a const and a writable side, outputs as ConstTimerProxy.
        model.AddParam(id, static_cast<S::TimerProxy<S::ConstParam, S::Param>*>(proxy), flags, 1);
      });
  // Shared by the two output parameter families, which differ only in their vector and prefix.
  auto addConstParam = [&](const char* id, auto* proxy, int flags) {
    model.AddParam(id, static_cast<S::ConstTimerProxy<S::ConstParam>*>(proxy), flags, 1);
  };
  // The pause switches of output parameters are described with the parameter's own name.
  exposer.Family<CConstCaptureParamTimerProxy>(connections.GetOutputParams(), "dsp.output", false, addConstParam, true);
  exposer.Family<CConstCaptureParamTimerProxy>(connections.GetGUIOutputParams(), "dsp.private_output", false,
                                               addConstParam, true);
  // The remaining kinds repeat one pattern: the input family uses ObjectProxy and passes true to
  // get its changes subscribed, the output family uses ConstObjectProxy and passes false.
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

  Audio::Plugin::IMIDIController* controller = connections.GetMIDIController();
  // Single and Family check the timer provider themselves, but LastMessage and Settings use it
  // unchecked, so this test has to come before them.
  if (controller == nullptr || model.GetTimerProvider() == nullptr) return;
  exposer.LastMessage(controller->GetLastMessage());
  // Passing the input parameters with the input settings lines up the numbering: "midi.input0.cc"
  // belongs to the parameter published as "dsp.input0". Outputs are paired the same way and report
  // to their own command.
  exposer.Settings(controller->GetInputSettings(), connections.GetInputParams(), "midi.input", midiInputChange);
  exposer.Settings(controller->GetOutputSettings(), connections.GetOutputParams(), "midi.output", midiOutputChange);
}

}  // namespace Orvel::AppEngine
