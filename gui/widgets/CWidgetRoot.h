#pragma once
// The common root of every native widget: keeps the widget's state before its view exists (the native
// widget applies it when it makes the view) and, once it does, reads from and writes to the view
// through the view utilities. Setting a value the view already has sends nothing.
#include "core/events/CEventProvider.h"
#include "core/events/TArgEventProvider.h"
#include "gui/widgets/IWidget.h"

namespace Orvel::GUI {

class CWidgetRoot : public virtual IWidget, public virtual IWindowProc {
 public:
  CWidgetRoot() = default;
  CWidgetRoot(const CWidgetRoot&) = delete;
  CWidgetRoot& operator=(const CWidgetRoot&) = delete;
  // Notifies the destroy provider first, forgets the view, deletes the held cursor.
  ~CWidgetRoot() override;

  // IConstEnable / IEnable
  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnabledProvider; }
  void SetEnabled(bool enabled) override { Enable(enabled); }

  // IObject
  WindowSystem::WindowHandle GetOwnerWindow() const override;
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
  void SetFocus(bool focus) override;
  bool HasFocus() const override;
  Core::IEventProvider* GetFocusEvent() override { return &mFocusProvider; }
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return mOpacity; }
  Core::IEventProvider* GetOpacityEvent() override { return &mOpacityProvider; }
  Core::TIArgEventProvider<const IEvent&>* GetEventProvider() override { return &mInputEventsProvider; }

  // IWidgetBase
  void SetFocusOnMouseOver(bool focus) override { mFocusOnMouseOver = focus; }
  bool IsFocusOnMouseOver() const override { return mFocusOnMouseOver; }
  bool IsMouseOver() const override { return mMouseOver; }
  bool HitTest(const Core::C2DPoint& point) override;
  Core::TIArgEventProvider<const Core::C2DPoint&>* GetPointEvent() override { return &mPointProvider; }
  Core::IEventProvider* GetMouseOverEvent() override { return &mMouseOverProvider; }
  void SetAcceptsMouse(bool accepts) override { mAcceptsMouse = accepts; }
  bool AcceptsMouse() const override { return mAcceptsMouse; }
  void Invalidate() override;
  void SetCursor(const ICursor* cursor) override;
  ICursor* GetCursor() const override { return mCursor; }
  Core::C2DPoint GetAbsolutePosition() override { return GetPositionInParent(); }
  Core::IEventProvider* GetMovedEvent() override { return &mMovedProvider; }

  // IWidget
  Core::ViewHandle GetNativeHandle() const override { return mView; }
  IWidget* GetParent() const override;
  void SetParent(IWidget* parent) override;
  Containers::IConstValueIterator<IWidget*>* GetChildren() const override;
  void PlaceAbove(IWidget* other) override;
  Core::C2DPoint GetPositionInParent() const override;
  Core::C2DPoint GetScreenPosition() const override;
  Core::IEventProvider* GetWindowChangedEvent() override { return &mWindowProvider; }

  // ISystemObject and I2DSize faces
  // Takes the view out of its tree and forgets it; the native widget that made it frees it.
  void Destroy() override;
  Core::IEventProvider* GetCloseEvent() override { return &mCloseProvider; }
  bool IsCreated() const override { return mView != nullptr; }
  void SetSize(const Core::C2DSize& size) override;
  Core::C2DSize GetSize() const override;
  Core::IEventProvider& GetSizeChangedEvent() override { return mSizeProvider; }
  Core::C2DSize GetClientSize() const override;
  Core::C2DRectangle GetClientRect() const override;
  Core::IEventProvider* GetDestroyEvent() { return &mDestroyProvider; }

 protected:
  // The native widget sets the view it made (null when it is gone) and the pointer tracking state.
  void SetView(Core::ViewHandle view) { mView = view; }
  void SetMouseOver(bool over) { mMouseOver = over; }

 private:
  Core::ViewHandle mView = nullptr;
  ICursor* mCursor = nullptr;
  Core::CEventProvider mMouseOverProvider;
  bool mMouseOver = false;
  Core::CEventProvider mDestroyProvider;
  Core::CEventProvider mCloseProvider;
  Core::CEventProvider mSizeProvider;
  Core::CEventProvider mFocusProvider;
  Core::TArgEventProvider<const Core::C2DPoint&> mPointProvider;
  Core::TArgEventProvider<const IEvent&> mInputEventsProvider;
  Core::CEventProvider mOpacityProvider;
  Core::CEventProvider mEnabledProvider;
  Core::CEventProvider mVisibleProvider;
  Core::CEventProvider mMovedProvider;
  Core::CEventProvider mWindowProvider;
  bool mEnabled = true;
  mutable Core::C2DSize mSize;
  bool mVisible = true;
  Core::C2DPoint mPosition;
  float mOpacity = 1.0f;
  bool mAcceptsMouse = true;
  bool mFocusOnMouseOver = false;
};

}  // namespace Orvel::GUI
