/*
 * Makes an empty child window inside a parent given by id, for a foreign editor to draw in, and
 * later resizes and destroys it. Each window takes the connection through CXLibraryConnection's
 * Acquire and pairs it with a Release, either at once when creation fails or in the destructor.
 * Requests run under an error trap, as the parent or the child can vanish at any time. The
 * interface's own Create and Limit are defined here too.
 */
#include "platform/x11/CXForeignChildWindow.h"

#include <algorithm>

#include "platform/x11/CXConnection.h"
#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXIOErrorScope.h"
#include "platform/x11/CXLibraryConnection.h"

namespace Orvel::GUI::X11 {

std::unique_ptr<CXForeignChildWindow> CXForeignChildWindow::Create(WindowSystem::WindowId parentId,
                                                                   const Core::C2DRectangle& rect) {
  const auto parent = static_cast<Window>(Core::GetWindowIdValue(parentId));
  if (!parent) return nullptr;
  CXLibraryConnection& library = CXLibraryConnection::Get();
  std::shared_ptr<CXConnection> connection = library.Acquire();
  if (!connection) return nullptr;
  Display* display = connection->GetDisplay();
  CXIOErrorScope scope(display);
  const Core::C2DSize size = Limit(rect.GetSize());
  Window window = 0;
  {
    // Confined to this block so that the trap's last wait for the server is over before Release
    // below.
    CXErrorTrap trap(connection.get());
    XSetWindowAttributes attributes{};
    // No background: the server paints nothing over what the editor draws.
    attributes.background_pixmap = None;
    attributes.event_mask = NoEventMask;
    window = XCreateWindow(display, parent, rect.x, rect.y, static_cast<unsigned>(size.width),
                           static_cast<unsigned>(size.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWBackPixmap | CWEventMask, &attributes);
    if (window) XMapWindow(display, window);
    // XCreateWindow returns an id before the server has answered; a parent that is already gone
    // shows only after this wait.
    if (trap.Check() != 0) window = 0;
  }
  if (!window) {
    library.Release();
    return nullptr;
  }
  return std::unique_ptr<CXForeignChildWindow>(new CXForeignChildWindow(std::move(connection), window, size));
}

CXForeignChildWindow::~CXForeignChildWindow() {
  CXLibraryConnection& library = CXLibraryConnection::Get();
  if (mConnection->IsAlive()) {
    CXIOErrorScope scope(mConnection->GetDisplay());
    // The editor may have destroyed it already.
    CXErrorTrap trap(mConnection.get());
    XDestroyWindow(mConnection->GetDisplay(), mWindow);
  }
  // Releases only while the library still holds this same connection, so a window that outlived it
  // does not release a later one.
  if (library.GetConnection() == mConnection) library.Release();
}

void CXForeignChildWindow::SetSize(const Core::C2DSize& size) {
  const Core::C2DSize limited = Limit(size);
  // Compared after limiting: 0x50 becomes 1x50, and asking for 0x50 again sends nothing.
  if (limited == mSize) return;
  mSize = limited;
  if (!mConnection->IsAlive()) return;
  CXIOErrorScope scope(mConnection->GetDisplay());
  CXErrorTrap trap(mConnection.get());
  XResizeWindow(mConnection->GetDisplay(), mWindow, static_cast<unsigned>(mSize.width),
                static_cast<unsigned>(mSize.height));
}

}  // namespace Orvel::GUI::X11

namespace Orvel::GUI::WindowSystem {

// X refuses a side of zero with an error, so each side is clamped on its own: 0x40000 becomes
// 1x32767.
Core::C2DSize IForeignChildWindow::Limit(const Core::C2DSize& size) {
  return {std::clamp(size.width, 1, 32767), std::clamp(size.height, 1, 32767)};
}

std::unique_ptr<IForeignChildWindow> IForeignChildWindow::Create(WindowId parent, const Core::C2DRectangle& rect) {
  return X11::CXForeignChildWindow::Create(parent, rect);
}

}  // namespace Orvel::GUI::WindowSystem
