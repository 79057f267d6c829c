/*
 * Builds, lays out and runs a small modal question with a list and two buttons. Message and items
 * are only stored until OnOpen, which creates the widgets, fills the list and sizes the window
 * around them. ShowModal then waits for Answer, reached from the button commands or directly from
 * a scripted reply, and reads the result from mAccepted and mSelected.
 */
#include "gui/panes/CDropDownDialog.h"

#include <algorithm>

#include "graphics/surface/IDrawSurface.h"
#include "gui/controls/ControlLook.h"
#include "gui/native/ToolkitPalette.h"
#include "gui/panes/PaneText.h"
#include "platform/responder/CScriptedResponder.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI::Dialogs {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

constexpr int kMarginX = 20;
constexpr int kMarginY = 10;
constexpr int kSpacing = 5;
constexpr int kButtonSpacing = 10;
constexpr int kListArrowRoom = 30;

}  // namespace

void CDropDownDialog::CLabel::OnDraw(const CWidgetDrawContext& context) {
  // A transparent background: the window shows through.
  ControlLook::DrawTitle(context.surface, mText.c_str(), C2DRectangle(C2DPoint(), GetSize()),
                         Graphics::CTextFormat::kLeft, true);
}

void CDropDownDialog::CBackground::OnDraw(const CWidgetDrawContext& context) {
  context.surface.SetFillColor(Palette::kWindow);
  context.surface.FillRectangle(context.dirty);
}

// mLabel keeps a reference to mMessage, so mMessage must stay declared before it. The content is
// passed as not owned because it is a member.
CDropDownDialog::CDropDownDialog()
    : CWidgetEventsTarget(nullptr),
      mLabel(mMessage),
      mOkCommand(this, &CDropDownDialog::OnOk),
      mCancelCommand(this, &CDropDownDialog::OnCancel) {
  SetContent(&mContent, false);
  SetCloseOnEscape(true);
}

CDropDownDialog::~CDropDownDialog() {
  // The buttons hold pointers to the command members, so these are taken off while both sides
  // still exist.
  if (mSubscribed) {
    mOk.GetClickEvent()->RemoveAllListener(&mOkCommand);
    mCancel.GetClickEvent()->RemoveAllListener(&mCancelCommand);
  }
  // The window goes before the widgets it shows.
  Close();
  // Members are destroyed before the base class, which must not be left pointing at mContent.
  SetContent(nullptr, false);
}

void CDropDownDialog::SetMessage(const char* utf8) {
  mMessage = utf8 ? utf8 : "";
  mLabel.Invalidate();
}

void CDropDownDialog::AddItem(const char* utf8) {
  mItems.emplace_back(utf8 ? utf8 : "");
  mLongest = std::max(mLongest, static_cast<int>(mItems.back().size()));
}

bool CDropDownDialog::OnOpen(const IWindowCreateEvent& event) {
  IWidget* content = GetContent();
  if (!content) return false;
  if (!mList.Create(*content)) return false;
  for (const std::string& item : mItems) mList.AddItem(item.c_str());
  mList.SelectItem(0);
  mOk.Create(*content);
  mCancel.Create(*content);
  mLabel.Create(*content);
  mOk.SetDefault(true);
  mOk.SetTitle("Ok");
  mCancel.SetTitle("Cancel");

  // One column: the message, the list at full width, an empty row, then the buttons at the right.
  const C2DSize label = Panes::MeasureControlText(mMessage.c_str());
  int listWidth = mList.GetSize().width;
  // The measured text leaves out the arrow, so its room is added: a 140 wide item asks for a 170
  // wide list.
  for (const std::string& item : mItems)
    listWidth = std::max(listWidth, Panes::MeasureControlText(item.c_str()).width + kListArrowRoom);
  const C2DSize ok = mOk.GetSize();
  const C2DSize cancel = mCancel.GetSize();
  const int buttonsWidth = ok.width + kButtonSpacing + cancel.width;
  const int inner = std::max({label.width, listWidth, buttonsWidth});
  const int buttonsHeight = std::max(ok.height, cancel.height);
  int y = kMarginY;
  mLabel.SetPosition(C2DPoint(kMarginX, y));
  mLabel.SetSize(C2DSize(inner, label.height));
  y += label.height + kSpacing;
  mList.SetPosition(C2DPoint(kMarginX, y));
  mList.SetSize(C2DSize(inner, mList.GetSize().height));
  y += mList.GetSize().height + kSpacing;
  y += kSpacing;  // the empty row
  // Both buttons are placed from the right edge of the inner column. With inner 200 and two 80
  // wide buttons, buttonsWidth is 170, so Ok starts at 50 and Cancel at 140, 10 after Ok ends.
  mOk.SetPosition(C2DPoint(kMarginX + inner - buttonsWidth, y + (buttonsHeight - ok.height) / 2));
  mCancel.SetPosition(C2DPoint(kMarginX + inner - cancel.width, y + (buttonsHeight - cancel.height) / 2));
  y += buttonsHeight + kMarginY;
  content->SetSize(C2DSize(inner + 2 * kMarginX, y));

  CenterWindow(*this);
  // Guards against a second subscription if the window opens again, which would answer twice for
  // one click.
  if (!mSubscribed) {
    mOk.GetClickEvent()->AddListener(&mOkCommand);
    mCancel.GetClickEvent()->AddListener(&mCancelCommand);
    mSubscribed = true;
  }
  mList.SetFocus(true);
  return true;
}

bool CDropDownDialog::OnWindowKey(const CInputMessage& message) {
  if (message.kind == EInputKind::kKeyDown && message.key == KeyCodes::kReturn && mOk.IsCreated() && mOk.IsEnabled()) {
    mOk.Click();
    return true;
  }
  return CWindow::OnWindowKey(message);
}

void CDropDownDialog::Answer(bool accepted) {
  mAccepted = accepted;
  // The index is read before Close, while the list is still up.
  mSelected = mList.GetSelectedIndex();
  Close();
}

bool CDropDownDialog::ShowModal(int& index) {
  // Reset first, so a dialog closed without reaching Answer reports -1 and false, even after an
  // earlier run.
  mSelected = -1;
  mAccepted = false;
  if (CScriptedResponder::GetInstalled()) {
    std::vector<int> path;
    CScriptedResponder::TakeMenuPath(path);
    if (!path.empty()) mList.SelectItem(path.front());
    int button = -1;
    CScriptedResponder::TakeButton(button);
    if (button == 0 || button == 1) {
      Answer(button == 0);
    } else {
      Close();
    }
  } else {
    RunModal();
  }
  index = mSelected;
  return mAccepted;
}

}  // namespace Orvel::GUI::Dialogs
