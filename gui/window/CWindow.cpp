/*
 * Opens a dialog at a light widget's place, closes it on Escape, runs it modally and centres
 * windows. Closing passes through OnNativeDestroy, which tells the events target before the base
 * shuts down the thread invoker. The modal run pumps the loop until that close, or the window's
 * loss, ends it.
 */
#include "gui/window/CWindow.h"

#include "gui/events/CDummyEvent.h"
#include "gui/light/ILightWidget.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/windowing/WindowUtils.h"

namespace Orvel::GUI {

CWindow::CWindow() : mEventsHandler(this), mKeyboardTarget(this) {}

void CWindow::OnNativeDestroy(INativeEvent& event) {
  const auto alive = GetAliveToken();
  CEvent close(&event);
  GetWidgetEventsTarget()->OnClose(close);
  // The OnClose handler may delete this window, so the base part runs only while the token still
  // reads true.
  if (*alive) CWindowBase::OnNativeDestroy(event);
}

bool CWindow::CreateInLightWidget(ILightWidget& light) {
  IWidget* host = light.GetHostWidget();
  if (!host) return false;
  // The tree's own coordinates made global: a window's position is a screen position.
  Core::C2DPoint position = light.GetAbsolutePosition();
  position += host->GetScreenPosition();
  // Set before creation, because CreateNativeWindow takes its rectangle from the stored position.
  SetPosition(position);
  return CreateInWidget(*host);
}

bool CWindow::OnWindowKey(const CInputMessage& message) {
  if (message.kind != EInputKind::kKeyDown || message.key != KeyCodes::kEscape || !IsCloseOnEscape()) return false;
  Close();
  return true;
}

void CWindow::RunModal() {
  CRunLoop* loop = CRunLoop::GetCurrent();
  const WindowSystem::WindowHandle own = GetNativeHandle();
  if (!loop || !WindowSystem::IsOwnWindow(own)) return;
  const auto alive = GetAliveToken();
  mModal = true;
  WindowSystem::BeginModal(own);
  // A window whose server or X window went away can never be closed by anyone: that ends the run too.
  WindowSystem::RunModalLoop(
      *loop, [this, alive, own] { return !*alive || !IsCreated() || !WindowSystem::IsWindowAlive(own); });
  WindowSystem::EndModal(own);
  if (!*alive) return;
  mModal = false;
  if (IsCreated()) Close();
  // Frees the retired view tree and host now instead of at the loop's next turn.
  FinishClose();
}

void CenterWindow(IWindow& window) {
  const Core::C2DSize screen = WindowSystem::GetScreenSize();
  const Core::C2DSize size = window.GetSize();
  if (screen.width <= 0 || !window.IsCreated()) return;
  // A 400 wide window on a 1920 wide screen lands at x = 760; one wider than the screen gets a
  // negative x.
  window.SetPosition(Core::C2DPoint((screen.width - size.width) / 2, (screen.height - size.height) / 2));
}

}  // namespace Orvel::GUI
