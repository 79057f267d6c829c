/*
 * Passes each mouse and keyboard event on to the next target in the chain, and drops it where
 * there is none. A derived control overrides the events it handles; the others travel on.
 */
#include "gui/targets/CInputTargets.h"

namespace Orvel::GUI {

// Each use defines one method: with CMouseTarget, OnMouseLeave and IEvent it gives
// CMouseTarget::OnMouseLeave(const IEvent&). The class needs a member mTarget.
#define ORVEL_FORWARD(Class, Op, EventType) \
  void Class::Op(const EventType& event) {  \
    if (mTarget) mTarget->Op(event);        \
  }

ORVEL_FORWARD(CMouseTarget, OnLeftButtonDown, IMouseEvent)
ORVEL_FORWARD(CMouseTarget, OnLeftButtonUp, IMouseEvent)
ORVEL_FORWARD(CMouseTarget, OnLeftClick, IMouseEvent)
ORVEL_FORWARD(CMouseTarget, OnLeftDoubleClick, IMouseEvent)
ORVEL_FORWARD(CMouseTarget, OnRightButtonDown, IMouseEvent)
ORVEL_FORWARD(CMouseTarget, OnRightButtonUp, IMouseEvent)
ORVEL_FORWARD(CMouseTarget, OnRightClick, IMouseEvent)
ORVEL_FORWARD(CMouseTarget, OnRightDoubleClick, IMouseEvent)
ORVEL_FORWARD(CMouseTarget, OnMouseEnter, IMouseEvent)
ORVEL_FORWARD(CMouseTarget, OnMouseMove, IMouseEvent)
ORVEL_FORWARD(CMouseTarget, OnMouseHover, IMouseEvent)
ORVEL_FORWARD(CMouseTarget, OnMouseLeave, IEvent)
ORVEL_FORWARD(CMouseTarget, OnMouseDrag, IMouseEvent)
ORVEL_FORWARD(CMouseTarget, OnMouseWheel, IMouseWheelEvent)

ORVEL_FORWARD(CKeyboardTarget, OnKeyDown, IKeyEvent)
ORVEL_FORWARD(CKeyboardTarget, OnKeyUp, IKeyEvent)
ORVEL_FORWARD(CKeyboardTarget, OnKeyEvent2, IKeyEvent)
ORVEL_FORWARD(CKeyboardTarget, OnFocus, IEvent)
ORVEL_FORWARD(CKeyboardTarget, OnLostFocus, IEvent)

#undef ORVEL_FORWARD

bool CKeyboardTarget::AcceptsKey(const IKeyEvent& event) {
  // Written out because it returns an answer, which the macro cannot; the null test must come
  // first.
  return mTarget != nullptr && mTarget->AcceptsKey(event);
}

}  // namespace Orvel::GUI
