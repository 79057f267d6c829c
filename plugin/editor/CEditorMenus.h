#pragma once
// The main menu and the presets menu, built afresh each time they open, and the documents and pages they open.
#include <string>

#include "core/containers/IVector.h"
#include "platform/runloop/CDocumentOpeners.h"
#include "plugin/folders/IFolder.h"
namespace Orvel::AppEngine {
class CGUISkinWindow;
}
namespace Orvel::GUI {
class CMenuBase;
class CPopupMenu;
}  // namespace Orvel::GUI

namespace Orvel::Audio::Plugin {
class CAudioPluginSkinGUI;
class CEditorSkinLoader;
class CGUIConnections;
class IPreset;

class CEditorMenus {
 public:
  // None is owned; the editor shows the menus (tests look at them instead) and reports what did not open, the
  // skin loader runs the two skin commands.
  CEditorMenus(CAudioPluginSkinGUI& editor, CEditorSkinLoader& skinLoader, const CGUIConnections& connections,
               AppEngine::CGUISkinWindow& skinWindow);
  CEditorMenus(const CEditorMenus&) = delete;
  CEditorMenus& operator=(const CEditorMenus&) = delete;

  void OpenMenu();
  // At the mouse; the index chosen or -1.
  int PopupMenu(GUI::CPopupMenu& menu);
  void OpenPresetsMenu();
  // The presets menu's items (empty without a presets manager).
  void AddPresetsMenuContents(GUI::CMenuBase& menu);
  void OpenSkinsWebPage();
  void OpenWebsite();
  void OpenManual();
  void OpenLegalInformation();

 private:
  class CPresetCommand;
  void AddFolderSubMenu(GUI::CMenuBase& menu, Containers::IFolder<int>& folder, Containers::IVector<IPreset>& presets);
  void AddFolderContents(GUI::CMenuBase& menu, Containers::IFolder<int>& folder, Containers::IVector<IPreset>& presets);
  void LoadPresetFromMenu(IPreset& preset);

  CAudioPluginSkinGUI& mEditor;
  CEditorSkinLoader& mSkinLoader;
  const CGUIConnections& mConnections;
  AppEngine::CGUISkinWindow& mSkinWindow;
  // The manual, the legal texts and the web pages; an opener that fails is reported over the editor.
  GUI::CDocumentOpeners mDocumentOpeners;
};

}  // namespace Orvel::Audio::Plugin
