/*
 * Moves the hosted plug-in between the skin's plug-in property and a clipboard. A copy writes the
 * property's current value under one interface id and one kind, and the paste check and the paste
 * ask for that same pair. A paste builds a new value, sets it up through the loader, reads the
 * content into it and only then gives it to the property, whose change listener in the action
 * swaps the plug-in.
 */
#include "pluginhost/ui/CHostedPluginClipboard.h"

#include <memory>

#include "core/clipboard/CObjectClipboard.h"
#include "platform/windowing/CClipboard.h"
#include "pluginhost/IAudioPluginPropertyValue.h"
#include "pluginhost/ui/CHostedPluginLoader.h"
#include "pluginhost/ui/CLoadAudioPluginAction.h"

namespace Orvel::Audio::PluginHost {

namespace LoadAudioPluginActionDetail {

constexpr const char* kClipboardKind = "AudioPlugin";

System::IClipboard* ClipboardOr(System::IClipboard* given) {
  return given != nullptr ? given : System::CClipboard::GetSystemClipboard();
}

}  // namespace LoadAudioPluginActionDetail

void CHostedPluginClipboard::CopyPlugin() {
  using namespace LoadAudioPluginActionDetail;
  IAudioPluginPropertyValue* value = mAction.GetPropertyValue();
  System::IClipboard* system = ClipboardOr(mClipboard);
  if (value == nullptr || system == nullptr) return;
  Serialization::CObjectClipboard clipboard(system);
  clipboard.Clear();
  clipboard.CopyObject(*value, IAudioPluginPropertyValue::InterfaceId, kClipboardKind);
}

bool CHostedPluginClipboard::CanPastePlugin() const {
  using namespace LoadAudioPluginActionDetail;
  System::IClipboard* system = ClipboardOr(mClipboard);
  if (system == nullptr) return false;
  Serialization::CObjectClipboard clipboard(system);
  return clipboard.CanPaste(IAudioPluginPropertyValue::InterfaceId, kClipboardKind);
}

void CHostedPluginClipboard::PastePlugin() {
  using namespace LoadAudioPluginActionDetail;
  System::IClipboard* system = ClipboardOr(mClipboard);
  if (mSkin.pluginProperty == nullptr || system == nullptr) return;
  Serialization::CObjectClipboard clipboard(system);
  // This function owns the new value, so a failed read below drops it and leaves the property as
  // it was.
  std::unique_ptr<IAudioPluginPropertyValue> value(static_cast<IAudioPluginPropertyValue*>(
      clipboard.PasteNew(IAudioPluginPropertyValue::InterfaceId, kClipboardKind)));
  if (value == nullptr) return;
  mLoader.ConnectPreferences(*value);
  mLoader.ConfigureAudio(*value);
  // The pasted content names its plug-in like a restored state does, and passes the same gate.
  if (!clipboard.PasteInto(*value, IAudioPluginPropertyValue::InterfaceId, kClipboardKind)) return;
  mAction.MapParameter(-1);
  mSkin.pluginProperty->SetValue(*value);
  // An editor that is open already is left to the property change, which carries its shown state
  // over.
  if (!mAction.IsEditorOpen()) mAction.ShowEditorOrReportError(true, true);
}

}  // namespace Orvel::Audio::PluginHost
