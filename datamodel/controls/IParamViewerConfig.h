#pragma once
#include "core/events/IEventProvider.h"
#include "datamodel/controls/IReverse.h"
#include "datamodel/objects/IConstParamInfo.h"
#include "math/functions/IFunction.h"

namespace Orvel::DataModel::Controls {

// How a parameter's value becomes a normalised position on a widget (0 at one end of its travel, 1 at the other)
// and back: discrete positions (steps), a response curve, reversal, an own logarithmic scale and a zoom window.
class IParamViewerConfig : public virtual IReverse {
 public:
  virtual const Objects::IConstParamInfo& GetParamInfo() const = 0;

  // A response curve by kind (EParamValueCurve); notifies even when the kind stays the same.
  virtual void SetScaleKind(int kind) = 0;
  // forward maps positions to normalised values, inverse the other way; shared, not owned. Null is the identity.
  virtual void SetScaleFunctions(const Math::IFunction* forward, const Math::IFunction* inverse) = 0;
  // Maps through the range's own logarithm instead of the info's mapper.
  virtual void SetLogScale(bool on) = 0;
  // Maps through the info's position mapper (on by default) instead of linearly over its range.
  virtual void SetUseParameterCurve(bool on) = 0;

  // Magnification, never below 1; NaN and infinities are ignored.
  virtual void SetZoom(double zoom) = 0;
  virtual double GetZoom() const = 0;
  // Where the zoom window sits: 0 at the low end, 1 at the high end (not clamped; NaN and infinities ignored).
  virtual void SetZoomPosition(double position) = 0;
  virtual double GetZoomPosition() const = 0;
  // With positions zoom on, the number of positions grows with the zoom.
  virtual void EnablePositionsZoom(bool on) = 0;
  virtual bool IsPositionsZoomEnabled() const = 0;
  virtual void SetPositionsZoomBaseFactor(int factor) = 0;
  // -1: no limit.
  virtual void SetMaxPositionsZoom(int max) = 0;

  // Number of discrete positions, -1 for a continuous travel. Parameters other than real ones allow at most their
  // natural count (2 for booleans and triggers, max - min + 1 for integers).
  virtual void SetStepsCount(int count) = 0;
  virtual int GetStepsCount() const = 0;
  // The positions over the whole travel once positions zoom is applied.
  virtual int GetEffectiveStepsCount() const = 0;
  // The positions inside the zoom window; the stored count itself when it is below 1.
  virtual double GetVisibleStepsCount() const = 0;
  virtual void ResetStepsCount() = 0;

  virtual double GetDefaultPosition(bool clamp) const = 0;
  // The position of the minimum (of the maximum when reversed), and the other end.
  virtual double GetStartPosition(bool clamp) const = 0;
  virtual double GetEndPosition(bool clamp) const = 0;
  // With clamp the position is limited to [0, 1]. A value that is not a number has no position (NaN).
  virtual double ValueToPosition(bool clamp, double value) const = 0;
  virtual double PositionToValue(double position) const = 0;

  // After every change of any setting or of the info.
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
  virtual Core::IEventProvider& GetZoomPositionChangedEvent() const = 0;
  // After the configuration was bound to an info.
  virtual Core::IEventProvider& GetInfoChangedEvent() const = 0;
};

}  // namespace Orvel::DataModel::Controls
