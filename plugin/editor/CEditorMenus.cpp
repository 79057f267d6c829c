// The main menu and the presets menu, built afresh each time they open, and the pages they open.
#include <memory>
#include <string>

#include "core/commands/TCommand.h"
#include "core/files/FileSystem.h"
#include "core/files/SystemUtils.h"
#include "datamodel/actions/CAction.h"
#include "gui/menu/CMenu.h"
#include "gui/menu/CPopupMenu.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/folders/IFolder.h"
#include "plugin/paths/IAudioPluginDataPath.h"
#include "plugin/presets/IPreset.h"

// Last: Xlib's macros clash with names of the headers above.
#include "platform/x11/GUIUtils.h"

#ifndef ORVEL_WEBSITE
#define ORVEL_WEBSITE "https://www.corvane-audio.example/"
#endif

namespace Orvel::Audio::Plugin {

// Loads one preset when its menu item is chosen.
class CAudioPluginSkinGUI::CPresetCommand final : public Core::ICommand {
 public:
  CPresetCommand(CAudioPluginSkinGUI& editor, IPreset& preset) : mEditor(editor), mPreset(preset) {}
  void Execute() override { mEditor.LoadPresetFromMenu(mPreset); }

 private:
  CAudioPluginSkinGUI& mEditor;
  IPreset& mPreset;
};

namespace {

using Member = void (CAudioPluginSkinGUI::*)();

// A plain action that lives while its menu is open.
std::unique_ptr<DataModel::Objects::CAction> MakeAction(CAudioPluginSkinGUI& editor, Member member, const char* name) {
  auto action =
      std::make_unique<DataModel::Objects::CAction>(new Core::TCommand<CAudioPluginSkinGUI>(&editor, member), 1);
  action->GetInfo().SetName(name);
  return action;
}

}  // namespace

void CAudioPluginSkinGUI::LoadPresetFromMenu(IPreset& preset) {
  preset.Load();
  SetChangedSincePresetLoaded(false);
  RequestUndoStep();
}

void CAudioPluginSkinGUI::AddFolderSubMenu(GUI::CMenuBase& menu, Containers::IFolder<int>& folder,
                                           Containers::IVector<IPreset>& presets) {
  auto* submenu = new GUI::CMenu(folder.GetName());
  menu.AddSubMenu(submenu, 1);
  if (folder.GetSubFolders().GetCount() == 0 && folder.GetItems().GetCount() == 0) {
    submenu->EnableItem(submenu->AddTextItem("(None)"), false);
    return;
  }
  AddFolderContents(*submenu, folder, presets);
}

void CAudioPluginSkinGUI::AddFolderContents(GUI::CMenuBase& menu, Containers::IFolder<int>& folder,
                                            Containers::IVector<IPreset>& presets) {
  Containers::IVector<Containers::IFolder<int>>& folders = folder.GetSubFolders();
  for (int i = 0; i < folders.GetCount(); ++i) AddFolderSubMenu(menu, folders.Get(i), presets);
  Containers::IVector<int>& indices = folder.GetItems();
  for (int i = 0; i < indices.GetCount(); ++i) {
    const int index = indices.Get(i);
    if (index < 0 || index >= presets.GetCount()) continue;
    IPreset& preset = presets.Get(index);
    auto* action = new DataModel::Objects::CAction(new CPresetCommand(*this, preset), 1);
    action->GetInfo().SetName(preset.GetName());
    menu.AddItem(action, 1);
  }
}

void CAudioPluginSkinGUI::AddPresetsMenuContents(GUI::CMenuBase& menu) {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr) return;
  Containers::IVector<IPreset>& factory = presets->GetFactoryPresets();
  if (factory.GetCount() == 0 && presets->GetUserPresets().GetCount() == 0)
    menu.EnableItem(menu.AddTextItem("(None)"), false);
  if (factory.GetCount() != 0) AddFolderSubMenu(menu, presets->GetFactoryPresetsTree(), factory);
  presets->RefreshPresets();
  AddFolderContents(menu, presets->GetUserPresetsTree(), presets->GetUserPresets());
  menu.AddSeparator();
  if (mConnections.GetSerializable() == nullptr) return;
  menu.AddItem(&mLoadPresetAction, 0);
  menu.AddItem(&mSavePresetAsAction, 0);
  menu.AddSeparator();
  menu.AddItem(&mCopyAction, 0);
  menu.AddItem(&mPasteAction, 0);
  menu.AddSeparator();
  menu.AddItem(&mSaveAsDefaultAction, 0);
  menu.AddItem(&mResetDefaultAction, 0);
}

