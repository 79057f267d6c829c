#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/controls/IParamViewerConfig.h"

namespace Orvel::DataModel::Controls {

// The mapping between a parameter's values and a widget's positions, bound to one parameter description that it
// follows but does not own (the description must outlive it). Every setting change ends with the changed event,
// after the setting's own event. GUI thread only.
class CParamViewerConfig : public virtual IParamViewerConfig {
 public:
  explicit CParamViewerConfig(const Objects::IConstParamInfo& info);
  ~CParamViewerConfig() override;
  CParamViewerConfig(const CParamViewerConfig&) = delete;
  CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;

  // Moves the listener to another description, refreshes from it and notifies changed, then info-changed.
  void SetParamInfo(const Objects::IConstParamInfo& info);
  const Objects::IConstParamInfo& GetParamInfo() const override { return *mInfo; }

  void SetReverse(bool reverse) override;
  bool IsReverse() const override { return mReverse; }
  Core::IEventProvider& GetReverseChangedEvent() const override { return mReverseChangedEvent; }

  void SetScaleKind(int kind) override;
  void SetScaleFunctions(const Math::IFunction* forward, const Math::IFunction* inverse) override;
  void SetLogScale(bool on) override;
  void SetUseParameterCurve(bool on) override;

  void SetZoom(double zoom) override;
  double GetZoom() const override { return mZoom; }
  void SetZoomPosition(double position) override;
  double GetZoomPosition() const override { return mZoomPosition; }
  void EnablePositionsZoom(bool on) override;
  bool IsPositionsZoomEnabled() const override { return mPositionsZoom; }
  void SetPositionsZoomBaseFactor(int factor) override;
  void SetMaxPositionsZoom(int max) override;

  void SetStepsCount(int count) override;
  int GetStepsCount() const override { return mStepsCount; }
  int GetEffectiveStepsCount() const override;
  double GetVisibleStepsCount() const override;
  void ResetStepsCount() override;
  // Stores a steps count as SetStepsCount does, without notifying.
  void ApplyStepsCount(int count);

  double GetDefaultPosition(bool clamp) const override;
  double GetStartPosition(bool clamp) const override;
  double GetEndPosition(bool clamp) const override;
  double ValueToPosition(bool clamp, double value) const override;
  // ValueToPosition of count values, in place, bit for bit: the settings are looked at once, not per value.
  void ValuesToPositions(bool clamp, double* values, std::size_t count) const;
  // What ValuesToPositions depends on, bit for bit: two configs with equal keys give the same positions.
  using MappingKey = std::array<std::uint64_t, 11>;
  MappingKey GetMappingKey() const;
  double PositionToValue(double position) const override;

  Core::IEventProvider& GetChangedEvent() const override { return mChangedEvent; }
  Core::IEventProvider& GetZoomChangedEvent() const override { return mZoomChangedEvent; }
  Core::IEventProvider& GetZoomPositionChangedEvent() const override { return mZoomPositionChangedEvent; }
  Core::IEventProvider& GetInfoChangedEvent() const override { return mInfoChangedEvent; }

  // The positions a description allows by its type: 2 for booleans and triggers, max + 1 - min for integers,
  // -1 (continuous) otherwise.
  static int GetNaturalStepsCount(const Objects::IConstParamInfo& info);
  // How many times the positions multiply at the current zoom (1 without positions zoom).
  double GetPositionsZoomFactor() const;

 private:
  void UpdateFromInfo();
  void UpdateZoomOffset() { mZoomOffset = (mZoom - 1.0) * mZoomPosition; }
  // The settings are looked at once per row of values, not per value.
  void Normalize(double* values, std::size_t count) const;
  double Denormalize(double normalized) const;
  double SnapToType(double value) const;

  int mStepsCount = -1;
  bool mReverse = false;
  bool mLogScale = false;
  const Objects::IConstParamInfo* mInfo = nullptr;
  mutable Core::CEventProvider mReverseChangedEvent;
  mutable Core::CEventProvider mZoomChangedEvent;
  mutable Core::CEventProvider mZoomPositionChangedEvent;
  mutable Core::CEventProvider mChangedEvent;
  mutable Core::CEventProvider mInfoChangedEvent;
  const Math::IFunction* mForward = nullptr;
  const Math::IFunction* mInverse = nullptr;
  double mZoom = 1.0;
  double mZoomPosition = 0.0;
  double mPositionsZoomBaseFactor = 1.0;
  double mMaxPositionsZoom = -1.0;
  double mMin = 0.0;
  double mMax = 0.0;
  double mLinearScale = 0.0;
  double mLogScaleFactor = 0.0;
  double mRatio = 1.0;
  double mZoomOffset = 0.0;
  double mInverseZoom = 1.0;
  Core::TCommand<CParamViewerConfig> mUpdateCommand;
  bool mPositionsZoom = false;
  bool mUseParameterCurve = true;
};

}  // namespace Orvel::DataModel::Controls
