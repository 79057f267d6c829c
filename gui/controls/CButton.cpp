/*
 * Ties a native view to a cell that draws it and handles its input, and keeps a table of the
 * default button in each view tree. A click in the cell runs mClickCommand, which leads to OnClick
 * and the click event. The table holds plain pointers, so a button leaves it both when its native
 * view is destroyed and in its destructor.
 */
#include "gui/controls/CButton.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gui/views/CViewNode.h"

namespace Orvel::GUI::Widgets {

namespace {

// Which button Return presses in each tree of views (a window's), by the tree's root. GUI thread only.
std::vector<std::pair<CViewNode*, CButton*>>& DefaultCells() {
  static std::vector<std::pair<CViewNode*, CButton*>> cells;
  return cells;
}

CViewNode* TreeRoot(Core::ViewHandle view) {
  CViewNode* node = CViewNode::FromHandle(view);
  while (node != nullptr && node->GetSuperview() != nullptr) node = node->GetSuperview();
  return node;
}

// Every entry of the button, and every entry whose tree is gone.
void ForgetDefault(const CButton* button) {
  auto& cells = DefaultCells();
  cells.erase(std::remove_if(cells.begin(), cells.end(),
                             [button](const auto& cell) {
                               return cell.second == button || CViewNode::FromHandle(cell.first) == nullptr;
                             }),
              cells.end());
}

}  // namespace

CButton::CButton()
    : mClickEvent(std::make_shared<Core::CEventProvider>()), mClickCommand(this, &CButton::OnClick), mCell(*this) {
  SetSize(Core::C2DSize(80, 25));
  SetCanBecomeKeyView(true);
}

CButton::~CButton() {
  ForgetDefault(this);
}

bool CButton::Create(IWidget& parent) {
  const bool made = CreateNativeView(parent.GetNativeHandle(), CButtonCell::GetViewClass(), "CButton");
  if (!made) return false;
  // The cell ignores its setters until Make, so this comes first; for the same reason a title set
  // before Create would not reach the cell.
  mCell.Make();
  mCell.SetAllowsMixedState(false);
  mCell.SetButtonType(CButtonCell::kMomentaryLight);
  mCell.SetAction(&mClickCommand);
  mCell.SetBezelStyle(CButtonCell::kRoundedBezel);
  return made;
}

void CButton::SetTitle(const char* utf8) {
  mTitle = utf8 != nullptr ? utf8 : "";
  mCell.SetTitle(mTitle.GetText());
}

void CButton::SetDefault(bool isDefault) {
  CViewNode* root = mCell.IsMade() ? TreeRoot(GetNativeHandle()) : nullptr;
  if (root == nullptr) return;
  // No entry has a null button, so this drops only the entries of trees that are gone.
  ForgetDefault(nullptr);
  auto& cells = DefaultCells();
  auto found = std::find_if(cells.begin(), cells.end(), [root](const auto& cell) { return cell.first == root; });
  if (!isDefault) {
    // Switching off a button that is not the default leaves the current default alone.
    if (found == cells.end() || found->second != this) return;
    cells.erase(found);
    mCell.SetShowsDefault(false);
    return;
  }
  if (found != cells.end()) {
    // The table has at most one entry for a tree: if Cancel takes over from OK, the entry is
    // rewritten and OK loses its mark.
    CButton* previous = found->second;
    found->second = this;
    if (previous != this) previous->mCell.SetShowsDefault(false);
  } else {
    cells.emplace_back(root, this);
  }
  mCell.SetShowsDefault(true);
}

CButton* CButton::GetWindowDefault(Core::ViewHandle view) {
  CViewNode* root = TreeRoot(view);
  if (root == nullptr) return nullptr;
  for (const auto& cell : DefaultCells()) {
    // A button that moved to another tree since is not this tree's default.
    if (cell.first == root && TreeRoot(cell.second->GetNativeHandle()) == root) return cell.second;
  }
  return nullptr;
}

void CButton::Click() {
  mCell.PerformClick();
}

void CButton::Enable(bool enable) {
  CWidget::Enable(enable);
  mCell.Repaint();
}

void CButton::OnClick() {
  // The local copy keeps the provider alive while a listener deletes the button; no member may be
  // touched after Notify.
  const std::shared_ptr<Core::CEventProvider> event = mClickEvent;
  event->Notify();
}

void CButton::OnNativeDestroy(INativeEvent& event) {
  ForgetDefault(this);
  // From here the cell ignores setters, clicks and drawing until Create makes it again.
  mCell.Unmake();
  CWidget::OnNativeDestroy(event);
}

}  // namespace Orvel::GUI::Widgets
