/*
 * Shows a tree of view nodes in one native window and brings the window's events to the widgets in
 * it. OnEvent sorts each event: plain motion goes to Track, presses, releases and drags to
 * DispatchPointer, keys to DispatchKey, and window changes to the listener. Paint draws the tree
 * straight into the window's pixels. Handlers may destroy widgets or the whole host, so widgets
 * are remembered together with their handles and looked up again before use, and a copy of life
 * tells after each call whether the Impl still exists.
 */
#include "gui/native/CNativeHost.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "graphics/bitmaps/BitmapContext.h"
#include "graphics/bitmaps/CBitmap.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/CDrawSurface.h"
#include "graphics/surface/DrawSurfaces.h"
#include "graphics/surface/PlatformContext.h"
#include "gui/events/CDummyEvent.h"
#include "gui/events/InputDispatch.h"
#include "gui/native/CNativeHostImpl.h"
#include "gui/native/CWidget.h"
#include "gui/views/CViewNode.h"
#include "platform/windowing/InputReader.h"
#include "platform/windowing/NativeWindow.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/windowing/WindowUtils.h"

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

enum ETracking { kEnter = 0, kMove = 1, kLeave = 2 };

// The node's frame in its tree's root coordinates (the content view sits at the origin).
C2DRectangle FrameInRoot(const CViewNode* node) {
  const C2DPoint origin = node->ToWindow(C2DPoint());
  return C2DRectangle(origin, node->GetFrame().GetSize());
}

// Searches depth first, with point in the node's own coordinates. A point outside a node ends the
// search there, so a child reaching beyond its parent is not hit in that part.
CWidgetBase* HitNode(CViewNode* node, const C2DPoint& point, C2DPoint* local) {
  const C2DSize size = node->GetFrame().GetSize();
  if (node->IsHidden() || !C2DRectangle(C2DPoint(), size).Contains(point)) return nullptr;
  const std::vector<CViewNode*>& subviews = node->GetSubviews();
  // Backwards, because PaintNode paints the list forwards and the last subview lies on top.
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    // A child at (10, 20) sees the point (15, 25) as (5, 5).
    const C2DRectangle& f = (*it)->GetFrame();
    if (CWidgetBase* hit = HitNode(*it, C2DPoint(point.x - f.x, point.y - f.y), local)) return hit;
  }
  // A view without a widget answers no hit; one whose hit test is false lets the point through.
  auto* widget = dynamic_cast<CWidgetBase*>(node->GetWidget());
  if (!widget || !widget->HitTest(point)) return nullptr;
  if (local) *local = point;
  return widget;
}

// The map does not own the watchers. An entry leaves it through SetPointerWatcher with null or
// when the host's Impl is destroyed.
std::map<const IViewHost*, IPointerWatcher*>& Watchers() {
  static std::map<const IViewHost*, IPointerWatcher*> watchers;
  return watchers;
}

void WatchPointer(const IViewHost* host, const C2DPoint& point, bool inside, bool pressed) {
  const auto it = Watchers().find(host);
  // The iterator is not used after the call, so a watcher may take itself off the map from within
  // OnPointer.
  if (it != Watchers().end()) it->second->OnPointer(point, inside, pressed);
}

void NotifyInput(CWidgetBase* widget, const IEvent& event) {
  // A provider of another type, or none, is passed over silently.
  if (auto* events = dynamic_cast<Core::TArgEventProvider<const IEvent&>*>(widget->GetEventProvider()))
    events->Notify(event);
}

// Whether the node paints every pixel of clip opaquely: a shown widget with graphics of its own that are not
// transparent, drawn at full opacity, whose frame holds the whole clip.
bool CoversClip(CViewNode* node, const C2DRectangle& clip) {
  IWidget* view = node->GetWidget();
  CWidget* widget = view ? view->GetDrawingWidget() : nullptr;
  return widget && widget->GetGraphics() && widget->GetDrawOpacity() >= 1.0f && !widget->IsTransparent() &&
         FrameInRoot(node).Intersect(clip) == clip;
}

