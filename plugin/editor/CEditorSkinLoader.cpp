/*
 * Takes a skin path from the settings, a preset or the chooser to an open skin window, and works
 * through substitutes when it fails. OpenSkinFile makes each attempt: it checks the path, fills
 * the variables, then pre-parses and opens the file, calling the editor's steps between.
 * ChooseSkin and LoadSkin put a candidate into mSkinPath and call it, so that field names the last
 * file tried, even a failed one. mUseDefault decides whether a path belongs to the preset or
 * follows the global settings. An attempt closes the running skin first, so after a failure the
 * caller has to load something else to have a skin again.
 */
#include "plugin/editor/CEditorSkinLoader.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/plugin/LoadPluginModel.h"
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/commands/TCommand.h"
#include "core/files/CFilePath.h"
#include "core/files/FileSystem.h"
#include "core/undo/IHistoryManager.h"
#include "gui/controls/ControlLook.h"
#include "gui/dialogs/CFileDialog.h"
#include "gui/dialogs/CMessageBox.h"
#include "gui/native/CIsolationWidget.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/model/IAudioPluginModel.h"
#include "plugin/paths/CPickedFiles.h"
#include "plugin/paths/IAudioPluginDataPath.h"
#include "plugin/settings/IAudioPluginDefaultSettings.h"
#include "pluginhost/ui/CLoadAudioPluginAction.h"

