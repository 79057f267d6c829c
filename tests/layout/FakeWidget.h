/*
 * Lets layout code run against the full widget interface with nothing on screen. Position, size,
 * visibility and parent are plain public fields: the setters store into them, the getters answer
 * from them, and a test can read or fill them directly. Other calls do nothing or give a fixed
 * answer. No setter raises an event, so code that waits for a change notification will not hear
 * one from here.
 */
#pragma once
// A widget without a view: remembers what the layout gives it and answers a client rectangle.
#include "core/events/CEventProvider.h"
#include "gui/widgets/IWidget.h"

namespace OrvelTest {

class CFakeWidget : public Orvel::GUI::IWidget {
 public:
  using C2DPoint = Orvel::Core::C2DPoint;
  using C2DSize = Orvel::Core::C2DSize;
  using C2DRectangle = Orvel::Core::C2DRectangle;
  using IEventProvider = Orvel::Core::IEventProvider;

  // Layout's view of the widget.
  C2DPoint position;
  C2DSize size;
  C2DRectangle client;  // width or height 0: the whole widget
  bool visible = true;
  // Counts every Show call, including those that leave the visibility as it was, so needless calls
  // can be noticed.
  int showCalls = 0;
  Orvel::GUI::IWidget* parent = nullptr;
  // Also decides IsCreated: null means the widget has not been created.
  Orvel::Core::ViewHandle handle = nullptr;
  // Set by hand only. SetPosition and Move leave it alone, so it can disagree with position until
  // the test updates it.
  C2DPoint absolute;

  bool IsEnabled() const override { return true; }
  // This and the other getters of a plain event provider hand out the same object, so a listener
  // added through one is registered for all of them.
  IEventProvider* GetEnableChangedEvent() override { return &mEvent; }
  void SetEnabled(bool) override {}
  C2DSize GetSize() const override { return size; }
  IEventProvider& GetSizeChangedEvent() override { return mEvent; }
  void SetSize(const C2DSize& value) override { size = value; }
  Orvel::GUI::WindowSystem::WindowHandle GetOwnerWindow() const override { return nullptr; }
  void Enable(bool) override {}
  IEventProvider* GetEnableEvent() override { return &mEvent; }
  void Show(bool show) override {
    visible = show;
    ++showCalls;
  }
  bool IsVisible() const override { return visible; }
  // Looks only at the widget's own flag; a hidden parent makes no difference.
  bool IsShown() const override { return visible; }
  IEventProvider* GetVisibleEvent() override { return &mEvent; }
  void SetPosition(const C2DPoint& value) override { position = value; }
  void Move(const Orvel::Core::C2DVector& by) override { position += by; }
  C2DPoint GetPosition() override { return position; }
  void BringToFront() override {}
  bool IsTransparent() const override { return false; }
  void SetFocus(bool) override {}
  bool HasFocus() const override { return false; }
  IEventProvider* GetFocusEvent() override { return &mEvent; }
  void SetOpacity(float) override {}
  float GetOpacity() const override { return 1.0f; }
  IEventProvider* GetOpacityEvent() override { return &mEvent; }
  // Null, like the point event, the timer provider and the thread invoker: code that uses these on
  // a fake has to allow for none.
  Orvel::Core::TIArgEventProvider<const Orvel::GUI::IEvent&>* GetEventProvider() override { return nullptr; }
  void SetFocusOnMouseOver(bool) override {}
  bool IsFocusOnMouseOver() const override { return false; }
  bool IsMouseOver() const override { return false; }
  bool HitTest(const C2DPoint&) override { return false; }
  Orvel::Core::TIArgEventProvider<const C2DPoint&>* GetPointEvent() override { return nullptr; }
  IEventProvider* GetMouseOverEvent() override { return &mEvent; }
  void SetAcceptsMouse(bool) override {}
  bool AcceptsMouse() const override { return true; }
  void InvalidateRect(const C2DRectangle&) override {}
  void Invalidate() override {}
  void SetCursor(const Orvel::GUI::ICursor*) override {}
  Orvel::GUI::ICursor* GetCursor() const override { return nullptr; }
  C2DPoint GetAbsolutePosition() override { return absolute; }
  IEventProvider* GetMovedEvent() override { return &mEvent; }
  // The handle stays, so IsCreated answers the same afterwards.
  void Destroy() override {}
  IEventProvider* GetCloseEvent() override { return &mEvent; }
  bool IsCreated() const override { return handle != nullptr; }
  C2DSize GetClientSize() const override { return GetClientRect().GetSize(); }
  // Both sides must be positive for the set rectangle to count. With a size of 40 by 30, a client
  // of 40 by 0 gives 0, 0, 40, 30, and its x and y are ignored as well.
  C2DRectangle GetClientRect() const override {
    return client.width > 0 && client.height > 0 ? client : C2DRectangle(0, 0, size.width, size.height);
  }
  Orvel::System::ITimerProvider* GetTimerProvider() override { return nullptr; }
  Orvel::System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
  Orvel::Core::ViewHandle GetNativeHandle() const override { return handle; }
  void Reserved1() override {}
  Orvel::GUI::IWidget* GetParent() const override { return parent; }
  // Records the pointer only: the parent is not told, and GetChildren still gives null.
  void SetParent(Orvel::GUI::IWidget* value) override { parent = value; }
  Orvel::Containers::IConstValueIterator<Orvel::GUI::IWidget*>* GetChildren() const override { return nullptr; }
  void PlaceAbove(Orvel::GUI::IWidget*) override {}
  bool CanBecomeKeyView() const override { return false; }
  void SetCanBecomeKeyView(bool) override {}
  C2DPoint GetPositionInParent() const override { return position; }
  // Equal to the position in the parent; the separate absolute field is not used here.
  C2DPoint GetScreenPosition() const override { return position; }
  IEventProvider* GetWindowChangedEvent() override { return &mEvent; }
  void Reserved2() override {}
  void SetBufferMode(int) override {}
  void SetRedrawOnInvalidate(bool) override {}

 private:
  Orvel::Core::CEventProvider mEvent;
};

}  // namespace OrvelTest
