#pragma once
#include <cstdint>
#include <memory>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/controls/ICurveViewer.h"
#include "datamodel/controls/IUpdate.h"

namespace Orvel::DataModel::Controls {

class CCurvePositionsShare;

// Follows one read-only curve (not owned; it must outlive the viewer or be replaced by Connect first) and tells its
// widget when to redraw. Positions are those of the curve's current function; the viewers of one curve on one
// thread whose y axes map alike share a row of positions (GetYPositionsAtValues) at the same x values: the curve is
// asked once per change for a spectrum shown as bars and as a line. GUI thread.
class CCurveViewer : public virtual ICurveViewer,
                     public virtual Core::IUpdate,
                     public virtual Core::TIConnect<const Objects::IConstCaptureCurve> {
 public:
  explicit CCurveViewer(const Objects::IConstCaptureCurve& curve);
  ~CCurveViewer() override;
  CCurveViewer(const CCurveViewer&) = delete;
  CCurveViewer& operator=(const CCurveViewer&) = delete;

  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return mCurve->IsCaptured(); }

  void SetVertical(bool vertical) override;
  bool IsVertical() const override { return mVertical; }
  const CParamViewerConfig& GetXConfig() const override { return mXConfig; }
  CParamViewerConfig& GetXConfig() override { return mXConfig; }
  const CParamViewerConfig& GetYConfig() const override { return mYConfig; }
  CParamViewerConfig& GetYConfig() override { return mYConfig; }
  const Objects::IConstCaptureCurve& GetCurve() const override { return *mCurve; }
  double GetYPosition(bool clamp, double xPosition) const override;
  double GetYPositionAtValue(bool clamp, double xValue) const override;
  void GetYPositionsAtValues(bool clamp, const double* xValues, double* positions, std::size_t count) const override;
  void ResetStepsCount() override;
  Core::IEventProvider& GetChangedEvent() const override { return mChangedEvent; }
  Core::IEventProvider& GetConfigChangedEvent() const override { return mConfigChangedEvent; }
  Core::IEventProvider& GetZoomChangedEvent() const override { return mZoomChangedEvent; }

  // Moves to another curve: the axes follow its info (one config-changed and changed per axis), then changed.
  void Connect(const Objects::IConstCaptureCurve& curve) override;
  // The curve changed in a way its own event may not have told: nothing taken before is used again.
  void Update() override;

 private:
  void RemoveCurveListeners();
  void OnCurveChanged() { mChangedEvent.Notify(); }
  void OnCaptureBegun() { mCaptureBegunEvent.Notify(); }
  void OnCaptureEnded() { mCaptureEndedEvent.Notify(); }
  void OnConfigChanged();
  void OnZoomChanged() { mZoomChangedEvent.Notify(); }

  const Objects::IConstCaptureCurve* mCurve;
  // Shared with the other viewers of the curve; it hears the curve's changes before any of them.
  std::shared_ptr<CCurvePositionsShare> mShare;
  // The share's row this viewer was given last.
  mutable std::uint64_t mRowTaken = 0;
  CParamViewerConfig mXConfig;
  CParamViewerConfig mYConfig;
  mutable Core::CEventProvider mChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  mutable Core::CEventProvider mConfigChangedEvent;
  mutable Core::CEventProvider mZoomChangedEvent;
  Core::TCommand<CCurveViewer> mUpdateListener;
  Core::TCommand<CCurveViewer> mCaptureBegunListener;
  Core::TCommand<CCurveViewer> mCaptureEndedListener;
  Core::TCommand<CCurveViewer> mConfigListener;
  Core::TCommand<CCurveViewer> mZoomListener;
  bool mVertical = false;
};

}  // namespace Orvel::DataModel::Controls
