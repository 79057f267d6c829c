#include "gui/native/CWidgetIterator.h"

#include <cstdint>
#include <vector>

#include "gui/native/CWidgetAdapter.h"
#include "gui/views/CViewNode.h"
#include "platform/windowing/WindowSystem.h"

namespace Orvel::GUI {

namespace {

std::vector<void*> Children(const IWidget* owner) {
  std::vector<void*> children;
  if (!owner) return children;
  void* view = owner->GetNativeHandle();
  if (CViewNode* node = CViewNode::FromHandle(view)) {
    for (CViewNode* child : node->GetSubviews()) children.push_back(child);
    return children;
  }
  if (!CWidgetAdapter::FindAdapter(view)) return children;
  for (std::uintptr_t id : WindowSystem::GetChildWindows(reinterpret_cast<std::uintptr_t>(view)))
    children.push_back(reinterpret_cast<void*>(id));
  return children;
}

}  // namespace

int CWidgetIterator::ChildCount(const IWidget* owner) {
  return static_cast<int>(Children(owner).size());
}

IWidget* CWidgetIterator::ChildAt(const IWidget* owner, int index) {
  const std::vector<void*> children = Children(owner);
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return CWidgetAdapter::GetWidgetForView(children[static_cast<size_t>(index)]);
}

void CWidgetIterator::Last() {
  Go(ChildCount(mOwner) - 1);
}

void CWidgetIterator::Go(int index) {
  mIndex = index;
  mCurrent = ChildAt(mOwner, index);
}

}  // namespace Orvel::GUI