// Whether some node of the tree covers clip.
bool TreeCoversClip(CViewNode* node, const C2DRectangle& clip) {
  // Subviews are clipped to their parent: under a node that does not hold the clip, none covers it.
  if (node->IsHidden() || !(FrameInRoot(node).Intersect(clip) == clip)) return false;
  // The node itself is tried first; its children matter only when it does not cover the clip on
  // its own.
  if (CoversClip(node, clip)) return true;
  for (CViewNode* child : node->GetSubviews())
    if (TreeCoversClip(child, clip)) return true;
  return false;
}

// Paints a node and then its subviews over it, with clip in root coordinates and narrowed at each
// level, so nothing shows outside its parent. Hidden nodes and those outside the clip are skipped
// with all their subviews.
void PaintNode(CViewNode* node, Graphics::IAdaptedDrawSurface& surface, const Graphics::IBitmap& target,
               const C2DRectangle& clip, bool intoBackBuffer) {
  if (node->IsHidden()) return;
  const C2DRectangle frame = FrameInRoot(node);
  const C2DRectangle visible = clip.Intersect(frame);
  if (visible.IsEmpty()) return;
  IWidget* view = node->GetWidget();
  if (CWidget* widget = view ? view->GetDrawingWidget() : nullptr) {
    const C2DPoint origin = frame.GetOrigin();
    // The same area in the widget's coordinates: a clip of (0, 0, 100, 100) and a frame of (40,
    // 30, 80, 50) leave (40, 30, 60, 50) visible, which is (0, 0, 60, 50) here.
    const C2DRectangle dirty(C2DPoint(visible.x - origin.x, visible.y - origin.y), visible.GetSize());
    const float opacity = widget->GetDrawOpacity();
    if (opacity >= 1.0f) {
      // Saved and restored around the widget, so that its translation and clip do not carry over
      // to its subviews and siblings.
      surface.SaveState();
      surface.Translate(Core::C2DVector(origin.x, origin.y));
      surface.ClipToRect(dirty);
      widget->OnDraw(CWidgetDrawContext{surface, dirty, &target, origin, intoBackBuffer});
      surface.RestoreState();
    } else if (opacity > 0.0f) {
      // Drawn alone into a layer of the dirty part's size, then laid over what lies beneath.
      Graphics::CDIBBitmap layer(dirty.GetSize(), 32);
      std::unique_ptr<Graphics::IAdaptedDrawSurface> layerSurface(
          Graphics::CreateDrawSurface(Graphics::CreateBitmapDrawingContext(layer.GetPlatformBitmap())));
      if (layerSurface) {
        // Brings the corner of the dirty part to the layer's origin, as the layer holds that part
        // and nothing else.
        layerSurface->Translate(Core::C2DVector(-dirty.x, -dirty.y));
        layerSurface->ClipToRect(dirty);
        widget->OnDraw(CWidgetDrawContext{*layerSurface, dirty, &target, origin});
        layerSurface.reset();
        // The opacity is rounded to a byte: 0.5 gives 127.5 + 0.5, so 128.
        surface.DrawBitmapWithAlpha(layer, C2DPoint(), visible.GetOrigin(), visible.GetSize(),
                                    static_cast<std::uint8_t>(opacity * 255.0f + 0.5f));
      }
    }
  }
  // A child's drawing may change the list: walk a copy, in place for the usual few children.
  const std::vector<CViewNode*>& subviews = node->GetSubviews();
  CViewNode* inPlace[64];
  std::vector<CViewNode*> spilled;
  CViewNode* const* children = inPlace;
  // Up to 64 children are copied into the array; from 65 on the vector holds them.
  if (subviews.size() > std::size(inPlace)) {
    spilled = subviews;
    children = spilled.data();
  } else {
    std::copy(subviews.begin(), subviews.end(), inPlace);
  }
  // Taken before the first child paints. subviews is the live list, whose size may no longer match
  // the copy afterwards.
  const size_t count = subviews.size();
  for (size_t i = 0; i < count; ++i) PaintNode(children[i], surface, target, visible, intoBackBuffer);
}

}  // namespace

