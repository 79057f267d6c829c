#pragma once
// What the tests and benches read of, and do to, a window of ours: its paints, the widget under the pointer,
// a redraw now, and a key message handed in as a host forwards one.
#include "gui/native/CNativeHost.h"
#include "gui/native/CNativeHostImpl.h"

namespace Orvel::GUI {

struct CNativeHostTestAccess {
  // How many times the window's content was drawn (a hidden or covered window is not).
  static long GetPaintCount(const CNativeHost& host) { return host.mImpl->paints; }
  // The widget under the pointer now (null: none).
  static CWidgetBase* GetTrackedWidget(const CNativeHost& host) { return host.mImpl->Tracked(); }
  // Draws and pushes the damage now.
  static void Redraw(CNativeHost& host) { host.mImpl->window->Redraw(); }
  // For the focused widget, else the content widget; false when no widget accepted it.
  static bool DispatchKey(CNativeHost& host, const CInputMessage& message) { return host.mImpl->DispatchKey(message); }
};

}  // namespace Orvel::GUI
