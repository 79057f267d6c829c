/*
 * Implements a node of the light widget tree and turns its changes into redraw requests. A changed
 * area climbs from parent to parent, cut at each step by the opaque siblings drawn above, until
 * the root hands it to the host widget. Only the root stores the host and the input manager; the
 * other widgets find them by walking up. Each parent caches its children's positions and sizes in
 * a cover order, which moves and resizes patch in place and list changes discard. Calls into
 * listeners may delete the widget, so code that goes on afterwards checks a weak pointer to mLife.
 */
#include "gui/light/CLightWidget.h"

#include <cmath>

#include "gui/cursors/CCursor.h"

namespace Orvel::GUI {

namespace {

// Walks the parent's own list, not a copy, so the child it stands on must not be removed during
// the walk. The list's end doubles as the done state in both directions.
class CChildIterator : public Containers::I2WaysIterator<ILightWidget*> {
 public:
  using List = std::list<std::unique_ptr<Core::TOwnership<ILightWidget>>>;
  // Starts out done: call First or Last before reading Current.
  explicit CChildIterator(const List& list) : mList(list), mIt(list.end()) {}
  bool IsDone() const override { return mIt == mList.end(); }
  void Close() override { mIt = mList.end(); }
  void First() override { mIt = mList.begin(); }
  void Next() override {
    if (mIt != mList.end()) ++mIt;
  }
  void Last() override { mIt = mList.empty() ? mList.end() : std::prev(mList.end()); }
  void Previous() override {
    if (mIt == mList.end()) return;
    // Stepping back from the first child ends the walk.
    mIt = mIt == mList.begin() ? mList.end() : std::prev(mIt);
  }
  ILightWidget* Current() const override { return mIt == mList.end() ? nullptr : (*mIt)->Get(); }