// Each host has one watcher at most: a second call replaces the first, and null removes it.
void SetPointerWatcher(const IViewHost* host, IPointerWatcher* watcher) {
  if (watcher) {
    Watchers()[host] = watcher;
  } else {
    Watchers().erase(host);
  }
}

// local is written only when a widget is found, and may be null when the caller does not need it.
CWidgetBase* FindWidgetAt(CViewNode* root, const C2DPoint& point, C2DPoint* local) {
  return root ? HitNode(root, point, local) : nullptr;
}

namespace {

void PaintTreeOn(CViewNode* root, Graphics::IAdaptedDrawSurface& surface, const Graphics::IBitmap& target,
                 const C2DRectangle& clip, bool intoBackBuffer) {
  // Under an opaque view that covers the clip the background would be painted over at once.
  if (!TreeCoversClip(root, clip)) {
    surface.SetFillColor(Graphics::CRGBColor{});
    surface.FillRectangle(clip);
  }
  PaintNode(root, surface, target, clip, intoBackBuffer);
}

}  // namespace

// Paints into any bitmap through a surface made for this one call, unlike Impl::Paint, which keeps
// its surface between paints. An area reaching past the bitmap is cut to it, and an empty rest
// paints nothing.
void PaintViewTree(CViewNode* root, Graphics::IBitmap& target, const C2DRectangle& area, bool intoBackBuffer) {
  if (!root) return;
  const C2DRectangle clip = area.Intersect(C2DRectangle(C2DPoint(), target.GetSize()));
  if (clip.IsEmpty()) return;
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(
      Graphics::CreateDrawSurface(Graphics::CreateBitmapDrawingContext(target.GetPlatformBitmap())));
  if (!surface) return;
  PaintTreeOn(root, *surface, target, clip, intoBackBuffer);
}

CNativeHost::Impl::~Impl() {
  *life = false;
  // The window is null when its creation failed in Create.
  if (window) Watchers().erase(window->GetViewHost());
}

void CNativeHost::Impl::Paint(WindowSystem::INativeWindow& w, const C2DRectangle& area) {
  ++paints;
  if (!content) return;
  CPaintTarget& kept = paintTarget;
  // The kept surface draws straight into the window's pixels, so it is good only while both their
  // address and their size stay the same.
  if (!kept.surface || kept.pixels != w.GetPixels() || !(kept.size == w.GetSize())) {
    // The old surface goes before the bitmap it draws on is replaced.
    kept.surface.reset();
    kept.bitmap =
        std::make_unique<Graphics::CBitmap>(Graphics::CreateBitmapContextForData(w.GetPixels(), w.GetSize(), 32));
    kept.surface.reset(
        Graphics::CreateDrawSurface(Graphics::CreateBitmapDrawingContext(kept.bitmap->GetPlatformBitmap())));
    kept.pixels = w.GetPixels();
    kept.size = w.GetSize();
    // The missing surface makes the next paint try again, although the pixels and size are already
    // noted.
    if (!kept.surface) return;
  }
  const C2DRectangle clip = area.Intersect(C2DRectangle(C2DPoint(), kept.bitmap->GetSize()));
  if (clip.IsEmpty()) return;
  // Each paint starts from the surface's first state and leaves it there.
  kept.surface->SaveState();
  PaintTreeOn(content, *kept.surface, *kept.bitmap, clip, true);
  kept.surface->RestoreState();
  auto* drawing = dynamic_cast<Graphics::CDrawSurface*>(kept.surface.get());
  // A surface that cannot be refreshed is dropped, and the next paint makes a new one.
  if (!drawing || !drawing->Refresh()) kept.surface.reset();
}

CWidgetBase* CNativeHost::Impl::Tracked() const {
  // The widget may have lost its view (destroyed in a handler): then it is not followed.
  if (!tracked || CWidgetBase::FromView(trackedHandle) != tracked) return nullptr;
  return tracked;
}

