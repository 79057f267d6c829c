#include "plugin/editor/CEditorPresetCommands.h"

#include <memory>
#include <string>

#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/clipboard/CObjectClipboard.h"
#include "core/events/TIValue.h"
#include "core/files/CFilePath.h"
#include "core/undo/IHistoryManager.h"
#include "dsp/info/CFilterProductInfo.h"
#include "gui/dialogs/CFileDialog.h"
#include "gui/dialogs/CMessageBox.h"
#include "platform/windowing/CClipboard.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CEditorState.h"
#include "plugin/midicontroller/IMIDIController.h"
#include "plugin/paths/IAudioPluginDataPath.h"
#include "plugin/paths/IPackageInfo.h"
#include "plugin/presets/IPresetsManager.h"
#include "plugin/settings/IAudioPluginDefaultSettings.h"

namespace Orvel::Audio::Plugin {

namespace {

constexpr const char* kPresetFileTypes = "Presets Files (*.preset)";
constexpr const char* kPresetPattern = "*.preset";

std::string Text(const char* text) {
  return text != nullptr ? text : "";
}

// The user presets folder joined with name; "" without data paths.
std::string InUserPresets(const IAudioPluginDataPath* data, const char* name) {
  if (data == nullptr) return std::string();
  System::CFilePath path(data->GetUserPresetsFolder());
  path.Append(name);
  return path.GetText();
}

}  // namespace

std::string CEditorPresetCommands::GetPresetClipboardType() const {
  std::string type = "Preset_";
  if (const IPackageInfo* package = mConnections.GetPackageInfo()) {
    type += Text(package->GetCompany()) + "_" + Text(package->GetProduct()) + "_" + Text(package->GetFlavour());
  } else if (const DSP::IConstFilterProductInfo* product = mConnections.GetProductInfo()) {
    const std::string shortName = Text(product->GetShortName());
    type += Text(product->GetVendor()) + "_" + (shortName.empty() ? Text(product->GetName()) : shortName) + "_";
  }
  return type;
}

void CEditorPresetCommands::LoadPreset() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr) return;
  GUI::Dialogs::CFileOpenDialog dialog;
  dialog.SetTitle("Load Preset");
  // In the user presets folder with no name: a made-up one would only be typed over.
  if (const IAudioPluginDataPath* data = mConnections.GetDataPath())
    dialog.SetInitialFolder(data->GetUserPresetsFolder());
  dialog.SetFileTypes(kPresetFileTypes, kPresetPattern);
  char* chosen = nullptr;
  if (!dialog.DoModal(&mSkinWindow, chosen)) return;
  const std::unique_ptr<char[]> owner(chosen);
  RefreshCurrentStep();
  if (!presets->LoadPresetFile(chosen))
    GUI::GUIUtils::ShowErrorMessageBox(mSkinWindow.GetOwnerWindow(), "Could not load preset file. Invalid preset file.",
                                       "Load Preset Error");
  mState.SetChangedSincePresetLoaded(false);
  mUndoSteps.RequestUndoStep();
}

void CEditorPresetCommands::SavePresetAs() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr) return;
  GUI::Dialogs::CFileSaveDialog dialog;
  dialog.SetTitle("Save Preset As");
  if (const IAudioPluginDataPath* data = mConnections.GetDataPath())
    dialog.SetInitialFile(InUserPresets(data, mPresetName.c_str()).c_str());
  dialog.SetFileTypes(kPresetFileTypes, kPresetPattern);
  dialog.SetDefaultExtension("preset");
  char* chosen = nullptr;
  if (!dialog.DoModal(&mSkinWindow, chosen)) return;
  const std::unique_ptr<char[]> owner(chosen);
  mState.SetChangedSincePresetLoaded(false);
  if (!presets->SavePresetFile(chosen))
    GUI::GUIUtils::ShowErrorMessageBox(mSkinWindow.GetOwnerWindow(), "Could not save preset file.",
                                       "Save Preset Error");
  mUndoSteps.RequestUndoStep();
}

