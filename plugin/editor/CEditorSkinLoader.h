#pragma once
// Choosing, loading and reloading the editor's skin: the skin path and whether it follows the global skin, one
// attempt at a path, the chooser, the fall-back chain with its messages, the two skin commands of the main menu,
// and what every load gives the skin (the editor's variables, custom action and widget kinds). The editor joins
// each load through its steps. GUI thread, under the editor's lock, unless said otherwise.
#include <string>

#include "core/attributes/CNamedAttributes.h"
#include "core/string/CCharString.h"

namespace Orvel::AppEngine {
class CGUISkinWindow;
class ICustomActionFactory;
class ICustomWidgetFactory;
class ISkinModelExposure;
}  // namespace Orvel::AppEngine
namespace Orvel::GUI {
class CIsolationWidget;
class CRunLoopThreadInvoker;
}  // namespace Orvel::GUI

namespace Orvel::Audio::Plugin {
class CGUIConnections;

// What the editor adds to every load, called in this order.
class IEditorSkinLoadSteps {
 public:
  // The previous skin's window is gone: what was made for it goes too.
  virtual void OnSkinClosed() = 0;
  virtual void OnSkinDefines(Containers::INamedAttributes& defines) = 0;
  // The objects the skin asks for are exposed now.
  virtual void OnSkinPreParsed(AppEngine::ISkinModelExposure& exposure) = 0;
  virtual void OnSkinOpened() = 0;
  // The user gave the preset another skin (or took the global one back).
  virtual void OnPresetSkinChanged() = 0;

 protected:
  ~IEditorSkinLoadSteps() = default;
};

class CEditorSkinLoader {
 public:
  // None is owned. Messages and the chooser open over the isolating view; the menu's commands are handed off.
  CEditorSkinLoader(IEditorSkinLoadSteps& steps, const CGUIConnections& connections,
                    AppEngine::CGUISkinWindow& skinWindow, GUI::CIsolationWidget& isolation,
                    GUI::CRunLoopThreadInvoker& handOff)
      : mSteps(steps), mConnections(connections), mSkinWindow(skinWindow), mIsolation(isolation), mHandOff(handOff) {}
  CEditorSkinLoader(const CEditorSkinLoader&) = delete;
  CEditorSkinLoader& operator=(const CEditorSkinLoader&) = delete;

  // The skin file the next load tries ("" before any choice).
  const char* GetSkinPath() const { return mSkinPath.GetText() != nullptr ? mSkinPath.GetText() : ""; }
  bool IsUsingGlobalSkin() const { return mUseDefault; }
  // The choice alone; nothing loads.
  void SetSkinPath(const char* path) { mSkinPath = Core::CCharString(path != nullptr ? path : ""); }
  void SetUsingGlobalSkin(bool global) { mUseDefault = global; }
  // The connected settings' global skin, "" without one (the next load then falls back).
  void TakeConnectedSkinPath();
  // The global skin from the global settings (the factory default when they name none); unchanged without them.
  void TakeGlobalSkinPath();
  // What TakeGlobalSkinPath would take; false without global settings.
  bool FindGlobalSkinPath(std::string& path) const;
  std::string GetFactorySkinPath() const;

  // The folder "skinFile" is stored relative to: the one holding "Legal" and "Skins" ("" when unknown).
  std::string GetDataFolder() const;
  // A regular ".xml" file inside the data or user data folder, a factory default skin, or a skin the user picked
  // here.
  bool IsSkinFileAllowed(const char* path) const;
  // Where the chooser starts when the current path may not be offered: the data folder's "Skins", else the
  // user's ("" when neither exists).
  std::string GetSkinsFolder() const;

  // The fall-back chain with its messages; true when some skin runs at the end.
  bool LoadSkin();
  // Until a chosen file loads (true) or the user cancels (false).
  bool ChooseSkin();
  // One attempt at the current skin path.
  bool OpenSkinFile();
  // The main menu's two commands, and their posts: the reload runs once the menu has returned.
  void SetPresetSkin();
  void UseGlobalSkin();
  void PostSetPresetSkin();
  void PostUseGlobalSkin();

  // On the skin window's factories and variables; an editor variable wins over the plug-in's and the steps'.
  void SetSkinDefine(const char* name, const char* value);
  bool AddCustomActionFactory(const char* name, AppEngine::ICustomActionFactory* factory, int ownership);
  bool RegisterCustomWidget(const char* name, const AppEngine::ICustomWidgetFactory* factory, int ownership);

 private:
  void ShowSkinMessage(const char* text, const char* title, bool error);
  // Tells why a skin path that exists may not load (its folder, its kind).
  void ReportRefusedSkin(const char* path);

  IEditorSkinLoadSteps& mSteps;
  const CGUIConnections& mConnections;
  AppEngine::CGUISkinWindow& mSkinWindow;
  GUI::CIsolationWidget& mIsolation;
  GUI::CRunLoopThreadInvoker& mHandOff;
  Core::CCharString mSkinPath;
  bool mUseDefault = true;
  Containers::CNamedAttributes mEditorDefines;
};

}  // namespace Orvel::Audio::Plugin