// Follows the pointer from widget to widget. Going from one to another gives the old one kLeave,
// then the new one kEnter and kMove; staying on the same one gives kMove alone. With inside false
// there is no hit, so the followed widget only gets its kLeave.
void CNativeHost::Impl::Track(const C2DPoint& point, bool inside) {
  C2DPoint local;
  CWidgetBase* hit = inside ? FindWidgetAt(content, point, &local) : nullptr;
  CWidgetBase* before = Tracked();
  const CLife watch = life;
  if (hit != before) {
    // Cleared before the leave handler runs, so that a nested call does not send the same widget a
    // second kLeave.
    tracked = nullptr;
    trackedHandle = nullptr;
    if (before) before->OnMouseTracking(kLeave, point, inputState);
    // The handler may have destroyed this Impl; from here on only the local copy of life may be
    // read.
    if (!*watch) return;
    if (hit && CWidgetBase::FromView(hit->GetNativeHandle()) == hit) {
      tracked = hit;
      trackedHandle = hit->GetNativeHandle();
      ShowCursorOf(hit);
      hit->OnMouseTracking(kEnter, local, inputState);
      // Entering is also a move (unless the enter handler let go of the widget).
      if (*watch && Tracked() == hit) hit->OnMouseTracking(kMove, local, inputState);
    }
  } else if (hit) {
    ShowCursorOf(hit);
    hit->OnMouseTracking(kMove, local, inputState);
  }
  if (*watch) WatchPointer(window->GetViewHost(), point, inside, false);
}

void CNativeHost::Impl::ShowCursorOf(CWidgetBase* widget) {
  const ICursor* cursor = widget->GetCursor();
  const INativeCursor* native = cursor ? cursor->GetNativeCursor() : nullptr;
  if (!native) {
    // Made once and shared by the widgets that have no native cursor. Without it the previous
    // widget's cursor would stay on.
    if (!arrow) arrow.reset(PlatformGUIUtils::CreateNativeCursor(0));
    native = arrow.get();
  }
  PlatformGUIUtils::SetCursor(window->GetHandle(), native);
}

// Picks the widget with the focus, else the content's own, else the first direct child that is a
// CWidget. A focused view whose widget is of another type falls through to the next choice.
CWidget* CNativeHost::Impl::KeyTarget() const {
  if (CViewNode* focused = content->GetFirstResponder())
    if (auto* widget = dynamic_cast<CWidget*>(focused->GetWidget())) return widget;
  if (auto* widget = dynamic_cast<CWidget*>(content->GetWidget())) return widget;
  for (CViewNode* child : content->GetSubviews())
    if (auto* widget = dynamic_cast<CWidget*>(child->GetWidget())) return widget;
  return nullptr;
}

// Returns whether the key was handled. gone is left untouched when no widget takes keys, so the
// caller sets it to false beforehand.
bool CNativeHost::Impl::DispatchKey(const CInputMessage& message, bool* gone) {
  CWidget* widget = KeyTarget();
  if (!widget) return false;
  const CLife watch = life;
  const CWidgetGuard guard(watch, widget);
  // The dispatch writes the state before it calls a handler, never after.
  const bool unhandled =
      DispatchInput(message, inputState, *widget->GetMouseTarget(), *widget->GetKeyboardTarget(), &guard);
  // Reported before the early return, since the caller cannot read life once the Impl has gone.
  if (gone) *gone = !*watch;
  if (!*watch) return !unhandled;
  // The event's listeners hear of it after the handlers, and only while the widget's targets still
  // exist.
  if (message.native && guard.TargetsAlive()) NotifyInput(widget, CEvent(message.native));
  return !unhandled;
}

void CNativeHost::Impl::OnKey(INativeEvent& event) {
  const CInputMessage message = reader->Read(event);
  if (message.kind == EInputKind::kNone) return;
  bool gone = false;
  // The listener may close the window: nothing of ours is touched afterwards.
  if (!DispatchKey(message, &gone) && !gone && listener) listener->OnUnhandledKey(message);
}

