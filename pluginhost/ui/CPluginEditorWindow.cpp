/*
 * Shows an editor inside a frame window by giving it a foreign child window to draw into.
 * SetEditor creates the window, whose open event starts the idle timer and leads to OpenEditor;
 * the close event undoes both. Size changes come back through mSizeListener and resize the window
 * and the child view together. The editor pointer is only borrowed, so it has to stay valid until
 * it is replaced or this window is destroyed.
 */
#include "pluginhost/ui/CPluginEditorWindow.h"

#include <algorithm>
#include <cstdint>

#include "platform/windowing/WindowSystem.h"

namespace Orvel::Audio::PluginHost {

CPluginEditorWindow::CWindowEvents::~CWindowEvents() {
  StopIdle();
}

bool CPluginEditorWindow::CWindowEvents::OnOpen(const GUI::IWindowCreateEvent& /*event*/) {
  // A second open without a close in between keeps the running timer instead of adding another.
  if (mIdle == nullptr) {
    if (System::ITimerProvider* timers = mWindow->GetTimerProvider()) {
      mIdle = new Core::TCommand<CPluginEditorWindow>(mWindow, &CPluginEditorWindow::OnIdle);
      timers->AddTimer(kIdlePeriod, mIdle);
    }
  }
  return mWindow->OpenEditor();
}

void CPluginEditorWindow::CWindowEvents::OnClose(const GUI::IEvent& /*event*/) {
  mWindow->CloseEditor();
  StopIdle();
}

void CPluginEditorWindow::CWindowEvents::StopIdle() {
  if (mIdle == nullptr) return;
  if (System::ITimerProvider* timers = mWindow->GetTimerProvider()) {
    timers->RemoveTimer(mIdle, true);
  } else {
    delete mIdle;
  }
  // Cleared so that the calls from OnClose and both destructors can follow one another in any
  // order.
  mIdle = nullptr;
}

CPluginEditorWindow::CPluginEditorWindow()
    : mSizeListener(this, &CPluginEditorWindow::OnEditorSizeChanged), mEvents(this) {}

CPluginEditorWindow::~CPluginEditorWindow() {
  if (mEditor != nullptr) {
    // The listener goes first, so a size change reported while the editor closes no longer reaches
    // this window.
    mEditor->GetSizeChangedEvent().RemoveAllListener(&mSizeListener);
    CloseEditor();
    mEditor = nullptr;
  }
  // Done while the window object is still whole, because StopIdle asks it for the timer provider;
  // ~CWindowEvents runs later and then finds mIdle null.
  mEvents.StopIdle();
}

void CPluginEditorWindow::SetTitlePrefix(const char* text) {
  // A null prefix counts as an empty one, and an unchanged prefix leaves the title alone.
  if (mTitlePrefix == (text != nullptr ? text : "")) return;
  mTitlePrefix = text != nullptr ? text : "";
  ShowTitle();
}

void CPluginEditorWindow::ShowTitle() {
  Core::CCharString title(mTitlePrefix);
  title.Append(mPluginName);
  SetTitle(title.GetText());
}

bool CPluginEditorWindow::SetEditor(Plugin::IPluginEditor* editor, const DSP::IConstFilterProductInfo* info,
                                    GUI::WindowSystem::WindowHandle parent) {
  if (mEditor != nullptr) {
    mEditor->GetSizeChangedEvent().RemoveAllListener(&mSizeListener);
    CloseEditor();
    // Close runs CloseEditor a second time, so an editor has to accept repeated Close calls.
    if (IsCreated()) Close();
    mEditor = nullptr;
  }
  mEditor = editor;
  if (editor == nullptr) return false;
  editor->GetSizeChangedEvent().AddListener(&mSizeListener);
  // Stands in the title while the window is being created; the name replaces it afterwards, even
  // if creation failed.
  SetTitle("Loading...");
  const bool created = CreateWithParent(parent);
  mPluginName = info != nullptr ? info->GetName() : "Plug-In";
  ShowTitle();
  return created;
}

void CPluginEditorWindow::Close() {
  CloseEditor();
  CFrameWindow::Close();
}

Core::C2DSize CPluginEditorWindow::LimitEditorSize(const Core::C2DSize& size) {
  const Core::C2DSize limited = GUI::WindowSystem::IForeignChildWindow::Limit(size);
  // Each side is capped on its own, so a 5000 x 300 editor is shown at most 4096 wide and its
  // proportions may change.
  return {std::min(limited.width, kMaxEditorSide), std::min(limited.height, kMaxEditorSide)};
}

bool CPluginEditorWindow::OpenEditor() {
  if (mEditor == nullptr) return false;
  // The content view is ours, drawn into the X window; the editor gets an X window of its own over it.
  const GUI::WindowSystem::WindowId content = GUI::WindowSystem::GetWindowId(GetNativeHandle());
  if (content == GUI::WindowSystem::WindowId::kNone) return false;
  mView = GUI::WindowSystem::IForeignChildWindow::Create(
      content, Core::C2DRectangle({0, 0}, LimitEditorSize(mEditor->GetSize())));
  if (mView == nullptr) return false;
  const bool opened = mEditor->Open(mView->GetId());
  // The size is read again because opening may have changed it since the view was created.
  OnEditorSizeChanged();
  return opened;
}

void CPluginEditorWindow::CloseEditor() {
  if (mEditor != nullptr) mEditor->Close();
  // Only after the editor let go of it.
  mView.reset();
}

void CPluginEditorWindow::OnEditorSizeChanged() {
  if (mEditor == nullptr || !IsCreated()) return;
  const Core::C2DSize size = mEditor->GetSize();
  // A closed editor reports 0 x 0: the window keeps its size.
  if (size.width <= 0 || size.height <= 0) return;
  const Core::C2DSize limited = LimitEditorSize(size);
  SetSize(limited);
  if (mView != nullptr) mView->SetSize(limited);
}

void CPluginEditorWindow::OnIdle() {
  if (mEditor != nullptr) mEditor->Idle();
}

}  // namespace Orvel::Audio::PluginHost