int CAudioPluginSkinGUI::PopupMenu(GUI::CPopupMenu& menu) {
  return menu.Popup(mSkinWindow, GUI::GUIUtils::GetMousePosition(&mSkinWindow));
}

void CAudioPluginSkinGUI::OpenMenu() {
  const auto skinsPage = MakeAction(*this, &CAudioPluginSkinGUI::OpenSkinsWebPage, "Get More Skins");
  const auto presetSkin = MakeAction(*this, &CAudioPluginSkinGUI::PostSetPresetSkin, "Set Preset Skin...");
  const auto globalSkin = MakeAction(*this, &CAudioPluginSkinGUI::PostUseGlobalSkin, "Use Global Skin");
  const auto presetSettings = MakeAction(*this, &CAudioPluginSkinGUI::ShowPresetSettings, "Preset Settings...");
  const auto globalSettings = MakeAction(*this, &CAudioPluginSkinGUI::ShowGlobalSettings, "Global Settings...");
  globalSkin->SetEnabled(!mUseDefault);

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
  if (mUndoAction != nullptr) menu.AddItem(mUndoAction.get(), 0);
  if (mRedoAction != nullptr) menu.AddItem(mRedoAction.get(), 0);
  menu.AddSeparator();
  menu.AddItem(presetSettings.get(), 0);
  menu.AddItem(globalSettings.get(), 0);
  menu.AddSeparator();
  const IAudioPluginDataPath* data = mConnections.GetDataPath();
  const char* manual = data != nullptr ? data->GetManualFilePath() : nullptr;
  if (manual != nullptr && manual[0] != '\0' && System::FileExists(manual)) menu.AddItem(&mManualAction, 0);
  menu.AddItem(&mWebsiteAction, 0);
  menu.AddItem(skinsPage.get(), 0);
  menu.AddSeparator();
  const char* legal = data != nullptr ? data->GetLegalFolder() : nullptr;
  if (legal != nullptr && legal[0] != '\0' && System::IsFolder(legal)) menu.AddItem(&mLegalInformationAction, 0);
  menu.AddItem(&mAboutAction, 0);
  menu.CheckItem(globalIndex, mUseDefault);
  // The chosen item's action has run when this returns; the temporary actions outlive it.
  PopupMenu(menu);
}

void CAudioPluginSkinGUI::OpenPresetsMenu() {
  GUI::CPopupMenu menu;
  AddPresetsMenuContents(menu);
  PopupMenu(menu);
}

void CAudioPluginSkinGUI::OpenManual() {
  System::SystemUtils::SetDataFolder(GetDataFolder().c_str());
  const IAudioPluginDataPath* data = mConnections.GetDataPath();
  const char* manual = data != nullptr ? data->GetManualFilePath() : nullptr;
  mDocumentOpeners.Open(manual != nullptr ? manual : "");
}

void CAudioPluginSkinGUI::OpenLegalInformation() {
  System::SystemUtils::SetDataFolder(GetDataFolder().c_str());
  const IAudioPluginDataPath* data = mConnections.GetDataPath();
  const char* legal = data != nullptr ? data->GetLegalFolder() : nullptr;
  mDocumentOpeners.Open(legal != nullptr ? legal : "");
}

void CAudioPluginSkinGUI::OpenWebsite() {
  mDocumentOpeners.Open(ORVEL_WEBSITE "?plugin");
}

void CAudioPluginSkinGUI::OpenSkinsWebPage() {
  mDocumentOpeners.Open(ORVEL_WEBSITE "Skins/?plugin");
}

}  // namespace Orvel::Audio::Plugin
