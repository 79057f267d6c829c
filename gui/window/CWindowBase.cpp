#include "gui/window/CWindowBase.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gui/controls/KeyViewLoop.h"
#include "gui/events/CDummyEvent.h"
#include "gui/events/CInputEvents.h"
#include "gui/native/CNativeHost.h"
#include "gui/native/CWidget.h"
#include "gui/native/ViewDispatch.h"
#include "gui/views/CViewNode.h"
#include "gui/window/CWindowBaseImpl.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"
#include "platform/runloop/CRunLoopTimerProvider.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/windowing/WindowUtils.h"

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
namespace Utils = PlatformGUIUtils;

// A closed window's X window and view tree, freed at the next turn of the run loop: the close may come
// from one of the window's own event handlers, which still run on them.
class CRetiredWindow final : public Core::ICommand {
 public:
  CRetiredWindow(std::unique_ptr<CViewNode> root, std::unique_ptr<CNativeHost> host)
      : mRoot(std::move(root)), mHost(std::move(host)) {}
  void Execute() override { mHost.reset(); }

 private:
  std::unique_ptr<CViewNode> mRoot;  // outlives the host, which detaches from it
  std::unique_ptr<CNativeHost> mHost;
};

namespace {

// The windows alive now, so a child finds its parent and a parent its children.
std::vector<CWindowBase*>& LiveWindows() {
  static std::vector<CWindowBase*> windows;
  return windows;
}

// Posted for the next round; FinishClose may have retired it already.
class CRetireCommand final : public Core::ICommand {
 public:
  explicit CRetireCommand(std::shared_ptr<CRetiredWindow> retired) : mRetired(std::move(retired)) {}
  void Execute() override { mRetired->Execute(); }

 private:
  std::shared_ptr<CRetiredWindow> mRetired;
};

WindowSystem::EWindowKind KindOf(int style) {
  if (style == CWindowBase::kWindowStyle) return WindowSystem::EWindowKind::kWindow;
  return (style & 2) ? WindowSystem::EWindowKind::kClosablePanel : WindowSystem::EWindowKind::kPanel;
}

// A window of ours, or null.
WindowSystem::WindowHandle OwnWindow(WindowSystem::WindowHandle handle) {
  return WindowSystem::IsOwnWindow(handle) ? handle : nullptr;
}

}  // namespace

WindowSystem::WindowHandle CWindowBase::Impl::OwnHandle() const {
  return OwnWindow(window->GetNativeHandle());
}

CWindowBase::CWindowBase() : mImpl(std::make_unique<Impl>(this)) {
  LiveWindows().push_back(this);
}

CWindowBase::~CWindowBase() {
  *mImpl->alive = false;
  auto& live = LiveWindows();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  for (CWindowBase* other : live)
    if (other->mImpl->childOf == this) other->mImpl->childOf = nullptr;
  UnsubscribeContent();
  if (IsCreated()) {
    WindowSystem::WindowHandle own = mImpl->OwnHandle();
    StopNotifications();
    SetWindowHandle(nullptr);
    if (mImpl->host) mImpl->host->Show(false);
    WindowSystem::NotifyWindowClosing(own);
  }
  if (mImpl->host) {
    if (CRunLoop* loop = CRunLoop::GetCurrent()) {
      loop->Post(new CRetiredWindow(std::move(mImpl->root), std::move(mImpl->host)), true);
    } else {
      mImpl->host.reset();
    }
  }
}

System::ITimerProvider* CWindowBase::GetTimerProvider() {
  return &mImpl->timers;
}

System::IThreadInvoker* CWindowBase::GetThreadInvoker() {
  return &mImpl->invoker;
}

std::shared_ptr<const bool> CWindowBase::GetAliveToken() const {
  return mImpl->alive;
}

void CWindowBase::BindToCurrentThread() {
  CRunLoop* loop = CRunLoop::GetCurrent();
  mImpl->invoker.SetThread(loop);
  mImpl->timers.SetRunLoop(loop);
}

Core::ViewHandle CWindowBase::GetContentView() const {
  return IsCreated() ? mImpl->root.get() : nullptr;
}

