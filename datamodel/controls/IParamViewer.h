#pragma once
#include "core/loop/IEnable.h"
#include "datamodel/capture/ICapture.h"
#include "datamodel/controls/IParamViewerConfig.h"
#include "datamodel/objects/CCaptureParam.h"

namespace Orvel::DataModel::Controls {

// A parameter seen as a normalised position through its own configuration. The capture part is the viewer's own
// edit gesture (only a control ever begins one).
class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig {
 public:
  virtual const Objects::IConstCaptureParam& GetParam() const = 0;
  // The position of the parameter's current value, clamped to [0, 1].
  virtual double GetPosition() const = 0;
  // Mirrors the parameter's edit gesture, whoever makes it (this control, another widget, the host).
  virtual const Core::IConstCapture& GetParamCapture() const = 0;
  virtual Core::IEventProvider& GetPositionChangedEvent() const = 0;
};

// A viewer that also writes: positions chosen by the user become values, the user's edit gesture is bracketed,
// and a fine mode multiplies the positions. Writes are ignored while disabled; the gesture is not.
class IParamControl : public virtual IParamViewer, public virtual Core::ICapture, public virtual Core::IEnable {
 public:
  // Limited to [0, 1], turned into a value and set on the parameter; begins no gesture.
  virtual void SetPosition(double position) = 0;
  virtual void ResetToDefault() = 0;
  virtual void BeginParamCaptureA() = 0;
  virtual void BeginParamCaptureB() = 0;
  // Fine mode multiplies the positions by the fine ratio; refused when the parameter cannot take that many.
  virtual void SetFineMode(bool on) = 0;
  virtual bool IsFineMode() const = 0;
  // How many fine positions make one normal position; at least 1.
  virtual void SetFineRatio(int ratio) = 0;
  virtual int GetFineRatio() const = 0;
  virtual Objects::ICaptureParam& GetControlledParam() const = 0;
  // How many keyboard steps one page step moves.
  virtual double GetStepFactor() const = 0;
  // Notified after the control was connected to a parameter.
  virtual Core::IEventProvider& GetSourceChangedEvent() const = 0;

  // The names the widgets use for the same operations.
  void SetFine(bool on) { SetFineMode(on); }
  bool IsFine() const { return IsFineMode(); }
  int GetZoomFactor() const { return GetFineRatio(); }
  void SetZoomFactor(int factor) { SetFineRatio(factor); }
  double GetPageFactor() const { return GetStepFactor(); }
  Objects::ICaptureParam& GetSource() const { return GetControlledParam(); }
};

}  // namespace Orvel::DataModel::Controls