 private:
  const List& mList;
  List::const_iterator mIt;
};

// Opaque grandchildren of a see-through sibling still cover: the rectangle is handed to them in the sibling's
// coordinates.
template <class CoverByChildren>
void CoverInside(const Core::C2DRectangle& area, Core::C2DRectangle& rect, CoverByChildren&& coverByChildren) {
  Core::C2DPoint origin = rect.GetOrigin();
  Core::C2DPoint back = area.GetOrigin();
  back.Negate();
  origin += back;
  // With the sibling at (10, 20), an area at (15, 25) becomes (5, 5) inside it; adding the origin
  // back afterwards undoes the shift.
  Core::C2DRectangle inner(origin, rect.GetSize());
  coverByChildren(inner);
  Core::C2DPoint restored = inner.GetOrigin();
  restored += area.GetOrigin();
  rect = Core::C2DRectangle(restored, inner.GetSize());
}

}  // namespace

// The subclass's graphics do not exist yet, so nothing here asks for them; ConnectGraphics hooks
// them up later.
CLightWidget::CLightWidget()
    : mCursor(new CCursor()),
      mLightMouseTarget(this),
      mLightKeyboardTarget(this),
      mRecursiveGraphics(this),
      mRedrawAreaCommand(this, &IWidgetBase::InvalidateRect),
      mSizeCommand(this, &CLightWidget::OnGraphicsSizeChanged) {}

CLightWidget::~CLightWidget() {
  // The subclass's graphics may already be gone.
  mConnected = false;
  *mLife = 1;
  // Expires the weak pointers held by calls still running on this widget. A holder of Life() keeps
  // the int itself alive and can read the 1 instead.
  mLife.reset();
  // A widget destroyed while still in a tree (an unowned child, or a handler deleting its own
  // widget) leaves it first, so nobody keeps a pointer into it.
  if (mParent != nullptr) {
    mParent->RemoveChild(this);
    mParent = nullptr;
  } else {
    ForgetInManager(this);
  }
  mCoverParent = nullptr;
  // Without parent and host the widget no longer counts as shown, so the invalidations in
  // RemoveAllChildren below stop at once.
  mHost = nullptr;
  mInputManager = nullptr;
  RemoveAllChildren();
  delete mCursor;
  mCursor = nullptr;
}

WindowSystem::WindowHandle CLightWidget::GetOwnerWindow() const {
  IWidget* host = GetHostWidget();
  return host != nullptr ? host->GetOwnerWindow() : nullptr;
}

void CLightWidget::Enable(bool enable) {
  if (enable == mEnabled) return;
  mEnabled = enable;
  // The state is brought up to date before the listeners run, so they see the new one.
  RecomputeState();
  mEnabledProvider.Notify();
}

void CLightWidget::Show(bool show) {
  if (show == mVisible) return;
  if (!show) {
    // Must come before the flag is cleared: a hidden widget's invalidations are dropped. Showing
    // needs the opposite order.
    Invalidate();
    mVisible = false;
  } else {
    mVisible = true;
    Invalidate();
  }
  mVisibleProvider.Notify();
}

// Looks at the widget's own flag and the host, not at the parents between them; a hidden parent
// stops the redraw later, on its way up.
bool CLightWidget::IsShown() const {
  IWidget* host = GetHostWidget();
  return mVisible && host != nullptr && host->IsShown();
}

void CLightWidget::SetPosition(const Core::C2DPoint& position) {
  if (position == mPosition) return;
  if (IsShown()) {
    // Asks for the area being left, then for the one being entered: a 10x10 widget going from (0,
    // 0) to (50, 0) redraws both places.
    Invalidate();
    SetPositionMember(position);
    Invalidate();
  } else {
    SetPositionMember(position);
  }
  mPositionProvider.Notify();
  mMovedProvider.Notify();
}

void CLightWidget::Move(const Core::C2DVector& displacement) {
  if (displacement.x == 0 && displacement.y == 0) return;
  Core::C2DPoint position = mPosition;
  position += displacement;
  SetPosition(position);
}

void CLightWidget::BringToFront() {
  if (mParent == nullptr) return;
  // Kept in a local because RemoveChild clears mParent. Adding the widget again puts it last in
  // the list, which is drawn on top, and the returned ownership goes back in unchanged.
  ILightWidget* parent = mParent;
  int owned = parent->RemoveChild(this);
  parent->AddChild(this, owned);
  if (IsShown()) Invalidate();
}

// A widget without connected graphics counts as transparent, so it never hides a sibling.
bool CLightWidget::IsTransparent() const {
  const Graphics::I2DGraphics* graphics = Connected();
  return graphics == nullptr || graphics->IsTransparent() || mOpacity < 1.0f;
}

void CLightWidget::SetFocus(bool focus) {
  IInputManager* manager = GetInputManager();
  if (manager == nullptr) return;
  if (focus) {
    manager->SetFocus(this);
  } else if (manager->GetFocus() == this) {
    // Reached only when this widget holds the focus, so giving it up cannot take it from another
    // one.
    manager->SetFocus(nullptr);
  }
}

bool CLightWidget::HasFocus() const {
  IInputManager* manager = GetInputManager();
  return manager != nullptr && manager->GetFocus() == this;
}

void CLightWidget::SetOpacity(float opacity) {
  // Not a number would pass the clamp below unchanged and differ from every stored value.
  if (std::isnan(opacity)) return;
  // Like the native widgets: the range is [0, 1].
  opacity = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
  if (opacity == mOpacity) return;
  mOpacity = opacity;
  if (IsShown()) Invalidate();
  mOpacityProvider.Notify();
}

void CLightWidget::SetFocusOnMouseOver(bool focus) {
  if (focus == mLightMouseTarget.mFocusOnMouseOver) return;
  mLightMouseTarget.mFocusOnMouseOver = focus;
  // The pointer is already inside, so the focus is taken now rather than at the next entry.
  if (focus && mLightMouseTarget.mMouseOver) SetFocus(true);
}

bool CLightWidget::HitTest(const Core::C2DPoint& point) {
  Graphics::I2DGraphics* graphics = Connected();
  return graphics != nullptr && graphics->HitTest(point);
}

// Entry point for redraw requests, in the widget's own coordinates. Empty areas and widgets not
// shown end here, without notifying the listeners.
void CLightWidget::InvalidateRect(const Core::C2DRectangle& rect) {
  if (rect.width == 0 || rect.height == 0) return;
  if (!IsShown()) return;
  InvalidateShown(rect);
}

// Requires a shown widget: the root's branch uses the host without testing it for null.
void CLightWidget::InvalidateShown(const Core::C2DRectangle& rect) {
  if (mParent != nullptr) {
    Core::C2DRectangle rr(rect.x, rect.y, rect.width, rect.height);
    Core::C2DPoint origin = rr.GetOrigin();
    origin += mPosition;
    rr = Core::C2DRectangle(origin, rr.GetSize());
    // For a widget at (10, 10) in a 25x25 parent, the area (0, 0, 20, 20) moves to (10, 10, 20,
    // 20) and is cut to (10, 10, 15, 15).
    rr = rr.Intersect(Core::C2DRectangle(Core::C2DPoint(), mParent->GetSize()));
    // Siblings drawn above may hide part or all of it.
    CLightWidget* parent = mCoverParent != nullptr ? mCoverParent : dynamic_cast<CLightWidget*>(mParent);
    if (parent != nullptr) {
      // Walked in place: a widget following a value asks for redraws without allocating. Among very many siblings
      // (a skin's long rows) the area is redrawn whole instead, so that laying them out stays linear.
      if (parent->mChildren.size() <= kMaxCoveringSiblings) {
        const std::vector<CoverEntry>& order = parent->CoverOrder();
        // Read after CoverOrder, since a rebuild there assigns the index.
        std::size_t i = mCoverIndex;
        // The index is a hint that is checked against the entry. If it does not match, the order
        // is searched, and a widget not found leaves nothing for the loop below to test.
        if (i >= order.size() || order[i].light != this) {
          i = 0;
          while (i < order.size() && order[i].widget != this) ++i;
        }
        for (++i; i < order.size() && !rr.IsEmpty(); ++i) {
          // Most siblings lie right of or below the area: passed over here, without a call.
          const Core::C2DPoint& at = order[i].position;
          if (at.x >= rr.GetRight() || at.y >= rr.GetBottom()) continue;
          CoverBySibling(order[i], rr);
        }
      }
    } else {
      // A parent of another implementation has no cover order, so its children are walked through
      // its iterator: find this widget, step past it, then test those drawn above.
      std::unique_ptr<Containers::I2WaysIterator<ILightWidget*>> it(mParent->GetChildren());
      it->First();
      while (!it->IsDone() && it->Current() != this) it->Next();
      if (!it->IsDone()) it->Next();
      for (; !it->IsDone() && !rr.IsEmpty(); it->Next()) CoverByOther(it->Current(), rr);
    }
    ILightWidget* up = mParent;
    // The walk up can reach listeners that delete this widget; its members may be touched
    // afterwards only if this has not expired.
    std::weak_ptr<int> life = mLife;
    if (parent != nullptr && static_cast<ILightWidget*>(parent) == up) {
      // The host was found shown and nothing has run since: a parent of ours asks only its own flag.
      if (rr.width != 0 && rr.height != 0 && parent->mVisible) parent->InvalidateShown(rr);
    } else {
      up->InvalidateRect(rr);
    }
    if (life.expired()) return;
  } else {
    GetHostWidget()->InvalidateRect(rect);
  }
  // Listeners get the area as it was asked for, in this widget's coordinates, even when siblings
  // cover it or a parent is hidden.
  mInvalidateProvider.Notify(rect);
  mRedrawProvider.Notify();
}

// Rebuilds the cache on first use after a change to the list. The returned reference is good until
// the next rebuild.
const std::vector<CLightWidget::CoverEntry>& CLightWidget::CoverOrder() const {
  if (mCoverOrderValid) return mCoverOrder;
  mCoverOrder.clear();
  for (const auto& holder : mChildren) {
    ILightWidget* child = holder->Get();
    CLightWidget* light = dynamic_cast<CLightWidget*>(child);
    if (light != nullptr) {
      // The child learns its parent and index so that it can patch its own entry when it moves or
      // changes size.
      light->mCoverParent = const_cast<CLightWidget*>(this);
      light->mCoverIndex = mCoverOrder.size();
    }
    // For a child of another implementation the size stays empty; CoverByOther asks the widget
    // itself.
    mCoverOrder.push_back({child, light, child->GetPosition(), light != nullptr ? light->GetSize() : Core::C2DSize()});
  }
  mCoverOrderValid = true;
  return mCoverOrder;
}

// Writes the position and the copy in the parent's cover order together, so a move needs no
// rebuild. When the order is already invalid, the next build reads the new position.
void CLightWidget::SetPositionMember(const Core::C2DPoint& position) {
  mPosition = position;
  if (mCoverParent == nullptr || !mCoverParent->mCoverOrderValid) return;
  std::vector<CoverEntry>& order = mCoverParent->mCoverOrder;
  if (mCoverIndex < order.size() && order[mCoverIndex].light == this) {
    order[mCoverIndex].position = position;
  } else {
    // The entry at the index belongs to someone else, so the whole order is given up.
    mCoverParent->ForgetCoverOrder();
  }
}

// Does for the size what SetPositionMember does for the position. It must run before the next
// cover test reads the entry.
void CLightWidget::KeepSizeInCoverOrder() {
  if (mCoverParent == nullptr || !mCoverParent->mCoverOrderValid) return;
  std::vector<CoverEntry>& order = mCoverParent->mCoverOrder;
  if (mCoverIndex < order.size() && order[mCoverIndex].light == this) {
    order[mCoverIndex].size = GetSize();
  } else {
    mCoverParent->ForgetCoverOrder();
  }
}

// Takes from the area what one sibling hides; both are in the coordinates of their common parent.
// An opaque sibling is subtracted whole, while a see-through one is searched for covering
// children, level by level.
void CLightWidget::CoverBySibling(const CoverEntry& sibling, Core::C2DRectangle& rect) {
  // The position alone passes over the siblings right of or below the area, without asking their size.
  const Core::C2DPoint position = sibling.position;
  if (position.x >= rect.GetRight() || position.y >= rect.GetBottom()) return;
  CLightWidget* light = sibling.light;
  if (light == nullptr) {
    CoverByOther(sibling.widget, rect);
    return;
  }
  const Core::C2DRectangle area(position, sibling.size);
  if (rect.Intersect(area).IsEmpty() || !light->IsVisible()) return;
  if (!light->IsTransparent()) {
    rect.Subtract(area);
    return;
  }
  CoverInside(area, rect, [light](Core::C2DRectangle& inner) {
    for (const CoverEntry& child : light->CoverOrder()) {
      if (inner.IsEmpty()) break;
      if (child.position.x >= inner.GetRight() || child.position.y >= inner.GetBottom()) continue;
      CoverBySibling(child, inner);
    }
  });
}

// The same test made through the public interface, for widgets that keep no cover order. Position
// and size are asked afresh at each level.
void CLightWidget::CoverByOther(ILightWidget* sibling, Core::C2DRectangle& rect) {
  const Core::C2DPoint position = sibling->GetPosition();
  if (position.x >= rect.GetRight() || position.y >= rect.GetBottom()) return;
  const Core::C2DRectangle area(position, sibling->GetSize());
  if (rect.Intersect(area).IsEmpty() || !sibling->IsVisible()) return;
  if (!sibling->IsTransparent()) {
    rect.Subtract(area);
    return;
  }
  CoverInside(area, rect, [sibling](Core::C2DRectangle& inner) {
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget*>> it(sibling->GetChildren());
    for (it->First(); !it->IsDone() && !inner.IsEmpty(); it->Next()) CoverByOther(it->Current(), inner);
  });
}

void CLightWidget::Invalidate() {
  InvalidateRect(Core::C2DRectangle(Core::C2DPoint(), GetSize()));
}

// The widget owns a clone and the caller keeps its cursor. Null leaves the widget without one. A
// pointer got from GetCursor is dead after this call.
void CLightWidget::SetCursor(const ICursor* cursor) {
  ICursor* clone = cursor != nullptr ? cursor->Clone() : nullptr;  // before deleting: it may be our own
  delete mCursor;
  mCursor = clone;
}

// Adds up the positions to the root, the root's own included: (5, 5) inside (10, 0) inside a root
// at (100, 100) gives (115, 105).
Core::C2DPoint CLightWidget::GetAbsolutePosition() {
  Core::C2DPoint position = mPosition;
  for (ILightWidget* parent = mParent; parent != nullptr; parent = parent->GetParent())
    position += parent->GetPosition();
  return position;
}

void CLightWidget::NotifyMoved() {
  std::weak_ptr<int> life = mLife;
  mMovedProvider.Notify();
  if (life.expired()) return;
  std::unique_ptr<Containers::I2WaysIterator<ILightWidget*>> it(GetChildren());
  for (it->First(); !it->IsDone(); it->Next()) it->Current()->NotifyMoved();
}

// A widget with a parent does not read its own mHost. The walk costs a call for each level, as it
// does in GetInputManager.
IWidget* CLightWidget::GetHostWidget() const {
  return mParent != nullptr ? mParent->GetHostWidget() : mHost;
}

IInputManager* CLightWidget::GetInputManager() const {
  return mParent != nullptr ? mParent->GetInputManager() : mInputManager;
}

void CLightWidget::SetHost(IWidget* host, IInputManager* manager) {
  if (mParent != nullptr) {
    mParent->RemoveChild(this);
    mParent = nullptr;
    mCoverParent = nullptr;
  } else if (manager != mInputManager) {
    // Runs while mInputManager is still the old manager, the one that may hold pointers into this
    // subtree.
    ForgetInManager(this);
  }
  mHost = host;
  mInputManager = manager;
}

// Works as a pair with AddChild, and either may be called first: each calls the other, and the
// parent already stored in the child ends the exchange.
void CLightWidget::SetParent(ILightWidget* parent, int owned) {
  if (parent != mParent) {
    if (mParent != nullptr) {
      // The old parent calls back with a null parent, which clears mParent before the new one is
      // stored.
      mParent->RemoveChild(this);
    } else {
      ForgetInManager(this);
    }
    mParent = parent;
    mCoverParent = nullptr;
    // mParent must be set by now: AddChild compares it with itself and would otherwise call
    // SetParent again.
    if (parent != nullptr) parent->AddChild(this, owned);
  }
  mHost = nullptr;
  mInputManager = nullptr;
}

void CLightWidget::AddChild(ILightWidget* child, int owned) {
  if (child == nullptr || child == this) return;
  // A child new to this widget is appended without searching the others: a skin adds thousands of siblings.
  if (child == mAdding) {
    // Clearing the mark tells the outer AddChild call that the child is already in the list.
    mAdding = nullptr;
    Append(child, owned);
    return;
  }
  if (child->GetParent() != this) {
    // Saved and put back, so that an addition begun inside SetParent does not lose the mark of the
    // outer one.
    const ILightWidget* outer = mAdding;
    mAdding = child;
    child->SetParent(this, owned);
    // A widget whose SetParent does not call back is appended here.
    if (mAdding == child) {
      mAdding = outer;
      Append(child, owned);
      return;
    }
    mAdding = outer;
    return;
  }
  // The child already names this widget as its parent. If it is listed, it keeps its place and
  // takes the new ownership; if SetParent was called first, it is not listed yet and is appended
  // below.
  child->SetParent(this, owned);
  for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
    if ((*it)->Get() == child) {
      (*it)->SetOwnership(owned);
      return;
    }
  }
  Append(child, owned);
}