bool CWindowBase::CreateNativeWindow(WindowSystem::WindowHandle parent, int style) {
  if (IsCreated()) Close();
  // The stored state, read before the window exists.
  const std::string title = GetTitle();
  const float opacity = GetOpacity();
  C2DSize size = GetRequestedSize();
  if (size.width <= 0 || size.height <= 0) {
    const IWidget* content = GetContent();
    size = content ? content->GetSize() : C2DSize();
  }
  size = C2DSize(std::max(size.width, 1), std::max(size.height, 1));
  const C2DRectangle rect(GetStoredPosition(), size);

  auto root = std::make_unique<CViewNode>(C2DRectangle(C2DPoint(), size));
  std::unique_ptr<CNativeHost> host =
      CNativeHost::Create(WindowSystem::WindowId::kNone, rect, root.get(), nullptr, false);
  if (host) {
    mImpl->root = std::move(root);
    mImpl->host = std::move(host);
    SetWindowHandle(mImpl->host->GetWindowHandle());
    StoreSize(size);
    mImpl->lastPosition = rect.GetOrigin();
    BindToCurrentThread();
    mImpl->host->SetListener(mImpl.get());
    const WindowSystem::WindowHandle own = mImpl->OwnHandle();
    WindowSystem::SetWindowKind(own, KindOf(style));
    SetParentWindow(parent, false);
    Utils::SetWindowTitle(own, title.c_str());
    Utils::SetWindowAlpha(own, opacity);
    AttachContent();
    // A default chosen before the window existed takes effect now that its buttons sit in the window.
    CDefaultButtonManager* buttons = GetDefaultButtonManager();
    if (IButton* button = buttons->GetDefaultButton()) buttons->SetDefaultButton(button);
    if (IsVisible()) mImpl->host->Show(true);
  }
  COpenEvent open(rect);
  if (!OnOpenWindow(open)) {
    Close();
    return false;
  }
  return IsCreated();
}

IWidget* CWindowBase::GetContent() {
  return GetContentHolder().Get();
}

void CWindowBase::SetContent(IWidget* widget, bool owned) {
  UnsubscribeContent();
  // The old content's view leaves the window (an owned widget is deleted just below).
  IWidget* old = GetContent();
  if (old && old != widget && mImpl->root)
    if (CViewNode* node = CViewNode::FromHandle(old->GetNativeHandle()))
      if (node->GetSuperview() == mImpl->root.get()) node->RemoveFromSuperview();
  GetContentHolder().Set(widget, owned ? 1 : 0);
  AttachContent();
}

void CWindowBase::AttachContent() {
  IWidget* widget = GetContent();
  if (!widget) return;
  if (IsCreated()) {
    // A widget without a view gets one in the window now.
    auto* native = dynamic_cast<CWidget*>(widget);
    if (native && !native->IsCreated()) native->Create(mImpl->root.get());
    if (CViewNode* node = CViewNode::FromHandle(widget->GetNativeHandle())) {
      if (node->GetSuperview() != mImpl->root.get()) mImpl->root->AddSubview(node);
      widget->SetPosition(C2DPoint());
      const C2DSize size = widget->GetSize();
      if (size.width > 0 && size.height > 0) CWindowBase::SetSize(size);
      node->SetNeedsDisplay();
    }
  }
  if (mImpl->subscribedTo != widget) {
    widget->GetSizeChangedEvent().AddListener(GetContentSizeCommand());
    if (auto* root = dynamic_cast<CWidgetRoot*>(widget)) root->GetDestroyEvent()->AddListener(&mImpl->contentGone);
    mImpl->subscribedTo = widget;
  }
}

void CWindowBase::UnsubscribeContent() {
  IWidget* widget = mImpl->subscribedTo;
  if (!widget) return;
  mImpl->subscribedTo = nullptr;
  Core::ICommand* command = GetContentSizeCommand();
  widget->GetSizeChangedEvent().RemoveListener(command, false);
  if (auto* root = dynamic_cast<CWidgetRoot*>(widget)) {
    Core::ICommand* gone = &mImpl->contentGone;
    root->GetDestroyEvent()->RemoveListener(gone, false);
  }
}

void CWindowBase::SetSize(const C2DSize& size) {
  const C2DSize before = GetSize();
  CWindowRoot::SetSize(size);
  if (IsCreated() && !(GetSize() == before)) Resized();
}

void CWindowBase::SetPosition(const C2DPoint& position) {
  const C2DPoint before = mImpl->lastPosition;
  CWindowRoot::SetPosition(position);
  if (IsCreated() && !(GetPosition() == before)) Moved(before);
}

void CWindowBase::Move(const Core::C2DVector& displacement) {
  const C2DPoint before = mImpl->lastPosition;
  CWindowRoot::Move(displacement);
  if (IsCreated() && !(GetPosition() == before)) Moved(before);
}

void CWindowBase::Resized() {
  const auto alive = mImpl->alive;
  const C2DSize size = GetSize();
  mImpl->lastPosition = GetPosition();
  if (mImpl->root) mImpl->root->SetFrame(C2DRectangle(C2DPoint(), size));
  // The content fills the client area, as it does when the window manager resizes the window.
  IWidget* content = GetContent();
  if (content && content->IsCreated() && !(content->GetSize() == GetClientSize())) content->SetSize(GetClientSize());
  if (!*alive) return;
  OnResized();
  NotifyFrameChanged();
  NotifySizeChanged();
  if (!*alive) return;
  CDummyEvent dummy;
  NotifyInput(dummy);
}

