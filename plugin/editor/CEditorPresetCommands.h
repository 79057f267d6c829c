#pragma once
// The engine's preset operations as user commands: their dialogs and messages, what each does to the preset's
// modified flag and the undo history, and copying presets through the clipboard. Without what they need they do
// nothing.
#include <string>

namespace Orvel::AppEngine {
class CGUISkinWindow;
}
namespace Orvel::System {
class IClipboard;
}

namespace Orvel::Audio::Plugin {
class CAudioPluginSkinGUI;
class CGUIConnections;

class CEditorPresetCommands {
 public:
  // None is owned; the editor takes the modified flag and the undo steps.
  CEditorPresetCommands(CAudioPluginSkinGUI& editor, const CGUIConnections& connections,
                        AppEngine::CGUISkinWindow& skinWindow)
      : mEditor(editor), mConnections(connections), mSkinWindow(skinWindow) {}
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

  CAudioPluginSkinGUI& mEditor;
  const CGUIConnections& mConnections;
  AppEngine::CGUISkinWindow& mSkinWindow;
  System::IClipboard* mClipboard = nullptr;
};

}  // namespace Orvel::Audio::Plugin
