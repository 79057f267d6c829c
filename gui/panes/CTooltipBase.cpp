/*
 * Ties one text to one rectangle in the tooltip manager. Attaching runs Detach, then Register,
 * which stores the manager's tag, then Subscribe, which makes each move or resize run Register
 * again. The manager calls back GetTooltipText when a hover has lasted long enough. mWidget is the
 * native widget whose view carries the rectangle; mLight is set only for a light widget, and then
 * decides the rectangle and the hit test.
 */
#include "gui/panes/CTooltipBase.h"

#include "gui/controls/ControlLook.h"
#include "gui/light/ILightWidget.h"
#include "gui/native/IWindow.h"
#include "gui/views/CViewNode.h"
#include "gui/widgets/CWidgetRoot.h"

namespace Orvel::GUI::Widgets {

using Core::C2DPoint;
using Core::C2DRectangle;

CTooltipBase::CTooltipBase(const Core::TIConstValue<const char*>& text, bool balloon)
    : mText(text),
      mBalloon(balloon),
      mFont(ControlLook::GetControlFont().Clone()),
      mTextCommand(this, &CTooltipBase::OnTextChanged),
      mRefreshCommand(this, &CTooltipBase::Register),
      mGoneCommand(this, &CTooltipBase::OnWidgetGone) {
  // The text is read when a tip shows; a change needs nothing now.
  mText.GetValueChangedEvent().AddListener(&mTextCommand);
}

CTooltipBase::~CTooltipBase() {
  // The text's event and, through Detach, the manager and the widgets hold pointers into this
  // object, so all of them must let go before it ends.
  mText.GetValueChangedEvent().RemoveAllListener(&mTextCommand);
  Detach();
}

void CTooltipBase::SetFont(const Graphics::IFont& font) {
  mFont.reset(font.Clone());
}

bool CTooltipBase::CreateInWidget(IWidget& widget) {
  // First, because Detach unsubscribes through the old mWidget and mLight.
  Detach();
  mWidget = &widget;
  Register();
  Subscribe();
  // True means attached, not registered: for a view in no window the tag stays -1 until a move or
  // resize runs Register again.
  return true;
}

bool CTooltipBase::CreateInLightWidget(ILightWidget& light) {
  Detach();
  mLight = &light;
  mWidget = light.GetHostWidget();
  Register();
  Subscribe();
  return mWidget != nullptr;
}

bool CTooltipBase::CreateInWindow(IWindow& window) {
  IWidget* content = window.GetContent();
  return content ? CreateInWidget(*content) : false;
}

void CTooltipBase::Unregister() {
  if (mTag == -1) return;
  Tooltips::RemoveRect(mTag);
  mTag = -1;
}

// Registers the current rectangle again (also the refresh after a move or a resize).
void CTooltipBase::Register() {
  // Keeps it to one record per tooltip. A tip on screen for the old tag is hidden by this, and the
  // new record gets a new tag.
  Unregister();
  if (mLight) {
    // The light widget's host may have come or gone since.
    mWidget = mLight->GetHostWidget();
    if (!mWidget) return;
    if (CViewNode* view = CViewNode::FromHandle(mWidget->GetNativeHandle()))
      mTag = Tooltips::AddRect(view, LightRect(), this);
  } else if (mWidget) {
    if (CViewNode* view = CViewNode::FromHandle(mWidget->GetNativeHandle()))
      mTag = Tooltips::AddRect(view, C2DRectangle(C2DPoint(), mWidget->GetSize()), this);
  }
}

void CTooltipBase::Subscribe() {
  if (mWidget) {
    mWidget->GetSizeChangedEvent().AddListener(&mRefreshCommand);
    mWidget->GetMovedEvent()->AddListener(&mRefreshCommand);
    // A native widget destroyed under the tooltip is forgotten, never touched again.
    mWatchedRoot = dynamic_cast<CWidgetRoot*>(mWidget);
    // For a widget that is no CWidgetRoot this is null and its end goes unheard; such a widget
    // must outlive the attachment.
    if (mWatchedRoot) mWatchedRoot->GetDestroyEvent()->AddListener(&mGoneCommand);
  }
  if (mLight) {
    mLight->GetSizeChangedEvent().AddListener(&mRefreshCommand);
    mLight->GetMovedEvent()->AddListener(&mRefreshCommand);
  }
}

void CTooltipBase::Unsubscribe() {
  if (mWidget && mWatchedRoot) {
    mWidget->GetSizeChangedEvent().RemoveAllListener(&mRefreshCommand);
    mWidget->GetMovedEvent()->RemoveAllListener(&mRefreshCommand);
    mWatchedRoot->GetDestroyEvent()->RemoveAllListener(&mGoneCommand);
  } else if (mWidget) {
    mWidget->GetSizeChangedEvent().RemoveAllListener(&mRefreshCommand);
    mWidget->GetMovedEvent()->RemoveAllListener(&mRefreshCommand);
  }
  if (mLight) {
    mLight->GetSizeChangedEvent().RemoveAllListener(&mRefreshCommand);
    mLight->GetMovedEvent()->RemoveAllListener(&mRefreshCommand);
  }
  mWatchedRoot = nullptr;
}

void CTooltipBase::Detach() {
  // The pointers are cleared last, since Unsubscribe works through them. With nothing attached
  // every step does nothing.
  Unregister();
  Unsubscribe();
  mWidget = nullptr;
  mLight = nullptr;
}

void CTooltipBase::OnWidgetGone() {
  // Its providers go with it: nothing to unsubscribe there.
  Unregister();
  mWatchedRoot = nullptr;
  // Cleared before Unsubscribe, which then skips the dying widget and takes the listeners off the
  // light widget alone.
  mWidget = nullptr;
  if (mLight) Unsubscribe();
  mLight = nullptr;
}

C2DRectangle CTooltipBase::LightRect() const {
  C2DRectangle rect(mLight->GetAbsolutePosition(), mLight->GetSize());
  // Absolute positions share one coordinate system, so each ancestor can cut directly: a 40 x 20
  // widget at (90, 10) in a 100 x 50 parent at (0, 0) leaves 10 x 20.
  for (ILightWidget* up = mLight->GetParent(); up; up = up->GetParent())
    rect = rect.Intersect(C2DRectangle(up->GetAbsolutePosition(), up->GetSize()));
  return rect;
}

bool CTooltipBase::GetTooltipText(const C2DPoint& point, std::string& text) {
  if (mLight) {
    // Left and top edges inside, right and bottom outside.
    const C2DPoint origin = mLight->GetAbsolutePosition();
    if (!C2DRectangle(origin, mLight->GetSize()).Contains(point) || !mLight->IsShown()) return false;
    // The hit test wants the light widget's own coordinates: point (35, 12) with origin (30, 10)
    // becomes (5, 2).
    if (!mLight->HitTest(C2DPoint(point.x - origin.x, point.y - origin.y))) return false;
  } else if (mWidget) {
    if (!mWidget->IsShown() || !C2DRectangle(C2DPoint(), mWidget->GetSize()).Contains(point) ||
        !mWidget->HitTest(point))
      return false;
  } else {
    return false;
  }
  const char* value = mText.GetValue();
  // A null value counts as empty text; true only says that the point was accepted.
  text = value ? value : "";
  return true;
}

}  // namespace Orvel::GUI::Widgets
