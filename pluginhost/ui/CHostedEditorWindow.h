#pragma once
// Shows the hosted plug-in's editor in a window of its own: opens and closes it with the skin's show parameter,
// keeps its position in the skin's two position parameters and follows the skin's own window.
#include <memory>

#include "core/commands/TCommand.h"
#include "core/string/CCharString.h"
#include "platform/windowing/WindowHandles.h"
#include "pluginhost/ui/LoadPluginSkinObjects.h"

namespace Orvel::AppEngine {
class CGUISkinWindow;
class ISkinUI;
}  // namespace Orvel::AppEngine

namespace Orvel::Audio::PluginHost {
class CLoadAudioPluginAction;
class CPluginEditorWindow;

class CHostedEditorWindow {
 public:
  // The position that means "none set": the window is centred.
  static constexpr double kNoPosition = 9999999;

  // None is owned; displayPrefix is read when the window is made.
  CHostedEditorWindow(CLoadAudioPluginAction& action, LoadPluginSkinObjects& skin,
                      AppEngine::CGUISkinWindow& skinWindow, AppEngine::ISkinUI& skinData,
                      const Core::CCharString& displayPrefix);
  CHostedEditorWindow(const CHostedEditorWindow&) = delete;
  CHostedEditorWindow& operator=(const CHostedEditorWindow&) = delete;
  ~CHostedEditorWindow();

  void ToggleEditor();
  void CenterEditor();
  void ShowEditor(bool show, bool writeParam);
  void ShowEditorOrReportError(bool show, bool writeParam);
  void DeleteEditorWindow();
  void WriteShowEditor(double value, bool bracket);
  bool IsEditorShown() const;
  bool IsEditorOpen() const;
  CPluginEditorWindow* GetWindow() const { return mEditorWindow.get(); }

  // What the action attaches to the skin's objects.
  Core::ICommand* GetShowEditorListener() { return &mShowEditorListener; }
  Core::ICommand* GetPositionListener() { return &mPositionListener; }
  Core::ICommand* GetAliveListener() { return &mAliveListener; }
  Core::ICommand* GetSkinViewMovedListener() { return &mSkinViewMoved; }

 private:
  void OpenEditorWindow(GUI::WindowSystem::WindowHandle parent);
  void ApplyEditorPosition();
  void OnEditorWindowClosed();
  void OnEditorWindowMoved();
  void OnShowEditorParamChanged();
  void OnAliveChanged();
  void OnSkinViewMovedToWindow();
  bool IsAlive() const;

  using Listener = Core::TCommand<CHostedEditorWindow>;
  Listener mAliveListener{this, &CHostedEditorWindow::OnAliveChanged};
  Listener mShowEditorListener{this, &CHostedEditorWindow::OnShowEditorParamChanged};
  Listener mPositionListener{this, &CHostedEditorWindow::ApplyEditorPosition};
  Listener mSkinViewMoved{this, &CHostedEditorWindow::OnSkinViewMovedToWindow};

  CLoadAudioPluginAction& mAction;
  LoadPluginSkinObjects& mSkin;
  AppEngine::CGUISkinWindow& mSkinWindow;
  AppEngine::ISkinUI& mSkinData;
  const Core::CCharString& mDisplayPrefix;
  std::unique_ptr<CPluginEditorWindow> mEditorWindow;
  Listener mEditorClosedListener{this, &CHostedEditorWindow::OnEditorWindowClosed};
  Listener mEditorMovedListener{this, &CHostedEditorWindow::OnEditorWindowMoved};
  bool mShowEditorSync = true;
};

}  // namespace Orvel::Audio::PluginHost
