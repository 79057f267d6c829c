/*
 * Runs the life, drawing and input of a widget whose view the framework makes itself. Creation
 * builds a view node and places it either under a parent node or as the content of a new host
 * window, and only a placed node is kept and attached. From then on the node, the host window and
 * the offscreen bitmap belong to the widget, and teardown through destroy, dealloc or destructor
 * ends in one release routine that can run repeatedly. Drawing goes to the graphics object,
 * directly or through the bitmap, while focus, size, enable and pointer changes are turned into
 * events for the current targets.
 */
#include "gui/native/CWidget.h"

#include <cstdint>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/region/CRectRegion.h"
#include "graphics/surface/DrawSurfaces.h"
#include "graphics/surface/PlatformContext.h"
#include "gui/events/CDummyEvent.h"
#include "gui/events/CInputEvents.h"
#include "gui/events/InputDispatch.h"
#include "gui/native/CNativeHost.h"
#include "gui/native/CWidgetAdapter.h"
#include "gui/views/CViewNode.h"

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {}  // namespace

CWidget::CWidget() : mEventsHandler(this), mMouseTarget(this), mKeyboardTarget(this) {}

// An unhandled wheel climbs one widget at a time through each parent's own mouse target, which may
// be a custom one that stops it. The climb ends at a widget whose parent is null or not a CWidget,
// where the base target handles the event.
void CWidget::CDefaultMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
  if (auto* parent = dynamic_cast<CWidget*>(mOwner->GetParent())) {
    parent->GetMouseTarget()->OnMouseWheel(event);
  } else {
    CNativeMouseTarget::OnMouseWheel(event);
  }
}

CWidget::~CWidget() {
  ReleaseView();
}

// May run again after an earlier release: the host and node are then null and their steps do
// nothing.
void CWidget::ReleaseView() {
  // The host window goes first: it stops drawing and routing to the node.
  mHost.reset();
  if (mNode) {
    // Subviews of other widgets stay alive but leave this tree.
    while (!mNode->GetSubviews().empty()) mNode->GetSubviews().back()->RemoveFromSuperview();
    // The node must stop pointing at this widget before it is destroyed.
    mNode->SetWidget(nullptr);
  }
  mNode.reset();
  ForgetView();
}

// A handle is first looked up as a node of ours, then as an adopted foreign view. One that is
// neither leaves both a null parent node and kNone, so nothing gets placed and the call returns
// false.
bool CWidget::CreateNativeView(Core::ViewHandle parent, const CRuntimeClass* superclass, const char* baseName) {
  if (CViewNode* parentNode = CViewNode::FromHandle(parent))
    return MakeNativeView(parentNode, WindowSystem::WindowId::kNone, superclass, baseName);
  const CWidgetAdapter* adopted = CWidgetAdapter::FindAdapter(parent);
  return MakeNativeView(nullptr, adopted ? adopted->GetWindowId() : WindowSystem::WindowId::kNone, superclass,
                        baseName);
}

bool CWidget::CreateNativeView(WindowSystem::WindowId parent, const CRuntimeClass* superclass, const char* baseName) {
  return MakeNativeView(nullptr, parent, superclass, baseName);
}

bool CWidget::MakeNativeView(CViewNode* parentNode, WindowSystem::WindowId foreign, const CRuntimeClass* superclass,
                             const char* baseName) {
  // Must come before the node is built, since a widget holds one node and one host at a time.
  if (IsCreated()) Destroy();
  const C2DPoint position = GetPosition();
  const C2DSize size = GetSize();
  GetRuntimeClass(superclass ? superclass : GetPlainViewClass(), baseName);

  auto node = std::make_unique<CViewNode>(C2DRectangle(position, size));
  node->SetWidget(this);
  node->SetHidden(!IsVisible());
  node->SetEnabled(IsEnabled());
  bool placed = false;
  if (parentNode) {
    parentNode->AddSubview(node.get());
    // Adding can leave the node outside the parent, so the superview is checked rather than
    // assumed.
    placed = node->GetSuperview() == parentNode;
  } else if (foreign != WindowSystem::WindowId::kNone) {
    mHost = CNativeHost::Create(foreign, C2DRectangle(position, size), node.get(), this, IsVisible());
    placed = mHost != nullptr;
  }
  if (placed) {
    // Ownership passes to the widget only here; an unplaced node stays with the local pointer and
    // goes when the method returns.
    mNode = std::move(node);
    AttachView(mNode.get());
    // Read first because the next line overwrites it. With 0.5 stored, the root's value becomes 1
    // and the virtual setter then receives 0.5 with the new view already attached.
    const float opacity = GetOpacity();
    CWidgetRoot::SetOpacity(1.0f);
    SetOpacity(opacity);
    BindToCurrentThread();
    if (mNode->GetSuperview()) mNode->SetNeedsDisplay();
  }

  COpenEvent open(C2DRectangle(position, size));
  if (!OnCreate(open)) {
    Destroy();
    return false;
  }
  // False when nothing was placed, and also when the open handler itself destroyed the view. The
  // check on return covers the frame handlers in the same way.
  if (!IsCreated()) return false;
  StartTracking();
  HandleFrameChange();
  return IsCreated();
}

