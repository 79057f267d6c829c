/*
 * Draws a scrolling list with at most one selected row and turns mouse and key events into
 * selection changes. The two nested targets hold just a pointer to the widget, which keeps the
 * rows, the selected index (-1 for none) and the first visible row. Select and ScrollTo change
 * that state and request a redraw, and OnDraw paints from it. Clicks and key moves report to the
 * handler as their last step, since the handler may replace the rows.
 */
#include "gui/dialogs/CFolderListWidget.h"

#include <algorithm>

#include "graphics/surface/IDrawSurface.h"
#include "gui/controls/ControlLook.h"
#include "gui/native/ToolkitPalette.h"
#include "gui/widgets/CNativeTargets.h"
#include "platform/runtime/CRuntimeClassRegistry.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI::Dialogs {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CRGBColor;

namespace {

constexpr CRGBColor kListBackground = Palette::kWell;
constexpr CRGBColor kBorder = Palette::kBorder;
constexpr CRGBColor kFocusBorder = Palette::kAccent;
constexpr CRGBColor kSelection = Palette::kSelection;
constexpr CRGBColor kSelectionUnfocused = Palette::kInactiveSelection;
constexpr CRGBColor kFolderMark = Palette::kFolderMark;
constexpr int kTextLeft = 26;
constexpr int kWheelRows = 3;

}  // namespace

class CFolderListWidget::CMouse final : public CNativeMouseTarget {
 public:
  explicit CMouse(CFolderListWidget* owner) : CNativeMouseTarget(owner), mOwner(owner) {}
  void OnLeftButtonDown(const IMouseEvent& event) override {
    mOwner->SetFocus(true);
    const int row = mOwner->RowAt(event.GetPosition());
    // A miss or a disabled row returns here because passing it to Select would clear the current
    // selection. Focus is already taken, so a click on empty space still focuses the list.
    if (row < 0 || !mOwner->mRows[static_cast<std::size_t>(row)].enabled) return;
    mOwner->Select(row);
    if (mOwner->mHandler) mOwner->mHandler->OnRowSelected(row);
  }
  void OnLeftButtonUp(const IMouseEvent& /*event*/) override {}
  void OnLeftClick(const IMouseEvent& /*event*/) override {}
  void OnLeftDoubleClick(const IMouseEvent& event) override {
    const int row = mOwner->RowAt(event.GetPosition());
    // The press has already selected the row if it can be selected. A disabled row therefore never
    // matches mSelected, and double-clicking it does nothing.
    if (row >= 0 && row == mOwner->mSelected) mOwner->Activate(row);
  }
  void OnMouseWheel(const IMouseWheelEvent& event) override {
    // A positive delta scrolls towards the top: from first row 10, a delta of 1 asks for row 7.
    // ScrollTo clamps at both ends.
    mOwner->ScrollTo(mOwner->mFirst - event.GetDelta() * kWheelRows);
  }

 private:
  CFolderListWidget* mOwner;
};

class CFolderListWidget::CKeyboard final : public CNativeKeyboardTarget {
 public:
  explicit CKeyboard(CFolderListWidget* owner) : CNativeKeyboardTarget(owner), mOwner(owner) {}
  bool AcceptsKey(const IKeyEvent& event) override {
    const std::uint8_t key = event.GetKey();
    // Return is also refused while nothing is selected, not just when the switch is off.
    if (key == KeyCodes::kReturn) return mOwner->mActivateOnReturn && mOwner->mSelected >= 0;
    return key == KeyCodes::kUp || key == KeyCodes::kDown || key == KeyCodes::kPageUp || key == KeyCodes::kPageDown;
  }
  void OnKeyDown(const IKeyEvent& event) override {
    // A page is one row less than fits, so a row of the old page stays in view: 9 visible rows
    // give a step of 8. The minimum of 1 keeps the page keys moving in a list one row high.
    const int page = std::max(1, mOwner->VisibleRows() - 1);
    switch (event.GetKey()) {
      case KeyCodes::kUp:
        mOwner->Step(-1);
        break;
      case KeyCodes::kDown:
        mOwner->Step(1);
        break;
      case KeyCodes::kPageUp:
        mOwner->Step(-page);
        break;
      case KeyCodes::kPageDown:
        mOwner->Step(page);
        break;
      case KeyCodes::kReturn:
        mOwner->Activate(mOwner->mSelected);
        break;
      default:
        break;
    }
  }
  void OnKeyUp(const IKeyEvent& /*event*/) override {}
  // Focus changes the border and the selection colours, so gaining and losing it both need a
  // redraw.
  void OnFocus(const IEvent& /*event*/) override { mOwner->Invalidate(); }
  void OnLostFocus(const IEvent& /*event*/) override { mOwner->Invalidate(); }