// Takes over the window's real place and size and reports only what differs from before, so a
// repeated notice with the same geometry stays silent. Without a listener the geometry is not
// taken over here.
void CNativeHost::Impl::OnConfigure(WindowSystem::INativeWindow& w, const C2DSize& size) {
  if (!listener) return;
  const C2DRectangle before(w.GetPosition(), w.GetSize());
  w.AdoptGeometry(C2DRectangle(w.GetScreenPosition(), size));
  const bool moved = !(before.GetOrigin() == w.GetPosition());
  const bool resized = !(before.GetSize() == w.GetSize());
  if (moved || resized) listener->OnGeometryChanged(moved, resized);
}

// Compares the pointer with what the handle now leads to and does not dereference it, so it may be
// asked about a widget already destroyed.
CWidgetBase* CNativeHost::Impl::Alive(CWidgetBase* widget, Core::ViewHandle handle) {
  return widget && CWidgetBase::FromView(handle) == widget ? widget : nullptr;
}

// Delivers presses, releases, drags and wheel steps. A widget that took a press keeps getting the
// input until both buttons are up; otherwise it goes to the widget the caller found, or to the one
// under the point.
void CNativeHost::Impl::DispatchPointer(INativeEvent& event, const C2DPoint& point, CWidgetBase* at,
                                        const C2DPoint& atLocal) {
  CInputMessage message = reader->Read(event);
  // Plain moves are delivered by Track.
  if (message.kind == EInputKind::kNone || message.kind == EInputKind::kMove) return;
  CWidgetBase* target = Alive(pressed, pressedHandle);
  C2DPoint local = point;
  if (target) {
    const C2DPoint origin = FrameInRoot(CViewNode::FromHandle(target->GetNativeHandle())).GetOrigin();
    // May lie outside the widget during a drag: with the widget at (40, 30), the point (35, 32)
    // becomes (-5, 2).
    local = C2DPoint(point.x - origin.x, point.y - origin.y);
  } else if (at) {
    target = at;
    local = atLocal;
  } else {
    target = FindWidgetAt(content, point, &local);
  }
  auto* widget = dynamic_cast<CWidget*>(target);
  const bool press = message.kind == EInputKind::kLeftDown || message.kind == EInputKind::kRightDown;
  // Noted before the dispatch, as the handler may destroy the widget or the host. A second button
  // pressed meanwhile goes to the same widget.
  if (press && widget) {
    pressed = widget;
    pressedHandle = widget->GetNativeHandle();
  }
  if (widget) {
    message.position = local;
    const CLife watch = life;
    const CWidgetGuard guard(watch, widget);
    // The dispatch writes the state before it calls a handler, never after.
    DispatchInput(message, inputState, *widget->GetMouseTarget(), *widget->GetKeyboardTarget(), &guard);
    if (!*watch) return;
    if (guard.TargetsAlive()) NotifyInput(widget, CEvent(&event));
  }
  // With both buttons down, letting go of one keeps the widget; the press ends with the last one.
  if (!inputState.left && !inputState.right) {
    pressed = nullptr;
    pressedHandle = nullptr;
  }
}

// Forgets the press without telling the widget.
void CNativeHost::Impl::ReleaseButtons() {
  inputState.left = false;
  inputState.right = false;
  pressed = nullptr;
  pressedHandle = nullptr;
}

