/*
 * Moves the keyboard focus by flattening the window's view tree into a list and scanning it from
 * the current first responder. The list is built afresh for each key press, so views added, hidden
 * or removed in between need no bookkeeping.
 */
#include "gui/controls/KeyViewLoop.h"

#include <algorithm>
#include <vector>

#include "gui/native/CWidgetBase.h"
#include "gui/views/CViewNode.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI::KeyViewLoop {

namespace {

void Collect(CViewNode* node, std::vector<CViewNode*>& out) {
  // Leaves out the whole subtree, since the children of a hidden view are not seen either.
  if (node->IsHidden()) return;
  out.push_back(node);
  for (CViewNode* child : node->GetSubviews()) Collect(child, out);
}

// The view and its widget must both be enabled. Null for views without a widget of this kind.
CWidgetBase* Candidate(CViewNode* node) {
  auto* widget = dynamic_cast<CWidgetBase*>(node->GetWidget());
  if (widget == nullptr || !node->IsEnabled() || !widget->IsEnabled() || !widget->IsVisible()) return nullptr;
  return widget->CanBecomeKeyView() && widget->AcceptsFirstResponder() ? widget : nullptr;
}

}  // namespace

bool SelectNextKeyView(Core::ViewHandle view, bool backwards) {
  CViewNode* node = CViewNode::FromHandle(view);
  if (node == nullptr) return false;
  while (node->GetSuperview() != nullptr) node = node->GetSuperview();
  std::vector<CViewNode*> order;
  Collect(node, order);
  // Reversing the list lets the forward scan below serve both directions.
  if (backwards) std::reverse(order.begin(), order.end());
  const auto count = static_cast<std::ptrdiff_t>(order.size());
  // Equals count when there is no responder or it lies in a hidden subtree.
  const auto current = std::find(order.begin(), order.end(), node->GetFirstResponder()) - order.begin();
  // From the one after the current responder, or from the start when there is none.
  for (std::ptrdiff_t step = 1; step <= count; ++step) {
    // With 5 views and the responder at 3 this visits 4, 0, 1, 2 and stops on reaching 3 again;
    // with no responder it visits 0 to 4.
    const std::ptrdiff_t index = current == count ? step - 1 : (current + step) % count;
    if (index == current) break;
    CWidgetBase* widget = Candidate(order[static_cast<size_t>(index)]);
    if (widget == nullptr) continue;
    widget->SetFocus(true);
    // The first candidate settles the matter: if it did not take the focus, no later one is tried.
    return widget->HasFocus();
  }
  return false;
}

bool HandleKeyDown(const IKeyEvent& event, Core::ViewHandle view) {
  if (event.GetKey() != KeyCodes::kTab || event.IsModifierDown(ModifierIndex::kControl) ||
      event.IsModifierDown(ModifierIndex::kOption))
    return false;
  return SelectNextKeyView(view, event.IsModifierDown(ModifierIndex::kShift));
}

}  // namespace Orvel::GUI::KeyViewLoop
