#pragma once
#include "datamodel/controls/CBaseParamViewer.h"
#include "datamodel/controls/CEnable.h"

namespace Orvel::DataModel::Controls {

// The logic behind a knob, slider, switch or button bound to a writable parameter (not owned; it must outlive
// the control). GUI thread only.
class CParamControl : public CBaseParamViewer,
                      public virtual IParamControl,
                      public virtual Core::TIConnect<Objects::ICaptureParam> {
 public:
  explicit CParamControl(Objects::ICaptureParam& param);

  bool IsEnabled() const override { return mEnable.IsEnabled(); }
  Core::IEventProvider* GetEnableChangedEvent() override { return mEnable.GetEnableChangedEvent(); }
  void SetEnabled(bool enabled) override { mEnable.SetEnabled(enabled); }

  // Rebinds to another parameter; a gesture still open on the previous one is ended there first. Notifies
  // source-changed.
  void Connect(Objects::ICaptureParam& param) override;
  void BeginCapture() override;
  void EndCapture() override;
  void SetPosition(double position) override;
  void ResetToDefault() override;
  Objects::ICaptureParam& GetControlledParam() const override { return *mControlledParam; }
  double GetStepFactor() const override { return mStepFactor; }
  void SetFineMode(bool on) override;
  bool IsFineMode() const override { return mFineMode; }
  void SetFineRatio(int ratio) override;
  int GetFineRatio() const override { return mFineRatio; }
  void BeginParamCaptureA() override { mParamCapture.BeginCapture(); }
  void BeginParamCaptureB() override { mParamCapture.BeginCapture(); }
  // The source-capture bracket (GetParamCapture) begun and ended from outside, as a published position does; it
  // reports only real changes of its state.
  void BeginSourceCapture() { mParamCapture.BeginCapture(); }
  void EndSourceCapture() { mParamCapture.EndCapture(); }
  Core::IEventProvider& GetSourceChangedEvent() const override { return mSourceChangedEvent; }

 private:
  Core::CEnable mEnable;
  Objects::ICaptureParam* mControlledParam;
  double mStepFactor = 5.0;
  int mFineRatio = 10;
  bool mFineMode = false;
  mutable Core::CEventProvider mSourceChangedEvent;
};

}  // namespace Orvel::DataModel::Controls
