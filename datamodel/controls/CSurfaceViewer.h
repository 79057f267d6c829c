/*
 * Gives a widget one object to query and to listen to for a surface drawn over three configurable
 * axes. Queries go straight to the followed surface and the axis configurations, so they reflect
 * the present state. Events travel the other way: private listeners receive them from the surface
 * and the axes and repeat them on the viewer's own providers, so a widget's subscriptions survive
 * a move to another surface.
 */
#pragma once
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/controls/ICurveViewer.h"
#include "datamodel/controls/IUpdate.h"

namespace Orvel::DataModel::Controls {

// Follows one read-only surface (not owned; it must outlive the viewer or be replaced by Connect first) and tells
// its widget when to redraw. Nothing is cached. GUI thread.
class CSurfaceViewer : public virtual ISurfaceViewer,
                       public virtual Core::IUpdate,
                       public virtual Core::TIConnect<const Objects::IConstCaptureSurface> {
 public:
  explicit CSurfaceViewer(const Objects::IConstCaptureSurface& surface);
  ~CSurfaceViewer() override;
  // The listeners are bound to this object and registered by address, so a copy could not share or
  // take over the registrations.
  CSurfaceViewer(const CSurfaceViewer&) = delete;
  CSurfaceViewer& operator=(const CSurfaceViewer&) = delete;

  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  // Asks the surface, so it reports the surface's gesture; the viewer keeps no capture flag of its
  // own.
  bool IsCaptured() const override { return mSurface->IsCaptured(); }

  const CParamViewerConfig& GetXConfig() const override { return mXConfig; }
  // Settings changed through this reference come back through mConfigListener, so the caller need
  // not ask for a redraw.
  CParamViewerConfig& GetXConfig() override { return mXConfig; }
  const CParamViewerConfig& GetYConfig() const override { return mYConfig; }
  CParamViewerConfig& GetYConfig() override { return mYConfig; }
  const CParamViewerConfig& GetZConfig() const override { return mZConfig; }
  CParamViewerConfig& GetZConfig() override { return mZConfig; }
  double GetZPosition(bool clamp, double xPosition, double yPosition) const override;
  void ResetStepsCount() override;
  Core::IEventProvider& GetChangedEvent() const override { return mChangedEvent; }
  Core::IEventProvider& GetConfigChangedEvent() const override { return mConfigChangedEvent; }
  Core::IEventProvider& GetZoomChangedEvent() const override { return mZoomChangedEvent; }
  const Objects::IConstCaptureSurface& GetSurface() const override { return *mSurface; }

  // Moves to another surface; the axes follow its info (one config-changed and changed per axis), nothing more.
  void Connect(const Objects::IConstCaptureSurface& surface) override { AttachSurface(surface); }
  // Serves both as the target of the surface's value listener and as a way for callers to request
  // a redraw.
  void Update() override { mChangedEvent.Notify(); }
  // Connect reaches an override, the constructor does not. An override still needs this version to
  // move the listeners, mSurface and the axes together.
  virtual void AttachSurface(const Objects::IConstCaptureSurface& surface);

 private:
  void RemoveSurfaceListeners();
  void OnCaptureBegun() { mCaptureBegunEvent.Notify(); }
  void OnCaptureEnded() { mCaptureEndedEvent.Notify(); }
  void OnConfigChanged();
  void OnZoomChanged() { mZoomChangedEvent.Notify(); }

  // Never null: set from a reference at construction and on attaching.
  const Objects::IConstCaptureSurface* mSurface;
  // Held by value and rebound in place, so references from the getters stay valid across Connect.
  CParamViewerConfig mXConfig;
  CParamViewerConfig mYConfig;
  CParamViewerConfig mZConfig;
  // Mutable because the const getters hand out non-const providers, which lets a widget subscribe
  // through a const viewer.
  mutable Core::CEventProvider mChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  mutable Core::CEventProvider mConfigChangedEvent;
  mutable Core::CEventProvider mZoomChangedEvent;
  Core::TCommand<CSurfaceViewer> mUpdateListener;
  Core::TCommand<CSurfaceViewer> mCaptureBegunListener;
  Core::TCommand<CSurfaceViewer> mCaptureEndedListener;
  Core::TCommand<CSurfaceViewer> mConfigListener;
  Core::TCommand<CSurfaceViewer> mZoomListener;
};

}  // namespace Orvel::DataModel::Controls
