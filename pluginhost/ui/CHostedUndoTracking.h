#pragma once
// Turns the hosted plug-in's gestures into the skin's change reports and undo steps. The hosted parameters call in
// from any thread and only post to the skin's invoker; the counting runs on the GUI thread.
#include <atomic>

#include "core/commands/TCommand.h"
#include "plugin/hosting/IAudioPlugin.h"
#include "pluginhost/ui/LoadPluginSkinObjects.h"

namespace Orvel::AppEngine {
class ISkinUI;
}

namespace Orvel::Audio::PluginHost {

class CHostedUndoTracking {
 public:
  // None is owned; changeReport may be null.
  CHostedUndoTracking(LoadPluginSkinObjects& skin, AppEngine::ISkinUI& skinData, Core::ICommand* changeReport)
      : mSkin(skin), mSkinData(skinData), mChangeReport(changeReport) {}
  CHostedUndoTracking(const CHostedUndoTracking&) = delete;
  CHostedUndoTracking& operator=(const CHostedUndoTracking&) = delete;

  void ListenToHostedParams(Plugin::IAudioPlugin* plugin, bool listen);
  void ToggleTrackUndo();
  // A new plug-in starts with no gesture open.
  void ResetGestures() {
    mGestureCount = 0;
    mChangedDuringGesture = false;
  }
  bool IsTracking() const { return mUndoTracking.load(); }
  int GetGestureCount() const { return mGestureCount; }
  // Follows the skin's track-undo parameter.
  Core::ICommand* GetTrackUndoListener() { return &mTrackUndoListener; }

 private:
  void OnTrackUndoParamChanged();
  void OnHostedCaptureBegun();
  void OnHostedValueChanged();
  void OnHostedCaptureEnded();
  void CountGestureBegun();
  void NoteHostedChange();
  void CountGestureEnded();

  using Listener = Core::TCommand<CHostedUndoTracking>;
  Listener mTrackUndoListener{this, &CHostedUndoTracking::OnTrackUndoParamChanged};
  Listener mHostedCaptureBegun{this, &CHostedUndoTracking::OnHostedCaptureBegun};
  Listener mHostedValueChanged{this, &CHostedUndoTracking::OnHostedValueChanged};
  Listener mHostedCaptureEnded{this, &CHostedUndoTracking::OnHostedCaptureEnded};
  Listener mCountGestureBegun{this, &CHostedUndoTracking::CountGestureBegun};
  Listener mNoteHostedChange{this, &CHostedUndoTracking::NoteHostedChange};
  Listener mCountGestureEnded{this, &CHostedUndoTracking::CountGestureEnded};

  LoadPluginSkinObjects& mSkin;
  AppEngine::ISkinUI& mSkinData;
  Core::ICommand* mChangeReport;
  int mGestureCount = 0;
  bool mChangedDuringGesture = false;
  std::atomic<bool> mUndoTracking{true};
};

}  // namespace Orvel::Audio::PluginHost