 private:
  CFolderListWidget* mOwner;
};

CFolderListWidget::CFolderListWidget()
    : mMouse(std::make_unique<CMouse>(this)), mKeyboard(std::make_unique<CKeyboard>(this)) {
  SetSize(C2DSize(300, 200));
  SetCanBecomeKeyView(true);
}

CFolderListWidget::~CFolderListWidget() = default;

bool CFolderListWidget::Create(Core::ViewHandle parentView) {
  const CRuntimeClass* superclass =
      CRuntimeClassRegistry::GetInstance().FindOrMake("FolderListView", GetPlainViewClass());
  return CreateNativeView(parentView, superclass, "CFolderListWidget");
}

void CFolderListWidget::SetRows(std::vector<CRow> rows) {
  mRows = std::move(rows);
  // Both indexes refer to the old rows and could lie past the end of a shorter list. The handler
  // is not told about this reset.
  mSelected = -1;
  mFirst = 0;
  Invalidate();
}

const CFolderListWidget::CRow* CFolderListWidget::GetRow(int index) const {
  return index >= 0 && index < GetRowCount() ? &mRows[static_cast<std::size_t>(index)] : nullptr;
}

void CFolderListWidget::Select(int index) {
  const CRow* row = GetRow(index);
  // Bad indexes become -1 before the comparison, so clearing an already empty selection causes no
  // redraw.
  const int selected = row != nullptr && row->enabled ? index : -1;
  if (selected == mSelected) return;
  mSelected = selected;
  if (selected >= 0) EnsureVisible(selected);
  Invalidate();
}

int CFolderListWidget::VisibleRows() const {
  // Counts whole rows inside the one-pixel border: a height of 200 gives 198 / 20 = 9. It never
  // returns less than 1, which the paging and scrolling sums rely on.
  return std::max(1, (GetSize().height - 2) / kRowHeight);
}

int CFolderListWidget::RowAt(const C2DPoint& point) const {
  const C2DSize size = GetSize();
  if (point.x < 1 || point.x >= size.width - 1 || point.y < 1 || point.y >= size.height - 1) return -1;
  // The border pixel comes off before dividing: with first row 10, y = 45 gives 10 + 44 / 20 = 12.
  const int row = mFirst + (point.y - 1) / kRowHeight;
  return row < GetRowCount() ? row : -1;
}

C2DRectangle CFolderListWidget::GetRowRect(int index) const {
  if (index < mFirst || index >= mFirst + VisibleRows() || index >= GetRowCount()) return C2DRectangle();
  return C2DRectangle(1, 1 + (index - mFirst) * kRowHeight, std::max(0, GetSize().width - 2), kRowHeight);
}

void CFolderListWidget::ScrollTo(int first) {
  // The furthest first row that still fills the view: 30 rows with 9 visible give 21. A list that
  // fits entirely gives 0, which also keeps the clamp's bounds in order.
  const int last = std::max(0, GetRowCount() - VisibleRows());
  first = std::clamp(first, 0, last);
  if (first == mFirst) return;
  mFirst = first;
  Invalidate();
}

// Scrolls as little as possible: a row above the view becomes the first, a row below it the last.
// With first row 0 and 9 visible, row 12 gives 12 - 9 + 1 = 4, showing rows 4 to 12.
void CFolderListWidget::EnsureVisible(int index) {
  if (index < mFirst)
    ScrollTo(index);
  else if (index >= mFirst + VisibleRows())
    ScrollTo(index - VisibleRows() + 1);
}

