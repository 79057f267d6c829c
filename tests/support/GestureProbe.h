#pragma once
// What a host sees of a widget's work on a real parameter: every value it took and how many gestures began and
// ended. Widget tests assert values together with the gesture brackets.
#include <vector>

#include "core/commands/TCommand.h"
#include "datamodel/objects/CCaptureParam.h"

namespace OrvelTest {

class CGestureProbe {
 public:
  // The parameter must outlive the probe.
  explicit CGestureProbe(Orvel::DataModel::Objects::CCaptureParam& param) : mParam(param) {
    param.GetValueChangedEvent().AddListener(&mOnValue);
    param.GetCaptureBegunEvent().AddListener(&mOnBegun);
    param.GetCaptureEndedEvent().AddListener(&mOnEnded);
  }
  ~CGestureProbe() {
    mParam.GetValueChangedEvent().RemoveAllListener(&mOnValue);
    mParam.GetCaptureBegunEvent().RemoveAllListener(&mOnBegun);
    mParam.GetCaptureEndedEvent().RemoveAllListener(&mOnEnded);
  }
  CGestureProbe(const CGestureProbe&) = delete;
  CGestureProbe& operator=(const CGestureProbe&) = delete;

  void Reset() {
    values.clear();
    begun = ended = 0;
    changesOutsideGesture = 0;
  }
  // A gesture is open now.
  bool IsOpen() const { return begun > ended; }

  std::vector<double> values;
  int begun = 0;
  int ended = 0;
  // Value changes while no gesture was open (a host records those without an edit bracket).
  int changesOutsideGesture = 0;

 private:
  void OnValue() {
    values.push_back(mParam.GetValue());
    if (!IsOpen()) ++changesOutsideGesture;
  }
  void OnBegun() { ++begun; }
  void OnEnded() { ++ended; }

  Orvel::DataModel::Objects::CCaptureParam& mParam;
  Orvel::Core::TCommand<CGestureProbe> mOnValue{this, &CGestureProbe::OnValue};
  Orvel::Core::TCommand<CGestureProbe> mOnBegun{this, &CGestureProbe::OnBegun};
  Orvel::Core::TCommand<CGestureProbe> mOnEnded{this, &CGestureProbe::OnEnded};
};

}  // namespace OrvelTest
