/*
 * Puts a widget made by a registered factory into the skin's widget tree. Parse creates it, wraps
 * it, queues its connection for link time and attaches it at its starting size; PreParse connects
 * a temporary one only to collect ids. Afterwards the wrapper's graphics, mouse and keyboard parts
 * forward calls through their own raw pointers to the one widget the wrapper owns, so those
 * pointers must be cleared when it is deleted.
 */
#include "SkinEngine/ui/CCustomWidgetWrapper.h"

#include <algorithm>

#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/ui/CCustomWidgetParser.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "graphics/surface/IDrawSurface.h"

namespace Orvel::AppEngine {

// ---- graphics

void CCustomWidgetGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* /*region*/) {
  // Asked of the widget on each call and not kept, so a drawer that the widget replaces or
  // withdraws is noticed at the next call.
  ICustomWidgetDrawer* drawer = Drawer();
  if (drawer == nullptr) return;
  surface.SaveState();
  // The rectangle starts at the origin, so the clip is in the widget's own coordinates. It must
  // come after SaveState, or it would stay in force for whatever is drawn next.
  surface.ClipToRect(Core::C2DRectangle(Core::C2DPoint(), GetSize()));
  drawer->Draw(surface.GetPlatformContext());
  surface.RestoreState();
}

bool CCustomWidgetGraphics::HitTest(const Core::C2DPoint& point) {
  ICustomWidgetDrawer* drawer = Drawer();
  return drawer != nullptr && drawer->HitTest(point.x, point.y);
}

bool CCustomWidgetGraphics::IsTransparent() const {
  ICustomWidgetDrawer* drawer = Drawer();
  return drawer != nullptr && !drawer->IsOpaque();
}

void CCustomWidgetGraphics::SetSize(const Core::C2DSize& size) {
  if (ICustomWidgetDrawer* drawer = Drawer()) {
    // The drawer hears first, so listeners to the base class's size event find it already at the
    // new size. For -5 x 20 it is told 0 and 20, while the base receives the size as passed.
    drawer->SetWidth(std::max(size.width, 0));
    drawer->SetHeight(std::max(size.height, 0));
  }
  C2DGraphicsBase::SetSize(size);
}

// ---- input

namespace {

// Whether the custom handler took the event.
template <class E>
bool Offer(ICustomMouseHandler* handler, bool (ICustomMouseHandler::*notify)(const E&), const E& event) {
  // No handler counts as not taken, which sends the event to the default target. E is deduced from
  // both the method and the event, so one template serves plain, mouse and wheel events.
  return handler != nullptr && (handler->*notify)(event);
}

}  // namespace

// The mouse methods from here on share one pattern: true from the custom handler ends the event
// there, while false or no handler passes it to CMouseTarget, built with the light widget's own
// target as fallback.
void CCustomWidgetMouseHandler::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnLeftButtonDown, event)) CMouseTarget::OnLeftButtonDown(event);
}

void CCustomWidgetMouseHandler::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnLeftButtonUp, event)) CMouseTarget::OnLeftButtonUp(event);
}

void CCustomWidgetMouseHandler::OnLeftClick(const GUI::IMouseEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnLeftClick, event)) CMouseTarget::OnLeftClick(event);
}

void CCustomWidgetMouseHandler::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnLeftDoubleClick, event)) CMouseTarget::OnLeftDoubleClick(event);
}

void CCustomWidgetMouseHandler::OnRightButtonDown(const GUI::IMouseEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnRightButtonDown, event)) CMouseTarget::OnRightButtonDown(event);
}

void CCustomWidgetMouseHandler::OnRightButtonUp(const GUI::IMouseEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnRightButtonUp, event)) CMouseTarget::OnRightButtonUp(event);
}

void CCustomWidgetMouseHandler::OnRightClick(const GUI::IMouseEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnRightClick, event)) CMouseTarget::OnRightClick(event);
}

void CCustomWidgetMouseHandler::OnRightDoubleClick(const GUI::IMouseEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnRightDoubleClick, event)) CMouseTarget::OnRightDoubleClick(event);
}

void CCustomWidgetMouseHandler::OnMouseEnter(const GUI::IMouseEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnMouseEnter, event)) CMouseTarget::OnMouseEnter(event);
}

