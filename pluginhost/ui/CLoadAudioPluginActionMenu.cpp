// The action's menu, built afresh at every click, and the file choice behind "Load VST...".
#include <memory>
#include <string>

#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/commands/TArgCommandWrapper.h"
#include "datamodel/actions/CAction.h"
#include "datamodel/actions/TActionWrapper.h"
#include "gui/dialogs/CFileDialog.h"
#include "gui/menu/CMenu.h"
#include "gui/menu/CPopupMenu.h"
#include "gui/panes/CDropDownDialog.h"
#include "platform/windowing/GUIUtils.h"
#include "pluginhost/CParamsMappingTable.h"
#include "pluginhost/VSTHost.h"
#include "pluginhost/ui/CLoadAudioPluginAction.h"

namespace Orvel::Audio::PluginHost {

namespace LoadAudioPluginMenuDetail {

class CLoadPresetCommand final : public Core::ICommand {
 public:
  // Keeps only a reference, so the preset must outlive the menu item that holds this command.
  explicit CLoadPresetCommand(Plugin::IPreset& preset) : mPreset(preset) {}
  void Execute() override { mPreset.Load(); }

 private:
  Plugin::IPreset& mPreset;
};

// An item owned by its menu, running a command it owns.
DataModel::Objects::CAction* NewItem(Core::ICommand* command, const char* name) {
  auto* action = new DataModel::Objects::CAction(command, 1);
  action->GetInfo().SetName(name);
  return action;
}

// A process loads only libraries of its own pointer size, so the dialog names the kind that fits:
// 8-byte pointers give the 64-bit texts.
constexpr bool k32Bit = sizeof(void*) == 4;
constexpr const char* kFileDescription = k32Bit ? "VST Plug-In (32-bit)" : "VST Plug-In (64-bit)";
constexpr const char* kFileTitle = k32Bit ? "Open VST Plug-In (32-bit)" : "Open VST Plug-In (64-bit)";

}  // namespace LoadAudioPluginMenuDetail

// The fixed entries of one menu, alive while it is shown.
class CLoadAudioPluginAction::CMenuEntries {
 public:
  using Entry = DataModel::Objects::TActionWrapper<CLoadAudioPluginAction>;
  // Binds each entry to its method on the action. Names and enabled states are left to FillMenu,
  // which sets them from the current state.
  explicit CMenuEntries(CLoadAudioPluginAction& action)
      : editor(&action, &CLoadAudioPluginAction::ToggleEditor),
        center(&action, &CLoadAudioPluginAction::CenterEditor),
        bypass(&action, &CLoadAudioPluginAction::ToggleBypass),
        load(&action, &CLoadAudioPluginAction::ChoosePluginFile),
        copy(&action, &CLoadAudioPluginAction::CopyPlugin),
        paste(&action, &CLoadAudioPluginAction::PastePlugin),
        remove(&action, &CLoadAudioPluginAction::RemovePlugin),
        undo(&action, &CLoadAudioPluginAction::ToggleTrackUndo) {}

