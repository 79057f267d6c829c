#pragma once
// The about box and the two settings dialogs of the main menu: what each is given and what "Ok" applies. Each
// dialog edits copies and applies them on "Ok"; the tab each showed last is kept for the next time.
#include <string>

#include "core/serialization/CMemDataObject.h"

namespace Orvel::AppEngine {
class CGUISkinAboutDialog;
class CGUISkinWindow;
}  // namespace Orvel::AppEngine
namespace Orvel::GUI {
class CIsolationWidget;
}
namespace Orvel::Serialization {
class IReadDataStream;
}

namespace Orvel::Audio::Plugin {
class CAudioPluginSkinGUI;
class CEditorSkinLoader;
class CEditorState;
class CGUIConnections;
class CPluginSettingsDialog;

class CEditorSettingsCommands {
 public:
  // None is owned; the editor runs the boxes (tests answer them), the skin loader keeps the skin choice and the
  // editor state the modified flag and the change reports.
  CEditorSettingsCommands(CAudioPluginSkinGUI& editor, CEditorSkinLoader& skinLoader, CEditorState& state,
                          const CGUIConnections& connections, AppEngine::CGUISkinWindow& skinWindow,
                          GUI::CIsolationWidget& isolation)
      : mEditor(editor),
        mSkinLoader(skinLoader),
        mState(state),
        mConnections(connections),
        mSkinWindow(skinWindow),
        mIsolation(isolation) {}
  CEditorSettingsCommands(const CEditorSettingsCommands&) = delete;
  CEditorSettingsCommands& operator=(const CEditorSettingsCommands&) = delete;

  void ShowAbout();
  std::string GetAboutTitle() const;
  std::string GetAboutText() const;
  // Opens the box over the editor's window and runs it; false when its window could not be made.
  bool RunSkinAboutBox(AppEngine::CGUISkinAboutDialog& box);
  void ShowPresetSettings();
  void ShowGlobalSettings();
  bool RunSettingsDialog(CPluginSettingsDialog& dialog, const Serialization::IReadDataStream& state);
  const Serialization::CMemDataObject& GetPresetSettingsState() const { return mPresetSettingsState; }
  const Serialization::CMemDataObject& GetGlobalSettingsState() const { return mGlobalSettingsState; }

 private:
  CAudioPluginSkinGUI& mEditor;
  CEditorSkinLoader& mSkinLoader;
  CEditorState& mState;
  const CGUIConnections& mConnections;
  AppEngine::CGUISkinWindow& mSkinWindow;
  GUI::CIsolationWidget& mIsolation;
  Serialization::CMemDataObject mPresetSettingsState;
  Serialization::CMemDataObject mGlobalSettingsState;
};

}  // namespace Orvel::Audio::Plugin
