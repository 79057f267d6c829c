#pragma once
// The common root of the native window classes: keeps the window's state before the platform window
// exists (the native window creates it from that state), forwards every change once it does, holds the
// content widget and resizes the window whenever the content changes size. GUI thread only.
#include <string>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/events/TArgEventProvider.h"
#include "core/ownership/TOwnership.h"
#include "gui/controls/CDefaultButtonManager.h"
#include "gui/native/IWindow.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI {

class CWindowRoot : public virtual IWindow, public virtual IWindowProc {
 public:
  CWindowRoot();
  CWindowRoot(const CWindowRoot&) = delete;
  CWindowRoot& operator=(const CWindowRoot&) = delete;
  // Notifies the destroy event first, forgets the window, deletes owned content.
  ~CWindowRoot() override;

  // IConstEnable / IEnable
  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnabledProvider; }
  void SetEnabled(bool enabled) override { Enable(enabled); }

  // IObject
  // The window this one belongs to (not its own): its owner, or null.
  WindowSystem::WindowHandle GetOwnerWindow() const override;
  // Only the flag: a disabled window still takes input.
  void Enable(bool enable) override;
  Core::IEventProvider* GetEnableEvent() override { return &mEnabledProvider; }
  void Show(bool show) override;
  bool IsVisible() const override { return mVisible; }
  bool IsShown() const override;
  Core::IEventProvider* GetVisibleEvent() override { return &mVisibleProvider; }
  void SetPosition(const Core::C2DPoint& position) override;
  void Move(const Core::C2DVector& displacement) override;
  Core::C2DPoint GetPosition() override;
  void BringToFront() override;
  bool IsTransparent() const override;
  // True makes the window key; false leaves it as it is.
  void SetFocus(bool focus) override;
  bool HasFocus() const override;
  Core::IEventProvider* GetFocusEvent() override { return &mFocusProvider; }
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return mOpacity; }
  Core::IEventProvider* GetOpacityEvent() override { return &mOpacityProvider; }
  Core::TIArgEventProvider<const IEvent&>* GetEventProvider() override { return &mInputEventsProvider; }

  // IWindow
  WindowSystem::WindowHandle GetNativeHandle() const override { return mWindow; }
  // Above every normal window from now on, then shown, raised and made key.
  void ShowOnTop() override;
  Core::IEventProvider* GetUserCloseEvent() override { return &mUserCloseProvider; }
  Core::IEventProvider* GetFrameChangedEvent() override { return &mFrameProvider; }
  void SetTitle(const char* title) override;
  const char* GetTitle() override;
  CDefaultButtonManager* GetDefaultButtonManager() override { return &mDefaultButtons; }
  void SetCloseOnEscape(bool close) override { mCloseOnEscape = close; }
  bool IsCloseOnEscape() const { return mCloseOnEscape; }

  // I2DSize and ISystemObject faces
  // Before the window exists only stored: GetSize answers (0, 0) until then.
  void SetSize(const Core::C2DSize& size) override;
  Core::C2DSize GetSize() const override;
  Core::IEventProvider& GetSizeChangedEvent() override { return mSizeProvider; }
  void Destroy() override;
  Core::IEventProvider* GetCloseEvent() override { return &mCloseProvider; }
  bool IsCreated() const override { return mWindow != nullptr; }
  Core::C2DSize GetClientSize() const override;
  Core::C2DRectangle GetClientRect() const override;
  Core::IEventProvider* GetDestroyEvent() { return &mDestroyProvider; }

  // The size asked for before creation (the window is made with it).
  Core::C2DSize GetRequestedSize() const { return mSize; }

 protected:
  // The native window sets the platform window it made (null once it is gone).
  void SetWindowHandle(WindowSystem::WindowHandle window) { mWindow = window; }
  // Resizes the window so its client area matches the content widget's size.
  void OnContentSizeChanged();
  Core::ICommand* GetContentSizeCommand() { return &mContentSizeCommand; }
  Core::TOwnership<IWidget>& GetContentHolder() { return mContent; }
  bool IsCloseRequested() const { return mCloseRequested; }
  void SetCloseRequested(bool requested) { mCloseRequested = requested; }
  // Notifications the native window makes.
  void NotifyClose() { mCloseProvider.Notify(); }
  void NotifyUserClose() { mUserCloseProvider.Notify(); }
  void NotifySizeChanged() { mSizeProvider.Notify(); }
  void NotifyFocus() { mFocusProvider.Notify(); }
  void NotifyFrameChanged() { mFrameProvider.Notify(); }
  void NotifyInput(const IEvent& event) { mInputEventsProvider.Notify(event); }
  void StorePosition(const Core::C2DPoint& position) { mPosition = position; }
  void StoreSize(const Core::C2DSize& size) { mSize = size; }
  Core::C2DPoint GetStoredPosition() const { return mPosition; }

 private:
  WindowSystem::WindowHandle mWindow = nullptr;
  Core::CEventProvider mDestroyProvider;
  Core::CEventProvider mCloseProvider;
  Core::CEventProvider mSizeProvider;
  Core::CEventProvider mFocusProvider;
  Core::CEventProvider mOpacityProvider;
  Core::CEventProvider mEnabledProvider;
  Core::CEventProvider mVisibleProvider;
  Core::CEventProvider mUserCloseProvider;
  Core::CEventProvider mFrameProvider;
  Core::TArgEventProvider<const IEvent&> mInputEventsProvider;
  std::string mTitle;
  bool mEnabled = true;
  mutable Core::C2DSize mSize;
  bool mVisible = true;
  Core::C2DPoint mPosition;
  float mOpacity = 1.0f;
  Core::TOwnership<IWidget> mContent{nullptr, 0};
  Core::TCommand<CWindowRoot> mContentSizeCommand;
  // Declared after the content: it goes first, before an owned content widget is deleted.
  CDefaultButtonManager mDefaultButtons;
  bool mCloseOnEscape = false;
  bool mCloseRequested = false;
};

}  // namespace Orvel::GUI
