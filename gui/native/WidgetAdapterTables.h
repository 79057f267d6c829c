#pragma once
// The adapters' process-wide tables, shared by CWidgetAdapter.cpp and what the tests read of them.
#include <mutex>
#include <unordered_map>

#include "gui/native/CWidgetAdapter.h"
#include "gui/widgets/CLockedList.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI::WidgetAdapterTables {

// Window -> adapter, looked up from any thread that holds a window id.
struct CTable {
  std::mutex lock;
  std::unordered_map<WindowSystem::WindowId, CWidgetAdapter*> entries;
};

CTable& Table();

// Owns the adapters still alive; at unload it detaches and deletes them. The library connection is
// made first, so it outlives the list.
CLockedList& AdapterList();

}  // namespace Orvel::GUI::WidgetAdapterTables
