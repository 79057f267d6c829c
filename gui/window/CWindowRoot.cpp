/*
 * Keeps a window's state in fields and passes changes on to the platform window behind mWindow,
 * whose handle the derived class supplies through SetWindowHandle. While a handle is set, the
 * getters for position, size and title read the platform back into the fields, so a stale stored
 * value is replaced. Enable, Show and SetOpacity drop a repeated value before they notify.
 */
#include "gui/window/CWindowRoot.h"

#include "platform/windowing/WindowUtils.h"

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
namespace Utils = PlatformGUIUtils;

CWindowRoot::CWindowRoot() : mContentSizeCommand(this, &CWindowRoot::OnContentSizeChanged) {}

CWindowRoot::~CWindowRoot() {
  // Listeners run while mWindow and the content holder are still intact, but the derived parts are
  // already gone, so virtual calls they make end in this class.
  mDestroyProvider.Notify();
  mWindow = nullptr;
}

void CWindowRoot::Enable(bool enable) {
  if (enable == mEnabled) return;
  mEnabled = enable;
  mEnabledProvider.Notify();
}

void CWindowRoot::Show(bool show) {
  if (show == mVisible) return;
  mVisible = show;
  Utils::ShowWindow(mWindow, show);
  mVisibleProvider.Notify();
}

bool CWindowRoot::IsShown() const {
  return Utils::IsWindowVisible(mWindow);
}

void CWindowRoot::SetPosition(const C2DPoint& position) {
  mPosition = position;
  const C2DPoint current = GetPosition();
  // GetPosition has just overwritten mPosition with the window's present place, so the requested
  // one is stored again.
  mPosition = position;
  if (!(current == position) && mWindow) Utils::SetWindowPosition(mWindow, position);
}

void CWindowRoot::Move(const Core::C2DVector& displacement) {
  if (mWindow)
    Utils::MoveWindow(mWindow, displacement);
  else
    mPosition += displacement;
}

C2DPoint CWindowRoot::GetPosition() {
  if (mWindow) mPosition = Utils::GetWindowScreenPosition(mWindow);
  return mPosition;
}

void CWindowRoot::BringToFront() {
  Utils::BringWindowToFront(mWindow);
}

bool CWindowRoot::IsTransparent() const {
  return !Utils::IsWindowOpaque(mWindow);
}

void CWindowRoot::SetFocus(bool focus) {
  if (focus) Utils::MakeKeyWindow(mWindow);
}

bool CWindowRoot::HasFocus() const {
  return Utils::IsKeyWindow(mWindow);
}

void CWindowRoot::SetOpacity(float opacity) {
  // Not a number counts as fully opaque.
  float value = !(opacity <= 1.0f) ? 1.0f : opacity;
  // With this the value lies between 0 and 1: 1.7 was cut to 1 above, and -0.2 becomes 0 here.
  if (value < 0.0f) value = 0.0f;
  if (value == mOpacity) return;
  mOpacity = value;
  Utils::SetWindowAlpha(mWindow, value);
  mOpacityProvider.Notify();
}

void CWindowRoot::ShowOnTop() {
  Utils::ShowWindowOnTop(mWindow);
}

WindowSystem::WindowHandle CWindowRoot::GetOwnerWindow() const {
  return Utils::GetOwnerWindow(mWindow);
}

void CWindowRoot::SetTitle(const char* title) {
  mTitle = title ? title : "";
  Utils::SetWindowTitle(mWindow, mTitle.c_str());
}

const char* CWindowRoot::GetTitle() {
  // The returned pointer looks into mTitle, so a later GetTitle or SetTitle may invalidate it.
  if (mWindow) mTitle = Utils::GetWindowTitle(mWindow);
  return mTitle.c_str();
}

void CWindowRoot::SetSize(const C2DSize& size) {
  mSize = size;
  if (mWindow && !(Utils::GetWindowSize(mWindow) == size)) Utils::SetWindowSize(mWindow, size);
}

C2DSize CWindowRoot::GetSize() const {
  if (!mWindow) return C2DSize();
  // Without a window mSize is left alone above, because it still holds the size asked for at
  // creation.
  mSize = Utils::GetWindowSize(mWindow);
  return mSize;
}

void CWindowRoot::Destroy() {
  Utils::CloseWindow(mWindow);
}

C2DSize CWindowRoot::GetClientSize() const {
  return Utils::GetWindowClientSize(mWindow);
}

C2DRectangle CWindowRoot::GetClientRect() const {
  return C2DRectangle(C2DPoint(), GetClientSize());
}

void CWindowRoot::OnContentSizeChanged() {
  IWidget* content = GetContent();
  if (!content) return;
  const C2DSize client = GetClientSize();
  const C2DSize wanted = content->GetSize();
  const C2DSize window = GetSize();
  // The difference keeps the frame's share: a 420 by 330 window with a 400 by 300 client area and
  // content of 500 by 300 becomes 520 by 330.
  SetSize(C2DSize(window.width + (wanted.width - client.width), window.height + (wanted.height - client.height)));
}

}  // namespace Orvel::GUI
