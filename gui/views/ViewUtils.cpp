/*
 * Turns native view handles into nodes and does the work on them, going through the node's host
 * for window focus and screen coordinates. A handle is resolved by CastToView before its node is
 * used, which makes dead and null handles harmless here. Functions that move, resize or reparent a
 * view ask for a redraw both before and after the change, because a node's damage is computed from
 * its frame and superviews at the moment of the call.
 */
#include "gui/views/ViewUtils.h"

#include "gui/views/CViewNode.h"

namespace Orvel::GUI::PlatformGUIUtils {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

CViewNode* CastToView(Core::ViewHandle handle) {
  return CViewNode::FromHandle(handle);
}

IWidget* GetWidgetFromView(Core::ViewHandle view) {
  CViewNode* node = CastToView(view);
  return node ? node->GetWidget() : nullptr;
}

void AttachWidgetObject(Core::ViewHandle view, IWidget* widget) {
  if (CViewNode* node = CastToView(view)) node->SetWidget(widget);
}

// The view itself must be the first responder, not merely contain it, and its window must have the
// input focus.
bool ViewHasFocus(Core::ViewHandle view) {
  CViewNode* node = CastToView(view);
  if (!node) return false;
  IViewHost* host = node->GetWindowHost();
  return host && node->GetFirstResponder() == node && host->HasHostInputFocus();
}

// Without a window nothing is recorded. The responder is set before the window is made key, so the
// window already has its focus view by then.
void SetViewFocus(Core::ViewHandle view) {
  CViewNode* node = CastToView(view);
  if (!node) return;
  IViewHost* host = node->GetWindowHost();
  if (!host) return;
  node->MakeFirstResponder();
  host->MakeHostKey();
}

WindowSystem::WindowHandle GetViewWindow(Core::ViewHandle view) {
  CViewNode* node = CastToView(view);
  IViewHost* host = node ? node->GetWindowHost() : nullptr;
  return host ? host->GetHostHandle() : nullptr;
}

Core::ViewHandle GetParentView(Core::ViewHandle view) {
  CViewNode* node = CastToView(view);
  return node ? node->GetSuperview() : nullptr;
}

bool IsViewOpaque(Core::ViewHandle view) {
  CViewNode* node = CastToView(view);
  return node && node->IsOpaque();
}

bool IsViewVisible(Core::ViewHandle view) {
  CViewNode* node = CastToView(view);
  return node && !node->IsHiddenOrHasHiddenAncestor();
}

void ShowView(Core::ViewHandle view, bool show) {
  CViewNode* node = CastToView(view);
  // Compares the view's own flag, not its ancestors': showing a view that is not hidden gives
  // false == false and returns without a redraw.
  if (!node || node->IsHidden() == !show) return;
  // Drawn before hiding, so the damage covers what it leaves; after showing, what it covers.
  if (!show) node->SetNeedsDisplay();
  node->SetHidden(!show);
  if (show) node->SetNeedsDisplay();
}

void EnableView(Core::ViewHandle view, bool enable) {
  if (CViewNode* node = CastToView(view)) node->SetEnabled(enable);
}

void PlaceViewAbove(Core::ViewHandle view, Core::ViewHandle other) {
  CViewNode* node = CastToView(view);
  if (!node) return;
  // A dead or foreign other becomes null here, which puts the view in front of all its siblings.
  node->PlaceAbove(CastToView(other));
  node->SetNeedsDisplay();
}

void BringViewToFront(Core::ViewHandle view) {
  PlaceViewAbove(view, nullptr);
}

void RemoveView(Core::ViewHandle view) {
  CViewNode* node = CastToView(view);
  if (!node) return;
  // Must come before the removal: a detached node no longer reaches the host through its
  // superviews. The node itself is not deleted.
  node->SetNeedsDisplay();
  node->RemoveFromSuperview();
}

void SetParentView(Core::ViewHandle view, Core::ViewHandle parent) {
  CViewNode* node = CastToView(view);
  CViewNode* newParent = CastToView(parent);
  if (!node || !newParent) return;
  // Read before the move, because a content view answers (0, 0) here, but its frame's origin once
  // it has a superview.
  const C2DPoint position = GetViewPosition(view);
  if (node->GetSuperview() == newParent) return;
  // Damages the old place while the node still hangs in its old tree, which may belong to another
  // window.
  node->SetNeedsDisplay();
  newParent->AddSubview(node);
  if (node->GetSuperview() != newParent) return;  // refused: the parent is inside the view
  SetViewPosition(view, position);
  node->SetNeedsDisplay();
  newParent->SetNeedsDisplay();
}

bool HitTestView(Core::ViewHandle view, const C2DPoint& point) {
  CViewNode* node = CastToView(view);
  return node && node->HitTest(point) != nullptr;
}

C2DSize GetViewSize(Core::ViewHandle view) {
  CViewNode* node = CastToView(view);
  return node ? node->GetFrame().GetSize() : C2DSize();
}

C2DRectangle GetViewClientRect(Core::ViewHandle view) {
  CViewNode* node = CastToView(view);
  return node ? C2DRectangle(C2DPoint(), node->GetFrame().GetSize()) : C2DRectangle();
}

// A content view answers (0, 0) whatever its frame says, in line with ToWindow, which leaves the
// root's origin out.
C2DPoint GetViewPosition(Core::ViewHandle view) {
  CViewNode* node = CastToView(view);
  if (!node || node->IsContentView()) return C2DPoint();
  return node->GetFrame().GetOrigin();
}

void SetViewPosition(Core::ViewHandle view, const C2DPoint& position) {
  CViewNode* node = CastToView(view);
  if (!node || node->IsContentView()) return;
  if (node->GetFrame().GetOrigin() == position) return;
  // A 50 by 20 view going from (0, 0) to (100, 0) damages both places: this call covers the one it
  // leaves, the call after SetFrame the one it takes.
  node->SetNeedsDisplay();
  node->SetFrame(C2DRectangle(position, node->GetFrame().GetSize()));
  node->SetNeedsDisplay();
}

void MoveView(Core::ViewHandle view, const Core::C2DVector& displacement) {
  CViewNode* node = CastToView(view);
  if (!node || (displacement.x == 0 && displacement.y == 0)) return;
  C2DPoint position = node->GetFrame().GetOrigin();
  position += displacement;
  node->SetNeedsDisplay();
  node->SetFrame(C2DRectangle(position, node->GetFrame().GetSize()));
  node->SetNeedsDisplay();
}

void SetViewSize(Core::ViewHandle view, const C2DSize& size) {
  CViewNode* node = CastToView(view);
  if (!node) return;
  // Each side is clamped on its own, so (-5, 30) becomes (0, 30). Comparing after the clamp makes
  // a repeated negative size no change.
  const C2DSize clamped(size.width < 0 ? 0 : size.width, size.height < 0 ? 0 : size.height);
  if (node->GetFrame().GetSize() == clamped) return;
  node->SetNeedsDisplay();
  node->SetFrame(C2DRectangle(node->GetFrame().GetOrigin(), clamped));
  // The host cannot be null here: a content view has one and is its own root. The frame is stored
  // first, so a host that reads it back finds the new size.
  if (node->IsContentView()) node->GetWindowHost()->OnContentSizeChanged(clamped);
  node->SetNeedsDisplay();
}

// With the window at (300, 200) and the view at (10, 20) in it, (1, 1) becomes (311, 221). Without
// a window the result stays relative to the tree's root.
void ViewToScreen(Core::ViewHandle view, C2DPoint& point) {
  CViewNode* node = CastToView(view);
  if (!node) return;
  IViewHost* host = node->GetWindowHost();
  C2DPoint result = node->ToWindow(point);
  if (host) result += host->GetHostScreenPosition();
  point = result;
}

C2DPoint GetViewScreenPosition(Core::ViewHandle view) {
  C2DPoint point;
  if (!CastToView(view)) return point;
  ViewToScreen(view, point);
  return point;
}

// The inverse of ViewToScreen: the view's screen origin, say (310, 220), is negated and added, so
// (311, 221) becomes (1, 1). Without a window the point is left as it was.
void ScreenToView(Core::ViewHandle view, C2DPoint& point) {
  CViewNode* node = CastToView(view);
  if (!node) return;
  IViewHost* host = node->GetWindowHost();
  if (!host) return;
  C2DPoint origin = node->ToWindow(C2DPoint());
  origin += host->GetHostScreenPosition();
  origin.Negate();
  point += origin;
}

}  // namespace Orvel::GUI::PlatformGUIUtils
