/*
 * Connects a widget to its native view: calls are forwarded to the view utilities, while position
 * and size are also cached in the widget. With a view, the view's values count and refresh the
 * cache; without one, the cache answers. Changes of enabling, visibility and opacity are stored
 * first and announced last, so listeners read the new value, and setting the same value again
 * announces nothing.
 */
#include "gui/widgets/CWidgetRoot.h"

#include <cmath>
#include <vector>

#include "gui/views/CViewNode.h"
#include "gui/views/ViewUtils.h"

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
namespace Utils = PlatformGUIUtils;

namespace {

// A snapshot of the child widgets, so the tree may change while the caller walks it.
class CWidgetIterator final : public Containers::IConstValueIterator<IWidget*> {
 public:
  explicit CWidgetIterator(std::vector<IWidget*> widgets) : mWidgets(std::move(widgets)) {}
  // Done until First() is called, and again after Close(), so Current() gives null in both states.
  bool IsDone() const override { return !mStarted || mIndex >= mWidgets.size(); }
  void Close() override { mStarted = false; }
  void First() override {
    mStarted = true;
    mIndex = 0;
  }
  void Next() override {
    if (mStarted && mIndex < mWidgets.size()) ++mIndex;
  }
  IWidget* Current() const override { return IsDone() ? nullptr : mWidgets[mIndex]; }

 private:
  std::vector<IWidget*> mWidgets;
  size_t mIndex = 0;
  bool mStarted = false;
};

}  // namespace

// Listeners are told first, while the view handle and the cursor are still in place. The view is
// just forgotten here; Destroy is what takes it out of its tree.
CWidgetRoot::~CWidgetRoot() {
  mDestroyProvider.Notify();
  mView = nullptr;
  delete mCursor;
}

WindowSystem::WindowHandle CWidgetRoot::GetOwnerWindow() const {
  return Utils::GetViewWindow(mView);
}

void CWidgetRoot::Enable(bool enable) {
  if (enable == mEnabled) return;
  mEnabled = enable;
  Utils::EnableView(mView, enable);
  mEnabledProvider.Notify();
}

void CWidgetRoot::Show(bool show) {
  if (show == mVisible) return;
  mVisible = show;
  Utils::ShowView(mView, show);
  mVisibleProvider.Notify();
}

bool CWidgetRoot::IsShown() const {
  return mView ? Utils::IsViewVisible(mView) : true;
}

// GetPosition overwrites mPosition with the view's position, hence the second assignment. For a
// view at (0, 0) and a request for (10, 5), mPosition goes to (10, 5), back to (0, 0), then to
// (10, 5) again.
void CWidgetRoot::SetPosition(const C2DPoint& position) {
  mPosition = position;
  const C2DPoint current = GetPosition();
  if (!(current == position) && mView) Utils::SetViewPosition(mView, position);
  mPosition = position;
}

void CWidgetRoot::Move(const Core::C2DVector& displacement) {
  // The cache is not touched here: the next GetPosition reads the moved view.
  if (mView)
    Utils::MoveView(mView, displacement);
  else
    mPosition += displacement;
}

C2DPoint CWidgetRoot::GetPosition() {
  if (mView) mPosition = Utils::GetViewPosition(mView);
  return mPosition;
}

void CWidgetRoot::BringToFront() {
  Utils::BringViewToFront(mView);
}

bool CWidgetRoot::IsTransparent() const {
  return !Utils::IsViewOpaque(mView);
}

void CWidgetRoot::SetFocus(bool focus) {
  // Giving the focus away names no other view: the window keeps its focus where it is.
  if (focus) Utils::SetViewFocus(mView);
}

bool CWidgetRoot::HasFocus() const {
  return Utils::ViewHasFocus(mView);
}

void CWidgetRoot::SetOpacity(float opacity) {
  float value = opacity;
  // NaN needs its own test, as it fails both range comparisons and never equals mOpacity. NaN and
  // 1.5 become 1, -0.2 becomes 0.
  if (std::isnan(value) || value > 1.0f) value = 1.0f;
  if (value < 0.0f) value = 0.0f;
  if (value == mOpacity) return;
  mOpacity = value;
  Invalidate();
  mOpacityProvider.Notify();
}

bool CWidgetRoot::HitTest(const C2DPoint& point) {
  return Utils::HitTestView(mView, point);
}

void CWidgetRoot::Invalidate() {
  if (mView && IsShown()) InvalidateRect(GetClientRect());
}

// The widget owns its clone, and the caller keeps the cursor passed in; null leaves the widget
// without one.
void CWidgetRoot::SetCursor(const ICursor* cursor) {
  ICursor* clone = cursor ? cursor->Clone() : nullptr;  // before deleting: it may be our own
  delete mCursor;
  mCursor = clone;
}

// Looks one level up only: a parent view without a widget gives null, even if a view further up
// has one.
IWidget* CWidgetRoot::GetParent() const {
  const Core::ViewHandle parent = Utils::GetParentView(mView);
  return parent ? Utils::GetWidgetFromView(parent) : nullptr;
}

void CWidgetRoot::SetParent(IWidget* parent) {
  if (!mView || !parent) return;
  Utils::SetParentView(mView, parent->GetNativeHandle());
}

// Lists direct children from back to front, skipping views without a widget. The iterator is newly
// allocated and not kept here, so releasing it falls to the caller.
Containers::IConstValueIterator<IWidget*>* CWidgetRoot::GetChildren() const {
  std::vector<IWidget*> widgets;
  if (CViewNode* node = Utils::CastToView(mView)) {
    for (CViewNode* child : node->GetSubviews())
      if (IWidget* widget = child->GetWidget()) widgets.push_back(widget);
  }
  return new CWidgetIterator(std::move(widgets));
}

// Null is ignored here, whereas the utility below would take it as a request to go to the front.
void CWidgetRoot::PlaceAbove(IWidget* other) {
  if (!other) return;
  Utils::PlaceViewAbove(mView, other->GetNativeHandle());
}

C2DPoint CWidgetRoot::GetPositionInParent() const {
  return mView ? Utils::GetViewPosition(mView) : GetScreenPosition();
}

C2DPoint CWidgetRoot::GetScreenPosition() const {
  return mView ? Utils::GetViewScreenPosition(mView) : mPosition;
}

// The view is detached, not deleted. From here on position and size come from the values last
// cached.
void CWidgetRoot::Destroy() {
  Utils::RemoveView(mView);
  mView = nullptr;
}

void CWidgetRoot::SetSize(const C2DSize& size) {
  mSize = size;
  if (mView && !(Utils::GetViewSize(mView) == size)) Utils::SetViewSize(mView, size);
}

// Refreshes the cache even though const, so a size the view clamped replaces the one asked for:
// after SetSize with (-5, 30) this gives (0, 30).
C2DSize CWidgetRoot::GetSize() const {
  if (mView) mSize = Utils::GetViewSize(mView);
  return mSize;
}

C2DSize CWidgetRoot::GetClientSize() const {
  return mView ? Utils::GetViewSize(mView) : mSize;
}

C2DRectangle CWidgetRoot::GetClientRect() const {
  return mView ? Utils::GetViewClientRect(mView) : C2DRectangle(C2DPoint(), mSize);
}

}  // namespace Orvel::GUI
