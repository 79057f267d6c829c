/*
 * Builds the parameters behind the settings panes and the links that let one of them drive others.
 * A switch drives the enable state of its target widgets through a reversed link; a curve
 * parameter that belongs to no assignment drives the curve of each row. Links and wrappers refer
 * to their objects by plain pointer, so teardown has a fixed order: links first, then wrappers,
 * then what these wrap.
 */
#include "plugin/gui/SettingsPaneParams.h"

#include "datamodel/objects/CParamInfo.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"
#include "plugin/gui/ParamDescriptions.h"

namespace Orvel::Audio::Plugin {

namespace {

using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

using namespace ParamDescriptions;

// A wrapper without sources: the owner's own events are not relayed, every write announces itself.
template <class Owner, class T>
MIDIParamWrapper* Wrap(Owner* owner, T (Owner::*getter)() const, void (Owner::*setter)(T),
                       const IConstParamInfo& description) {
  using Wrapper = DataModel::TCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, T, T, Core::IEventProvider>;
  auto* wrapper = new Wrapper(owner, getter, setter);
  wrapper->GetInfoImpl().CopyFrom(description);
  return wrapper;
}

}  // namespace

CUseGlobalSwitch::CUseGlobalSwitch(BoolValue& value, const std::vector<Core::IEnable*>& targets)
    : mParam(Wrap(&value, &BoolValue::GetValue, &BoolValue::SetValue, Describe(0, 1, 0, kBoolean))),
      mLink(std::make_unique<CMultipleCaptureParamLink>()) {
  // Set up before any target is added, since a target takes the link's result on being added.
  // Reversed, a ticked switch (1) gives its targets 0 and disables the widgets; an unticked one
  // (0) gives 1 and enables them.
  mLink->SetEnabled(true);
  mLink->SetReverse(true);
  mLink->AddSource(mParam.get());
  for (Core::IEnable* target : targets) {
    if (target == nullptr) continue;
    // Each owner is allocated on its own: the wrapper is given its address, and the vector may
    // move its elements as it grows.
    auto& owner = mTargetOwners.emplace_back(std::make_unique<CEnableTarget>(*target));
    auto& param = mTargets.emplace_back(
        Wrap(owner.get(), &CEnableTarget::IsEnabled, &CEnableTarget::SetEnabled, Describe(0, 1, 0, kBoolean)));
    // Takes the link's current result at once.
    mLink->AddTarget(param.get());
  }
}

CUseGlobalSwitch::~CUseGlobalSwitch() {
  // The other members then go in reverse order of declaration: target wrappers, their owners, the
  // switch's parameter.
  mLink.reset();
}

CGeneralSettingsPaneParams::CGeneralSettingsPaneParams(BoolValue* useGlobalSkin,
                                                       const std::vector<Core::IEnable*>& globalSkinTargets,
                                                       DoubleValue* refreshRate) {
  if (useGlobalSkin != nullptr) mUseGlobalSkin = std::make_unique<CUseGlobalSwitch>(*useGlobalSkin, globalSkinTargets);
  if (refreshRate != nullptr) {
    mRefreshRate.reset(Wrap(refreshRate, &DoubleValue::GetValue, &DoubleValue::SetValue, Describe(1, 500, 20, kReal)));
  }
}

CGeneralSettingsPaneParams::~CGeneralSettingsPaneParams() {
  // The switch link and the switch's parameter, then the refresh rate's.
  mUseGlobalSkin.reset();
  mRefreshRate.reset();
}

CMIDICCSettingsPaneParams::CMIDICCSettingsPaneParams(const std::vector<IMIDICCSetting*>& settings,
                                                     const std::vector<const IConstParamInfo*>& params, bool output,
                                                     BoolValue* useGlobal,
                                                     const std::vector<Core::IEnable*>& globalTargets) {
  if (useGlobal != nullptr) mUseGlobal = std::make_unique<CUseGlobalSwitch>(*useGlobal, globalTargets);

  auto curve = std::make_shared<CCaptureParam>();
  curve->GetInfo().CopyFrom(Describe(0, 12, 6, kInteger));
  // Set while neither wrapper nor link exists, so this starting value is not taken for a pick.
  curve->SetValue(6);
  using CurveWrapper =
      DataModel::TCaptureValueWrapper<CCaptureParam, IConstParamInfo, CParamInfo, double, double, Core::IEventProvider>;
  // Every write of the parameter, also of the value it holds, is a change for the link.
  auto wrapper = std::make_shared<CurveWrapper>(curve.get(), &CCaptureParam::GetValue, &CCaptureParam::SetValue,
                                                &CCaptureParam::BeginCapture, &CCaptureParam::EndCapture,
                                                &curve->GetValueSetEvent(), &curve->GetCaptureBegunEvent(),
                                                &curve->GetCaptureEndedEvent());
  wrapper->GetInfoImpl().CopyFrom(curve->GetInfo());
  mAllCurve = curve.get();
  mAllCurveParam = wrapper.get();
  // The list becomes wrapper, then curve, and is emptied from the front. The plain pointers above
  // stay valid as long as it holds both.
  mOwned.push_front(wrapper);
  mOwned.push_back(curve);

  mCurveLink = std::make_unique<CMultipleCaptureParamLink>();
  mCurveLink->AddSource(mAllCurveParam);
  mCurveLink->SetEnabled(true);
  // Rows keep their own curve until a curve is picked here.
  mCurveLink->SetTriggerOnModify(true);

  // Stops at the shorter list and leaves out pairs with a null, so a row's index can differ from
  // its parameter's: with the second of three settings null, row 1 belongs to the third.
  for (size_t i = 0; i < settings.size() && i < params.size(); ++i) {
    if (settings[i] == nullptr || params[i] == nullptr) continue;
    auto& row = mRows.emplace_back(std::make_unique<CMIDICCRowParams>(*settings[i], *params[i], output));
    // Not null here: only automation can be missing from a row.
    mCurveLink->AddTarget(row->Get(EMIDICCField::kCurve));
  }
}

CMIDICCSettingsPaneParams::~CMIDICCSettingsPaneParams() {
  // Links first, then the parameters in list order.
  mCurveLink.reset();
  mUseGlobal.reset();
  // The rows' curve wrappers were the link's targets, so they go only after it.
  mRows.clear();
  while (!mOwned.empty()) mOwned.pop_front();
}

}  // namespace Orvel::Audio::Plugin
