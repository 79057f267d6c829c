#pragma once
// Loads hosted plug-ins: from a file the user picked, or the one a restored state or a paste names, each set up
// with the skin's audio configuration and the user's preferences.
#include <cstdint>

#include "core/string/CCharString.h"
#include "dsp/info/IAudioInit.h"
#include "pluginhost/ui/LoadPluginSkinObjects.h"

namespace Orvel::AppEngine {
class CGUISkinWindow;
class ISkinModel;
}  // namespace Orvel::AppEngine

namespace Orvel::Audio::PluginHost {
class CLoadAudioPluginAction;
class IAudioPluginPropertyValue;

class CHostedPluginLoader {
 public:
  // None is owned; preferences may be null.
  CHostedPluginLoader(CLoadAudioPluginAction& action, LoadPluginSkinObjects& skin,
                      AppEngine::CGUISkinWindow& skinWindow, AppEngine::ISkinModel* preferences)
      : mAction(action), mSkin(skin), mSkinWindow(skinWindow), mPreferences(preferences) {}
  CHostedPluginLoader(const CHostedPluginLoader&) = delete;
  CHostedPluginLoader& operator=(const CHostedPluginLoader&) = delete;

  void LoadPluginFile(const char* path, int32_t shellId);
  // Loads the plug-in a stored value names and nobody has loaded yet, on this (the GUI) thread.
  void LoadStoredPlugin(IAudioPluginPropertyValue& value);
  void ConfigureAudio(DSP::IAudioInit& value);
  void ConnectPreferences(IAudioPluginPropertyValue& value);

  // Refused, a chosen file gets the load failure's alert with the reason, and a stored plug-in stays missing.
  void SetHostingAllowed(bool allowed) { mHostingAllowed = allowed; }
  bool IsHostingAllowed() const { return mHostingAllowed; }
  // The alert for a file that is not loaded: named, with the reason when hosting is refused.
  void ReportLoadFailure(const Core::CCharString& name);
  // Why a plug-in is refused, or null when hosting is allowed.
  const char* GetRefusal() const;

 private:
  CLoadAudioPluginAction& mAction;
  LoadPluginSkinObjects& mSkin;
  AppEngine::CGUISkinWindow& mSkinWindow;
  AppEngine::ISkinModel* mPreferences;
  bool mHostingAllowed = true;
};

}  // namespace Orvel::Audio::PluginHost
