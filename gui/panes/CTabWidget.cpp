/*
 * Keeps a row of labelled tabs and one page area below it, with at most one live page visible at a
 * time. A press, an arrow key, the first tab added, SetSelectedTab and DoCreate all end in
 * ShowTab, which switches the pages and reports through mDelegate to OnSelected. mShown is the tab
 * on screen, mSelected the stored wish that outlives it. Pages belong to others, so they are
 * reached through LivePage once PlacePage has recorded their view.
 */
#include "gui/panes/CTabWidget.h"

#include <algorithm>

#include "graphics/surface/IDrawSurface.h"
#include "gui/controls/ControlLook.h"
#include "gui/native/ToolkitPalette.h"
#include "gui/panes/PaneText.h"
#include "gui/targets/CInputTargets.h"
#include "gui/views/CViewNode.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI::Widgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

constexpr int kTabPadding = 12;
constexpr int kMinTabWidth = 48;

// Leaves one pixel for the frame at the left, right and bottom: a 200 x 200 control gives 198 x
// 175. The clamp keeps a control smaller than the strip from asking for a negative size.
C2DSize PageAreaSize(const C2DSize& size) {
  return C2DSize(std::max(0, size.width - 2), std::max(0, size.height - CTabWidget::kStripHeight - 1));
}

int TabWidth(const std::string& label) {
  // Padding counts on both sides: a 30 wide text gives 54, a 20 wide one would give 44 and is
  // raised to 48.
  return std::max(kMinTabWidth, Panes::MeasureControlText(label.c_str()).width + 2 * kTabPadding);
}

}  // namespace

// A press on a tab selects it.
class CTabWidget::CMouse final : public CMouseTarget {
 public:
  explicit CMouse(CTabWidget* owner) : mOwner(owner) {}
  void OnLeftButtonDown(const IMouseEvent& event) override {
    // A press left of the first tab or right of the last one matches no rectangle and changes
    // nothing.
    for (int i = 0; i < mOwner->GetTabCount(); ++i) {
      if (mOwner->GetTabRect(i).Contains(event.GetPosition())) {
        mOwner->ShowTab(i);
        return;
      }
    }
  }

 private:
  CTabWidget* mOwner;
};

// Left and right move the selection along the strip while the control has the focus.
class CTabWidget::CKeyboard final : public CKeyboardTarget {
 public:
  explicit CKeyboard(CTabWidget* owner) : mOwner(owner) {}
  bool AcceptsKey(const IKeyEvent& event) override {
    return event.GetKey() == KeyCodes::kLeft || event.GetKey() == KeyCodes::kRight;
  }
  void OnKeyDown(const IKeyEvent& event) override {
    // No wrap at either end. With nothing shown (-1), Right leads to tab 0 and Left to -2, which
    // the range check drops.
    const int next = mOwner->mShown + (event.GetKey() == KeyCodes::kLeft ? -1 : 1);
    if (next >= 0 && next < mOwner->GetTabCount()) mOwner->ShowTab(next);
  }
  // OnDraw gives the shown tab an accent outline while focused, so both focus changes need a
  // redraw.
  void OnFocus(const IEvent& event) override { mOwner->Invalidate(); }
  void OnLostFocus(const IEvent& event) override { mOwner->Invalidate(); }

 private:
  CTabWidget* mOwner;
};

CTabWidget::CTabWidget()
    : mSelectionCommand(this, &CTabWidget::OnSelected),
      mDelegate(&mSelectionCommand),
      mMouse(std::make_unique<CMouse>(this)),
      mKeyboard(std::make_unique<CKeyboard>(this)) {
  SetSize(C2DSize(200, 200));
  SetCanBecomeKeyView(true);
}

// Defined here because the unique_ptr members need CMouse and CKeyboard complete to delete them.
CTabWidget::~CTabWidget() = default;

IMouseTarget* CTabWidget::GetMouseTarget() {
  return mMouse.get();
}

IKeyboardTarget* CTabWidget::GetKeyboardTarget() {
  return mKeyboard.get();
}

bool CTabWidget::DoCreate(IWidget& parent) {
  // Only mShown is reset; mSelected carries the wanted tab across the creation.
  mShown = -1;
  if (!CreateNativeView(parent.GetNativeHandle(), nullptr, "CTabWidget")) return false;
  const C2DSize size = GetSize();
  // Inside the page frame's lines.
  mPageArea.SetPosition(C2DPoint(1, kStripHeight));
  mPageArea.SetSize(PageAreaSize(size));
  if (!mPageArea.Create(*this)) return false;
  // PlacePage did nothing for tabs added while the page area did not exist, and it leaves each
  // page hidden, so ShowTab has to come after it.
  for (CTab& tab : mTabs) PlacePage(tab);
  if (mSelected >= 0 && mSelected < GetTabCount()) ShowTab(mSelected);
  return true;
}

void CTabWidget::OnFrameChanged() {
  CWidget::OnFrameChanged();
  const C2DSize area = PageAreaSize(GetSize());
  mPageArea.SetSize(area);
  for (const CTab& tab : mTabs)
    if (IWidget* page = LivePage(tab)) page->SetSize(area);
}

IWidget* CTabWidget::LivePage(const CTab& tab) const {
  // The stored view must still lead to a node that belongs to this page. The page pointer is only
  // compared here, not followed, because the page may be gone.
  CViewNode* node = CViewNode::FromHandle(tab.view);
  return node && node->GetWidget() == tab.page ? tab.page : nullptr;
}