void CNativeHost::Impl::OnEvent(WindowSystem::INativeWindow& w, const WindowSystem::CWindowEvent& windowEvent) {
  using WindowSystem::EHostEvent;
  const WindowSystem::CHostEvent& input = windowEvent.host;
  INativeEvent& event = windowEvent.native;
  // While a modal window runs, the others of ours take no input.
  if (input.userInput && !WindowSystem::IsInputAllowed(w.GetHandle())) return;
  switch (input.kind) {
    case EHostEvent::kKey:
      OnKey(event);
      break;
    case EHostEvent::kCloseRequest:
      if (listener) listener->OnCloseRequest();
      break;
    case EHostEvent::kConfigured:
      // Notices about other windows are ignored.
      if (input.window == w.GetId()) OnConfigure(w, input.size);
      break;
    case EHostEvent::kFocusChanged:
      if (listener) listener->OnKeyWindowChanged();
      break;
    case EHostEvent::kMotion:
      // While a button is held the widget pressed gets the motion, and no enter or leave is worked
      // out.
      if (input.dragging) {
        DispatchPointer(event, input.point);
      } else {
        Track(input.point, true);
      }
      break;
    case EHostEvent::kEnter:
      Track(input.point, true);
      break;
    case EHostEvent::kLeave:
      // A grab taken elsewhere while a button is down (a context menu opened by the press) keeps the
      // release from us: the press is over for this window.
      if (input.grabbed) ReleaseButtons();
      Track(input.point, false);
      break;
    case EHostEvent::kPress: {
      // The watcher hears of a press before any widget does, whatever the button.
      WatchPointer(w.GetViewHost(), input.point, true, true);
      CWidgetBase* hit = nullptr;
      Core::ViewHandle hitHandle = nullptr;
      C2DPoint local;
      // Other buttons leave the focus alone, and DispatchPointer looks up their widget itself.
      if (input.button == 1 || input.button == 3) {
        hit = FindWidgetAt(content, input.point, &local);
        if (hit) {
          // Kept from before SetFocus, whose handlers may destroy the widget. Alive then gives
          // null, and DispatchPointer searches again at the same point.
          hitHandle = hit->GetNativeHandle();
          // The press gives the keyboard focus to a view that accepts it; a scroll pane around it may scroll it
          // into view, and the press still goes to it, where it was pressed.
          hit->SetFocus(true);
        }
      }
      DispatchPointer(event, input.point, Alive(hit, hitHandle), local);
      break;
    }
    case EHostEvent::kRelease:
      DispatchPointer(event, input.point);
      break;
    default:
      break;
  }
}

CNativeHost::CNativeHost(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

// Gives null without content or when the window cannot be made. The window keeps a plain pointer
// to the Impl as its handler, which stays valid because moving the unique_ptr does not move the
// object.
std::unique_ptr<CNativeHost> CNativeHost::Create(WindowSystem::WindowId parent, const C2DRectangle& rect,
                                                 CViewNode* content, CWidget* owner, bool shown) {
  if (!content) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->content = content;
  impl->owner = owner;
  impl->parent = parent;
  impl->window = WindowSystem::INativeWindow::Create(parent, rect, "CWidget", impl.get());
  if (!impl->window) return nullptr;
  content->SetHost(impl->window->GetViewHost());
  impl->reader = WindowSystem::CreateInputReader(impl->window->GetHandle());
  // The whole area is marked for painting before the window is shown.
  impl->window->Invalidate(C2DRectangle(C2DPoint(), rect.GetSize()));
  if (shown) impl->window->Show(true);
  return std::unique_ptr<CNativeHost>(new CNativeHost(std::move(impl)));
}

CNativeHost::~CNativeHost() {
  // The content outlives the host and must not keep pointing at it. This runs before mImpl, and
  // the window with it, is destroyed.
  if (mImpl->content) mImpl->content->SetHost(nullptr);
}

WindowSystem::WindowId CNativeHost::GetWindowId() const {
  return mImpl->window->GetId();
}

WindowSystem::WindowId CNativeHost::GetParentId() const {
  return mImpl->parent;
}

WindowSystem::WindowHandle CNativeHost::GetWindowHandle() const {
  return mImpl->window->GetHandle();
}

// The noted parent changes only when the move succeeded, so GetParentId keeps naming the old one
// after a failure.
bool CNativeHost::Reparent(WindowSystem::WindowId parent, const C2DPoint& position) {
  if (!mImpl->window->Reparent(parent, position)) return false;
  mImpl->parent = parent;
  return true;
}

void CNativeHost::Show(bool show) {
  mImpl->window->Show(show);
}

void CNativeHost::SetPosition(const C2DPoint& position) {
  mImpl->window->SetPosition(position);
}

// The listener is not owned. With null, close requests, focus changes and unhandled keys are
// dropped.
void CNativeHost::SetListener(INativeHostListener* listener) {
  mImpl->listener = listener;
}

}  // namespace Orvel::GUI
