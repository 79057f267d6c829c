#include "gui/menu/CDropDownListWidgetBase.h"

#include <algorithm>

#include "graphics/fonts/DefaultFonts.h"
#include "gui/menu/CPopupMenu.h"
#include "gui/menu/DropDownPainter.h"
#include "gui/menu/MenuPainter.h"
#include "gui/widgets/CNativeTargets.h"
#include "platform/runtime/CRuntimeClassRegistry.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI::Widgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

class COpenList final : public Core::ICommand {
 public:
  explicit COpenList(CDropDownListWidgetBase* list) : mList(list) {}
  void Execute() override { mList->OpenList(); }

 private:
  CDropDownListWidgetBase* mList;
};

}  // namespace

// Opens the list when the left button comes up over the control after going down on it: the press and
// its release both stay with the window the control lies in.
class CDropDownListWidgetBase::CMouse final : public CNativeMouseTarget {
 public:
  explicit CMouse(CDropDownListWidgetBase* owner) : CNativeMouseTarget(owner), mOwner(owner) {}
  void OnLeftButtonDown(const IMouseEvent& event) override { mPressed = true; }
  void OnLeftButtonUp(const IMouseEvent& event) override {
    const bool pressed = mPressed;
    mPressed = false;
    if (pressed && C2DRectangle(C2DPoint(), mOwner->GetSize()).Contains(event.GetPosition())) mOwner->PostOpenList();
  }
  void OnLeftClick(const IMouseEvent& event) override {}
  void OnLeftDoubleClick(const IMouseEvent& event) override {}

 private:
  CDropDownListWidgetBase* mOwner;
  bool mPressed = false;
};

// Space and the arrow keys open the list of a focused control.
class CDropDownListWidgetBase::CKeyboard final : public CNativeKeyboardTarget {
 public:
  explicit CKeyboard(CDropDownListWidgetBase* owner) : CNativeKeyboardTarget(owner), mOwner(owner) {}
  bool AcceptsKey(const IKeyEvent& event) override {
    const std::uint8_t key = event.GetKey();
    return key == KeyCodes::kSpace || key == KeyCodes::kUp || key == KeyCodes::kDown;
  }
  void OnKeyDown(const IKeyEvent& event) override { mOwner->PostOpenList(); }
  void OnKeyUp(const IKeyEvent& event) override {}
  void OnFocus(const IEvent& event) override { mOwner->Invalidate(); }
  void OnLostFocus(const IEvent& event) override { mOwner->Invalidate(); }

 private:
  CDropDownListWidgetBase* mOwner;
};

CDropDownListWidgetBase::CDropDownListWidgetBase()
    : mSelectionCommand(this, &CDropDownListWidgetBase::OnItemSelected),
      mItemTarget(&mSelectionCommand, nullptr),
      mMouse(std::make_unique<CMouse>(this)),
      mKeyboard(std::make_unique<CKeyboard>(this)),
      mLifetime(std::make_shared<char>()) {
  SetSize(C2DSize(80, 25));
  SetCanBecomeKeyView(true);
}

CDropDownListWidgetBase::~CDropDownListWidgetBase() {
  mItemTarget.SetMenu(nullptr);
}

bool CDropDownListWidgetBase::Create(Core::ViewHandle parentView) {
  CRuntimeClassRegistry& registry = CRuntimeClassRegistry::GetInstance();
  const CRuntimeClass* superclass = registry.FindOrMake("PopUpButton", GetPlainViewClass());
  // A control made again starts with an empty list, as a new control would.
  mPopup = std::make_unique<CPopupMenu>();
  mItemTarget.SetMenu(&mPopup->GetNativeMenu());
  mSelected = -1;
  return CreateNativeView(parentView, superclass, "CDropDownListWidgetBase");
}

void CDropDownListWidgetBase::SetFont(const Graphics::IFont& font) {
  mFont.reset(font.Clone());
  Invalidate();
}