void CFolderListWidget::Step(int step) {
  const int count = GetRowCount();
  if (count == 0) return;
  const int direction = step < 0 ? -1 : 1;
  // With no selection the move starts just outside the list, so Down lands on row 0 and Up on the
  // last row.
  int target = mSelected < 0 ? (direction > 0 ? -1 : count) : mSelected;
  target = std::clamp(target + step, 0, count - 1);
  // Past the disabled rows in the direction of the move; back the other way at the end.
  int found = -1;
  for (int i = target; i >= 0 && i < count; i += direction)
    if (mRows[static_cast<std::size_t>(i)].enabled) {
      found = i;
      break;
    }
  // Runs when the first search found nothing. With row 2 selected and rows 3 and 4, the last ones,
  // disabled, Down targets 3, finds nothing ahead and comes back to 2, so nothing changes and
  // nothing is reported.
  for (int i = target; found < 0 && i >= 0 && i < count; i -= direction)
    if (mRows[static_cast<std::size_t>(i)].enabled) found = i;
  if (found < 0 || found == mSelected) return;
  Select(found);
  if (mHandler) mHandler->OnRowSelected(found);
}

void CFolderListWidget::Activate(int index) {
  const CRow* row = GetRow(index);
  if (row == nullptr || !row->enabled || mHandler == nullptr) return;
  mHandler->OnRowActivated(index);
}

void CFolderListWidget::OnDraw(const CWidgetDrawContext& context) {
  Graphics::IDrawSurface& surface = context.surface;
  const C2DSize size = GetSize();
  surface.SetFillColor(kListBackground);
  surface.FillRectangle(C2DRectangle(0, 0, size.width, size.height));
  const bool focused = HasFocus();
  const int visible = VisibleRows();
  for (int i = mFirst; i < GetRowCount() && i < mFirst + visible; ++i) {
    const CRow& row = mRows[static_cast<std::size_t>(i)];
    const C2DRectangle rect = GetRowRect(i);
    const bool selected = i == mSelected;
    if (selected) {
      surface.SetFillColor(focused ? kSelection : kSelectionUnfocused);
      surface.FillRectangle(rect);
    }
    if (row.folder) {
      // A small folder: a tab over a body.
      surface.SetFillColor(kFolderMark);
      surface.FillRectangle(C2DRectangle(rect.x + 6, rect.y + 5, 6, 2));
      surface.FillRectangle(C2DRectangle(rect.x + 6, rect.y + 7, 14, 9));
    }
    // The folder mark ends 20 pixels in, so the text clears it by 6. Rows without a mark use the
    // same indent, which keeps the titles aligned.
    const C2DRectangle textRect(rect.x + kTextLeft, rect.y, std::max(0, rect.width - kTextLeft - 4), rect.height);
    // DrawTitle takes an enabled flag but no colour, so the focused selection sets its own text
    // colour here.
    if (selected && focused) {
      surface.SetFont(ControlLook::GetControlFont());
      surface.SetTransparent(true);
      surface.SetPenColor(Palette::kSelectedText);
      Graphics::CTextFormat format;
      format.vAlign = Graphics::CTextFormat::kVCenter;
      surface.DrawTextInRect(row.text.c_str(), textRect, format);
    } else {
      ControlLook::DrawTitle(surface, row.text.c_str(), textRect, Graphics::CTextFormat::kLeft, row.enabled);
    }
  }
  surface.SetPenColor(focused ? kFocusBorder : kBorder);
  surface.DrawRectangle(C2DRectangle(0, 0, size.width, size.height));
}

IMouseTarget* CFolderListWidget::GetMouseTarget() {
  return mMouse.get();
}

IKeyboardTarget* CFolderListWidget::GetKeyboardTarget() {
  return mKeyboard.get();
}

}  // namespace Orvel::GUI::Dialogs
