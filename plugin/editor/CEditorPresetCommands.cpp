/*
 * Each command fetches what it needs from mConnections when it is called, so a service that comes
 * or goes with the connections is never held here. Commands that replace the running state (load,
 * step, paste) keep one order: RefreshCurrentStep, then the change, then the request for an undo
 * step. A successful load, step or save clears the modified mark in mState, while a failed one
 * leaves it and shows an error box over the skin window. Copy, paste and the paste check build
 * their clipboard type with one method, so they agree on what may be pasted.
 */
#include "plugin/editor/CEditorPresetCommands.h"

#include <sys/stat.h>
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
// The file the presets take the default preset from in the user presets folder.
constexpr const char* kDefaultPresetFile = "Default.preset";

// Null becomes an empty string, because building a std::string from a null pointer is undefined.
std::string Text(const char* text) {
  return text != nullptr ? text : "";
}

// The user presets folder joined with name; "" without data paths.
std::string InUserPresets(const IAudioPluginDataPath* data, const char* name) {
  // The empty result also reaches ConfirmReplace as defaultFile, where it switches off the check
  // for the default preset.
  if (data == nullptr) return std::string();
  System::CFilePath path(data->GetUserPresetsFolder());
  path.Append(name);
  return path.GetText();
}

// The message, and on a line of its own the file and why when the presets tell it.
std::string WithProblem(const char* message, const IPresetsManager& presets) {
  // With the problem "a.preset: no access" the save box reads "Could not save preset file.", a
  // line break, then that text. Ask right after the failed operation, before another one can
  // replace the last problem.
  const std::string problem = presets.GetLastFileProblem();
  return problem.empty() ? std::string(message) : std::string(message) + "\n" + problem;
}

// Both sides are normalized first, so that two spellings of one path can match. One text is copied
// into a std::string because comparing two char pointers would compare addresses, not characters.
bool SamePath(const std::string& a, const std::string& b) {
  System::CFilePath left(a.c_str()), right(b.c_str());
  left.Normalize();
  right.Normalize();
  return std::string(left.GetText()) == right.GetText();
}

}  // namespace

// A free function, as it needs only the window and the presets: code without a
// CEditorPresetCommands can show the same box.
void ReportPresetLoadFailure(AppEngine::CGUISkinWindow& skinWindow, const IPresetsManager& presets) {
  GUI::GUIUtils::ShowErrorMessageBox(skinWindow.GetOwnerWindow(),
                                     WithProblem("Could not load preset file. Invalid preset file.", presets).c_str(),
                                     "Load Preset Error");
}

// The package is preferred and the product info is the fallback. Company "A", product "B" and
// flavour "C" give "Preset_A_B_C"; from product info with vendor "A", no short name and name "Bee"
// it is "Preset_A_Bee_", ending as a package with an empty flavour would. With neither, the type
// is just "Preset_". Changing the format makes presets copied under the old type impossible to
// paste.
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
  // The dialog hands over an array made with new[]; the owner frees it on every way out below.
  const std::unique_ptr<char[]> owner(chosen);
  // Comes after the dialog, so that cancelling leaves the history alone and changes made while the
  // dialog was open still go into the step before the load.
  RefreshCurrentStep();
  // A file that cannot be read changes nothing, the modified mark included.
  if (presets->LoadPresetFile(chosen))
    mState.SetChangedSincePresetLoaded(false);
  else
    ReportPresetLoadFailure(mSkinWindow, *presets);
  // Requested after a failed load as well, as both branches end here.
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
  // Empty without data paths. The lambda below holds it by reference, so it has to outlive
  // DoModal, as this local does.
  const std::string defaultFile = InUserPresets(mConnections.GetDataPath(), kDefaultPresetFile);
  // The dialog asks this about the chosen path: true accepts the path, false means the user did
  // not agree to replace the file.
  dialog.SetConfirmChoice([this, &defaultFile](const std::string& path) { return ConfirmReplace(path, defaultFile); });
  char* chosen = nullptr;
  if (!dialog.DoModal(&mSkinWindow, chosen)) return;
  // Frees the path the dialog allocated, also when the save fails.
  const std::unique_ptr<char[]> owner(chosen);
  // A save that failed leaves the mark: what the user changed is still in no file.
  if (presets->SavePresetFile(chosen))
    mState.SetChangedSincePresetLoaded(false);
  else
    GUI::GUIUtils::ShowErrorMessageBox(mSkinWindow.GetOwnerWindow(),
                                       WithProblem("Could not save preset file.", *presets).c_str(),
                                       "Save Preset Error");
  mUndoSteps.RequestUndoStep();
}

// Writes the default without a dialog or a question, unlike SavePresetAs, which asks before it
// replaces the same file. The mark and the undo step are handled as there.
void CEditorPresetCommands::SaveAsDefaultPreset() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr) return;
  if (presets->SaveDefaultPreset())
    mState.SetChangedSincePresetLoaded(false);
  else
    GUI::GUIUtils::ShowErrorMessageBox(mSkinWindow.GetOwnerWindow(),
                                       WithProblem("Could not save preset file.", *presets).c_str(),
                                       "Save Preset Error");
  mUndoSteps.RequestUndoStep();
}

