/*
 * Wires a surface and three axis configurations to the viewer's own events and computes z
 * positions on demand. Surface changes reach the changed event through Update, while axis changes
 * pass through OnConfigChanged, which raises config-changed as well. The axis listeners stay
 * registered from construction to destruction; AttachSurface moves just the surface's listeners
 * and rebinds the axes to the new infos.
 */
#include "datamodel/controls/CSurfaceViewer.h"

namespace Orvel::DataModel::Controls {

CSurfaceViewer::CSurfaceViewer(const Objects::IConstCaptureSurface& surface)
    : mSurface(&surface),
      mXConfig(surface.GetInfo().GetXInfo()),
      mYConfig(surface.GetInfo().GetYInfo()),
      mZConfig(surface.GetInfo().GetZInfo()),
      mUpdateListener(this, &CSurfaceViewer::Update),
      mCaptureBegunListener(this, &CSurfaceViewer::OnCaptureBegun),
      mCaptureEndedListener(this, &CSurfaceViewer::OnCaptureEnded),
      mConfigListener(this, &CSurfaceViewer::OnConfigChanged),
      mZoomListener(this, &CSurfaceViewer::OnZoomChanged) {
  for (CParamViewerConfig* config : {&mXConfig, &mYConfig, &mZConfig}) {
    config->GetChangedEvent().AddListener(&mConfigListener);
  }
  // One listener serves all three axes, so its handler cannot tell which axis was zoomed.
  for (CParamViewerConfig* config : {&mXConfig, &mYConfig, &mZConfig}) {
    config->GetZoomChangedEvent().AddListener(&mZoomListener);
  }
  // Not through the virtual table: a derived class is not built yet.
  CSurfaceViewer::AttachSurface(surface);
}

CSurfaceViewer::~CSurfaceViewer() {
  RemoveSurfaceListeners();
  // The listeners are declared after the configurations and so destroyed before them; removing
  // them here leaves no configuration pointing at a dead listener.
  for (CParamViewerConfig* config : {&mXConfig, &mYConfig, &mZConfig}) {
    config->GetChangedEvent().RemoveAllListener(&mConfigListener);
  }
  for (CParamViewerConfig* config : {&mXConfig, &mYConfig, &mZConfig}) {
    config->GetZoomChangedEvent().RemoveAllListener(&mZoomListener);
  }
}

void CSurfaceViewer::RemoveSurfaceListeners() {
  mSurface->GetValueChangedEvent().RemoveAllListener(&mUpdateListener);
  mSurface->GetCaptureBegunEvent().RemoveAllListener(&mCaptureBegunListener);
  mSurface->GetCaptureEndedEvent().RemoveAllListener(&mCaptureEndedListener);
}

void CSurfaceViewer::AttachSurface(const Objects::IConstCaptureSurface& surface) {
  // Has to precede the assignment, since it works on mSurface. It also keeps a single registration
  // when the same surface is attached again.
  RemoveSurfaceListeners();
  mSurface = &surface;
  mSurface->GetValueChangedEvent().AddListener(&mUpdateListener);
  mSurface->GetCaptureBegunEvent().AddListener(&mCaptureBegunListener);
  mSurface->GetCaptureEndedEvent().AddListener(&mCaptureEndedListener);
  // Each rebinding notifies through mConfigListener, with mSurface already the new surface.
  mXConfig.SetParamInfo(mSurface->GetInfo().GetXInfo());
  mYConfig.SetParamInfo(mSurface->GetInfo().GetYInfo());
  mZConfig.SetParamInfo(mSurface->GetInfo().GetZInfo());
}

void CSurfaceViewer::OnConfigChanged() {
  mConfigChangedEvent.Notify();
  mChangedEvent.Notify();
}

// Clamp limits the resulting z alone; xPosition and yPosition are used as given. With plain linear
// axes, x from 0 to 10 and z from 0 to 200, xPosition 0.5 reads the surface at x = 5, and a value
// of 50 there gives 0.25.
double CSurfaceViewer::GetZPosition(bool clamp, double xPosition, double yPosition) const {
  const double x = mXConfig.PositionToValue(xPosition);
  const double y = mYConfig.PositionToValue(yPosition);
  const double z = mSurface->GetValue().GetValue(x, y);
  return mZConfig.ValueToPosition(clamp, z);
}

void CSurfaceViewer::ResetStepsCount() {
  mXConfig.ResetStepsCount();
  mYConfig.ResetStepsCount();
  mZConfig.ResetStepsCount();
}

}  // namespace Orvel::DataModel::Controls
