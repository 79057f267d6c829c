#pragma once
// The main menu and the presets menu, built afresh each time they open, and the documents and pages they open.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/containers/IVector.h"
#include "core/undo/IHistoryManager.h"
#include "datamodel/actions/TActionWrapper.h"
#include "platform/runloop/CDocumentOpeners.h"
#include "plugin/editor/IEditorUndoSteps.h"
#include "plugin/folders/IFolder.h"
namespace Orvel::AppEngine {
class CGUISkinWindow;
}
namespace Orvel::GUI {
class CMenuBase;
class CPopupMenu;
}  // namespace Orvel::GUI
namespace Orvel::DataModel::Objects {
class IConstAction;
}

namespace Orvel::Audio::Plugin {
class CEditorSettingsCommands;
class CEditorSkinLoader;
class CEditorState;
class CGUIConnections;
class IPreset;

// The undo and redo actions: null while the connections name no undo history.
using CEditorHistoryAction = DataModel::Objects::TConstAsyncActionWrapper<Serialization::IHistoryManager>;

// What the menus ask of the editor they open over: reporting a page that did not open (tests look at it instead),
// and "Get More Skins", which a derived editor may open otherwise.
class IEditorMenuHost {
 public:
  virtual void ReportOpenFailure(const std::string& message) = 0;
  virtual void OpenSkinsWebPage() = 0;

 protected:
  ~IEditorMenuHost() = default;
};

// The editor's actions the menus list, which live as long as the editor.
struct CEditorMenuActions {
  DataModel::Objects::IConstAction& loadPreset;
  DataModel::Objects::IConstAction& savePresetAs;
  DataModel::Objects::IConstAction& copy;
  DataModel::Objects::IConstAction& paste;
  DataModel::Objects::IConstAction& saveAsDefault;
  DataModel::Objects::IConstAction& resetDefault;
  DataModel::Objects::IConstAction& manual;
  DataModel::Objects::IConstAction& website;
  DataModel::Objects::IConstAction& legalInformation;
  DataModel::Objects::IConstAction& about;
  // Made and dropped with the connections: read each time a menu opens.
  const std::unique_ptr<CEditorHistoryAction>& undo;
  const std::unique_ptr<CEditorHistoryAction>& redo;
};

class CEditorMenus {
 public:
  // None is owned; the host reports what did not open, the settings commands and the skin loader run the main
  // menu's settings and skin commands, the state keeps the preset's modified flag; a preset loaded from the menu
  // asks for an undo step.
  CEditorMenus(IEditorMenuHost& host, IEditorUndoSteps& undoSteps, CEditorSettingsCommands& settingsCommands,
               const CEditorMenuActions& actions, CEditorSkinLoader& skinLoader, CEditorState& state,
               const CGUIConnections& connections, AppEngine::CGUISkinWindow& skinWindow);
  CEditorMenus(const CEditorMenus&) = delete;
  CEditorMenus& operator=(const CEditorMenus&) = delete;

  // Shows a built menu, runs the chosen item and answers its index or -1; tests look at the menu instead.
  using CMenuShower = std::function<int(GUI::CPopupMenu& menu)>;
  // Empty, as at first: at the mouse over the skin window.
  void SetMenuShower(CMenuShower shower) { mShower = std::move(shower); }

  void OpenMenu();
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
  int PopupMenu(GUI::CPopupMenu& menu);

  IEditorMenuHost& mHost;
  IEditorUndoSteps& mUndoSteps;
  CEditorSettingsCommands& mSettingsCommands;
  CEditorMenuActions mActions;
  CEditorSkinLoader& mSkinLoader;
  CEditorState& mState;
  const CGUIConnections& mConnections;
  AppEngine::CGUISkinWindow& mSkinWindow;
  // The manual, the legal texts and the web pages; an opener that fails is reported through the host.
  GUI::CDocumentOpeners mDocumentOpeners;
  CMenuShower mShower;
};

}  // namespace Orvel::Audio::Plugin