void CCustomWidgetMouseHandler::OnMouseMove(const GUI::IMouseEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnMouseMove, event)) CMouseTarget::OnMouseMove(event);
}

void CCustomWidgetMouseHandler::OnMouseHover(const GUI::IMouseEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnMouseHover, event)) CMouseTarget::OnMouseHover(event);
}

void CCustomWidgetMouseHandler::OnMouseLeave(const GUI::IEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnMouseLeave, event)) CMouseTarget::OnMouseLeave(event);
}

void CCustomWidgetMouseHandler::OnMouseDrag(const GUI::IMouseEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnMouseDrag, event)) CMouseTarget::OnMouseDrag(event);
}

void CCustomWidgetMouseHandler::OnMouseWheel(const GUI::IMouseWheelEvent& event) {
  if (!Offer(Handler(), &ICustomMouseHandler::OnMouseWheel, event)) CMouseTarget::OnMouseWheel(event);
}

void CCustomWidgetKeyboardHandler::OnKeyDown(const GUI::IKeyEvent& event) {
  // Key presses and releases follow the mouse rule: only an answer of true keeps them from the
  // default target.
  if (ICustomKeyboardHandler* handler = Handler(); handler != nullptr && handler->OnKeyDown(event)) return;
  CKeyboardTarget::OnKeyDown(event);
}

void CCustomWidgetKeyboardHandler::OnKeyUp(const GUI::IKeyEvent& event) {
  if (ICustomKeyboardHandler* handler = Handler(); handler != nullptr && handler->OnKeyUp(event)) return;
  CKeyboardTarget::OnKeyUp(event);
}

bool CCustomWidgetKeyboardHandler::AcceptsKey(const GUI::IKeyEvent& event) {
  // The custom handler's answer is final here, even when it is false; the default is asked only
  // when there is no handler.
  if (ICustomKeyboardHandler* handler = Handler()) return handler->AcceptsKey(event);
  return CKeyboardTarget::AcceptsKey(event);
}

void CCustomWidgetKeyboardHandler::OnFocus(const GUI::IEvent& event) {
  if (ICustomKeyboardHandler* handler = Handler()) handler->OnFocus(event);
  CKeyboardTarget::OnFocus(event);
}

void CCustomWidgetKeyboardHandler::OnLostFocus(const GUI::IEvent& event) {
  if (ICustomKeyboardHandler* handler = Handler()) handler->OnLostFocus(event);
  CKeyboardTarget::OnLostFocus(event);
}

// ---- wrapper

CCustomWidgetWrapper::CCustomWidgetWrapper(ICustomWidget* widget)
    : mWidget(widget),
      mGraphics(widget),
      mMouse(CLightWidget::GetMouseTarget(), widget),
      mKeyboard(CLightWidget::GetKeyboardTarget(), widget) {
  // The fallbacks above come from qualified CLightWidget calls, because this class's overrides
  // return mMouse and mKeyboard themselves and each part would become its own fallback. By this
  // point all parts are constructed.
  ConnectGraphics();
}

CCustomWidgetWrapper::~CCustomWidgetWrapper() {
  // Done while both the widget and mGraphics still exist.
  DisconnectGraphics();
  // The widget goes first; nothing may reach it through the parts that outlive it here.
  mWidget.reset();
  // Members die in reverse order of declaration, so these three are still alive after the widget.
  // With null set, Drawer() and Handler() answer null and late calls take the paths for a missing
  // drawer or handler.
  mGraphics.SetWidget(nullptr);
  mMouse.SetWidget(nullptr);
  mKeyboard.SetWidget(nullptr);
}

void CCustomWidgetWrapper::Invalidate(int x, int y, int width, int height) {
  // The connections give the widget this wrapper as its notifier, so its repaint requests arrive
  // here.
  InvalidateRect(Core::C2DRectangle(x, y, width, height));
}

void CCustomWidgetWrapper::Disconnect() {
  if (mWidget != nullptr) mWidget->Disconnect();
}

bool CCustomWidgetConnect::Execute() {
  CLinkGuiConnect connection(mFactory, mWrapper);
  ICustomWidget* widget = mWrapper.GetCustomWidget();
  if (widget == nullptr) return false;
  // SetMessageLog returns the previous log, which is put back after Connect whether or not that
  // succeeded.
  Core::IMessageLog* kept = widget->SetMessageLog(mFactory.GetMessageLog());
  const bool result = widget->Connect(connection);
  widget->SetMessageLog(kept);
  return result;
}

