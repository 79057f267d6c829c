#pragma once
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/capture/TICaptureObject.h"
#include "datamodel/objects/CParamInfo.h"

namespace Orvel::DataModel::Objects {

using IConstCaptureParam = TIConstCaptureObject<double, IConstParamInfo>;
using ICaptureParam = TICaptureObject<double, IConstParamInfo>;

// Keeps a value inside [min, max]: below min gives min, and anything max is not at least (NaN, or every value
// of an inverted range) gives max.
inline double ClampParamValue(double value, double min, double max) {
  if (min > value) value = min;
  if (!(max >= value)) value = max;
  return value;
}

// A parameter: a value kept inside the range of its description, with change events and the edit gesture.
// Single-threaded. A new parameter describes the range [0, 0] and holds 0; its owner configures the description
// (GetInfo) and then sets the value.
class CCaptureParam : public virtual ICaptureParam {
 public:
  CCaptureParam();
  ~CCaptureParam() override;
  CCaptureParam(const CCaptureParam&) = delete;
  CCaptureParam& operator=(const CCaptureParam&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  double GetValue() const override { return mValue; }
  const IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const IConstParamInfo& GetInfo() const override { return mInfo; }
  // The description, writable by the parameter's owner; a change of range re-clamps the value.
  CParamInfo& GetInfo() { return mInfo; }
  // Clamps, stores and notifies value-changed when the value changed; notifies value-set on every call.
  void SetValue(double value) override;
  void BeginCapture() override;
  void EndCapture() override;
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return mCaptured; }

  // Fired by every SetValue, also when the value stays the same.
  Core::IEventProvider& GetValueSetEvent() const { return mValueSetEvent; }

 private:
  void OnInfoChanged();

  CParamInfo mInfo;
  Core::TCommand<CCaptureParam> mInfoListener;
  double mValue = 0;
  bool mCaptured = false;
  mutable Core::CEventProvider mValueChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  mutable Core::CEventProvider mValueSetEvent;
};

}  // namespace Orvel::DataModel::Objects