// The end of the list is the top of the drawing order. The area redrawn is the child's, in this
// widget's coordinates.
void CLightWidget::Append(ILightWidget* child, int owned) {
  mChildren.push_back(std::make_unique<Holder>(child, owned));
  ForgetCoverOrder();
  InvalidateRect(Core::C2DRectangle(child->GetPosition(), child->GetSize()));
}

// Unlinks the child without deleting it and returns its ownership, which the caller must now
// honour or pass on. A widget that is not a child gives 0.
int CLightWidget::RemoveChild(ILightWidget* child) {
  // The child's SetParent below calls back here: it is already out, no need to search the siblings for it.
  if (child == mRemoving) return 0;
  // Looked for from both ends: a skin tears down its widgets in the order it made them or the reverse, and a
  // one-way search would make that quadratic in the number of siblings.
  auto it = mChildren.end();
  auto front = mChildren.begin();
  auto back = mChildren.end();
  while (front != back) {
    if ((*front)->Get() == child) {
      it = front;
      break;
    }
    --back;
    if ((*back)->Get() == child) {
      it = back;
      break;
    }
    // Both ends have met on an element already tested; moving front on would carry it past back,
    // and the loop would not end.
    if (front == back) break;
    ++front;
  }
  if (it == mChildren.end()) return 0;
  ForgetInManager(child);
  std::unique_ptr<Holder> holder = std::move(*it);
  mChildren.erase(it);
  ForgetCoverOrder();
  int owned = holder->GetOwnership();
  // The caller takes over the ownership, so the holder must not delete the child when it goes out
  // of scope.
  holder->Detach();
  const ILightWidget* outer = mRemoving;
  mRemoving = child;
  // With a null parent the ownership argument is not used.
  child->SetParent(nullptr, 1);
  mRemoving = outer;
  InvalidateRect(Core::C2DRectangle(child->GetPosition(), child->GetSize()));
  return owned;
}