// Leaves the modified mark and the undo history alone, and shows no message whatever the outcome.
void CEditorPresetCommands::ResetDefaultPreset() {
  if (IPresetsManager* presets = mConnections.GetPresetsManager()) presets->DeleteDefaultPreset();
}

void CEditorPresetCommands::NextPreset() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr) return;
  // Must run before the step: afterwards the current history entry would be updated with the new
  // preset's values and the old ones could not be undone to.
  RefreshCurrentStep();
  presets->NextPreset();
  AfterStep(*presets);
}

void CEditorPresetCommands::PreviousPreset() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr) return;
  RefreshCurrentStep();
  presets->PreviousPreset();
  AfterStep(*presets);
}

// The step itself gives no result that is used, so an empty problem text is taken as success. Call
// it directly after NextPreset or PreviousPreset, before another file operation can change that
// text.
void CEditorPresetCommands::AfterStep(const IPresetsManager& presets) {
  if (presets.GetLastFileProblem().empty())
    mState.SetChangedSincePresetLoaded(false);
  else
    ReportPresetLoadFailure(mSkinWindow, presets);
  mUndoSteps.RequestUndoStep();
}

bool CEditorPresetCommands::ConfirmReplace(const std::string& path, const std::string& defaultFile) {
  // The default preset is asked about even before it exists: saving it changes how every new instance starts.
  const bool isDefault = !defaultFile.empty() && SamePath(path, defaultFile);
  struct stat existing {};
  // lstat does not follow links, so a link whose target is gone still counts as an existing file
  // and is asked about. For the default preset the disk is not looked at, since the question comes
  // either way.
  if (!isDefault && lstat(path.c_str(), &existing) != 0) return true;
  // GetFileName returns an array the caller must free, so the name is copied before delete[]. A
  // null name gives an empty one, and delete[] on null does nothing.
  char* nameText = System::CFilePath(path.c_str()).GetFileName();
  const std::string name = nameText != nullptr ? nameText : "";
  delete[] nameText;
  const std::string text =
      isDefault
          ? "\"" + name +
                "\" is the default preset, the settings every new instance starts from. Do you want to replace the "
                "default with these settings?"
          : "\"" + name + "\" already exists. Do you want to replace it?";
  GUI::CMessageBoxInfo box;
  box.parent = mSkinWindow.GetOwnerWindow();
  // The box only points into text, which therefore has to stay alive until ShowMessageBox returns.
  box.text = text.c_str();
  box.caption = "Save Preset As";
  box.buttons[0] = "Replace";
  box.buttons[1] = "Cancel";
  box.buttonsCount = 2;
  box.style = 3;
  // The answer 0 is the first button, "Replace"; any other answer keeps the existing file.
  return GUI::GUIUtils::ShowMessageBox(box) == 0;
}

// Puts the serialized state on the clipboard under the type from GetPresetClipboardType. Copying
// changes no settings, so it neither refreshes the history nor asks for an undo step.
void CEditorPresetCommands::CopyPreset() {
  Serialization::ISerializable* state = mConnections.GetSerializable();
  if (state == nullptr) return;
  System::IClipboard* system = mClipboard != nullptr ? mClipboard : System::CClipboard::GetSystemClipboard();
  Serialization::CObjectClipboard clipboard(system);
  const std::string type = GetPresetClipboardType();
  clipboard.Clear();
  // A missing clipboard is reported with the same box as a failed copy.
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
  // Paste overwrites the state in place, so the current step has to take in the latest values
  // first.
  RefreshCurrentStep();
  if (system == nullptr || !clipboard.PasteInto(*state, nullptr, type.c_str()))
    GUI::GUIUtils::ShowErrorMessageBox(mSkinWindow.GetOwnerWindow(), "Could not paste preset from clipboard.",
                                       "Paste Preset Error");
  mUndoSteps.RequestUndoStep();
}

// Applies the conditions PastePreset depends on, a state, a clipboard and data of the matching
// type, but shows no box and changes nothing.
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

// All four services are checked before the first write, so a missing one cannot leave the
// assignments reset while the flags still say otherwise.
void CEditorPresetCommands::ResetPresetMIDISettings() {
  IAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings();
  IMIDIController* midi = mConnections.GetMIDIController();
  Core::TIValue<bool>* inputDefaults = mConnections.GetMIDIInputDefault();
  Core::TIValue<bool>* outputDefaults = mConnections.GetMIDIOutputDefault();
  if (settings == nullptr || midi == nullptr || inputDefaults == nullptr || outputDefaults == nullptr) return;
  // The defaults are written straight into the controller's own settings, which take effect
  // without a copy back.
  settings->GetInputCCSettings(midi->GetInputSettings());
  settings->GetOutputCCSettings(midi->GetOutputSettings());
  // From here on the preset counts as following the global defaults, in step with the assignments
  // just taken.
  inputDefaults->SetValue(true);
  outputDefaults->SetValue(true);
  // Stored directly, not through mUndoSteps, and last, so that one step holds the assignments and
  // both flags.
  if (Serialization::IHistoryManager* history = mConnections.GetHistoryManager()) history->Store();
}

}  // namespace Orvel::Audio::Plugin
