/*
 * Builds the editor's main menu and presets menu afresh at each opening and opens the manual, the
 * legal folder and the web pages. Fixed actions are borrowed from the editor, while preset items
 * and submenus are created for one menu and owned by it. Preset folders become nested submenus
 * through two methods that call each other. A chosen preset loads between an update of the undo
 * history and a request for a new undo step. Documents and pages go through one opener, whose
 * failures return to the host as a message.
 */
#include "plugin/editor/CEditorMenus.h"

#include <memory>
#include <string>

#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/commands/TCommand.h"
#include "core/files/FileSystem.h"
#include "core/files/SystemUtils.h"
#include "datamodel/actions/CAction.h"
#include "gui/menu/CMenu.h"
#include "gui/menu/CPopupMenu.h"
#include "platform/windowing/GUIUtils.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CEditorPresetCommands.h"
#include "plugin/editor/CEditorSettingsCommands.h"
#include "plugin/editor/CEditorSkinLoader.h"
#include "plugin/editor/CEditorState.h"
#include "plugin/folders/IFolder.h"
#include "plugin/paths/IAudioPluginDataPath.h"
#include "plugin/presets/IPreset.h"
#include "plugin/presets/IPresetsManager.h"

#ifndef ORVEL_WEBSITE
// A build may define its own value, but it must be a string literal ending in a slash: the page
// methods join "?plugin" and "Skins/?plugin" to it at compile time.
#define ORVEL_WEBSITE "https://www.corvane-audio.example/"
#endif

namespace Orvel::Audio::Plugin {

// Loads one preset when its menu item is chosen.
class CEditorMenus::CPresetCommand final : public Core::ICommand {
 public:
  CPresetCommand(CEditorMenus& menus, IPreset& preset) : mMenus(menus), mPreset(preset) {}
  void Execute() override { mMenus.LoadPresetFromMenu(mPreset); }