void CWindowBase::Moved(const C2DPoint& before) {
  const auto alive = mImpl->alive;
  const C2DPoint now = GetPosition();
  mImpl->lastPosition = now;
  OnMoved();
  NotifyFrameChanged();
  if (!*alive) return;
  CDummyEvent dummy;
  NotifyInput(dummy);
  // Child windows keep their place beside the parent.
  const Core::C2DVector delta(now.x - before.x, now.y - before.y);
  for (CWindowBase* other : std::vector<CWindowBase*>(LiveWindows())) {
    const auto& live = LiveWindows();
    if (std::find(live.begin(), live.end(), other) == live.end()) continue;
    if (other->mImpl->childOf == this && other->IsCreated()) other->Move(delta);
  }
}

WindowSystem::WindowHandle CWindowBase::GetOwnerWindow() const {
  if (mImpl->owner) return mImpl->owner;
  return mImpl->childOf ? mImpl->childOf->GetNativeHandle() : nullptr;
}

void CWindowBase::SetParentWindow(WindowSystem::WindowHandle parent, bool asChild) {
  WindowSystem::WindowHandle own = mImpl->OwnHandle();
  WindowSystem::DetachFromOwner(own);
  mImpl->owner = nullptr;
  mImpl->childOf = nullptr;
  WindowSystem::WindowHandle parentWindow = OwnWindow(parent);
  if (!parentWindow || !own || parentWindow == own) return;
  // Never below the window it belongs to.
  if (WindowSystem::IsKeptAbove(parentWindow)) WindowSystem::KeepAbove(own);
  if (asChild) {
    for (CWindowBase* other : LiveWindows())
      if (other != this && other->GetNativeHandle() == parent) mImpl->childOf = other;
    return;
  }
  WindowSystem::AttachToOwner(own, parentWindow, mImpl.get());
  if (WindowSystem::GetOwner(own) == parentWindow) mImpl->owner = parent;
}

void CWindowBase::StopNotifications() {
  if (mImpl->host) mImpl->host->SetListener(nullptr);
  UnsubscribeContent();
  SetParentWindow(nullptr, false);
}

void CWindowBase::OnNativeDestroy(INativeEvent&) {
  mImpl->invoker.SetThread(nullptr);
  mImpl->invoker.CancelAll();
}

void CWindowBase::Close() {
  if (!IsCreated()) return;
  const auto alive = mImpl->alive;
  WindowSystem::WindowHandle own = mImpl->OwnHandle();
  OnWillClose();
  if (!*alive || !IsCreated()) return;
  // The focused widget hears that it loses the focus while its window still exists (a text field
  // ends its edit and writes its text); a view merely leaving the tree would not tell it.
  if (CViewNode* focused = mImpl->root->GetFirstResponder())
    if (ViewDispatch::ResignFirstResponder(focused) && mImpl->root) mImpl->root->ClearFirstResponder();
  if (!*alive || !IsCreated()) return;
  // The windows this one owns close before it does.
  WindowSystem::NotifyWindowClosing(own);
  if (!*alive || !IsCreated()) return;
  if (IsCloseRequested()) {
    SetCloseRequested(false);
    NotifyUserClose();
    if (!*alive) return;
  }
  NotifyClose();
  if (!*alive) return;
  CDummyEvent dummy;
  OnNativeDestroy(dummy);
  if (!*alive || !IsCreated()) return;

  IWidget* content = GetContent();
  StopNotifications();
  for (CWindowBase* other : LiveWindows())
    if (other->mImpl->childOf == this) other->mImpl->childOf = nullptr;
  SetWindowHandle(nullptr);
  mImpl->host->Show(false);
  // The content's view goes with the window; the widget stays and gets a new view with the next one.
  if (content && content->IsCreated()) {
    CViewNode* node = CViewNode::FromHandle(content->GetNativeHandle());
    if (node && node->GetSuperview() == mImpl->root.get()) content->Destroy();
  }
  if (!*alive) return;
  if (content == GetContent()) AttachContent();  // keeps following its size while closed
  auto retired = std::make_shared<CRetiredWindow>(std::move(mImpl->root), std::move(mImpl->host));
  if (CRunLoop* loop = CRunLoop::GetCurrent()) {
    mImpl->retired = retired;
    loop->Post(new CRetireCommand(std::move(retired)), true);
  } else {
    retired->Execute();
  }
  NotifyInput(dummy);
}

void CWindowBase::FinishClose() {
  if (std::shared_ptr<CRetiredWindow> retired = mImpl->retired.lock()) retired->Execute();
  mImpl->retired.reset();
}

}  // namespace Orvel::GUI