void CLightWidget::RemoveAllChildren() {
  // Taken out first: a child's destructor or a listener must not walk a list being emptied.
  std::list<std::unique_ptr<Holder>> children;
  // A child that a listener adds during the loop lands in the now empty member list and stays.
  children.swap(mChildren);
  ForgetCoverOrder();
  for (auto& holder : children) {
    ILightWidget* child = holder->Get();
    InvalidateRect(Core::C2DRectangle(child->GetPosition(), child->GetSize()));
    ForgetInManager(child);
    // Released children keep no stale parent (the list is already empty, so nothing is removed).
    child->SetParent(nullptr, 1);
    // An owned child is deleted here, after its area was read and its links were cut; an unowned
    // one lives on without a parent.
    holder.reset();
  }
}

// The caller deletes the iterator, and must not use it after this widget is gone.
Containers::I2WaysIterator<ILightWidget*>* CLightWidget::GetChildren() const {
  return new CChildIterator(mChildren);
}

void CLightWidget::SetBuffered(bool buffered) {
  if (buffered == mRecursiveGraphics.mBuffered) return;
  mRecursiveGraphics.mBuffered = buffered;
  // An unbuffered bitmap holds only the part last drawn.
  mRecursiveGraphics.DeleteBitmap();
}

Core::C2DPoint CLightWidget::GetScreenPosition() {
  Core::C2DPoint point;
  if (GetHostWidget() == nullptr) return point;
  ClientToScreen(point);
  return point;
}

