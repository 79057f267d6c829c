#pragma once
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/capture/CCapture.h"
#include "datamodel/controls/CParamViewerConfig.h"
#include "datamodel/controls/IParamViewer.h"
#include "datamodel/controls/IUpdate.h"

namespace Orvel::DataModel::Controls {

// The common part of parameter viewers and controls: follows one parameter (not owned; it must outlive the
// viewer) and publishes the position of its value through the viewer's own configuration. GUI thread only.
class CBaseParamViewer : public CParamViewerConfig, public virtual IParamViewer, public virtual Core::IUpdate {
 public:
  explicit CBaseParamViewer(const Objects::IConstCaptureParam& param);
  ~CBaseParamViewer() override;

  const Objects::IConstCaptureParam& GetParam() const override { return *mParam; }
  double GetPosition() const override { return mPosition; }
  const Core::IConstCapture& GetParamCapture() const override { return mParamCapture; }
  Core::IEventProvider& GetPositionChangedEvent() const override { return mPositionChangedEvent; }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return mCaptured; }

  // Recomputes the position; notifies position-changed when it moved (NaN never counts as a move).
  void Update() override;

 protected:
  // Moves the listeners to another parameter, binds the configuration to its info and updates.
  void SetParam(const Objects::IConstCaptureParam& param);

  void OnParamCaptureBegun() { mParamCapture.BeginCapture(); }
  void OnParamCaptureEnded() { mParamCapture.EndCapture(); }

  double mPosition = 0.0;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  bool mCaptured = false;
  Core::CCapture mParamCapture;
  const Objects::IConstCaptureParam* mParam = nullptr;
  mutable Core::CEventProvider mPositionChangedEvent;

 private:
  void RemoveParamListeners();

  Core::TCommand<CBaseParamViewer> mValueListener;
  Core::TCommand<CBaseParamViewer> mCaptureBegunListener;
  Core::TCommand<CBaseParamViewer> mCaptureEndedListener;
  Core::TCommand<CBaseParamViewer> mConfigListener;
};

}  // namespace Orvel::DataModel::Controls
