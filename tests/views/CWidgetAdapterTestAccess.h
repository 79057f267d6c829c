#pragma once
// What the tests read of, and do to, the adapters over foreign windows: how many are alive, and the unload's
// clean-up.
#include <mutex>

#include "gui/native/WidgetAdapterTables.h"

namespace Orvel::GUI {

struct CWidgetAdapterTestAccess {
  static int GetAdapterCount() {
    WidgetAdapterTables::CTable& table = WidgetAdapterTables::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return static_cast<int>(table.entries.size());
  }
  // What unloading does: every adapter still alive gives its window back and is deleted.
  static void DetachAll() { WidgetAdapterTables::AdapterList().DestroyAll(); }
};

}  // namespace Orvel::GUI