void CTabWidget::PlacePage(CTab& tab) {
  if (!mPageArea.IsCreated() || !tab.page) return;
  if (!tab.page->IsCreated()) {
    if (auto* maker = dynamic_cast<IChildCreate*>(tab.page)) maker->CreateInWidget(mPageArea);
  }
  CViewNode* node = CViewNode::FromHandle(tab.page->GetNativeHandle());
  CViewNode* area = CViewNode::FromHandle(mPageArea.GetNativeHandle());
  // With either node missing the tab keeps its earlier view, null for a tab just added.
  if (!node || !area) return;
  tab.view = node;
  // A page made elsewhere is moved here, not made again.
  if (node->GetSuperview() != area) {
    node->RemoveFromSuperview();
    area->AddSubview(node);
  }
  tab.page->SetPosition(C2DPoint(0, 0));
  tab.page->SetSize(mPageArea.GetSize());
  // Hidden until ShowTab picks it; otherwise a second page would lie over the one shown.
  tab.page->Show(false);
}

void CTabWidget::AddTab(IWidget* page, const char* label) {
  mTabs.push_back(CTab{page, nullptr, label ? label : ""});
  PlacePage(mTabs.back());
  // Also true for the first tab after RemoveAllTabs, so that one is selected and reported too.
  if (mTabs.size() == 1) {
    ShowTab(0);
  } else {
    Invalidate();
  }
}

void CTabWidget::RemoveAllTabs() {
  // Nothing is reported while the tabs go.
  Core::TIArgCommand<int>* delegate = mDelegate;
  mDelegate = nullptr;
  for (const CTab& tab : mTabs) {
    if (IWidget* page = LivePage(tab)) {
      // Undoes the hiding done for unselected tabs, so the page's owner gets it back visible and
      // out of the page area, not destroyed.
      page->Show(true);
      CViewNode::FromHandle(tab.view)->RemoveFromSuperview();
    }
  }
  mTabs.clear();
  mShown = -1;
  mDelegate = delegate;
  Invalidate();
}

void CTabWidget::SetSelectedTab(int index) {
  mSelected = index;
  if (index >= 0 && index < GetTabCount()) ShowTab(index);
}

int CTabWidget::GetSelectedTab() {
  // The shown tab wins over the stored index, which answers only while no tab is shown.
  if (mShown >= 0) mSelected = mShown;
  return mSelected;
}

void CTabWidget::ShowTab(int index) {
  if (index < 0 || index >= GetTabCount()) return;
  mShown = index;
  for (int i = 0; i < GetTabCount(); ++i)
    if (IWidget* page = LivePage(mTabs[i])) page->Show(i == index);
  Invalidate();
  // Last, so that the pages and mShown are already switched when the selection is reported.
  // Showing the same tab again reports again.
  if (mDelegate) mDelegate->Execute(index);
}

C2DRectangle CTabWidget::GetTabRect(int index) {
  if (index < 0 || index >= GetTabCount()) return C2DRectangle();
  // Positions are summed afresh from the labels, so nothing cached can go stale. With widths 54
  // and 48, tab 1 lies at x 58, y 2, 48 x 22.
  int x = 4;
  for (int i = 0; i < index; ++i) x += TabWidth(mTabs[i].label);
  return C2DRectangle(x, 2, TabWidth(mTabs[index].label), kStripHeight - 2);
}

void CTabWidget::OnDraw(const CWidgetDrawContext& context) {
  Graphics::IDrawSurface& surface = context.surface;
  const C2DSize size = GetSize();
  surface.SetFillColor(Palette::kWindow);
  surface.FillRectangle(C2DRectangle(C2DPoint(), size));
  // The page frame under the strip.
  surface.SetPenColor(Palette::kBorder);
  // The frame starts one row above the page area: for a height of 200 it runs from y 23 over 177
  // rows.
  surface.DrawRectangle(C2DRectangle(0, kStripHeight - 1, size.width, std::max(1, size.height - kStripHeight + 1)));
  for (int i = 0; i < GetTabCount(); ++i) {
    const C2DRectangle rect = GetTabRect(i);
    const bool shown = i == mShown;
    // The shown tab is raised and opens into its page.
    surface.SetFillColor(shown ? Palette::kRaisedTop : Palette::kRaisedBottom);
    surface.FillRectangle(C2DRectangle(rect.x, rect.y, rect.width, rect.height + (shown ? 1 : 0)));
    surface.SetPenColor(shown && HasFocus() ? Palette::kAccent : Palette::kBorder);
    // Left, top and right only; the bottom stays open. The right line lies at x + width - 1, as
    // the next tab starts at x + width.
    surface.DrawLine(C2DPoint(rect.x, rect.y + rect.height), C2DPoint(rect.x, rect.y));
    surface.DrawLine(C2DPoint(rect.x, rect.y), C2DPoint(rect.x + rect.width - 1, rect.y));
    surface.DrawLine(C2DPoint(rect.x + rect.width - 1, rect.y),
                     C2DPoint(rect.x + rect.width - 1, rect.y + rect.height));
    ControlLook::DrawTitle(surface, mTabs[i].label.c_str(), rect, Graphics::CTextFormat::kHCenter, IsEnabled());
  }
}

}  // namespace Orvel::GUI::Widgets
