/*
 * Shared widget behaviour sits on top of CWidgetRoot here, reaching the view through GetNode and
 * doing without one where there is none, as for an adopted foreign window. Frame setters go to the
 * root first and then, while tracking is on, through HandleFrameChange, which compares with the
 * last seen frame and notifies. Invalidation marks damage on the node and may post a single Redraw
 * through the thread invoker. A widget needs a view before StartTracking has any effect and a
 * bound run loop before posted work can reach its thread. Destroy and OnDealloc both announce the
 * end before the view is forgotten.
 */
#include "gui/native/CWidgetBase.h"

#include "gui/events/CDummyEvent.h"
#include "gui/native/CWidgetAdapter.h"
#include "gui/native/CWidgetIterator.h"
#include "gui/native/ViewDispatch.h"
#include "gui/views/CViewNode.h"
#include "gui/views/ViewUtils.h"
#include "platform/windowing/NativeWindow.h"

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// The root's providers are seen through their interfaces; these are ours to notify.
void Notify(Core::IEventProvider* provider) {
  // A null provider, or one of another implementation, fails the cast and is skipped.
  if (auto* events = dynamic_cast<Core::CEventProvider*>(provider)) events->Notify();
}

void NotifyInput(Core::TIArgEventProvider<const IEvent&>* provider, const IEvent& event) {
  if (auto* events = dynamic_cast<Core::TArgEventProvider<const IEvent&>*>(provider)) events->Notify(event);
}

}  // namespace

CWidgetBase::CWidgetBase() : mRedrawCommand(this, &CWidgetBase::Redraw) {}

CWidgetBase::~CWidgetBase() {
  // The node may outlive the widget, so its back pointer is cleared, but only if it has not been
  // given to another widget meanwhile.
  if (CViewNode* node = GetNode())
    if (node->GetWidget() == this) node->SetWidget(nullptr);
  StopTracking();
  mThreadInvoker.SetThread(nullptr);
}

CWidgetBase* CWidgetBase::FromView(Core::ViewHandle view) {
  if (CViewNode* node = CViewNode::FromHandle(view)) return dynamic_cast<CWidgetBase*>(node->GetWidget());
  return CWidgetAdapter::FindAdapter(view);
}

const CRuntimeClass* CWidgetBase::GetPlainViewClass() {
  return CRuntimeClassRegistry::GetInstance().FindOrMake("View");
}

const CRuntimeClass* CWidgetBase::GetRuntimeClass(const CRuntimeClass* superclass, const char* baseName) {
  mSuperclass = superclass;
  mClass = CRuntimeClassRegistry::GetInstance().FindOrMake(baseName, superclass);
  return mClass;
}

Containers::IConstValueIterator<IWidget*>* CWidgetBase::GetChildren() const {
  return new CWidgetIterator(this);
}

void CWidgetBase::BindToCurrentThread() {
  CRunLoop* loop = CRunLoop::GetCurrent();
  mThreadInvoker.SetThread(loop);
  mTimerProvider.SetRunLoop(loop);
}

bool CWidgetBase::IsGUIThread() const {
  CRunLoop* loop = mThreadInvoker.GetThread();
  // Without a bound loop, before BindToCurrentThread or after destruction, the answer is false on
  // every thread.
  return loop && loop->IsCurrentThread();
}

void CWidgetBase::StartTracking() {
  if (!IsCreated()) return;
  mTracking = true;
}

void CWidgetBase::StopTracking() {
  // A widget that stops tracking with the pointer over it reports the leave now, since no later
  // tracking would.
  if (mTracking && IsMouseOver()) SetTrackedMouseOver(false);
  mTracking = false;
}

void CWidgetBase::SetTrackedMouseOver(bool over) {
  if (over == IsMouseOver()) return;
  SetMouseOver(over);
  Notify(GetMouseOverEvent());
}

void CWidgetBase::HandleFrameChange() {
  const C2DSize size = GetSize();
  const C2DPoint position = GetPosition();
  const bool sizeChanged = !(size == mLastSize);
  const bool moved = !(position == mLastPosition);
  // Top-left coordinates: a height change never shifts the subviews.
  mLastSize = size;
  // The new frame is stored before anyone is notified, so a handler that changes the frame again
  // is compared with this one. Going from 100x50 to 100x80 at the same position fires the size
  // event and not the moved event; OnFrameChanged and the input event run even when nothing
  // changed.
  mLastPosition = position;
  OnFrameChanged();
  if (sizeChanged) Notify(&GetSizeChangedEvent());
  if (moved) Notify(GetMovedEvent());
  CDummyEvent dummy;
  NotifyInput(GetEventProvider(), dummy);
}

bool CWidgetBase::AcceptsFirstResponder() {
  return OnAcceptsFirstResponder();
}

bool CWidgetBase::BecomeFirstResponder() {
  const bool yes = OnBecomeFirstResponder();
  // The focus event marks a transition, so becoming first responder twice fires it once. The flag
  // is set first, so listeners reading HasFocus see the new state.
  if (yes && !mHasFocus) {
    mHasFocus = true;
    Notify(GetFocusEvent());
  }
  return yes;
}