// The point (3, 4) in a widget at (100, 50), with the host at (200, 200) on the screen, becomes
// (303, 254).
void CLightWidget::ClientToScreen(Core::C2DPoint& point) {
  point += GetAbsolutePosition();
  if (IWidget* host = GetHostWidget()) point += host->GetScreenPosition();
}

void CLightWidget::SetSize(const Core::C2DSize& size) {
  if (Graphics::I2DGraphics* graphics = Connected()) graphics->SetSize(size);
}

// Without connected graphics the last known size answers, so a parent can still redraw the area of
// a widget being destroyed.
Core::C2DSize CLightWidget::GetSize() const {
  const Graphics::I2DGraphics* graphics = Connected();
  return graphics != nullptr ? graphics->GetSize() : mLastSize;
}

void CLightWidget::ConnectGraphics() {
  Graphics::I2DGraphics* graphics = GetGraphics();
  if (graphics == nullptr || mConnected) return;
  graphics->GetAreaChangedEvent().Subscribe(&mRedrawAreaCommand);
  graphics->GetSizeChangedEvent().AddListener(&mSizeCommand);
  mConnected = true;
  // The first size change repaints the area the widget had.
  mLastSize = graphics->GetSize();
  KeepSizeInCoverOrder();
}

void CLightWidget::DisconnectGraphics() {
  if (!mConnected) return;
  Graphics::I2DGraphics* graphics = GetGraphics();
  graphics->GetAreaChangedEvent().Unsubscribe(&mRedrawAreaCommand);
  graphics->GetSizeChangedEvent().RemoveAllListener(&mSizeCommand);
  // Read while the drawer still exists; GetSize falls back on this value from the next line on.
  mLastSize = graphics->GetSize();
  mConnected = false;
  KeepSizeInCoverOrder();
}