namespace Orvel::Audio::Plugin {

namespace {

constexpr const char* kSkinErrorText = "Could not load skin. Please choose a valid skin file.";
constexpr const char* kErrorTitle = "Error";

// The folder part of a path without its last "/", "" when none.
std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // A file directly under the root gives "" too: "/skin.xml" has its slash at 0, so the root never
  // counts as a data folder.
  if (slash == std::string::npos || slash == 0) return std::string();
  return path.substr(0, slash);
}

// Whether the real path lies inside the real folder.
bool IsInside(const std::string& real, const char* folder) {
  // An unknown folder contains nothing, so callers may pass null or "" without testing first.
  if (folder == nullptr || folder[0] == '\0') return false;
  const std::string base = GetRealPath(folder);
  if (base.empty()) return false;
  // The slash after the base keeps out siblings that share its prefix: with base "/data",
  // "/data/a.xml" passes, but "/database/a.xml" has 'b' at index 5 and fails. The size test asks
  // for at least one character after that slash.
  return real.size() > base.size() + 1 && real.compare(0, base.size(), base) == 0 && real[base.size()] == '/';
}

// Every name of the source, its value replacing one already there.
void CopyDefines(const Containers::IConstNamedAttributes& source, Containers::INamedAttributes& target) {
  // The two iterators are walked in step, so the n-th name is paired with the n-th value; the copy
  // ends with the shorter one. Both are owned here and freed on return.
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(source.GetNamesIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(source.GetValuesIterator());
  if (names == nullptr || values == nullptr) return;
  for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
    target.SetValue(names->Current(), values->Current());
}

// Case counts: "a.xml" passes and "a.XML" does not. The size test also refuses a bare ".xml".
bool EndsWithXML(const std::string& path) {
  return path.size() > 4 && path.compare(path.size() - 4, 4, ".xml") == 0;
}

}  // namespace

// Derived from the legal folder if the data path names one, else from the default skin file. With
// "/data/Legal" one step up gives "/data"; with "/data/Skins/default.xml" it takes two steps.
std::string CEditorSkinLoader::GetDataFolder() const {
  const IAudioPluginDataPath* data = mConnections.GetDataPath();
  if (data == nullptr) return std::string();
  const char* legal = data->GetLegalFolder();
  if (legal != nullptr && legal[0] != '\0') {
    System::CFilePath path(legal);
    path.Normalize();
    return ParentOf(path.GetText());
  }
  const char* skin = data->GetDefaultSkinFilePath();
  if (skin == nullptr || skin[0] == '\0') return std::string();
  System::CFilePath path(skin);
  path.Normalize();
  // "<data>/Skins/default.xml"
  return ParentOf(ParentOf(path.GetText()));
}

// The settings' own default skin wins over the one of the data path, and "" means neither names
// any. The settings hand over a new array, which is freed here after the copy.
std::string CEditorSkinLoader::GetFactorySkinPath() const {
  if (IAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings()) {
    std::unique_ptr<char[]> path(settings->GetDefaultSkinFile());
    if (path != nullptr && path[0] != '\0') return path.get();
  }
  const IAudioPluginDataPath* data = mConnections.GetDataPath();
  const char* path = data != nullptr ? data->GetDefaultSkinFilePath() : nullptr;
  return path != nullptr ? path : "";
}

void CEditorSkinLoader::TakeConnectedSkinPath() {
  // Cleared first, so that without settings, or with a null answer, no earlier path survives.
  // LoadSkin takes the empty path as a sign to follow the global skin.
  mSkinPath = Core::CCharString("");
  if (IAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings()) {
    std::unique_ptr<char[]> path(settings->GetSkinFile());
    if (path != nullptr) mSkinPath = Core::CCharString(path.get());
  }
}

void CEditorSkinLoader::TakeGlobalSkinPath() {
  std::string path;
  if (FindGlobalSkinPath(path)) mSkinPath = Core::CCharString(path.c_str());
}

bool CEditorSkinLoader::FindGlobalSkinPath(std::string& path) const {
  IAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings();
  if (settings == nullptr) return false;
  std::unique_ptr<char[]> file(settings->GetSkinFile());
  // Only a missing settings object makes this return false; settings that name no skin still
  // succeed, with the factory path, which may itself be "".
  path = file != nullptr && file[0] != '\0' ? std::string(file.get()) : GetFactorySkinPath();
  return true;
}

std::string CEditorSkinLoader::GetSkinsFolder() const {
  const std::string data = GetDataFolder();
  if (!data.empty() && System::IsFolder((data + "/Skins").c_str())) return data + "/Skins";
  const IAudioPluginDataPath* paths = mConnections.GetDataPath();
  const char* user = paths != nullptr ? paths->GetUserDataFolder() : nullptr;
  if (user != nullptr && user[0] != '\0' && System::IsFolder((std::string(user) + "/Skins").c_str()))
    return std::string(user) + "/Skins";
  return std::string();
}

// Tests run from the file itself to its place, on the resolved path, so the folder checks judge
// where the file really lies and not how the path was spelled. OpenSkinFile asks this before each
// load, and ChooseSkin before it offers the current path.
bool CEditorSkinLoader::IsSkinFileAllowed(const char* path) const {
  if (path == nullptr || path[0] == '\0') return false;
  const std::string real = GetRealPath(path);
  struct stat info {};
  // Only regular files: a FIFO or a device would block the parser.
  if (real.empty() || stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const std::string factory = GetFactorySkinPath();
  // Compared before the ending is tested, so the factory skin may load whatever its extension and
  // wherever it is installed.
  if (!factory.empty() && GetRealPath(factory.c_str()) == real) return true;
  if (!EndsWithXML(real)) return false;
  const std::string data = GetDataFolder();
  if (IsInside(real, data.c_str())) return true;
  const IAudioPluginDataPath* paths = mConnections.GetDataPath();
  if (paths != nullptr && IsInside(real, paths->GetUserDataFolder())) return true;
  // Reached only by ".xml" files: picking a file in the chooser lifts the folder rule, not the
  // rule on the ending.
  return CPickedFiles::GetShared().Contains(EPickedKind::kSkin, real.c_str());
}

void CEditorSkinLoader::ShowSkinMessage(const char* text, const char* title, bool error) {
  if (error)
    GUI::GUIUtils::ShowErrorMessageBox(mIsolation.GetOwnerWindow(), text, title);
  else
    GUI::GUIUtils::ShowInfoMessageBox(mIsolation.GetOwnerWindow(), text, title);
}

void CEditorSkinLoader::ReportRefusedSkin(const char* path) {
  // A file that is not there is what the fall-back chain's own message says.
  const std::string real = path != nullptr ? GetRealPath(path) : std::string();
  struct stat info {};
  // A null path ends here too, since its resolved path is empty; below this line path can be used
  // without another test.
  if (real.empty() || stat(real.c_str(), &info) != 0) return;
  std::string text = "The skin \u201C" + GUI::ControlLook::MakeValidUtf8(path) + "\u201D was not loaded: ";
  // The same order as in IsSkinFileAllowed, so the reason given is the first test that failed.
  if (!S_ISREG(info.st_mode)) {
    text += "it is not a file.";
  } else if (!EndsWithXML(real)) {
    text += "skin files end in \u201C.xml\u201D.";
  } else {
    // Named so the user knows where to put it (or to pick it in the skin chooser).
    const std::string data = GetDataFolder();
    const IAudioPluginDataPath* paths = mConnections.GetDataPath();
    const char* user = paths != nullptr ? paths->GetUserDataFolder() : nullptr;
    text += "skins load only from the plug-in's data folder";
    if (!data.empty()) text += " (" + GUI::ControlLook::MakeValidUtf8(data.c_str()) + ")";
    text += " and the user folder";
    if (user != nullptr && user[0] != '\0') text += " (" + GUI::ControlLook::MakeValidUtf8(user) + ")";
    text += ", or from a file picked in the skin chooser.";
  }
  ShowSkinMessage(text.c_str(), "Skin Not Loaded", true);
}

// The old window goes before the path is checked, so even a refused path leaves no skin open. Each
// early return skips the later steps: OnSkinOpened is called only after the window has really
// opened.
bool CEditorSkinLoader::OpenSkinFile() {
  if (mSkinWindow.IsCreated()) mSkinWindow.Destroy();
  mSteps.OnSkinClosed();
  const char* path = GetSkinPath();
  if (!IsSkinFileAllowed(path)) {
    ReportRefusedSkin(path);
    return false;
  }
  Containers::CNamedAttributes& defines = mSkinWindow.GetUIElementsHandler().GetSkinDefines();
  // Three layers go into the same variables, and a later one replaces equal names: the plug-in's,
  // then the steps', then the editor's. Changing this order changes which value the skin sees.
  AppEngine::DefinePluginVariables(mConnections, defines);
  mSteps.OnSkinDefines(defines);
  CopyDefines(mEditorDefines, defines);
  // The skin may host a VST plug-in; the type is known before the pre-parse asks for it.
  IAudioPluginModel* pluginModel = mConnections.GetPluginModel();
  mSkinWindow.GetUIElementsHandler().GetHandler().GetModelFactory().AddCustomActionFactory(
      PluginHost::kLoadPluginActionType,
      new PluginHost::CLoadAudioPluginActionFactory(mSkinWindow, mSkinWindow.GetSkinData(), nullptr,
                                                    pluginModel != nullptr ? pluginModel->GetGlobalModel() : nullptr,
                                                    mConnections.GetFlags().mayHostPlugins),
      1);
  AppEngine::ISkinModelExposure* exposure = mSkinWindow.PreParseSkin(path);
  if (exposure == nullptr) return false;
  mSteps.OnSkinPreParsed(*exposure);
  if (!mSkinWindow.OpenSkin(&mIsolation, path, true)) return false;
  mSteps.OnSkinOpened();
  return true;
}

void CEditorSkinLoader::SetSkinDefine(const char* name, const char* value) {
  if (name == nullptr || name[0] == '\0') return;
  // Only remembered here; OpenSkinFile copies it into the skin's variables, so a change shows with
  // the next load. A null value is stored as "".
  mEditorDefines.SetValue(name, value != nullptr ? value : "");
}

bool CEditorSkinLoader::AddCustomActionFactory(const char* name, AppEngine::ICustomActionFactory* factory,
                                               int ownership) {
  return mSkinWindow.GetUIElementsHandler().GetHandler().GetModelFactory().AddCustomActionFactory(name, factory,
                                                                                                  ownership);
}

bool CEditorSkinLoader::RegisterCustomWidget(const char* name, const AppEngine::ICustomWidgetFactory* factory,
                                             int ownership) {
  return mSkinWindow.GetUIElementsHandler().RegisterCustomWidget(name, factory, ownership);
}

void CEditorSkinLoader::PostSetPresetSkin() {
  // The command is bound to this object, which must still exist when the command runs.
  mHandOff.InvokeAsync(new Core::TCommand<CEditorSkinLoader>(this, &CEditorSkinLoader::SetPresetSkin), true);
}

void CEditorSkinLoader::PostUseGlobalSkin() {
  mHandOff.InvokeAsync(new Core::TCommand<CEditorSkinLoader>(this, &CEditorSkinLoader::UseGlobalSkin), true);
}

// A failed file leads back to the dialog, which then starts at that file if it is allowed. On
// cancel mSkinPath still names the last file that failed, and SetPresetSkin relies on that to
// notice that a skin was closed.
bool CEditorSkinLoader::ChooseSkin() {
  for (;;) {
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle(mUseDefault ? "Choose global skin" : "Choose skin for current preset");
    dialog.SetFileTypes("Skin Files (*.xml)", "*.xml");
    // A path a state named but may not load is never offered back: selected, it would load and count as picked.
    const char* current = GetSkinPath();
    if (IsSkinFileAllowed(current))
      dialog.SetInitialFile(current);
    else
      dialog.SetInitialFolder(GetSkinsFolder().c_str());
    char* chosen = nullptr;
    if (!dialog.DoModal(&mIsolation, chosen)) return false;
    const std::unique_ptr<char[]> owner(chosen);
    // Picked here by the user: a state naming it later may load it.
    CPickedFiles::GetShared().Add(EPickedKind::kSkin, chosen);
    mSkinPath = Core::CCharString(chosen);
    if (OpenSkinFile()) return true;
    ShowSkinMessage(kSkinErrorText, kErrorTitle, true);
  }
}

// The order is the current path, a file from the chooser, the global skin if a preset's own skin
// had failed, and last the factory skin. For example, a preset skin that fails with the chooser
// cancelled tries the global skin, and only if that fails too the factory one.
bool CEditorSkinLoader::LoadSkin() {
  if (GetSkinPath()[0] == '\0' || mUseDefault) {
    mUseDefault = true;
    TakeGlobalSkinPath();
    // Still empty when there are no global settings to ask; the data path may know a factory skin
    // even then.
    if (GetSkinPath()[0] == '\0') mSkinPath = Core::CCharString(GetFactorySkinPath().c_str());
  }
  if (OpenSkinFile()) return true;
  ShowSkinMessage(kSkinErrorText, kErrorTitle, true);
  const bool chosen = ChooseSkin();
  if (!chosen) {
    bool loaded = false;
    // Skipped when the global skin was the one that just failed: trying it again would gain
    // nothing.
    if (!mUseDefault) {
      mUseDefault = true;
      ShowSkinMessage("Loading global skin.", "Information", false);
      TakeGlobalSkinPath();
      loaded = OpenSkinFile();
      if (!loaded)
        ShowSkinMessage("Could not load global skin. Loading factory default skin instead.", kErrorTitle, true);
    }
    if (!loaded) {
      // Without settings and data path the factory path is "", which would wipe the current path;
      // the last attempt then repeats the path already set.
      if (mConnections.GetDefaultSettings() != nullptr || mConnections.GetDataPath() != nullptr)
        mSkinPath = Core::CCharString(GetFactorySkinPath().c_str());
      if (!OpenSkinFile()) {
        ShowSkinMessage("Could not load factory default skin. Please reinstall the software.", kErrorTitle, true);
        return false;
      }
    }
  }
  // Only a skin the user chose becomes the global one: a global skin that failed for a while (a drive not
  // mounted) stays in the settings when the factory skin stands in for it.
  IAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings();
  if (chosen && mUseDefault && settings != nullptr) {
    std::unique_ptr<char[]> global(settings->GetSkinFile());
    // Settings are written only when the path differs, so choosing the skin they already name
    // causes no save.
    if (global == nullptr || std::strcmp(global.get(), GetSkinPath()) != 0) {
      settings->SetSkinFile(GetSkinPath());
      settings->Save();
    }
  }
  return true;
}

void CEditorSkinLoader::SetPresetSkin() {
  // Copied, because GetSkinPath points into mSkinPath, which the chooser replaces.
  const std::string previousPath = GetSkinPath();
  const bool previousUseDefault = mUseDefault;
  // Read before any attempt, since the reload destroys the window that has this position.
  const Core::C2DPoint position = mSkinWindow.GetPosition();
  // Cleared before the chooser runs, which takes its title from this flag; it is put back below
  // when nothing was loaded.
  mUseDefault = false;
  bool loaded = ChooseSkin();
  if (!loaded && previousPath != GetSkinPath()) {
    // A chosen file failed before the user gave up: back to the skin that ran.
    mSkinPath = Core::CCharString(previousPath.c_str());
    loaded = LoadSkin();
  }
  if (!loaded) {
    mUseDefault = previousUseDefault;
    return;
  }
  mUseDefault = false;
  mSkinWindow.SetPosition(position);
  mSteps.OnPresetSkinChanged();
  if (Serialization::IHistoryManager* history = mConnections.GetHistoryManager()) history->Store();
}

void CEditorSkinLoader::UseGlobalSkin() {
  // Already following the global skin: no reload and no new history entry.
  if (mUseDefault) return;
  const std::string previousPath = GetSkinPath();
  mUseDefault = true;
  TakeGlobalSkinPath();
  // The preset's own file is the global one, so switching the flag is enough and the skin is not
  // reloaded.
  if (previousPath == GetSkinPath()) return;
  LoadSkin();
  mSteps.OnPresetSkinChanged();
  if (Serialization::IHistoryManager* history = mConnections.GetHistoryManager()) history->Store();
}

}  // namespace Orvel::Audio::Plugin