bool CWidget::MoveToForeignParent(WindowSystem::WindowId parent) {
  if (!mHost || parent == WindowSystem::WindowId::kNone) return false;
  return mHost->Reparent(parent, GetPosition());
}

bool CWidget::Create(Core::ViewHandle parentView) {
  return CreateNativeView(parentView, GetPlainViewClass(), "CWidget");
}

bool CWidget::Create(WindowSystem::WindowId parent) {
  return CreateNativeView(parent, GetPlainViewClass(), "CWidget");
}

bool CWidget::Create(IWidget& parent) {
  return Create(parent.GetNativeHandle());
}

bool CWidget::OnCreate(const IWindowCreateEvent& event) {
  return GetWidgetEventsTarget()->OnOpen(event);
}

// Opaque widgets take every point without asking their graphics; transparent ones let the graphics
// decide, and take the point when they have none.
bool CWidget::HitTest(const C2DPoint& point) {
  if (!AcceptsMouse()) return false;
  if (!IsTransparent()) return true;
  IWidgetGraphics* graphics = GetGraphics();
  return graphics ? graphics->HitTest(point) : true;
}

bool CWidget::IsTransparent() const {
  if (GetDrawOpacity() < 1.0f) return true;
  auto* self = const_cast<CWidget*>(this);
  if (IWidgetGraphics* graphics = self->GetGraphics()) return graphics->IsTransparent();
  // A plain view of ours draws nothing of its own: what lies behind shows through.
  return !(mNode && mNode->IsOpaque());
}

// Before creation the graphics object is given the size directly.
void CWidget::SetSize(const C2DSize& size) {
  if (!IsCreated())
    if (IWidgetGraphics* graphics = GetGraphics()) graphics->SetSize(size);
  CWidgetBase::SetSize(size);
  // Remade at the next draw; an empty widget is never drawn, so its bitmap goes now.
  if (mOffscreen && !(mOffscreen->GetSize() == GetSize())) DropOffscreenBitmap();
}

void CWidget::SetBufferMode(int mode) {
  if (mode == mBufferMode) return;
  mBufferMode = mode;
  if (mode != 2) DropOffscreenBitmap();
}

void CWidget::Destroy() {
  if (!IsCreated()) return;
  // Marked while the node is still in its tree, because after the release nothing is left to say
  // which area needs repainting.
  if (mNode) mNode->SetNeedsDisplay();
  CWidgetBase::Destroy();
  ReleaseView();
}

void CWidget::Show(bool show) {
  CWidgetBase::Show(show);
  if (mHost) mHost->Show(show);
}

IWidget* CWidget::GetParent() const {
  if (mHost && mHost->GetParentId() != WindowSystem::WindowId::kNone)
    return CWidgetAdapter::GetWidgetForWindow(mHost->GetParentId());
  return CWidgetBase::GetParent();
}

void CWidget::OnDealloc(INativeEvent& event) {
  CWidgetBase::OnDealloc(event);
  ReleaseView();
}

Graphics::IBitmap* CWidget::GetOffscreenBitmap() {
  const C2DSize size = GetSize();
  if (mOffscreen) {
    if (!(mOffscreen->GetSize() == size)) {
      DropOffscreenBitmap();
    } else {
      return mOffscreen.get();
    }
  }
  if (size.width <= 0 || size.height <= 0) return nullptr;
  // Past the library's budget the widget draws unbuffered.
  if (!mOffscreenBytes.Reserve(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4u))
    return nullptr;
  auto bitmap = std::make_unique<Graphics::CDIBBitmap>(size, 24);
  if (!bitmap->GetBits()) {
    // Without pixels the reservation is handed back, or the budget would stay charged for a bitmap
    // that does not exist.
    mOffscreenBytes.Reset();
    return nullptr;
  }
  mOffscreen = std::move(bitmap);
  return mOffscreen.get();
}

void CWidget::DropOffscreenBitmap() {
  // The bitmap goes before its reservation, so the budget does not offer bytes that are still in
  // use.
  mOffscreen.reset();
  mOffscreenBytes.Reset();
}