// ---- element handlers

void CSkinUIElementsHandler::ShareCustomWidgets(const CustomWidgetKinds& kinds) {
  for (const auto& kind : kinds) {
    // Each handler gets a parser of its own, tied to its own context, while the factory behind it
    // is shared.
    mCustomWidgets.push_back(std::make_unique<CCustomWidgetParser>(mContext, kind.name.c_str(), kind.factory));
    mContext.AddCustomWidgetKind({mCustomWidgets.back()->GetName(), mCustomWidgets.back()->GetSharedFactory()});
  }
}

bool CCustomWidgetParser::Parse(const Containers::IConstNamedAttributes& attributes) {
  using Containers::NamedAttributesUtils::GetInt;
  // Pushed before the factory is tried, so that a failed start leaves a text style to pop just as
  // a successful one does.
  mContext.TextStyle().PushTextStyle(attributes);
  const ICustomWidgetFactory* factory = mFactory.get();
  ICustomWidget* widget = factory != nullptr ? factory->Create(attributes) : nullptr;
  if (widget == nullptr) {
    // The end handler runs after a failed start too: it finds the context it pops.
    mContext.PushLayoutGroup(mContext.GetCurrentLayoutGroup());
    // Pushing the current parents again leaves nested elements in the enclosing container.
    mContext.PushContainer(mContext.GetCurrentNativeParent(), mContext.GetCurrentLightParent());
    return false;
  }
  // The wrapper owns the widget from here on; the link command only refers to the wrapper.
  auto* wrapper = new CCustomWidgetWrapper(widget);
  CSkinModelFactory& model = mContext.GetModelFactory();
  model.AddLinkCommand(new CCustomWidgetConnect(model, *wrapper));
  // -1 stands for a missing attribute and later marks an automatic side.
  const int width = GetInt(attributes, "width", -1);
  const int height = GetInt(attributes, "height", -1);
  int naturalWidth = 0;
  int naturalHeight = 0;
  // The natural size has to be read before SetSize below, which overwrites the drawer's width and
  // height. Without a drawer both stay 0.
  if (ICustomWidgetDrawer* drawer = widget->GetDrawer()) {
    naturalWidth = drawer->GetWidth();
    naturalHeight = drawer->GetHeight();
  }
  // One open side of the drawer is enough, even if an attribute fixes that side. With width 200,
  // no height and a drawer of 64 x -1, natural is true, size is 200 x -1, the widget starts at 200
  // x 0 and only its height is automatic.
  const bool natural = naturalWidth == -1 || naturalHeight == -1;
  const Core::C2DSize size(width != -1 ? width : naturalWidth, height != -1 ? height : naturalHeight);
  // The widget starts at that size; an automatic side is left to the cell.
  wrapper->SetSize(Core::C2DSize(std::max(size.width, 0), std::max(size.height, 0)));
  mContext.Attributes().AttachWidget(wrapper, attributes, widget->GetMouseHandler() != nullptr, size, size.width == -1,
                                     size.height == -1, natural);
  // Lets the model reach the wrapper's Disconnect, which passes the call on to the widget.
  model.GetModel().AddDisconnectable(wrapper, 0);
  return true;
}

bool CCustomWidgetParser::PreParse(const Containers::IConstNamedAttributes& attributes) {
  const ICustomWidgetFactory* factory = mFactory.get();
  ICustomWidget* widget = factory != nullptr ? factory->Create(attributes) : nullptr;
  if (widget == nullptr) return false;
  // Lives on the stack and deletes the widget on return; the connection, declared after it, goes
  // first.
  CCustomWidgetWrapper wrapper(widget);
  CPreProGuiConnect connection(mContext.GetModelFactory(), wrapper);
  // Silent during the trial, since the lookups answer no objects and complaints about that would
  // mean nothing.
  Core::IMessageLog* kept = widget->SetMessageLog(nullptr);
  // The result is ignored for the same reason: the ids are noted even if the widget reports
  // failure.
  widget->Connect(connection);
  widget->Disconnect();
  widget->SetMessageLog(kept);
  return true;
}

}  // namespace Orvel::AppEngine
