#pragma once
// The native part of a push button or check box, which the toolkit draws and runs itself: it exists
// from the control's Create until its view goes, follows the pointer and the Space key, draws the
// face, and on a click toggles its state (for the on/off kinds) and then runs its action. Before it
// exists every change does nothing and every query answers as for an absent control.
#include <string>

#include "core/commands/ICommand.h"
#include "gui/native/IWidgetGraphics.h"
#include "gui/targets/CInputTargets.h"

namespace Orvel::GUI {

class CWidget;
class CRuntimeClass;

class CButtonCell final : public CMouseTarget, public CKeyboardTarget, public IWidgetGraphics {
 public:
  // Button kinds and bezel styles with the numbers the controls pass.
  enum { kMomentaryLight = 0, kPushOnPushOff = 1, kSwitch = 3 };
  enum { kNoBezel = 0, kRoundedBezel = 1 };

  // The owner's default targets take what the cell leaves.
  explicit CButtonCell(CWidget& owner);
  CButtonCell(const CButtonCell&) = delete;
  CButtonCell& operator=(const CButtonCell&) = delete;
  ~CButtonCell() override = default;

  // Brings the native part into being with its initial state (title "", off, momentary, no bezel),
  // or takes it away.
  void Make();
  void Unmake();
  bool IsMade() const { return mMade; }
  // The view kind of every button the toolkit draws (the superclass of the controls' own kinds).
  static const CRuntimeClass* GetViewClass();

  void SetAllowsMixedState(bool allows);
  void SetButtonType(int type);
  void SetBezelStyle(int style);
  void SetTitle(const char* utf8);
  // 1 on, 0 off, -1 mixed (only when allowed); changes nothing else.
  void SetState(int state);
  int GetState() const { return mMade ? mState : 0; }
  // Run on every click; not owned.
  void SetAction(Core::ICommand* action);
  // As a click by the user; nothing while the control is disabled.
  void PerformClick();
  // Marks the whole control for drawing again.
  void Repaint();
  // The look of the window's default button.
  void SetShowsDefault(bool shows);

  // IMouseTarget
  void OnLeftButtonDown(const IMouseEvent& event) override;
  void OnLeftButtonUp(const IMouseEvent& event) override;
  void OnLeftClick(const IMouseEvent& event) override;
  void OnLeftDoubleClick(const IMouseEvent& event) override;
  void OnMouseDrag(const IMouseEvent& event) override;
  // IKeyboardTarget: Space clicks a focused control.
  bool AcceptsKey(const IKeyEvent& event) override;
  void OnKeyDown(const IKeyEvent& event) override;
  void OnKeyUp(const IKeyEvent& event) override;
  void OnFocus(const IEvent& event) override;
  void OnLostFocus(const IEvent& event) override;
  // IWidgetGraphics
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) override;
  bool HitTest(const Core::C2DPoint& point) override { return true; }
  bool IsTransparent() const override { return true; }
  void SetSize(const Core::C2DSize& size) override {}

 private:
  bool IsActive() const;
  bool IsInside(const Core::C2DPoint& point) const;
  void SetHighlighted(bool highlighted);
  // Toggles and runs the action; the owner may be gone when it returns, so callers touch nothing
  // of it afterwards.
  void Fire();

  CWidget& mOwner;
  Core::ICommand* mAction = nullptr;
  std::string mTitle;
  int mType = kMomentaryLight;
  int mBezel = kNoBezel;
  int mState = 0;
  bool mMade = false;
  bool mAllowsMixed = false;
  bool mTracking = false;
  bool mReleasedInside = false;
  bool mHighlighted = false;
  bool mShowsDefault = false;
};

}  // namespace Orvel::GUI
