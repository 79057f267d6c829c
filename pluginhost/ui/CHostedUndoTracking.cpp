/*
 * Turns the parameter events of the hosted plug-in into change reports and into one capture on the
 * skin's data for each finished gesture. A begin raises the count, a value change marks the
 * gesture as changed, and the end that brings the count back to zero makes the capture if
 * something changed.
 */
#include "pluginhost/ui/CHostedUndoTracking.h"

#include "SkinEngine/ui/ISkinUI.h"

namespace Orvel::Audio::PluginHost {

// Listening has to be undone with the same plug-in before it is released, as its parameters hold
// pointers to this object's commands.
void CHostedUndoTracking::ListenToHostedParams(Plugin::IAudioPlugin* plugin, bool listen) {
  if (plugin == nullptr) return;
  Containers::IVector<DataModel::Objects::ICaptureParam>& params = plugin->GetProcessor().GetParams();
  for (int i = 0; i < params.GetCount(); ++i) {
    DataModel::Objects::ICaptureParam& param = params.Get(i);
    if (listen) {
      param.GetCaptureBegunEvent().AddListener(&mHostedCaptureBegun);
      param.GetValueChangedEvent().AddListener(&mHostedValueChanged);
      param.GetCaptureEndedEvent().AddListener(&mHostedCaptureEnded);
    } else {
      param.GetCaptureBegunEvent().RemoveAllListener(&mHostedCaptureBegun);
      param.GetValueChangedEvent().RemoveAllListener(&mHostedValueChanged);
      param.GetCaptureEndedEvent().RemoveAllListener(&mHostedCaptureEnded);
    }
  }
}

void CHostedUndoTracking::OnTrackUndoParamChanged() {
  if (mSkin.trackUndoParam != nullptr) mUndoTracking = mSkin.trackUndoParam->GetValue() != 0;
}

void CHostedUndoTracking::ToggleTrackUndo() {
  const bool tracking = !mUndoTracking.load();
  mUndoTracking = tracking;
  LoadAudioPluginActionDetail::WriteCaptured(mSkin.trackUndoParam, tracking ? 1.0 : 0.0);
}

void CHostedUndoTracking::OnHostedCaptureBegun() {
  System::IThreadInvoker* invoker = mSkin.invoker.load();
  if (invoker != nullptr && mUndoTracking.load()) invoker->InvokeAsync(&mCountGestureBegun, false);
}

void CHostedUndoTracking::OnHostedValueChanged() {
  System::IThreadInvoker* invoker = mSkin.invoker.load();
  // Posted with tracking off as well, because the change report is still due then.
  if (invoker != nullptr) invoker->InvokeAsync(&mNoteHostedChange, false);
}

void CHostedUndoTracking::OnHostedCaptureEnded() {
  System::IThreadInvoker* invoker = mSkin.invoker.load();
  if (invoker != nullptr && mUndoTracking.load()) invoker->InvokeAsync(&mCountGestureEnded, false);
}

void CHostedUndoTracking::CountGestureBegun() {
  ++mGestureCount;
}

void CHostedUndoTracking::NoteHostedChange() {
  if (mUndoTracking.load()) mChangedDuringGesture = true;
  if (mChangeReport != nullptr) mChangeReport->Execute();
}

void CHostedUndoTracking::CountGestureEnded() {
  // An end can come without its begin, after ResetGestures or when tracking was switched on during
  // a gesture, so the count stops at zero.
  if (mGestureCount > 0) --mGestureCount;
  // Two overlapping gestures count 1, 2, 1, 0, and only the last end goes on.
  if (mGestureCount != 0 || !mChangedDuringGesture) return;
  mChangedDuringGesture = false;
  if (!mUndoTracking.load()) return;
  mSkinData.BeginCapture();
  if (mChangeReport != nullptr) mChangeReport->Execute();
  mSkinData.EndCapture();
}

}  // namespace Orvel::Audio::PluginHost