// The first match wins: disabled, then mouse over, then focused. A focused widget under the
// pointer is in the mouse-over state.
void CLightWidget::RecomputeState() {
  EWidgetState state = kStateNormal;
  if (!IsEnabled())
    state = kStateDisabled;
  else if (mLightMouseTarget.mMouseOver)
    state = kStateMouseOver;
  else if (HasFocus())
    state = kStateFocused;
  mState.Set(state);
}

void CLightWidget::OnGraphicsSizeChanged() {
  // Comes first because the invalidations below run cover tests that may read the cached size.
  KeepSizeInCoverOrder();
  std::weak_ptr<int> life = mLife;
  // The old area goes first: shrinking from 100x20 to 60x20 asks for the full 100x20, so the strip
  // given up is redrawn too.
  InvalidateRect(Core::C2DRectangle(Core::C2DPoint(), mLastSize));
  if (life.expired()) return;
  Invalidate();
  if (life.expired()) return;
  mLastSize = GetSize();
  // A size set again during the invalidations reached no handler: this one is still running.
  KeepSizeInCoverOrder();
}

// The manager is looked up from this widget, so callers must come here before they clear mParent
// or mInputManager.
void CLightWidget::ForgetInManager(const ILightWidget* child) const {
  if (IInputManager* manager = GetInputManager()) manager->ForgetSubtree(child);
}

}  // namespace Orvel::GUI
