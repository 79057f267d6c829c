#pragma once
// The window's own state, shared by CWindowBase.cpp and what the tests read of it.
#include <memory>

#include "core/commands/TCommand.h"
#include "core/geometry/C2DPoint.h"
#include "gui/controls/KeyViewLoop.h"
#include "gui/events/CInputEvents.h"
#include "gui/native/CNativeHost.h"
#include "gui/views/CViewNode.h"
#include "gui/window/CWindowBase.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"
#include "platform/runloop/CRunLoopTimerProvider.h"
#include "platform/windowing/WindowSystem.h"

namespace Orvel::GUI {

class CRetiredWindow;

struct CWindowBase::Impl final : public INativeHostListener, public WindowSystem::IOwnerObserver {
  explicit Impl(CWindowBase* self)
      : window(self), contentGone(this, &Impl::OnContentGone), alive(std::make_shared<bool>(true)) {}

  // Return for the default button and Tab for the focus order come before the window's own keys
  // (Escape). A button's click may delete the window: nothing is touched after it.
  bool OnUnhandledKey(const CInputMessage& message) override {
    if (message.kind == EInputKind::kKeyDown) {
      const CKeyEvent key(message);
      const Core::ViewHandle view = window->GetContentView();
      if (window->GetDefaultButtonManager()->HandleKeyDown(key, view) || KeyViewLoop::HandleKeyDown(key, view))
        return true;
    }
    return window->OnWindowKey(message);
  }
  void OnCloseRequest() override {
    if (!window->OnShouldClose()) return;
    window->SetCloseRequested(true);
    window->Close();
  }
  void OnGeometryChanged(bool moved, bool resized) override {
    if (resized) {
      window->Resized();
    } else if (moved) {
      window->Moved(lastPosition);
    }
  }
  void OnKeyWindowChanged() override { window->NotifyFocus(); }
  void OnOwnerClosing() override { window->OnOwnerClosed(); }

  // An unowned content widget deleted by its owner is forgotten, never used again. Its destroy event
  // also comes when only its view goes; the widget then still has it while the event runs.
  void OnContentGone() {
    if (!subscribedTo || subscribedTo->IsCreated()) return;
    subscribedTo = nullptr;
    window->GetContentHolder().Detach();
  }

  WindowSystem::WindowHandle OwnHandle() const;

  CWindowBase* window;
  std::unique_ptr<CViewNode> root;
  std::unique_ptr<CNativeHost> host;
  CRunLoopTimerProvider timers;
  CRunLoopThreadInvoker invoker;
  IWidget* subscribedTo = nullptr;
  Core::TCommand<Impl> contentGone;
  CWindowBase* childOf = nullptr;
  WindowSystem::WindowHandle owner = nullptr;
  Core::C2DPoint lastPosition;
  std::shared_ptr<bool> alive;
  // What the last close posted, until FinishClose or the next close.
  std::weak_ptr<CRetiredWindow> retired;
};

}  // namespace Orvel::GUI
