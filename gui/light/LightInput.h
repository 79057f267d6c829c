#pragma once
// Input routing into a tree of light widgets hosted by one native widget: the hit test, the mouse
// capture, the hovered widget, the keyboard focus, and mouse events re-expressed in the receiving
// widget's coordinates. The adapter that hosts the tree owns one of each.
#include <cstdint>

#include "gui/events/CDummyEvent.h"
#include "gui/light/IInputManager.h"
#include "gui/light/ILightWidget.h"

namespace Orvel::GUI {

namespace Private {

// One delivery's view of a mouse event, moved by an offset; lives on the stack.
class CTranslatedMouseEvent : public IMouseEvent {
 public:
  CTranslatedMouseEvent(const IMouseEvent& event, const Core::C2DPoint& offset) : mOffset(offset), mEvent(event) {}
  INativeEvent* GetNativeEvent() const override { return mEvent.GetNativeEvent(); }
  Core::C2DPoint GetPosition() const override {
    Core::C2DPoint p = mEvent.GetPosition();
    p += mOffset;
    return p;
  }
  bool IsModifierDown(int index) const override { return mEvent.IsModifierDown(index); }
  bool IsButtonDown(int button) const override { return mEvent.IsButtonDown(button); }
  bool IsAnyButtonDown() const override { return mEvent.IsAnyButtonDown(); }

 private:
  Core::C2DPoint mOffset;
  const IMouseEvent& mEvent;
};

}  // namespace Private

// The topmost shown widget under p (in w's coordinates) that is enabled, accepts the mouse and whose
// graphics is hit; children only see points strictly inside their rectangle. Null when none.
ILightWidget* HitTestLightTree(ILightWidget* widget, const Core::C2DPoint& point);

class CLightInputManager : public IInputManager {
 public:
  // host: the native widget whose keyboard focus the tree's focus follows (may be null).
  explicit CLightInputManager(IWidget* host) : mHost(host) {}
  ILightWidget* SetFocus(ILightWidget* widget) override;
  ILightWidget* GetFocus() const override { return mFocus; }
  ILightWidget* SetCapture(ILightWidget* widget) override;
  ILightWidget* GetCapture() const override { return mCapture; }
  bool IsCaptured(const ILightWidget* widget) const override { return widget == mCapture; }
  void ForgetSubtree(const ILightWidget* widget) override;

  // Gives widget the focus of the tree without asking for the keyboard: a window that is not the active one
  // keeps the keys where the user has them.
  void SetFocusKeepingKeyboard(ILightWidget* widget);
  // Whether the top-level window holding the host is the one the user works in (true outside any window).
  bool IsInActiveWindow() const;

  ILightWidget* GetHovered() const { return mHovered; }
  void SetHovered(ILightWidget* widget) { mHovered = widget; }
  // Changes whenever a widget left the tree: routing stops handling an event then, since the
  // widgets it was about to address may be gone.
  std::uint64_t GetTreeChanges() const { return mTreeChanges; }

 private:
  IWidget* mHost;
  ILightWidget* mFocus = nullptr;
  ILightWidget* mCapture = nullptr;
  ILightWidget* mHovered = nullptr;
  std::uint64_t mTreeChanges = 0;
};

// The host's mouse target: hit test, capture, hover and drag, clicks made on release.
class CLightMouseRouter : public IMouseTarget {
 public:
  CLightMouseRouter(ILightWidget* root, CLightInputManager* manager) : mRoot(root), mManager(manager) {}
  void OnLeftButtonDown(const IMouseEvent& event) override;
  void OnLeftButtonUp(const IMouseEvent& event) override;
  void OnLeftClick(const IMouseEvent&) override {}
  void OnLeftDoubleClick(const IMouseEvent& event) override;
  void OnRightButtonDown(const IMouseEvent& event) override;
  void OnRightButtonUp(const IMouseEvent& event) override;
  void OnRightClick(const IMouseEvent&) override {}
  void OnRightDoubleClick(const IMouseEvent& event) override;
  void OnMouseEnter(const IMouseEvent& event) override;
  void OnMouseMove(const IMouseEvent& event) override;
  void OnMouseHover(const IMouseEvent& event) override;
  void OnMouseLeave(const IEvent& event) override;
  void OnMouseDrag(const IMouseEvent& event) override;
  void OnMouseWheel(const IMouseWheelEvent& event) override;
  // Where a wheel that no control of the tree takes goes on to; none by default.
  void SetWheelPassOn(IMouseTarget* next) { mWheelPassOn = next; }

 private:
  using Handler = void (IMouseTarget::*)(const IMouseEvent&);
  // False when the tree changed during the delivery.
  template <class E>
  bool Deliver(ILightWidget* widget, void (IMouseTarget::*handler)(const E&), const IMouseEvent& event);
  bool HitInside(ILightWidget* widget, const IMouseEvent& event);
  void PassWheelOn(const IMouseWheelEvent& event);
  void Press(const IMouseEvent& event, Handler handler);
  void Release(const IMouseEvent& event, Handler up, Handler click);
  void DoubleClick(const IMouseEvent& event, Handler handler);

  ILightWidget* mRoot;
  CLightInputManager* mManager;
  IMouseTarget* mWheelPassOn = nullptr;
};

// The host's keyboard target: keys go to the focused light widget.
class CLightKeyboardRouter : public IKeyboardTarget {
 public:
  explicit CLightKeyboardRouter(CLightInputManager* manager) : mManager(manager) {}
  void OnKeyDown(const IKeyEvent& event) override;
  void OnKeyUp(const IKeyEvent& event) override;
  void OnKeyEvent2(const IKeyEvent& event) override;
  bool AcceptsKey(const IKeyEvent& event) override;
  void OnFocus(const IEvent& event) override;
  void OnLostFocus(const IEvent& event) override;

 private:
  CLightInputManager* mManager;
};

}  // namespace Orvel::GUI
