#pragma once
// The parameters of the settings dialog's panes. The general pane: the "Use global skin" switch, which disables
// the skin-path box and its "Browse..." button through a reversed switch link, and the output data refresh rate.
// A MIDI pane ("Control Input" or "Control Output"): the "Use global setting" switch with its own targets, one row
// of parameters per assignment, and the "All Parameters" response curve, which sets every row's curve each time it
// is picked.
#include <list>
#include <memory>
#include <vector>

#include "core/events/CEventProvider.h"
#include "core/loop/IEnable.h"
#include "datamodel/links/CMultipleCaptureLinks.h"
#include "datamodel/objects/CCaptureParam.h"
#include "plugin/gui/MIDICCSettingParams.h"
#include "plugin/values/TValue.h"

namespace Orvel::Audio::Plugin {

using BoolValue = Core::TValue<bool, Core::CEventProvider>;
using DoubleValue = Core::TValue<double, Core::CEventProvider>;

// A widget's enable switch as the owner of a switch link's target parameter.
class CEnableTarget {
 public:
  explicit CEnableTarget(Core::IEnable& target) : mTarget(target) {}
  bool IsEnabled() const { return mTarget.IsEnabled(); }
  void SetEnabled(bool enabled) { mTarget.SetEnabled(enabled); }

 private:
  Core::IEnable& mTarget;
};

// A switch ticked to use the global setting, which disables what the global setting replaces.
class CUseGlobalSwitch {
 public:
  // Neither the value nor the targets are owned; they outlive the switch.
  CUseGlobalSwitch(BoolValue& value, const std::vector<Core::IEnable*>& targets);
  CUseGlobalSwitch(const CUseGlobalSwitch&) = delete;
  CUseGlobalSwitch& operator=(const CUseGlobalSwitch&) = delete;
  // The link goes before the parameters it uses.
  ~CUseGlobalSwitch();

  MIDIParamWrapper& GetParam() { return *mParam; }

 private:
  std::unique_ptr<MIDIParamWrapper> mParam;
  std::vector<std::unique_ptr<CEnableTarget>> mTargetOwners;
  std::vector<std::unique_ptr<MIDIParamWrapper>> mTargets;
  std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> mLink;
};

class CGeneralSettingsPaneParams {
 public:
  // A null value gives neither its parameter nor its link. The refresh rate reaches the value as written.
  CGeneralSettingsPaneParams(BoolValue* useGlobalSkin, const std::vector<Core::IEnable*>& globalSkinTargets,
                             DoubleValue* refreshRate);
  CGeneralSettingsPaneParams(const CGeneralSettingsPaneParams&) = delete;
  CGeneralSettingsPaneParams& operator=(const CGeneralSettingsPaneParams&) = delete;
  ~CGeneralSettingsPaneParams();

  // Null without the value.
  MIDIParamWrapper* GetUseGlobalSkinParam() { return mUseGlobalSkin ? &mUseGlobalSkin->GetParam() : nullptr; }
  MIDIParamWrapper* GetRefreshRateParam() { return mRefreshRate.get(); }

 private:
  std::unique_ptr<CUseGlobalSwitch> mUseGlobalSkin;
  std::unique_ptr<MIDIParamWrapper> mRefreshRate;
};

class CMIDICCSettingsPaneParams {
 public:
  // One row per assignment, described after the parameter of the same index; useGlobal may be null.
  CMIDICCSettingsPaneParams(const std::vector<IMIDICCSetting*>& settings,
                            const std::vector<const DataModel::Objects::IConstParamInfo*>& params, bool output,
                            BoolValue* useGlobal, const std::vector<Core::IEnable*>& globalTargets);
  CMIDICCSettingsPaneParams(const CMIDICCSettingsPaneParams&) = delete;
  CMIDICCSettingsPaneParams& operator=(const CMIDICCSettingsPaneParams&) = delete;
  ~CMIDICCSettingsPaneParams();

  int GetRowCount() const { return static_cast<int>(mRows.size()); }
  CMIDICCRowParams& GetRow(int index) { return *mRows[static_cast<size_t>(index)]; }
  // The "All Parameters" curve as its list writes it, and the parameter behind it.
  MIDIParamWrapper& GetAllCurveParam() { return *mAllCurveParam; }
  DataModel::Objects::CCaptureParam& GetAllCurve() { return *mAllCurve; }
  MIDIParamWrapper* GetUseGlobalParam() { return mUseGlobal ? &mUseGlobal->GetParam() : nullptr; }

 private:
  std::unique_ptr<CUseGlobalSwitch> mUseGlobal;
  std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> mCurveLink;
  // Deleted front to back: the curve's wrapper before the parameter it listens to.
  std::list<std::shared_ptr<void>> mOwned;
  DataModel::Objects::CCaptureParam* mAllCurve = nullptr;
  MIDIParamWrapper* mAllCurveParam = nullptr;
  std::vector<std::unique_ptr<CMIDICCRowParams>> mRows;
};

}  // namespace Orvel::Audio::Plugin