void CEditorPresetCommands::SaveAsDefaultPreset() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr) return;
  mState.SetChangedSincePresetLoaded(false);
  presets->SaveDefaultPreset();
  mUndoSteps.RequestUndoStep();
}

void CEditorPresetCommands::ResetDefaultPreset() {
  if (IPresetsManager* presets = mConnections.GetPresetsManager()) presets->DeleteDefaultPreset();
}

void CEditorPresetCommands::NextPreset() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr) return;
  RefreshCurrentStep();
  presets->NextPreset();
  mState.SetChangedSincePresetLoaded(false);
  mUndoSteps.RequestUndoStep();
}

void CEditorPresetCommands::PreviousPreset() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr) return;
  RefreshCurrentStep();
  presets->PreviousPreset();
  mState.SetChangedSincePresetLoaded(false);
  mUndoSteps.RequestUndoStep();
}

void CEditorPresetCommands::CopyPreset() {
  Serialization::ISerializable* state = mConnections.GetSerializable();
  if (state == nullptr) return;
  System::IClipboard* system = mClipboard != nullptr ? mClipboard : System::CClipboard::GetSystemClipboard();
  Serialization::CObjectClipboard clipboard(system);
  const std::string type = GetPresetClipboardType();
  clipboard.Clear();
  if (system == nullptr || !clipboard.Copy(*state, nullptr, type.c_str()))
    GUI::GUIUtils::ShowErrorMessageBox(mSkinWindow.GetOwnerWindow(), "Failed to copy preset to clipboard.",
                                       "Copy Preset Error");
}

void CEditorPresetCommands::PastePreset() {
  Serialization::ISerializable* state = mConnections.GetSerializable();
  if (state == nullptr) return;
  System::IClipboard* system = mClipboard != nullptr ? mClipboard : System::CClipboard::GetSystemClipboard();
  Serialization::CObjectClipboard clipboard(system);
  const std::string type = GetPresetClipboardType();
  RefreshCurrentStep();
  if (system == nullptr || !clipboard.PasteInto(*state, nullptr, type.c_str()))
    GUI::GUIUtils::ShowErrorMessageBox(mSkinWindow.GetOwnerWindow(), "Could not paste preset from clipboard.",
                                       "Paste Preset Error");
  mUndoSteps.RequestUndoStep();
}

bool CEditorPresetCommands::CanPastePreset() const {
  if (mConnections.GetSerializable() == nullptr) return false;
  System::IClipboard* system = mClipboard != nullptr ? mClipboard : System::CClipboard::GetSystemClipboard();
  if (system == nullptr) return false;
  Serialization::CObjectClipboard clipboard(system);
  return clipboard.HasData(nullptr, GetPresetClipboardType().c_str());
}

void CEditorPresetCommands::RefreshCurrentStep() {
  // What the host or MIDI moved before the command is not the command's to take back.
  if (Serialization::IHistoryManager* history = mConnections.GetHistoryManager()) history->UpdateCurrent();
}

void CEditorPresetCommands::ResetPresetMIDISettings() {
  IAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings();
  IMIDIController* midi = mConnections.GetMIDIController();
  Core::TIValue<bool>* inputDefaults = mConnections.GetMIDIInputDefault();
  Core::TIValue<bool>* outputDefaults = mConnections.GetMIDIOutputDefault();
  if (settings == nullptr || midi == nullptr || inputDefaults == nullptr || outputDefaults == nullptr) return;
  settings->GetInputCCSettings(midi->GetInputSettings());
  settings->GetOutputCCSettings(midi->GetOutputSettings());
  inputDefaults->SetValue(true);
  outputDefaults->SetValue(true);
  if (Serialization::IHistoryManager* history = mConnections.GetHistoryManager()) history->Store();
}

}  // namespace Orvel::Audio::Plugin