 private:
  CEditorMenus& mMenus;
  // Held by reference, so the preset must stay alive for as long as the menu item can run.
  IPreset& mPreset;
};

namespace {

// A plain action that lives while its menu is open.
template <class Target>
std::unique_ptr<DataModel::Objects::CAction> MakeAction(Target& target, void (Target::*member)(), const char* name) {
  // The action owns the command, but the command keeps only a plain pointer to the target, which
  // must outlive the action.
  auto action = std::make_unique<DataModel::Objects::CAction>(new Core::TCommand<Target>(&target, member), 1);
  action->GetInfo().SetName(name);
  return action;
}

}  // namespace

// Keeps references to the editor's parts, so these must outlive the menus. The opener's callback
// captures this object's address, so the object must stay where it was built.
CEditorMenus::CEditorMenus(IEditorMenuHost& host, IEditorUndoSteps& undoSteps,
                           CEditorSettingsCommands& settingsCommands, const CEditorMenuActions& actions,
                           CEditorSkinLoader& skinLoader, CEditorState& state, const CGUIConnections& connections,
                           AppEngine::CGUISkinWindow& skinWindow)
    : mHost(host),
      mUndoSteps(undoSteps),
      mSettingsCommands(settingsCommands),
      mActions(actions),
      mSkinLoader(skinLoader),
      mState(state),
      mConnections(connections),
      mSkinWindow(skinWindow),
      mDocumentOpeners([this](const std::string& message) { mHost.ReportOpenFailure(message); }) {}

void CEditorMenus::LoadPresetFromMenu(IPreset& preset) {
  // What the host or MIDI moved before the load is not the load's to take back.
  if (Serialization::IHistoryManager* history = mConnections.GetHistoryManager()) history->UpdateCurrent();
  // A preset that cannot be read changes nothing, the modified mark included.
  if (preset.Load())
    mState.SetChangedSincePresetLoaded(false);
  else if (const IPresetsManager* presets = mConnections.GetPresetsManager())
    ReportPresetLoadFailure(mSkinWindow, *presets);
  mUndoSteps.RequestUndoStep();
}

void CEditorMenus::AddFolderSubMenu(GUI::CMenuBase& menu, Containers::IFolder<int>& folder,
                                    Containers::IVector<IPreset>& presets) {
  // The parent menu takes ownership at once, and the pointer is used afterwards only to fill the
  // submenu.
  auto* submenu = new GUI::CMenu(folder.GetName());
  menu.AddSubMenu(submenu, 1);
  // Only direct contents count: a folder holding nothing but an empty folder shows that folder,
  // and "(None)" appears one level down.
  if (folder.GetSubFolders().GetCount() == 0 && folder.GetItems().GetCount() == 0) {
    submenu->EnableItem(submenu->AddTextItem("(None)"), false);
    return;
  }
  AddFolderContents(*submenu, folder, presets);
}

void CEditorMenus::AddFolderContents(GUI::CMenuBase& menu, Containers::IFolder<int>& folder,
                                     Containers::IVector<IPreset>& presets) {
  Containers::IVector<Containers::IFolder<int>>& folders = folder.GetSubFolders();
  for (int i = 0; i < folders.GetCount(); ++i) AddFolderSubMenu(menu, folders.Get(i), presets);
  Containers::IVector<int>& indices = folder.GetItems();
  for (int i = 0; i < indices.GetCount(); ++i) {
    const int index = indices.Get(i);
    // Folders store positions in the preset list, not presets. With 3 presets, -1 or 3 is skipped
    // instead of being read out of range.
    if (index < 0 || index >= presets.GetCount()) continue;
    IPreset& preset = presets.Get(index);
    auto* action = new DataModel::Objects::CAction(new CPresetCommand(*this, preset), 1);
    action->GetInfo().SetName(preset.GetName());
    menu.AddItem(action, 1);
  }
}

void CEditorMenus::AddPresetsMenuContents(GUI::CMenuBase& menu) {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr) return;
  Containers::IVector<IPreset>& factory = presets->GetFactoryPresets();
  if (factory.GetCount() == 0 && presets->GetUserPresets().GetCount() == 0)
    menu.EnableItem(menu.AddTextItem("(None)"), false);
  // Factory presets sit under a submenu of their own, while user folders and presets go straight
  // into this menu.
  if (factory.GetCount() != 0) AddFolderSubMenu(menu, presets->GetFactoryPresetsTree(), factory);
  presets->RefreshPresets();
  AddFolderContents(menu, presets->GetUserPresetsTree(), presets->GetUserPresets());
  menu.AddSeparator();
  // Loading, saving, copying and resetting need the plug-in's serializable state; without it the
  // menu ends here.
  if (mConnections.GetSerializable() == nullptr) return;
  menu.AddItem(&mActions.loadPreset, 0);
  menu.AddItem(&mActions.savePresetAs, 0);
  menu.AddSeparator();
  menu.AddItem(&mActions.copy, 0);
  menu.AddItem(&mActions.paste, 0);
  menu.AddSeparator();
  menu.AddItem(&mActions.saveAsDefault, 0);
  menu.AddItem(&mActions.resetDefault, 0);
}

int CEditorMenus::PopupMenu(GUI::CPopupMenu& menu) {
  // A shower, when set, replaces the real popup and supplies the result.
  if (mShower) return mShower(menu);
  return menu.Popup(mSkinWindow, GUI::GUIUtils::GetMousePosition(mSkinWindow.GetNativeHandle()));
}

