#include "plugin/editor/CAudioPluginSkinGUI.h"

#include <cstdint>
#include <memory>

#include "core/files/FileSystem.h"
#include "core/undo/IHistoryManager.h"
#include "gui/dialogs/DialogWindows.h"
#include "plugin/editor/CEditorRunLoop.h"
#include "plugin/paths/IAudioPluginDataPath.h"
#include "plugin/settings/IAudioPluginDefaultSettings.h"

// Last: Xlib's macros clash with names of the headers above.
#include "platform/x11/CXLibraryConnection.h"

namespace Orvel::Audio::Plugin {

namespace AudioPluginSkinGUIDetail {

// The root window of the library's display, or 0 without a server.
std::uintptr_t RootWindowId() {
  GUI::X11::CXLibraryConnection& library = GUI::X11::CXLibraryConnection::Get();
  std::shared_ptr<GUI::X11::CXConnection> connection = library.Acquire();
  if (!connection) return 0;
  const std::uintptr_t root = DefaultRootWindow(connection->GetDisplay());
  library.Release();
  return root;
}

}  // namespace AudioPluginSkinGUIDetail

CAudioPluginSkinGUI::CAudioPluginSkinGUI() = default;

CAudioPluginSkinGUI::~CAudioPluginSkinGUI() {
  {
    Core::CAutoLock lock(mLock);
    DestroyViews();
    SetConnections(nullptr);
  }
  if (mUsesRunLoop) CEditorRunLoop::Get().Release();
  mUsesRunLoop = false;
}

void CAudioPluginSkinGUI::SetConnections(const IPluginGUIConnections* connections) {
  Core::CAutoLock lock(mLock);
  DestroyViews();
  mConnections.CopyFrom(connections);
  mSkinWindow.SetEditHistory(connections != nullptr ? mConnections.GetHistoryManager() : nullptr);
  // The global skin; without one (or without settings) the open falls back to the data folder's default.
  mSkinPath = Core::CCharString("");
  if (IAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings()) {
    std::unique_ptr<char[]> path(settings->GetSkinFile());
    if (path != nullptr) mSkinPath = Core::CCharString(path.get());
  }
}

bool CAudioPluginSkinGUI::Open(void* parent) {
  if (parent == nullptr) return false;
  Core::CAutoLock lock(mLock);
  // The host attaches the editor again, maybe to another window: the views move, the skin stays loaded.
  if (mIsolation.IsCreated() && mSkinWindow.IsCreated() && mIsolation.MoveToForeignParent(parent)) {
    mIsolation.SetSize(mSkinWindow.GetSize());
    mSkinWindow.ReapplyOpacity();
    return true;
  }
  // Views lost with a window the host destroyed are made again.
  DestroyViews();
  OpenIn(parent);
  return true;
}

bool CAudioPluginSkinGUI::OpenHidden() {
  Core::CAutoLock lock(mLock);
  if (mIsolation.IsCreated()) return true;
  const std::uintptr_t root = AudioPluginSkinGUIDetail::RootWindowId();
  if (root == 0) return false;
  return OpenIn(reinterpret_cast<void*>(root));
}

bool CAudioPluginSkinGUI::OpenIn(void* parent) {
  if (!mUsesRunLoop) {
    // The thread that first opens an editor of this library becomes its GUI thread.
    mUsesRunLoop = CEditorRunLoop::Get().Acquire() != nullptr;
    GUI::Dialogs::InstallDialogWindows();
  }
  // Not empty: an X window needs a size; the skin's follows once it is loaded.
  mIsolation.SetPosition(Core::C2DPoint(0, 0));
  constexpr int kSide = static_cast<int>(AppEngine::CGUISkinWindow::kEmptySkinSide);
  mIsolation.SetSize(Core::C2DSize(kSide, kSide));
  mIsolation.Show(false);
  if (!mIsolation.Create(parent)) return false;
  mSkinWindow.GetSizeChangedEvent().AddListener(&mSizeListener);
  mSizeListening = true;
  LoadSkin();
  mIsolation.SetSize(mSkinWindow.GetSize());
  mIsolation.BringToFront();
  if (Serialization::IHistoryManager* history = mConnections.GetHistoryManager()) history->UpdateCurrent();
  return true;
}

void CAudioPluginSkinGUI::LoadSkin() {
  const char* path = GetSkinPath();
  if (path[0] == '\0' || !System::FileExists(path)) {
    const IAudioPluginDataPath* data = mConnections.GetDataPath();
    path = data != nullptr ? data->GetDefaultSkinFilePath() : "";
  }
  // Without a skin file the view stays empty; the fall-back chain and its boxes come with the skin choice.
  if (path == nullptr || path[0] == '\0' || !System::FileExists(path)) return;
  mSkinWindow.OpenSkin(&mIsolation, path, true);
}

void CAudioPluginSkinGUI::Close() {
  Core::CAutoLock lock(mLock);
  DestroyViews();
}

void CAudioPluginSkinGUI::DestroyViews() {
  if (mSizeListening) mSkinWindow.GetSizeChangedEvent().RemoveAllListener(&mSizeListener);
  mSizeListening = false;
  if (mSkinWindow.IsCreated()) mSkinWindow.Destroy();
  if (mIsolation.IsCreated()) mIsolation.Destroy();
}

void CAudioPluginSkinGUI::Show(bool show) {
  if (show != mIsolation.IsShown()) mIsolation.Show(show);
}

void CAudioPluginSkinGUI::SetRect(int left, int top, int right, int bottom) {
  const Core::C2DSize size(right - left, bottom - top);
  mIsolation.SetPosition(Core::C2DPoint(left, top));
  mIsolation.SetSize(size);
  mSkinWindow.SetSize(size);
}

void CAudioPluginSkinGUI::GetSize(int& width, int& height) const {
  const Core::C2DSize size = mSkinWindow.GetSize();
  width = static_cast<int>(size.width);
  height = static_cast<int>(size.height);
}

void* CAudioPluginSkinGUI::GetNativeView() const {
  return mIsolation.IsCreated() ? mIsolation.GetNativeHandle() : nullptr;
}

void CAudioPluginSkinGUI::OnSkinSizeChanged() {
  if (!mSkinWindow.IsCreated()) return;
  mIsolation.SetSize(mSkinWindow.GetSize());
  // Never from inside the skin window's own size change: the host hears of it from the run loop.
  if (System::IThreadInvoker* invoker = mIsolation.GetThreadInvoker()) invoker->InvokeAsync(&mSizeNotifier, false);
}

void CAudioPluginSkinGUI::Idle() {
  if (mUsesRunLoop) CEditorRunLoop::Get().Pump();
}

}  // namespace Orvel::Audio::Plugin
