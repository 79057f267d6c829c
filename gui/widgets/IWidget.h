#pragma once
// What every visible thing of the editor is (IObject), what the pointer needs of it (IWidgetBase), and
// the widget that owns a native view in a tree of views (IWidget). A widget's native handle is a view, an
// object's owner is a window of the platform layer; one that is gone counts as absent.
#include "core/attributes/IConstValueIterator.h"
#include "core/events/IEventProvider.h"
#include "core/events/TArgEventProvider.h"
#include "core/geometry/C2DPoint.h"
#include "core/geometry/C2DRectangle.h"
#include "core/geometry/I2DSize.h"
#include "core/loop/IEnable.h"
#include "core/loop/IThreadInvoker.h"
#include "core/loop/ITimerProvider.h"
#include "core/windowing/ViewHandle.h"
#include "platform/windowing/ICursor.h"
#include "platform/windowing/WindowHandles.h"
#include "platform/windowing/events/IEvent.h"

namespace Orvel::GUI {

class CWidget;

class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize {
 public:
  // The native window that holds the object, or null.
  virtual WindowSystem::WindowHandle GetOwnerWindow() const = 0;
  virtual void Enable(bool enable) = 0;
  virtual Core::IEventProvider* GetEnableEvent() = 0;
  virtual void Show(bool show) = 0;
  // The object's own flag.
  virtual bool IsVisible() const = 0;
  // Visible on screen: neither hidden itself nor inside something hidden.
  virtual bool IsShown() const = 0;
  virtual Core::IEventProvider* GetVisibleEvent() = 0;
  // In the parent's coordinates.
  virtual void SetPosition(const Core::C2DPoint& position) = 0;
  virtual void Move(const Core::C2DVector& displacement) = 0;
  virtual Core::C2DPoint GetPosition() = 0;
  virtual void BringToFront() = 0;
  virtual bool IsTransparent() const = 0;
  virtual void SetFocus(bool focus) = 0;
  virtual bool HasFocus() const = 0;
  virtual Core::IEventProvider* GetFocusEvent() = 0;
  // Clamped into [0, 1]; not a number counts as 1.
  virtual void SetOpacity(float opacity) = 0;
  virtual float GetOpacity() const = 0;
  virtual Core::IEventProvider* GetOpacityEvent() = 0;
  // Every input message the object received, after it was handled.
  virtual Core::TIArgEventProvider<const IEvent&>* GetEventProvider() = 0;
};

class IWidgetBase : public virtual IObject {
 public:
  virtual void SetFocusOnMouseOver(bool focus) = 0;
  virtual bool IsFocusOnMouseOver() const = 0;
  virtual bool IsMouseOver() const = 0;
  // In the widget's own coordinates.
  virtual bool HitTest(const Core::C2DPoint& point) = 0;
  virtual Core::TIArgEventProvider<const Core::C2DPoint&>* GetPointEvent() = 0;
  virtual Core::IEventProvider* GetMouseOverEvent() = 0;
  virtual void SetAcceptsMouse(bool accepts) = 0;
  virtual bool AcceptsMouse() const = 0;
  virtual void InvalidateRect(const Core::C2DRectangle& rect) = 0;
  virtual void Invalidate() = 0;
  // Holds a clone of the cursor (null: none); the widget keeps owning what GetCursor answers.
  virtual void SetCursor(const ICursor* cursor) = 0;
  virtual ICursor* GetCursor() const = 0;
  virtual Core::C2DPoint GetAbsolutePosition() = 0;
  virtual Core::IEventProvider* GetMovedEvent() = 0;
};

class ISystemObject {
 public:
  virtual void Destroy() = 0;
  virtual Core::IEventProvider* GetCloseEvent() = 0;
  virtual bool IsCreated() const = 0;
  virtual Core::C2DSize GetClientSize() const = 0;
  virtual Core::C2DRectangle GetClientRect() const = 0;
  virtual System::ITimerProvider* GetTimerProvider() = 0;
  virtual System::IThreadInvoker* GetThreadInvoker() = 0;
  virtual ~ISystemObject() = default;
};

class IWidget : public virtual IWidgetBase, public virtual ISystemObject {
 public:
  virtual Core::ViewHandle GetNativeHandle() const = 0;
  virtual void Reserved1() = 0;
  virtual IWidget* GetParent() const = 0;
  virtual void SetParent(IWidget* parent) = 0;
  // A new iterator over the child widgets; the caller deletes it.
  virtual Containers::IConstValueIterator<IWidget*>* GetChildren() const = 0;
  virtual void PlaceAbove(IWidget* other) = 0;
  virtual bool CanBecomeKeyView() const = 0;
  virtual void SetCanBecomeKeyView(bool can) = 0;
  virtual Core::C2DPoint GetPositionInParent() const = 0;
  // Global top-left coordinates.
  virtual Core::C2DPoint GetScreenPosition() const = 0;
  virtual Core::IEventProvider* GetWindowChangedEvent() = 0;
  virtual void Reserved2() = 0;
  virtual void SetBufferMode(int mode) = 0;
  virtual void SetRedrawOnInvalidate(bool redraw) = 0;
  // The native widget that draws this view, or null: the paint walk asks each view on every paint, where a cast
  // would cost more than the walk.
  virtual CWidget* GetDrawingWidget() { return nullptr; }
};

// Default handling of a message nobody handled.
class IWindowProc {
 public:
  virtual void DefaultProc(INativeEvent& event) = 0;
  virtual ~IWindowProc() = default;
};

}  // namespace Orvel::GUI