  Entry editor, center, bypass, load, copy, paste, remove, undo;
};

// Opens the menu at the mouse position and passes on the index that Popup returns.
int CLoadAudioPluginAction::PopupMenu(GUI::CPopupMenu& menu) {
  return menu.Popup(mSkinWindow, GUI::GUIUtils::GetMousePosition(mSkinWindow.GetNativeHandle()));
}

void CLoadAudioPluginAction::Execute() {
  if (mSkin.pluginProperty == nullptr || mSkin.sampleRate == nullptr) return;
  // Declared before the menu so that it is destroyed after it: the menu only refers to these
  // entries and does not own them.
  CMenuEntries entries(*this);
  GUI::CPopupMenu menu;
  FillMenu(menu, entries);
  PopupMenu(menu);
}

// Reads the state once and builds the menu from it. The fixed entries are added with 0 and stay
// with the caller; items from NewItem and the submenus are added with 1 and belong to the menu.
void CLoadAudioPluginAction::FillMenu(GUI::CPopupMenu& menu, CMenuEntries& entries) {
  using LoadAudioPluginMenuDetail::NewItem;
  // The property can hold a value while no plug-in is loaded, for example after a failed load. The
  // two conditions are therefore kept apart: valueSet decides which entries appear, plugin what
  // can be done with them.
  const bool valueSet = GetPropertyValue() != nullptr;
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();

  const char* editorName = "Show Editor";
  // A value without a loaded plug-in has no editor to show, so the same entry offers more
  // information instead.
  if (valueSet && plugin == nullptr) {
    editorName = "More Info";
  } else if (mEditor.IsEditorShown()) {
    editorName = "Hide Editor";
  }
  entries.editor.GetInfo().SetName(editorName);
  entries.editor.SetEnabled(valueSet);
  entries.center.GetInfo().SetName("Center Editor");
  entries.bypass.GetInfo().SetName("Bypass");
  entries.bypass.SetEnabled(plugin != nullptr);
  entries.load.GetInfo().SetName("Load VST...");
  entries.copy.GetInfo().SetName("Copy");
  entries.paste.GetInfo().SetName("Paste");
  entries.paste.SetEnabled(CanPastePlugin());
  entries.remove.GetInfo().SetName("No Plug-in");
  entries.undo.GetInfo().SetName("Track Undo");

  // Remembers where the bypass entry went, as its check mark is set at the end. It stays -1 when
  // the entry is not added.
  int bypassIndex = -1;
  if (valueSet) {
    menu.AddItem(&entries.editor, 0);
    bypassIndex = menu.AddItem(&entries.bypass, 0);
    if (plugin != nullptr) {
      auto* presets = new GUI::CMenu("Presets");
      Containers::IVector<Plugin::IPreset>& list = plugin->GetPresets();
      for (int i = 0; i < list.GetCount(); ++i) {
        Plugin::IPreset& preset = list.Get(i);
        presets->AddItem(NewItem(new LoadAudioPluginMenuDetail::CLoadPresetCommand(preset), preset.GetName()), 1);
      }
      // The submenu is added even without presets, but greyed out.
      menu.EnableItem(menu.AddSubMenu(presets, 1), list.GetCount() > 0);
      menu.AddItem(&entries.copy, 0);
      menu.AddItem(&entries.center, 0);
    }
    menu.AddSeparator();
  }
  menu.AddItem(&entries.load, 0);
  menu.AddItem(&entries.paste, 0);
  // Offered only when there is a value to remove, and so shown unchecked.
  if (valueSet) menu.CheckItem(menu.AddItem(&entries.remove, 0), false);
  menu.AddSeparator();

  if (plugin != nullptr && mSkin.mappingProperty != nullptr && mSkin.pluginPropertyIndex != -1) {
    using MapCommand = Core::TArgCommandWrapper<Core::TArgCommand<CLoadAudioPluginAction, int>>;
    const Core::TArgCommand<CLoadAudioPluginAction, int> map(this, &CLoadAudioPluginAction::MapParameterCommand);
    Containers::IVector<DataModel::Objects::ICaptureParam>& params = plugin->GetProcessor().GetParams();
    const int count = params.GetCount();
    // Turns the table around, from control to parameter into parameter to control: row 2 holding
    // parameter 5 gives assignment[5] = 2. Parameters without a row keep -1. Rows of other
    // plug-ins and indices outside the parameter list are skipped, which also keeps the write
    // within the vector.
    std::vector<int> assignment(static_cast<size_t>(count), -1);
    if (const CParamsMappingTable* table = mMapping.GetMappingTable()) {
      for (int i = 0; i < table->GetCount(); ++i) {
        const CParamsMappingTable::PluginParamIndex& entry = table->Get(i);
        if (entry.pluginPropIndex == mSkin.pluginPropertyIndex && entry.paramIndex >= 0 && entry.paramIndex < count)
          assignment[static_cast<size_t>(entry.paramIndex)] = i;
      }
    }
    auto* mapping = new GUI::CMenu("Params Map");
    mapping->AddItem(
        NewItem(new Core::TCommand<CLoadAudioPluginAction>(this, &CLoadAudioPluginAction::MapAllParameters),
                "Map All Params"),
        1);
    const int learn = mapping->AddItem(
        NewItem(new Core::TCommand<CLoadAudioPluginAction>(this, &CLoadAudioPluginAction::ToggleLearnMode),
                mMapping.IsLearning() ? "Learn Mode (On)" : "Learn Mode (Off)"),
        1);
    mapping->CheckItem(learn, mMapping.IsLearning());
    // The index -1 makes ToggleMapping clear this plug-in's rows and leave those of other plug-ins
    // alone.
    mapping->AddItem(NewItem(new MapCommand(map, -1), "Reset All Assignments"), 1);
    mapping->AddSeparator();
    for (int j = 0; j < count; ++j) {
      std::string name = params.Get(j).GetInfo().GetName();
      const int entry = assignment[static_cast<size_t>(j)];
      // An assigned parameter shows its control's name in brackets. If its row has no control in
      // this skin, the row number is shown instead: row 6 gives " (Assign # 6)".
      if (entry != -1) {
        const Param* control =
            entry < GetMappingControlsCount() ? mSkin.mappingParams[static_cast<size_t>(entry)] : nullptr;
        if (control != nullptr) {
          name += std::string(" (") + control->GetInfo().GetName() + ")";
        } else {
          name += " (Assign # " + std::to_string(entry) + ")";
        }
      }
      // Choosing a checked parameter removes its mapping and choosing an unchecked one adds it, as
      // both run the same toggle.
      const int index = mapping->AddItem(NewItem(new MapCommand(map, j), name.c_str()), 1);
      mapping->CheckItem(index, entry != -1);
    }
    menu.EnableItem(menu.AddSubMenu(mapping, 1), count > 0);
  }
  menu.CheckItem(menu.AddItem(&entries.undo, 0), mUndo.IsTracking());
  // Bypass is read from the plug-in itself, so the mark shows its actual state.
  if (plugin != nullptr && bypassIndex >= 0) menu.CheckItem(bypassIndex, plugin->GetProcessor().IsBypassed());
}

void CLoadAudioPluginAction::ChoosePluginFile() {
  using namespace LoadAudioPluginMenuDetail;
  GUI::Dialogs::CFileOpenDialog dialog;
  dialog.SetTitle(kFileTitle);
  // On macOS a plug-in is a bundle, which is a folder on disk; this lets the user pick it as one
  // item instead of browsing into it.
  dialog.SetTreatPackagesAsFolders(false);
  // The folder string from the skin comes first; the default plug-in folder is used when the
  // string is missing or empty.
  const char* folder = mSkin.folderString != nullptr ? mSkin.folderString->GetValue() : nullptr;
  const Core::CCharString fallback = VSTHost::GetDefaultVSTPluginsFolder();
  dialog.SetInitialFolder(folder != nullptr && folder[0] != '\0' ? folder : fallback.GetText());
  Core::CCharString pattern("*.");
  pattern.Append(VSTHost::GetVSTPluginExtension());
  dialog.SetFileTypes(kFileDescription, pattern.GetText());
  char* chosen = nullptr;
  // Leaves without touching the loaded plug-in when the user cancels.
  if (!dialog.DoModal(&mSkinWindow, chosen) || chosen == nullptr) return;
  // The path returned by the dialog is an array that this method must free, so it is given an
  // owner before the first of the several returns below.
  const std::unique_ptr<char[]> path(chosen);
  // Listing runs the library: a refused one is not even listed.
  if (!IsHostingAllowed()) {
    // Goes through the normal load path all the same, so that the loader refuses the file and
    // reports the reason.
    LoadPluginFile(path.get(), 0);
    return;
  }
  const VSTHost::VSTPluginList list = VSTHost::ListVSTPlugins(path.get());
  // Stays 0 unless the file lists at least two plug-ins. A file that lists one or none goes
  // straight to LoadPluginFile, without a question.
  int32_t shellId = 0;
  if (list.size() >= 2) {
    GUI::Dialogs::CDropDownDialog shell;
    shell.SetTitle("VST Plug-In Shell - Select");
    shell.SetMessage("Please select the plug-in to insert:");
    for (const VSTHost::VSTPluginListEntry& entry : list) shell.AddItem(entry.name.GetText());
    if (!shell.CreateNativeWindow(mSkinWindow.GetOwnerWindow())) return;
    int index = -1;
    // Cancelling the selection drops the whole load. The index is checked against the list before
    // use; with 3 entries only 0 to 2 pass, and choosing 1 loads the id of the second.
    if (!shell.ShowModal(index) || index < 0 || static_cast<size_t>(index) >= list.size()) return;
    shellId = list[static_cast<size_t>(index)].id;
  }
  LoadPluginFile(path.get(), shellId);
}

}  // namespace Orvel::Audio::PluginHost
