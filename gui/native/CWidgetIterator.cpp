#include "gui/native/CWidgetIterator.h"

// Before the X11 headers, whose macros clash with a member name in it.
#include "gui/native/CWidgetAdapter.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "gui/views/CViewNode.h"
#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXLibraryConnection.h"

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
  const std::shared_ptr<X11::CXConnection>& connection = X11::CXLibraryConnection::Get().GetConnection();
  if (!connection || !connection->IsAlive()) return children;
  Window root = 0;
  Window parent = 0;
  Window* list = nullptr;
  unsigned int count = 0;
  // The host may have destroyed the window: the answer carries that error, no wait is needed.
  X11::CXErrorTrap trap(connection.get(), false);
  const auto window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(view));
  if (XQueryTree(connection->GetDisplay(), window, &root, &parent, &list, &count) != 0 && list) {
    for (unsigned int i = 0; i < count; ++i) children.push_back(reinterpret_cast<void*>(list[i]));
  }
  if (list) XFree(list);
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
