#include "pluginhost/ui/CHostedPluginLoader.h"

#include "SkinEngine/model/CAppNamedObjectsMTProxyFactory.h"
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "gui/dialogs/CMessageBox.h"
#include "plugin/paths/CPickedFiles.h"
#include "pluginhost/CVSTAudioPluginPropertyValue.h"
#include "pluginhost/ui/CLoadAudioPluginAction.h"

namespace Orvel::Audio::PluginHost {

void CHostedPluginLoader::LoadStoredPlugin(IAudioPluginPropertyValue& value) {
  auto* vst = static_cast<CVSTAudioPluginPropertyValue*>(value.GetInterface(CVSTAudioPluginPropertyValue::ClassId));
  if (vst == nullptr || !vst->IsLoadPending()) return;
  ConnectPreferences(*vst);
  if (vst->GetAudioInfo().sampleRate == -1.0) ConfigureAudio(*vst);
  vst->LoadStoredPlugin();
}

void CHostedPluginLoader::ConfigureAudio(DSP::IAudioInit& value) {
  using LoadAudioPluginActionDetail::Truncate;
  DSP::AudioInitInfo info;
  info.sampleRate = mSkin.sampleRate != nullptr ? mSkin.sampleRate->GetValue() : -1.0;
  if (!std::isfinite(info.sampleRate)) info.sampleRate = -1.0;
  info.maxBlockSize = mSkin.maxBlockSize != nullptr ? Truncate(mSkin.maxBlockSize->GetValue(), 0) : 0;
  info.inputsCount = mSkin.inputsCount != nullptr ? Truncate(mSkin.inputsCount->GetValue(), -1) : -1;
  info.outputsCount = mSkin.outputsCount != nullptr ? Truncate(mSkin.outputsCount->GetValue(), -1) : -1;
  value.Init(info);
}

void CHostedPluginLoader::ConnectPreferences(IAudioPluginPropertyValue& value) {
  if (mPreferences == nullptr) return;
  AppEngine::CAppNamedObjectsMTProxyFactory factory(*mPreferences, nullptr);
  value.ConnectPreferences(factory, nullptr);
}

void CHostedPluginLoader::LoadPluginFile(const char* path, int32_t shellId) {
  CVSTAudioPluginPropertyValue value;
  ConnectPreferences(value);
  ConfigureAudio(value);
  if (value.LoadPlugin(path, shellId)) {
    // Picked by the user: a state or a paste naming it later may load it too.
    Plugin::CPickedFiles::GetShared().Add(Plugin::EPickedKind::kPlugin, path);
    if (mSkin.pluginProperty == nullptr || mSkin.pluginProperty->GetValue().IsEqual(value)) return;
    mAction.MapParameter(-1);
    mSkin.pluginProperty->BeginCapture();
    mSkin.pluginProperty->SetValue(value);
    mSkin.pluginProperty->EndCapture();
    if (!mAction.IsEditorOpen()) mAction.ShowEditorOrReportError(true, true);
    return;
  }
  Core::CCharString text("Could not load \"");
  text.Append(value.GetName());
  text.Append("\"\n\nPlease check that this is a compatible ");
  text.Append(LoadAudioPluginActionDetail::BitsText());
  text.Append("VST plug-in.");
  GUI::GUIUtils::ShowAlert(mSkinWindow.GetOwnerWindow(), text.GetText(), "Error Loading the Plug-In",
                           GUI::EMessageKind::kError);
}

}  // namespace Orvel::Audio::PluginHost
