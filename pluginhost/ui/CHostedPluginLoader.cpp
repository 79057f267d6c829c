/*
 * Loads plug-ins into property values and sets those values up from the skin. A picked file goes
 * into a local value, which replaces the property's value only when the load succeeds and the two
 * differ; a stored value is loaded in place. Preferences and audio setup come before the load on
 * both paths. Where hosting is not allowed neither path loads: the picked file gets an alert, the
 * stored value is left alone without one.
 */
#include "pluginhost/ui/CHostedPluginLoader.h"

#include "SkinEngine/model/CAppNamedObjectsMTProxyFactory.h"
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/files/CFilePath.h"
#include "gui/dialogs/CMessageBox.h"
#include "plugin/paths/CPickedFiles.h"
#include "pluginhost/CVSTAudioPluginPropertyValue.h"
#include "pluginhost/ui/CLoadAudioPluginAction.h"

namespace Orvel::Audio::PluginHost {

void CHostedPluginLoader::LoadStoredPlugin(IAudioPluginPropertyValue& value) {
  auto* vst = static_cast<CVSTAudioPluginPropertyValue*>(value.GetInterface(CVSTAudioPluginPropertyValue::ClassId));
  // Refused, the value keeps what it read, so a save gives it back unchanged.
  if (vst == nullptr || !vst->IsLoadPending() || !mHostingAllowed) return;
  ConnectPreferences(*vst);
  // A rate of -1 means that no usable rate was set so far; a value configured earlier, as a paste
  // does, keeps its setup.
  if (vst->GetAudioInfo().sampleRate == -1.0) ConfigureAudio(*vst);
  vst->LoadStoredPlugin();
}

void CHostedPluginLoader::ConfigureAudio(DSP::IAudioInit& value) {
  using LoadAudioPluginActionDetail::Truncate;
  DSP::AudioInitInfo info;
  info.sampleRate = mSkin.sampleRate != nullptr ? mSkin.sampleRate->GetValue() : -1.0;
  // NaN and infinity go on as -1, just like a missing parameter.
  if (!std::isfinite(info.sampleRate)) info.sampleRate = -1.0;
  info.maxBlockSize = mSkin.maxBlockSize != nullptr ? Truncate(mSkin.maxBlockSize->GetValue(), 0) : 0;
  // A missing count is passed as -1, so that it stays distinct from zero connected channels.
  info.inputsCount = mSkin.inputsCount != nullptr ? Truncate(mSkin.inputsCount->GetValue(), -1) : -1;
  info.outputsCount = mSkin.outputsCount != nullptr ? Truncate(mSkin.outputsCount->GetValue(), -1) : -1;
  value.Init(info);
}

void CHostedPluginLoader::ConnectPreferences(IAudioPluginPropertyValue& value) {
  if (mPreferences == nullptr) return;
  AppEngine::CAppNamedObjectsMTProxyFactory factory(*mPreferences, nullptr);
  value.ConnectPreferences(factory, nullptr);
}

const char* CHostedPluginLoader::GetRefusal() const {
  if (mHostingAllowed) return nullptr;
  return "This plug-in is itself hosted by a plug-in of the same maker, and plug-ins are hosted one level deep "
         "only.";
}

void CHostedPluginLoader::ReportLoadFailure(const Core::CCharString& name) {
  Core::CCharString text("Could not load \"");
  text.Append(name);
  if (const char* refusal = GetRefusal()) {
    text.Append("\"\n\n");
    text.Append(refusal);
  } else {
    text.Append("\"\n\nPlease check that this is a compatible ");
    text.Append(LoadAudioPluginActionDetail::BitsText());
    text.Append("VST plug-in.");
  }
  GUI::GUIUtils::ShowAlert(mSkinWindow.GetOwnerWindow(), text.GetText(), "Error Loading the Plug-In",
                           GUI::EMessageKind::kError);
}

void CHostedPluginLoader::LoadPluginFile(const char* path, int32_t shellId) {
  if (!mHostingAllowed) {
    // No value exists here that could give a name, so the alert takes it from the file; a null
    // path counts as an empty one.
    const System::CFilePath file(path != nullptr ? path : "");
    ReportLoadFailure(Core::CCharString(file.GetFileNameWithoutExtension(), true));
    return;
  }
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
  // Hosting is allowed at this point, so the alert gives the compatibility hint and not a refusal.
  ReportLoadFailure(value.GetName());
}

}  // namespace Orvel::Audio::PluginHost