void CEditorMenus::OpenMenu() {
  const auto skinsPage = MakeAction<IEditorMenuHost>(mHost, &IEditorMenuHost::OpenSkinsWebPage, "Get More Skins");
  const auto presetSkin = MakeAction(mSkinLoader, &CEditorSkinLoader::PostSetPresetSkin, "Set Preset Skin...");
  const auto globalSkin = MakeAction(mSkinLoader, &CEditorSkinLoader::PostUseGlobalSkin, "Use Global Skin");
  const auto presetSettings =
      MakeAction(mSettingsCommands, &CEditorSettingsCommands::ShowPresetSettings, "Preset Settings...");
  const auto globalSettings =
      MakeAction(mSettingsCommands, &CEditorSettingsCommands::ShowGlobalSettings, "Global Settings...");
  // With the global skin in use the item is disabled here and checked below; otherwise it is
  // enabled and unchecked.
  globalSkin->SetEnabled(!mSkinLoader.IsUsingGlobalSkin());

  // Declared after the temporary actions, so it is destroyed before the actions it borrows.
  GUI::CPopupMenu menu;
  if (mConnections.GetPresetsManager() != nullptr) {
    auto* presets = new GUI::CMenu("Presets");
    AddPresetsMenuContents(*presets);
    menu.AddSubMenu(presets, 1);
    menu.AddSeparator();
  }
  menu.AddItem(presetSkin.get(), 0);
  const int globalIndex = menu.AddItem(globalSkin.get(), 0);
  menu.AddSeparator();
  // The menus hold a reference to the editor's own pointer, so undo items follow whatever history
  // exists when the menu opens.
  if (mActions.undo != nullptr) menu.AddItem(mActions.undo.get(), 0);
  if (mActions.redo != nullptr) menu.AddItem(mActions.redo.get(), 0);
  menu.AddSeparator();
  menu.AddItem(presetSettings.get(), 0);
  menu.AddItem(globalSettings.get(), 0);
  menu.AddSeparator();
  const IAudioPluginDataPath* data = mConnections.GetDataPath();
  const char* manual = data != nullptr ? data->GetManualFilePath() : nullptr;
  // The item appears only if the file exists now; OpenManual does not repeat this check.
  if (manual != nullptr && manual[0] != '\0' && System::FileExists(manual)) menu.AddItem(&mActions.manual, 0);
  menu.AddItem(&mActions.website, 0);
  menu.AddItem(skinsPage.get(), 0);
  menu.AddSeparator();
  const char* legal = data != nullptr ? data->GetLegalFolder() : nullptr;
  if (legal != nullptr && legal[0] != '\0' && System::IsFolder(legal)) menu.AddItem(&mActions.legalInformation, 0);
  menu.AddItem(&mActions.about, 0);
  menu.CheckItem(globalIndex, mSkinLoader.IsUsingGlobalSkin());
  // The chosen item's action has run when this returns; the temporary actions outlive it.
  PopupMenu(menu);
}

void CEditorMenus::OpenPresetsMenu() {
  GUI::CPopupMenu menu;
  AddPresetsMenuContents(menu);
  PopupMenu(menu);
}

void CEditorMenus::OpenManual() {
  System::SystemUtils::SetDataFolder(mSkinLoader.GetDataFolder().c_str());
  const IAudioPluginDataPath* data = mConnections.GetDataPath();
  const char* manual = data != nullptr ? data->GetManualFilePath() : nullptr;
  // A missing path is passed as an empty string, so the opener never receives a null pointer.
  mDocumentOpeners.Open(manual != nullptr ? manual : "");
}

void CEditorMenus::OpenLegalInformation() {
  System::SystemUtils::SetDataFolder(mSkinLoader.GetDataFolder().c_str());
  const IAudioPluginDataPath* data = mConnections.GetDataPath();
  const char* legal = data != nullptr ? data->GetLegalFolder() : nullptr;
  mDocumentOpeners.Open(legal != nullptr ? legal : "");
}

void CEditorMenus::OpenWebsite() {
  mDocumentOpeners.Open(ORVEL_WEBSITE "?plugin");
}

void CEditorMenus::OpenSkinsWebPage() {
  mDocumentOpeners.Open(ORVEL_WEBSITE "Skins/?plugin");
}

}  // namespace Orvel::Audio::Plugin
