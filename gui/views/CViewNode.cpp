/*
 * Keeps a tree of view nodes linked by plain pointers in both directions; no node deletes another.
 * The host and the first responder are looked up at the root, so those calls climb there first.
 * Redraw requests climb too, adding frame origins until the rectangle is in window coordinates for
 * the host, while hit tests go down from superview to subviews. Constructor and destructor keep a
 * set of living nodes, against which handles are checked.
 */
#include "gui/views/CViewNode.h"

#include <algorithm>
#include <unordered_set>

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;

namespace {

// The nodes alive in this library image (GUI thread only): handles are checked against it, so a foreign
// or freed pointer is never followed.
std::unordered_set<const Core::CNativeView*>& LiveNodes() {
  static std::unordered_set<const Core::CNativeView*> nodes;
  return nodes;
}

}  // namespace

CViewNode::CViewNode(const C2DRectangle& frame) : mFrame(frame) {
  LiveNodes().insert(this);
}

// Leaves the superview first, while the links still lead to the root that may hold a first
// responder from this subtree. The subviews are not deleted: each becomes the root of its own
// tree.
CViewNode::~CViewNode() {
  RemoveFromSuperview();
  for (CViewNode* child : mSubviews) child->mSuperview = nullptr;
  LiveNodes().erase(this);
}

// The lookup compares pointer values without reading through the handle; the cast is reached for
// registered nodes alone.
CViewNode* CViewNode::FromHandle(Core::ViewHandle handle) {
  return handle && LiveNodes().count(handle) ? static_cast<CViewNode*>(handle) : nullptr;
}

// Climbing from this node finds view if it is an ancestor; linking it would close a ring in which
// Root() never ends. Adding a node again to the same superview moves it to the front.
void CViewNode::AddSubview(CViewNode* view) {
  if (!view || view == this) return;
  for (const CViewNode* up = this; up; up = up->mSuperview)
    if (up == view) return;  // a node never becomes its own descendant
  view->RemoveFromSuperview();
  view->mSuperview = this;
  mSubviews.push_back(view);
}

void CViewNode::RemoveFromSuperview() {
  if (!mSuperview) return;
  // The root must be found before the link is cut, since afterwards Root() would stop at this
  // node.
  CViewNode* root = Root();
  if (root->mFirstResponder) {
    for (CViewNode* f = root->mFirstResponder; f; f = f->mSuperview)
      if (f == this) root->mFirstResponder = nullptr;
  }
  auto& siblings = mSuperview->mSubviews;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  mSuperview = nullptr;
}

// Takes itself out before searching, so the iterator found is not invalidated by the erase. With
// siblings A, B, C, placing A above B goes through B, C to B, A, C.
void CViewNode::PlaceAbove(CViewNode* other) {
  if (!mSuperview) return;
  auto& siblings = mSuperview->mSubviews;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  auto found = std::find(siblings.begin(), siblings.end(), other);
  if (other && found != siblings.end())
    siblings.insert(found + 1, this);
  else
    siblings.push_back(this);
}

CViewNode* CViewNode::Root() const {
  const CViewNode* node = this;
  while (node->mSuperview) node = node->mSuperview;
  return const_cast<CViewNode*>(node);
}

IViewHost* CViewNode::GetWindowHost() const {
  return Root()->mHost;
}

CViewNode* CViewNode::GetFirstResponder() const {
  return Root()->mFirstResponder;
}

// The root is updated before the listeners run, so they already see this view as first responder.
// The climb starts at the superview: a view's own listener is not told about the view itself.
void CViewNode::MakeFirstResponder() {
  Root()->mFirstResponder = this;
  // Innermost first: an outer scrolling view sees where an inner one has put this view.
  for (CViewNode* node = mSuperview; node; node = node->mSuperview)
    if (node->mFocusWithin) node->mFocusWithin->OnFocusWithin(*this);
}

void CViewNode::ClearFirstResponder() {
  Root()->mFirstResponder = nullptr;
}

void CViewNode::SetFrame(const C2DRectangle& frame) {
  mFrame = frame;
}

void CViewNode::SetHidden(bool hidden) {
  mHidden = hidden;
}

bool CViewNode::IsHiddenOrHasHiddenAncestor() const {
  for (const CViewNode* node = this; node; node = node->mSuperview)
    if (node->mHidden) return true;
  return false;
}

// For a point (1, 1) in a node at (5, 5), inside one at (10, 20) under the root, the result is
// (16, 26).
C2DPoint CViewNode::ToWindow(const C2DPoint& point) const {
  C2DPoint result = point;
  // The content view's frame is the window's client area; its origin is not an offset.
  for (const CViewNode* node = this; node && node->mSuperview; node = node->mSuperview)
    result += C2DPoint(node->mFrame.x, node->mFrame.y);
  return result;
}

// The own bounds are tested first, so a subview is not hit where it sticks out of its superview.
// Subviews are tried from last to first, because the last lies in front.
CViewNode* CViewNode::HitTest(const C2DPoint& point) {
  if (mHidden || !C2DRectangle(0, 0, mFrame.width, mFrame.height).Contains(point)) return nullptr;
  for (auto it = mSubviews.rbegin(); it != mSubviews.rend(); ++it) {
    const C2DRectangle& f = (*it)->mFrame;
    if (CViewNode* hit = (*it)->HitTest(C2DPoint(point.x - f.x, point.y - f.y))) return hit;
  }
  return this;
}

void CViewNode::SetNeedsDisplay(const C2DRectangle& rect) {
  IViewHost* host = GetWindowHost();
  if (!host || rect.IsEmpty()) return;
  const C2DPoint origin = ToWindow(rect.GetOrigin());
  host->InvalidateHostRect(C2DRectangle(origin, rect.GetSize()));
}

void CViewNode::SetNeedsDisplay() {
  SetNeedsDisplay(C2DRectangle(0, 0, mFrame.width, mFrame.height));
}

}  // namespace Orvel::GUI
