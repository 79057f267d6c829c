#pragma once
// Copies the hosted plug-in with its state to the clipboard, and pastes one back in its place.
#include "pluginhost/ui/LoadPluginSkinObjects.h"

namespace Orvel::System {
class IClipboard;
}

namespace Orvel::Audio::PluginHost {
class CHostedPluginLoader;
class CLoadAudioPluginAction;

class CHostedPluginClipboard {
 public:
  // None is owned.
  CHostedPluginClipboard(CLoadAudioPluginAction& action, LoadPluginSkinObjects& skin, CHostedPluginLoader& loader)
      : mAction(action), mSkin(skin), mLoader(loader) {}
  CHostedPluginClipboard(const CHostedPluginClipboard&) = delete;
  CHostedPluginClipboard& operator=(const CHostedPluginClipboard&) = delete;

  void CopyPlugin();
  bool CanPastePlugin() const;
  void PastePlugin();
  // Null: the system clipboard. Not owned.
  void SetClipboard(System::IClipboard* clipboard) { mClipboard = clipboard; }

 private:
  CLoadAudioPluginAction& mAction;
  LoadPluginSkinObjects& mSkin;
  CHostedPluginLoader& mLoader;
  System::IClipboard* mClipboard = nullptr;
};

}  // namespace Orvel::Audio::PluginHost
