#pragma once
#include <cstddef>

#include "core/events/IEventProvider.h"
#include "datamodel/capture/ICapture.h"
#include "datamodel/controls/CParamViewerConfig.h"
#include "datamodel/objects/CCaptureCurve.h"

namespace Orvel::DataModel::Controls {

// What a widget drawing a curve needs: one axis configuration per axis and positions of the curve's points.
class ICurveViewer : public virtual Core::IConstCapture {
 public:
  virtual void SetVertical(bool vertical) = 0;
  virtual bool IsVertical() const = 0;
  virtual const CParamViewerConfig& GetXConfig() const = 0;
  virtual CParamViewerConfig& GetXConfig() = 0;
  virtual const CParamViewerConfig& GetYConfig() const = 0;
  virtual CParamViewerConfig& GetYConfig() = 0;
  virtual const Objects::IConstCaptureCurve& GetCurve() const = 0;
  // The y position of the curve at an x position; clamp keeps it within [0, 1].
  virtual double GetYPosition(bool clamp, double xPosition) const = 0;
  double GetCurvePosition(bool clamp, double xPosition) const { return GetYPosition(clamp, xPosition); }
  // The same at a value of the x axis (its position mapped through the x configuration): a drawer that keeps the
  // values of its x positions asks only this while the axis stays as it was.
  virtual double GetYPositionAtValue(bool clamp, double xValue) const = 0;
  // GetYPositionAtValue at count x values, bit for bit, for a drawer that takes a whole curve at once.
  virtual void GetYPositionsAtValues(bool clamp, const double* xValues, double* positions, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) positions[i] = GetYPositionAtValue(clamp, xValues[i]);
  }
  virtual void ResetStepsCount() = 0;
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual Core::IEventProvider& GetConfigChangedEvent() const = 0;
  virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
};

// The same for a surface, with a third (value) axis.
class ISurfaceViewer : public virtual Core::IConstCapture {
 public:
  virtual const CParamViewerConfig& GetXConfig() const = 0;
  virtual CParamViewerConfig& GetXConfig() = 0;
  virtual const CParamViewerConfig& GetYConfig() const = 0;
  virtual CParamViewerConfig& GetYConfig() = 0;
  virtual const CParamViewerConfig& GetZConfig() const = 0;
  virtual CParamViewerConfig& GetZConfig() = 0;
  // The z position of the surface at an (x, y) position; clamp keeps it within [0, 1].
  virtual double GetZPosition(bool clamp, double xPosition, double yPosition) const = 0;
  double GetSurfacePosition(bool clamp, double xPosition, double yPosition) const {
    return GetZPosition(clamp, xPosition, yPosition);
  }
  virtual void ResetStepsCount() = 0;
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual Core::IEventProvider& GetConfigChangedEvent() const = 0;
  virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
  virtual const Objects::IConstCaptureSurface& GetSurface() const = 0;
};

}  // namespace Orvel::DataModel::Controls
