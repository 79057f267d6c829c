/*
 * Children are looked up by index, from a list fetched anew at every step, so the walk holds no
 * copy that could go stale. First, Next, Previous and Last all end in Go, which records the index
 * and resolves the child to a widget. Stepping over a foreign window's children may create
 * adapters for them.
 */
#include "gui/native/CWidgetIterator.h"

#include <cstdint>
#include <vector>

#include "gui/native/CWidgetAdapter.h"
#include "gui/views/CViewNode.h"
#include "platform/windowing/WindowSystem.h"

namespace Orvel::GUI {

namespace {

// A tree of ours has view nodes for children, an adopted foreign window its child windows.
struct CChildren {
  // At most one of the two lists is filled, depending on what the owner's view is.
  std::vector<CViewNode*> nodes;
  std::vector<WindowSystem::WindowId> windows;
  size_t Count() const { return nodes.size() + windows.size(); }
};

CChildren Children(const IWidget* owner) {
  CChildren children;
  if (!owner) return children;
  const Core::ViewHandle view = owner->GetNativeHandle();
  if (CViewNode* node = CViewNode::FromHandle(view)) {
    children.nodes = node->GetSubviews();
    return children;
  }
  if (const CWidgetAdapter* adapter = CWidgetAdapter::FindAdapter(view))
    children.windows = WindowSystem::GetChildWindows(adapter->GetWindowId());
  return children;
}

}  // namespace

int CWidgetIterator::ChildCount(const IWidget* owner) {
  return static_cast<int>(Children(owner).Count());
}

IWidget* CWidgetIterator::ChildAt(const IWidget* owner, int index) {
  const CChildren children = Children(owner);
  if (index < 0 || index >= static_cast<int>(children.Count())) return nullptr;
  const auto at = static_cast<size_t>(index);
  if (at < children.nodes.size()) return CWidgetAdapter::GetWidgetForView(children.nodes[at]);
  return CWidgetAdapter::GetWidgetForWindow(children.windows[at - children.nodes.size()]);
}

void CWidgetIterator::Last() {
  // Without children this goes to index -1, which yields null, so the iterator is done.
  Go(ChildCount(mOwner) - 1);
}

void CWidgetIterator::Go(int index) {
  // The index moves even past the end: with three children, Next from 2 gives 3 and null, and
  // Previous then returns to 2.
  mIndex = index;
  mCurrent = ChildAt(mOwner, index);
}

}  // namespace Orvel::GUI
