#pragma once
// Viewer axes, curve viewers, meters' viewers and controls as owners of their published properties.
// A viewer's edit-gesture bracket for its parameter is the one GetParamCapture answers. The wrappers
// call through an adapter: keep it as long as its owner.
#include "SkinEngine/properties/PropertyOwners.h"
#include "datamodel/controls/CParamControl.h"
#include "datamodel/controls/ICurveViewer.h"
#include "datamodel/controls/IParamViewer.h"
#include "datamodel/controls/IParamViewerConfig.h"

namespace Orvel::AppEngine::Properties {

class CViewerConfigOwnerAdapter final : public IViewerConfigOwner {
 public:
  explicit CViewerConfigOwnerAdapter(DataModel::Controls::IParamViewerConfig& config) : mConfig(config) {}
  CViewerConfigOwnerAdapter(const CViewerConfigOwnerAdapter&) = delete;
  CViewerConfigOwnerAdapter& operator=(const CViewerConfigOwnerAdapter&) = delete;

  double GetZoom() const override { return mConfig.GetZoom(); }
  void SetZoom(double zoom) override { mConfig.SetZoom(zoom); }
  IEventProvider& GetZoomChangedEvent() override { return mConfig.GetZoomChangedEvent(); }
  double GetZoomPosition() const override { return mConfig.GetZoomPosition(); }
  void SetZoomPosition(double position) override { mConfig.SetZoomPosition(position); }
  IEventProvider& GetZoomPositionChangedEvent() override { return mConfig.GetZoomPositionChangedEvent(); }
  int GetStepsCount() const override { return mConfig.GetStepsCount(); }
  void SetStepsCount(int count) override { mConfig.SetStepsCount(count); }

 private:
  DataModel::Controls::IParamViewerConfig& mConfig;
};

class CCurveViewerOwnerAdapter final : public ICurveViewerOwner {
 public:
  explicit CCurveViewerOwnerAdapter(DataModel::Controls::ICurveViewer& viewer) : mViewer(viewer) {}
  CCurveViewerOwnerAdapter(const CCurveViewerOwnerAdapter&) = delete;
  CCurveViewerOwnerAdapter& operator=(const CCurveViewerOwnerAdapter&) = delete;

  bool IsVertical() const override { return mViewer.IsVertical(); }
  void SetVertical(bool vertical) override { mViewer.SetVertical(vertical); }

 private:
  DataModel::Controls::ICurveViewer& mViewer;
};

// A meter's viewer: read only.
class CParamViewerOwnerAdapter final : public IParamViewerOwner {
 public:
  explicit CParamViewerOwnerAdapter(DataModel::Controls::IParamViewer& viewer) : mViewer(viewer) {}
  CParamViewerOwnerAdapter(const CParamViewerOwnerAdapter&) = delete;
  CParamViewerOwnerAdapter& operator=(const CParamViewerOwnerAdapter&) = delete;

  double GetPosition() const override { return mViewer.GetPosition(); }
  IEventProvider& GetPositionChangedEvent() override { return mViewer.GetPositionChangedEvent(); }
  IEventProvider& GetSourceCaptureBegunEvent() override { return mViewer.GetParamCapture().GetCaptureBegunEvent(); }
  IEventProvider& GetSourceCaptureEndedEvent() override { return mViewer.GetParamCapture().GetCaptureEndedEvent(); }

 private:
  DataModel::Controls::IParamViewer& mViewer;
};

// A knob's, slider's, button's or pad axis's control: the position is written through the control (which
// ignores it while disabled) and the bracket is begun and ended on the control.
class CParamControlOwnerAdapter final : public IParamControlOwner {
 public:
  explicit CParamControlOwnerAdapter(DataModel::Controls::CParamControl& control) : mControl(control) {}
  CParamControlOwnerAdapter(const CParamControlOwnerAdapter&) = delete;
  CParamControlOwnerAdapter& operator=(const CParamControlOwnerAdapter&) = delete;

  double GetPosition() const override { return mControl.GetPosition(); }
  IEventProvider& GetPositionChangedEvent() override { return mControl.GetPositionChangedEvent(); }
  IEventProvider& GetSourceCaptureBegunEvent() override { return mControl.GetParamCapture().GetCaptureBegunEvent(); }
  IEventProvider& GetSourceCaptureEndedEvent() override { return mControl.GetParamCapture().GetCaptureEndedEvent(); }
  void SetPosition(double position) override { mControl.SetPosition(position); }
  void BeginSourceCapture() override { mControl.BeginSourceCapture(); }
  void EndSourceCapture() override { mControl.EndSourceCapture(); }

 private:
  DataModel::Controls::CParamControl& mControl;
};

}  // namespace Orvel::AppEngine::Properties