int CDropDownListWidgetBase::AddItem(const char* title) {
  if (!IsCreated() || !mPopup) return 0;
  CNativeMenu& menu = mPopup->GetNativeMenu();
  const int index = mPopup->AddTextItem(title);
  menu.SetItemTarget(index, &mItemTarget);
  // The first item of a list with none selected becomes the selected one.
  if (mSelected < 0) {
    mSelected = index;
    Invalidate();
  }
  return index;
}

int CDropDownListWidgetBase::GetItemsCount() const {
  return IsCreated() && mPopup ? const_cast<CPopupMenu&>(*mPopup).GetNativeMenu().GetCount() : 0;
}

int CDropDownListWidgetBase::GetSelectedIndex() const {
  return IsCreated() && mPopup ? mSelected : 0;
}

void CDropDownListWidgetBase::SelectItem(int index) {
  if (!IsCreated() || index < 0 || index >= GetItemsCount() || index == mSelected) return;
  mSelected = index;
  Invalidate();
}

void CDropDownListWidgetBase::PostOpenList() {
  // The list's loop and the pick's handler run from the run loop, outside the input dispatch that asked
  // for them: a pick that destroys the control (or the editor) leaves no dispatch behind that still uses
  // it. A control destroyed before then cancels the call.
  if (!GetThreadInvokerImpl()->InvokeAsync(new COpenList(this), true)) OpenList();
}

int CDropDownListWidgetBase::OpenList() {
  if (!IsCreated() || !mPopup || !IsEnabled() || GetItemsCount() == 0) return -1;
  CNativeMenu& menu = mPopup->GetNativeMenu();
  for (int i = 0; i < menu.GetCount(); ++i) menu.SetItemChecked(i, i == mSelected);
  // The list opens with its selected item over the control.
  const CMenuLayout layout = LayoutMenu(menu);
  C2DPoint at = GetScreenPosition();
  if (mSelected >= 0 && mSelected < static_cast<int>(layout.items.size()))
    at.y += (GetSize().height - layout.itemHeight) / 2 - layout.items[static_cast<size_t>(mSelected)].y;
  else
    at.y += GetSize().height;
  const std::weak_ptr<char> alive = mLifetime;
  int picked = -1;
  mPickedOut = &picked;
  mPopup->PopupAt(GetNativeHandle(), at);
  // The pick's handler may have destroyed the control: the answer lives on this stack.
  if (!alive.expired()) mPickedOut = nullptr;
  return picked;
}

void CDropDownListWidgetBase::OnItemSelected(int index) {
  if (mPickedOut) *mPickedOut = index;
  if (index >= 0 && index < GetItemsCount() && index != mSelected) {
    mSelected = index;
    Invalidate();
  }
  IDropDownListEventsHandler* handler = GetEventsHandler();
  if (!handler) return;
  const std::weak_ptr<char> alive = mLifetime;
  // Each call may destroy the control (a skin reload): then the rest is not reported.
  handler->OnBeginSelection();
  if (alive.expired()) return;
  handler->OnItemSelected(index);
  if (alive.expired()) return;
  handler->OnEndSelection();
}

void CDropDownListWidgetBase::OnDraw(const CWidgetDrawContext& context) {
  const char* title = "";
  if (mPopup && mSelected >= 0)
    if (const CNativeMenu::CItem* item = mPopup->GetNativeMenu().GetItem(mSelected)) title = item->title.c_str();
  const Graphics::IFont& font = mFont ? *mFont : Graphics::GetDefaultSharedFont();
  PaintDropDown(context.surface, GetSize(), title, font, HasFocus(), IsEnabled());
}

IMouseTarget* CDropDownListWidgetBase::GetMouseTarget() {
  return mMouse.get();
}

IKeyboardTarget* CDropDownListWidgetBase::GetKeyboardTarget() {
  return mKeyboard.get();
}

}  // namespace Orvel::GUI::Widgets