bool CWidgetBase::ResignFirstResponder() {
  // A handler giving the focus away again while it is being given away is not followed.
  if (mResigning) return false;
  mResigning = true;
  const bool yes = OnResignFirstResponder();
  mResigning = false;
  if (yes && mHasFocus) {
    mHasFocus = false;
    Notify(GetFocusEvent());
  }
  return yes;
}

void CWidgetBase::SetFocus(bool focus) {
  CViewNode* node = GetNode();
  if (!node) return;
  CViewNode* current = node->GetFirstResponder();
  if (!focus) {
    // Giving the focus away names no other view: the tree keeps none.
    if (current == node && ResignFirstResponder()) node->ClearFirstResponder();
    return;
  }
  if (current == node) return;
  // The current holder must let go before this widget is asked; if it refuses, the focus stays
  // where it is. ViewDispatch is used because that view may no longer have a widget.
  if (current && !ViewDispatch::ResignFirstResponder(current)) return;
  if (!AcceptsFirstResponder() || !BecomeFirstResponder()) return;
  node->MakeFirstResponder();
  if (IViewHost* host = node->GetWindowHost()) host->MakeHostKey();
}

void CWidgetBase::SetViewEnabled(bool enabled) {
  CDummyEvent dummy;
  OnNativeEvent(dummy);
  OnSetEnabled(enabled);
  // OnSetEnabled also runs for an unchanged state, while the root is told only of a real change.
  if (enabled != IsEnabled()) CWidgetRoot::Enable(enabled);
}

void CWidgetBase::SetOpacity(float opacity) {
  CWidgetRoot::SetOpacity(opacity);
}

void CWidgetBase::InvalidateRect(const C2DRectangle& rect) {
  CViewNode* node = GetNode();
  if (!node) return;
  // Damage is clipped to the view's own bounds: in a 100x50 view, a 20x20 rectangle at (90, 40)
  // becomes 10x10.
  node->SetNeedsDisplay(rect.Intersect(C2DRectangle(C2DPoint(), node->GetFrame().GetSize())));
  // Three invalidations before the loop runs post one redraw. The flag takes the result of the
  // post, so after a failed one the next invalidation tries again.
  if (mAsyncRedraw && !mRedrawPending) mRedrawPending = mThreadInvoker.InvokeAsync(&mRedrawCommand, false);
}

void CWidgetBase::Invalidate() {
  if (IsCreated()) InvalidateRect(GetClientRect());
}

void CWidgetBase::Redraw() {
  // Cleared before drawing, so an invalidation made while drawing can post a new redraw.
  mRedrawPending = false;
  CViewNode* node = GetNode();
  if (!node) return;
  if (auto* window = dynamic_cast<WindowSystem::INativeWindow*>(node->GetWindowHost())) window->Redraw();
}

void CWidgetBase::SetPosition(const C2DPoint& position) {
  CViewNode* node = GetNode();
  if (node && node->IsContentView()) {
    CWidgetRoot::SetPosition(position);
    OnContentMoved(position);
    return;
  }
  CWidgetRoot::SetPosition(position);
  if (mTracking) HandleFrameChange();
}

void CWidgetBase::Move(const Core::C2DVector& displacement) {
  CWidgetRoot::Move(displacement);
  if (mTracking) HandleFrameChange();
}

void CWidgetBase::SetSize(const C2DSize& size) {
  CWidgetRoot::SetSize(size);
  if (mTracking) HandleFrameChange();
}

void CWidgetBase::Destroy() {
  if (!IsCreated()) return;
  CDummyEvent dummy;
  // Listeners hear of the end while the view still exists; ForgetView must come last because the
  // steps before it may still need the handle.
  Notify(GetDestroyEvent());
  OnNativeDestroy(dummy);
  StopTracking();
  CWidgetRoot::Destroy();
  ForgetView();
}

void CWidgetBase::OnDealloc(INativeEvent& event) {
  Notify(GetDestroyEvent());
  OnNativeDestroy(event);
  StopTracking();
  CDummyEvent dummy;
  NotifyInput(GetEventProvider(), dummy);
  ForgetView();
}

void CWidgetBase::OnNativeDestroy(INativeEvent& event) {
  mThreadInvoker.SetThread(nullptr);
  mThreadInvoker.CancelAll();
  // A cancelled redraw will never clear the flag itself, and a stale one would block asynchronous
  // redraws if a view is attached again.
  mRedrawPending = false;
}

void CWidgetBase::AttachView(Core::ViewHandle view) {
  SetView(view);
}

void CWidgetBase::ForgetView() {
  SetView(nullptr);
  mSuperclass = nullptr;
  mShouldNotMoveWhileResize = false;
  // Focus is dropped without an event here, unlike in ResignFirstResponder.
  mHasFocus = false;
}

CViewNode* CWidgetBase::GetNode() const {
  return CViewNode::FromHandle(GetNativeHandle());
}

}  // namespace Orvel::GUI
