#pragma once
// Notifications about a widget's or window's own life: creation, size, position, enabling, closing.
#include "gui/events/IInputEvents.h"

namespace Orvel::GUI {

class IWidgetBaseEventsTarget {
 public:
  virtual void OnSize(const ISizeEvent& event) = 0;
  virtual void OnMove(const IPositionEvent& event) = 0;
  virtual void OnEnable(const IEnableEvent& event) = 0;
  // Declared for subclasses; the toolkit never sends it.
  virtual void OnOtherEvent(const IEvent& event) = 0;
  virtual ~IWidgetBaseEventsTarget() = default;
};

class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget {
 public:
  // False makes the creation fail.
  virtual bool OnOpen(const IWindowCreateEvent& event) = 0;
  virtual void OnClose(const IEvent& event) = 0;
  virtual void OnMovedToWindow(const IEvent& event) = 0;
};

// Passes every notification on to another target (not owned); subclasses override what they care
// about. A null target makes every notification a no-op and OnOpen answer true.
class CWidgetEventsTarget : public virtual IWidgetEventsTarget {
 public:
  explicit CWidgetEventsTarget(IWidgetEventsTarget* target) : mTarget(target) {}

  void OnSize(const ISizeEvent& event) override {
    if (mTarget) mTarget->OnSize(event);
  }
  void OnMove(const IPositionEvent& event) override {
    if (mTarget) mTarget->OnMove(event);
  }
  void OnEnable(const IEnableEvent& event) override {
    if (mTarget) mTarget->OnEnable(event);
  }
  void OnOtherEvent(const IEvent& event) override {
    if (mTarget) mTarget->OnOtherEvent(event);
  }
  bool OnOpen(const IWindowCreateEvent& event) override { return mTarget ? mTarget->OnOpen(event) : true; }
  void OnClose(const IEvent& event) override {
    if (mTarget) mTarget->OnClose(event);
  }
  void OnMovedToWindow(const IEvent& event) override {
    if (mTarget) mTarget->OnMovedToWindow(event);
  }

 private:
  IWidgetEventsTarget* mTarget;
};

}  // namespace Orvel::GUI
