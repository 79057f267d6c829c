#pragma once
// The window a hosted plug-in's editor is shown in: the editor opens into a bare child window of
// ours when the window opens and closes with it, gets its idle calls every 50 ms while the window is
// open, and the window follows the editor's size and titles itself with a prefix and the plug-in's name.
#include <memory>

#include "core/commands/TCommand.h"
#include "core/string/CCharString.h"
#include "dsp/info/CFilterProductInfo.h"
#include "gui/window/CFrameWindow.h"
#include "platform/windowing/ForeignChildWindow.h"
#include "plugin/hosting/IPluginEditor.h"

namespace Orvel::Audio::PluginHost {

class CPluginEditorWindow : public GUI::CFrameWindow {
 public:
  static constexpr int kIdlePeriod = 50;
  // The largest editor side shown: our window keeps a back buffer of its size.
  static constexpr int kMaxEditorSide = 4096;

  class CWindowEvents : public GUI::CNativeWidgetEventsHandler {
   public:
    explicit CWindowEvents(CPluginEditorWindow* window) : CNativeWidgetEventsHandler(window), mWindow(window) {}
    CWindowEvents(const CWindowEvents&) = delete;
    CWindowEvents& operator=(const CWindowEvents&) = delete;
    ~CWindowEvents() override;

    // Starts the idle calls and opens the editor; false without one.
    bool OnOpen(const GUI::IWindowCreateEvent& event) override;
    // Closes the editor and stops the idle calls.
    void OnClose(const GUI::IEvent& event) override;
    void StopIdle();

   private:
    Core::ICommand* mIdle = nullptr;
    CPluginEditorWindow* mWindow;
  };

  CPluginEditorWindow();
  CPluginEditorWindow(const CPluginEditorWindow&) = delete;
  CPluginEditorWindow& operator=(const CPluginEditorWindow&) = delete;
  ~CPluginEditorWindow() override;

  void SetTitlePrefix(const char* text);
  // Closes the previous editor and its window, then opens this one in a new window under parent.
  // info (not kept) names the plug-in in the title. False for a null editor or a window that fails.
  bool SetEditor(Plugin::IPluginEditor* editor, const DSP::IConstFilterProductInfo* info,
                 GUI::WindowSystem::WindowHandle parent);
  Plugin::IPluginEditor* GetEditor() const { return mEditor; }
  // The window the editor draws into; null while closed.
  const GUI::WindowSystem::IForeignChildWindow* GetEditorView() const { return mView.get(); }

  // Closes the editor first.
  void Close() override;
  GUI::IWidgetEventsTarget* GetWidgetEventsTarget() override { return &mEvents; }

 private:
  friend class CWindowEvents;
  static Core::C2DSize LimitEditorSize(const Core::C2DSize& size);
  bool OpenEditor();
  void CloseEditor();
  void OnEditorSizeChanged();
  void OnIdle();
  void ShowTitle();

  Plugin::IPluginEditor* mEditor = nullptr;
  Core::TCommand<CPluginEditorWindow> mSizeListener;
  CWindowEvents mEvents;
  Core::CCharString mTitlePrefix;
  Core::CCharString mPluginName;
  std::unique_ptr<GUI::WindowSystem::IForeignChildWindow> mView;
};

}  // namespace Orvel::Audio::PluginHost