// Without graphics the draw is passed on as a dummy native event. Otherwise mode 2 draws the dirty
// part into the bitmap and copies just that part to the surface, and other modes draw directly.
void CWidget::OnDraw(const CWidgetDrawContext& context) {
  IWidgetGraphics* graphics = GetGraphics();
  if (!graphics) {
    CDummyEvent dummy;
    OnNativeEvent(dummy);
    return;
  }
  const Graphics::CRectRegion region(context.dirty);
  // An opaque widget's bitmap would hold the same pixels as the back buffer it is copied into.
  if (mBufferMode != 2 || (context.intoBackBuffer && !IsTransparent())) {
    graphics->Draw(context.surface, region);
    return;
  }
  Graphics::IBitmap* bitmap = GetOffscreenBitmap();
  if (!bitmap) {
    // No bitmap (over the budget, or no memory): drawn straight onto the window, as unbuffered widgets are.
    graphics->Draw(context.surface, region);
    return;
  }
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(
      Graphics::CreateDrawSurface(Graphics::CreateBitmapDrawingContext(bitmap->GetPlatformBitmap())));
  if (surface) {
    surface->ClipToRect(context.dirty);
    // A transparent widget draws over what lies beneath, never over its own last picture.
    if (IsTransparent() && context.beneath) {
      surface->SetFillColor(Graphics::CRGBColor{});
      surface->FillRectangle(context.dirty);
      surface->DrawBitmap(*context.beneath,
                          C2DPoint(context.dirty.x + context.windowOrigin.x, context.dirty.y + context.windowOrigin.y),
                          context.dirty.GetOrigin(), context.dirty.GetSize());
    }
    graphics->Draw(*surface, region);
    // The surface ends before the bitmap it draws into is read by the copy below.
    surface.reset();
  }
  context.surface.DrawBitmap(*bitmap, context.dirty.GetOrigin(), context.dirty.GetOrigin(), context.dirty.GetSize());
}

void CWidget::OnNativeDestroy(INativeEvent& event) {
  CEvent close(&event);
  // The close event goes out before the base class handles the destruction.
  GetWidgetEventsTarget()->OnClose(close);
  CWidgetBase::OnNativeDestroy(event);
}

void CWidget::OnFrameChanged() {
  CSizeEvent size(GetSize());
  GetWidgetEventsTarget()->OnSize(size);
  CPositionEvent position(GetPosition());
  GetWidgetEventsTarget()->OnMove(position);
}

// Compares addresses, so it is true once a getter returns anything but the built-in target,
// whether mouse or keyboard.
bool CWidget::HasCustomTarget() {
  return GetKeyboardTarget() != &mKeyboardTarget || GetMouseTarget() != &mMouseTarget;
}

bool CWidget::OnAcceptsFirstResponder() {
  // A plain view refuses the keyboard focus.
  return HasCustomTarget();
}

bool CWidget::OnBecomeFirstResponder() {
  CDummyEvent dummy;
  CEvent event(&dummy);
  // The keyboard target hears of the focus even when the result is false.
  GetKeyboardTarget()->OnFocus(event);
  return HasCustomTarget();
}

bool CWidget::OnResignFirstResponder() {
  CDummyEvent dummy;
  CEvent event(&dummy);
  GetKeyboardTarget()->OnLostFocus(event);
  return HasCustomTarget();
}

void CWidget::OnSetEnabled(bool enabled) {
  CDummyEvent dummy;
  CEnableEvent event(&dummy, enabled);
  GetWidgetEventsTarget()->OnEnable(event);
}

void CWidget::OnContentMoved(const C2DPoint& position) {
  if (mHost) mHost->SetPosition(position);
}

// Kind 0 is an enter, 1 a move, and any other value a leave. The tracked flag changes before the
// target is called, so a handler already sees the new state. The events live on the stack and are
// valid only during the call.
void CWidget::OnMouseTracking(int kind, const C2DPoint& point, const CInputState& buttons) {
  CInputMessage message;
  message.position = point;
  CDummyEvent dummy;
  message.native = &dummy;
  // A button held down (a drag that left the window and came back) shows in the enter and the moves.
  CMouseEvent event(message, buttons.left, buttons.right, buttons.third);
  switch (kind) {
    case 0:
      SetTrackedMouseOver(true);
      GetMouseTarget()->OnMouseEnter(event);
      break;
    case 1:
      GetMouseTarget()->OnMouseMove(event);
      break;
    default: {
      SetTrackedMouseOver(false);
      CEvent leave(&dummy);
      GetMouseTarget()->OnMouseLeave(leave);
      break;
    }
  }
}

}  // namespace Orvel::GUI
