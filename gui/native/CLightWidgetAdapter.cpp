/*
 * Joins a tree of light widgets to one native widget by passing size, enabling, closing, drawing,
 * cursor and input on to the tree. The widget can be called while the tree is still being built,
 * when mTree is null; the methods that test it then fall back to CWidget or do nothing.
 */
#include "gui/native/CLightWidgetAdapter.h"

#include "gui/cursors/CCursor.h"
#include "platform/windowing/GUIUtils.h"

namespace Orvel::GUI {

// The qualified call fetches the base's handler as the next in the chain; the override would hand
// back mEvents itself.
CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget* root, int owned)
    : mEvents(*this, CWidget::GetWidgetEventsTarget()), mEnabledCommand(this, &CLightWidgetAdapter::OnOwnEnabled) {
  SetBufferMode(2);
  mTree = std::make_unique<CLightTreeHost>(this, root, owned);
  // A wheel that no control of the tree takes goes to the widgets around it, as over any other widget.
  mTree->GetMouseRouter().SetWheelPassOn(CWidget::GetMouseTarget());
  // Holds a reference to the tree, so it is made after it and reset before it.
  mGraphics = std::make_unique<CTreeGraphics>(*mTree);
  GetEnableChangedEvent()->AddListener(&mEnabledCommand);
}

void CLightWidgetAdapter::OnOwnEnabled() {
  if (mTree) mTree->OnHostEnabled(IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter() {
  // Unhooked first, so that an enable change during the teardown does not reach OnOwnEnabled.
  GetEnableChangedEvent()->RemoveAllListener(&mEnabledCommand);
  // The view goes before the tree it draws and routes to.
  Destroy();
  mGraphics.reset();
  mTree.reset();
}

void CLightWidgetAdapter::SetAcceptsMouse(bool accepts) {
  if (mTree) mTree->GetRoot()->SetAcceptsMouse(accepts);
  CWidget::SetAcceptsMouse(accepts);
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor) {
  if (mTree) mTree->GetRoot()->SetCursor(cursor);
}

ICursor* CLightWidgetAdapter::GetCursor() const {
  ICursor* cursor = mTree ? mTree->GetCursor() : nullptr;
  if (cursor == nullptr || cursor->GetNativeCursor() != nullptr) return cursor;
  // An arrow without a native cursor is left from a failed attempt and is made again. If that
  // fails too, the light widget's own cursor is returned.
  if (!mArrow || mArrow->GetNativeCursor() == nullptr)
    mArrow = std::make_unique<CCursor>(GUIUtils::CreateNativeCursor(0));
  return mArrow->GetNativeCursor() != nullptr ? mArrow.get() : cursor;
}

bool CLightWidgetAdapter::HitTest(const Core::C2DPoint& point) {
  return mTree && mTree->HitTest(point);
}

IWidgetGraphics* CLightWidgetAdapter::GetGraphics() {
  return mGraphics.get();
}

IMouseTarget* CLightWidgetAdapter::GetMouseTarget() {
  return mTree ? mTree->GetMouseTarget() : CWidget::GetMouseTarget();
}

IKeyboardTarget* CLightWidgetAdapter::GetKeyboardTarget() {
  return mTree ? mTree->GetKeyboardTarget() : CWidget::GetKeyboardTarget();
}

void CLightWidgetAdapter::CTreeGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) {
  mTree.GetGraphics()->Draw(surface, &clip);
}

bool CLightWidgetAdapter::CTreeGraphics::HitTest(const Core::C2DPoint& point) {
  return mTree.GetGraphics()->HitTest(point);
}

bool CLightWidgetAdapter::CTreeGraphics::IsTransparent() const {
  return mTree.GetGraphics()->IsTransparent();
}

void CLightWidgetAdapter::CTreeGraphics::SetSize(const Core::C2DSize& size) {
  mTree.OnHostSize(size);
}

// The tree learns the size before the next handler in the chain runs.
void CLightWidgetAdapter::CEvents::OnSize(const ISizeEvent& event) {
  if (mOwner.mTree) mOwner.mTree->OnHostSize(event.GetSize());
  CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::CEvents::OnEnable(const IEnableEvent& event) {
  if (mOwner.mTree) mOwner.mTree->OnHostEnabled(event.IsEnabled());
  CWidgetEventsTarget::OnEnable(event);
}

void CLightWidgetAdapter::CEvents::OnClose(const IEvent& event) {
  if (mOwner.mTree) mOwner.mTree->OnHostClose();
  CWidgetEventsTarget::OnClose(event);
}

}  // namespace Orvel::GUI
