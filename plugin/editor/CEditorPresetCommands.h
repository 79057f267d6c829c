#pragma once
// The engine's preset operations as user commands: their dialogs and messages, what each does to the preset's
// modified flag and the undo history, and copying presets through the clipboard. Without what they need they do
// nothing.
#include <string>

#include "plugin/editor/IEditorUndoSteps.h"

namespace Orvel::AppEngine {
class CGUISkinWindow;
}
namespace Orvel::System {
class IClipboard;
}

namespace Orvel::Audio::Plugin {
class CEditorState;
class CGUIConnections;
class IPresetsManager;

// The box of a preset file that could not be loaded, naming the file and why when the presets tell it.
void ReportPresetLoadFailure(AppEngine::CGUISkinWindow& skinWindow, const IPresetsManager& presets);

class CEditorPresetCommands {
 public:
  // None is owned; the state takes the modified flag, the undo steps go to their requester; presetName is the
  // current preset's name as the editor last polled it.
  CEditorPresetCommands(IEditorUndoSteps& undoSteps, CEditorState& state, const std::string& presetName,
                        const CGUIConnections& connections, AppEngine::CGUISkinWindow& skinWindow)
      : mUndoSteps(undoSteps),
        mState(state),
        mPresetName(presetName),
        mConnections(connections),
        mSkinWindow(skinWindow) {}
  CEditorPresetCommands(const CEditorPresetCommands&) = delete;
  CEditorPresetCommands& operator=(const CEditorPresetCommands&) = delete;

  void LoadPreset();
  void NextPreset();
  void PreviousPreset();
  void SavePresetAs();
  void SaveAsDefaultPreset();
  void ResetDefaultPreset();
  void ResetPresetMIDISettings();
  void CopyPreset();
  void PastePreset();
  bool CanPastePreset() const;
  // "Preset_" and the plug-in's company, product and flavour: only the same kind of plug-in pastes it.
  std::string GetPresetClipboardType() const;
  // Null: the system clipboard. Not owned.
  void SetClipboard(System::IClipboard* clipboard) { mClipboard = clipboard; }

 private:
  void RefreshCurrentStep();
  // After stepping through the presets: the mark goes only when the preset was read.
  void AfterStep(const IPresetsManager& presets);
  // True to save at path: it is no file yet, or the user chose to replace it. defaultFile is always asked about,
  // as the default new instances start from.
  bool ConfirmReplace(const std::string& path, const std::string& defaultFile);

  IEditorUndoSteps& mUndoSteps;
  CEditorState& mState;
  const std::string& mPresetName;
  const CGUIConnections& mConnections;
  AppEngine::CGUISkinWindow& mSkinWindow;
  System::IClipboard* mClipboard = nullptr;
};

}  // namespace Orvel::Audio::Plugin
