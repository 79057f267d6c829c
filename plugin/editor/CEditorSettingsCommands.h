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
class CEditorSkinLoader;
class CEditorState;
class CGUIConnections;
class CPluginSettingsDialog;

// Runs the boxes the commands build; tests answer them instead.
class IEditorDialogRunner {
 public:
  // Over the editor's window with its remembered state; true for "Ok".
  virtual bool RunSettingsDialog(CPluginSettingsDialog& dialog, const Serialization::IReadDataStream& state) = 0;
  // False when the box's window could not be made.
  virtual bool RunSkinAboutBox(AppEngine::CGUISkinAboutDialog& box) = 0;

 protected:
  ~IEditorDialogRunner() = default;
};

class CEditorSettingsCommands final : public IEditorDialogRunner {
 public:
  // None is owned; the skin loader keeps the skin choice and the editor state the modified flag and the change
  // reports.
  CEditorSettingsCommands(CEditorSkinLoader& skinLoader, CEditorState& state, const CGUIConnections& connections,
                          AppEngine::CGUISkinWindow& skinWindow, GUI::CIsolationWidget& isolation)
      : mSkinLoader(skinLoader),
        mState(state),
        mConnections(connections),
        mSkinWindow(skinWindow),
        mIsolation(isolation) {}
  CEditorSettingsCommands(const CEditorSettingsCommands&) = delete;
  CEditorSettingsCommands& operator=(const CEditorSettingsCommands&) = delete;

  // Who runs the boxes the commands build: null, as at first, for the two runs below. Not owned.
  void SetDialogRunner(IEditorDialogRunner* runner) { mRunner = runner != nullptr ? runner : this; }

  void ShowAbout();
  std::string GetAboutTitle() const;
  std::string GetAboutText() const;
  // Opens the box over the editor's window and runs it; false when its window could not be made.
  bool RunSkinAboutBox(AppEngine::CGUISkinAboutDialog& box) override;
  void ShowPresetSettings();
  void ShowGlobalSettings();
  // Opens the dialog over the editor's window with its remembered state and runs it; true for "Ok".
  bool RunSettingsDialog(CPluginSettingsDialog& dialog, const Serialization::IReadDataStream& state) override;
  const Serialization::CMemDataObject& GetPresetSettingsState() const { return mPresetSettingsState; }
  const Serialization::CMemDataObject& GetGlobalSettingsState() const { return mGlobalSettingsState; }

 private:
  IEditorDialogRunner* mRunner = this;
  CEditorSkinLoader& mSkinLoader;
  CEditorState& mState;
  const CGUIConnections& mConnections;
  AppEngine::CGUISkinWindow& mSkinWindow;
  GUI::CIsolationWidget& mIsolation;
  Serialization::CMemDataObject mPresetSettingsState;
  Serialization::CMemDataObject mGlobalSettingsState;
};

}  // namespace Orvel::Audio::Plugin
