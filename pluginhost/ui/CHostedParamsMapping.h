#pragma once
// Maps hosted parameters onto the skin's mapping controls through the shared mapping table, drives those controls
// from the hosted values, and learns the next parameter the user touches.
#include <memory>
#include <vector>

#include "core/commands/TCommand.h"
#include "pluginhost/ui/CParameterListener.h"
#include "pluginhost/ui/LoadPluginSkinObjects.h"

namespace Orvel::AppEngine {
class CGUISkinWindow;
class ISkinUI;
}  // namespace Orvel::AppEngine

namespace Orvel::Audio::PluginHost {
class CLoadAudioPluginAction;
class CParamsMappingTable;

class CHostedParamsMapping {
 public:
  using Param = LoadPluginSkinObjects::Param;

  // Follows one hosted parameter while the user may learn it.
  class CParamLearner : public CParameterListener {
   public:
    CParamLearner(CHostedParamsMapping& mapping, int index, bool learnable);
    void SetLearnable(bool learnable) { mLearnable = learnable; }
    bool IsLearnable() const { return mLearnable; }
    int GetIndex() const { return mIndex; }

   protected:
    void OnCaptureBegun() override { Learn(); }
    void OnValueChanged() override { Learn(); }
    void OnCaptureEnded() override { Learn(); }

   private:
    void Learn();

    CHostedParamsMapping& mMapping;
    int mIndex;
    bool mLearnable;
  };

  // Drives one mapping control from one hosted parameter.
  class CMappedParameter : public CParameterListener {
   public:
    CMappedParameter(DataModel::Objects::ICaptureParam* param, Param* control, System::IThreadInvoker* invoker);
    void Disconnect() override;
    void SetCaptured(bool captured) { mCaptured = captured; }
    Param* GetControl() const { return mControl; }

   protected:
    void OnCaptureBegun() override;
    void OnValueChanged() override;
    void OnCaptureEnded() override;

   private:
    Param* mControl;
    bool mCaptured = false;
  };

  // None is owned.
  CHostedParamsMapping(CLoadAudioPluginAction& action, LoadPluginSkinObjects& skin,
                       AppEngine::CGUISkinWindow& skinWindow, AppEngine::ISkinUI& skinData,
                       const std::vector<Core::CCharString>& mappingEnabledIds);
  CHostedParamsMapping(const CHostedParamsMapping&) = delete;
  CHostedParamsMapping& operator=(const CHostedParamsMapping&) = delete;
  ~CHostedParamsMapping();

  bool ToggleMapping(CParamsMappingTable& table, int paramIndex);
  bool MapParameter(int paramIndex);
  void MapParameterCommand(int paramIndex);
  void MapAllParameters();
  void ToggleLearnMode();
  void ApplyMapping();
  void ClearMappedParameters();
  void StartLearning();
  void StopLearning();
  // Learning ends with the plug-in.
  void EndLearnMode() { mLearnMode = false; }
  const CParamsMappingTable* GetMappingTable() const;

  int GetMappingControlsCount() const { return static_cast<int>(mSkin.mappingParams.size()); }
  int GetMappedCount() const { return static_cast<int>(mMapped.size()); }
  int GetLearnersCount() const { return static_cast<int>(mLearners.size()); }
  bool IsLearning() const { return mLearnMode; }
  // Follows the skin's mapping property.
  Core::ICommand* GetMappingPropertyListener() { return &mMappingPropertyListener; }

 private:
  void OnMappingPropertyChanged() { ApplyMapping(); }
  // The listener goes through the invoker when there is one, so that its queued calls run first.
  void DeleteListener(CParameterListener* listener);

  CLoadAudioPluginAction& mAction;
  LoadPluginSkinObjects& mSkin;
  AppEngine::CGUISkinWindow& mSkinWindow;
  AppEngine::ISkinUI& mSkinData;
  const std::vector<Core::CCharString>& mMappingEnabledIds;
  Core::TCommand<CHostedParamsMapping> mMappingPropertyListener{this, &CHostedParamsMapping::OnMappingPropertyChanged};
  std::vector<std::unique_ptr<CMappedParameter>> mMapped;
  std::vector<std::unique_ptr<CParamLearner>> mLearners;
  bool mLearnMode = false;
};

}  // namespace Orvel::Audio::PluginHost
