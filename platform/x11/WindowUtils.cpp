/*
 * Carries out window, cursor and pointer requests on X11, mostly by turning an opaque handle into
 * a CXWindow and forwarding the call. The result of each lookup is checked: when it is null,
 * setters do nothing and getters return false, null, an empty string or a default size or point.
 * Cursor creation and the pointer query use the shared library connection instead, and give null
 * or a default point without one. The only state kept here is the handle of the last cursor set,
 * which SetCursor writes and GetCurrentCursor reads.
 */
#include "platform/x11/WindowUtils.h"

#include <X11/cursorfont.h>

#include "platform/windowing/WindowSystem.h"
#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXFileCursor.h"
#include "platform/x11/CXFontCursor.h"
#include "platform/x11/CXIOErrorScope.h"
#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowRelations.h"

namespace Orvel::GUI::PlatformGUIUtils {

using Core::C2DPoint;
using Core::C2DSize;
using X11::CXWindow;

namespace {
// Stays 0 until SetCursor has defined a first cursor.
std::uintptr_t gCurrentCursor = 0;
}

CXWindow* CastToWindow(WindowSystem::WindowHandle handle) {
  return CXWindow::FromHandle(handle);
}

bool IsKeyWindow(WindowSystem::WindowHandle window) {
  CXWindow* w = CastToWindow(window);
  return w && w->IsKey();
}

void MakeKeyWindow(WindowSystem::WindowHandle window) {
  if (CXWindow* w = CastToWindow(window)) w->MakeKey();
}

bool IsWindowVisible(WindowSystem::WindowHandle window) {
  CXWindow* w = CastToWindow(window);
  return w && w->IsShown();
}

void ShowWindow(WindowSystem::WindowHandle window, bool show) {
  if (CXWindow* w = CastToWindow(window)) w->Show(show);
}

void BringWindowToFront(WindowSystem::WindowHandle window) {
  CXWindow* w = CastToWindow(window);
  if (!w) return;
  // Showing comes before MakeKey because X accepts input focus only for a viewable window.
  w->Show(true);
  w->Raise();
  w->MakeKey();
}

void ShowWindowOnTop(WindowSystem::WindowHandle window) {
  CXWindow* w = CastToWindow(window);
  if (!w) return;
  // Requested before BringWindowToFront shows the window, so a hidden one has the request made
  // before it appears.
  X11::KeepAbove(*w);
  BringWindowToFront(window);
}

WindowSystem::WindowHandle GetOwnerWindow(WindowSystem::WindowHandle window) {
  // The lookup serves only as a check here: WindowSystem is asked about the owner just for handles
  // that have a CXWindow.
  return CastToWindow(window) ? WindowSystem::GetOwner(window) : nullptr;
}

void CloseWindow(WindowSystem::WindowHandle window) {
  // Closing only hides: the window object and its handle stay usable, and ShowWindow can bring it
  // back.
  ShowWindow(window, false);
}

void SetWindowTitle(WindowSystem::WindowHandle window, const char* utf8) {
  if (CXWindow* w = CastToWindow(window)) w->SetTitle(utf8);
}

std::string GetWindowTitle(WindowSystem::WindowHandle window) {
  CXWindow* w = CastToWindow(window);
  return w ? w->GetTitle() : std::string();
}

void SetWindowAlpha(WindowSystem::WindowHandle window, float alpha) {
  if (CXWindow* w = CastToWindow(window)) w->SetAlpha(alpha);
}

bool IsWindowOpaque(WindowSystem::WindowHandle window) {
  CXWindow* w = CastToWindow(window);
  // Exact comparison: an alpha of 0.99 already counts as not opaque, and so does a handle without
  // a window.
  return w && w->GetAlpha() == 1.0f;
}

C2DSize GetWindowSize(WindowSystem::WindowHandle window) {
  CXWindow* w = CastToWindow(window);
  return w ? w->GetSize() : C2DSize();
}

void SetWindowSize(WindowSystem::WindowHandle window, const C2DSize& size) {
  if (CXWindow* w = CastToWindow(window)) w->SetSize(size);
}

C2DSize GetWindowClientSize(WindowSystem::WindowHandle window) {
  // No frame is subtracted: client size and window size are the same here.
  return GetWindowSize(window);
}

void MoveWindow(WindowSystem::WindowHandle window, const Core::C2DVector& displacement) {
  CXWindow* w = CastToWindow(window);
  if (!w) return;
  // Relative to GetPosition, not to the screen position: a window at (100, 50) moved by (10, -5)
  // ends at (110, 45).
  C2DPoint position = w->GetPosition();
  position += displacement;
  w->SetPosition(position);
}

void SetWindowPosition(WindowSystem::WindowHandle window, const C2DPoint& global) {
  if (CXWindow* w = CastToWindow(window)) w->SetPosition(global);
}

C2DPoint GetWindowScreenPosition(WindowSystem::WindowHandle window) {
  CXWindow* w = CastToWindow(window);
  return w ? w->GetScreenPosition() : C2DPoint();
}

void WindowToScreen(WindowSystem::WindowHandle window, C2DPoint& point) {
  CXWindow* w = CastToWindow(window);
  if (w) point += w->GetScreenPosition();
}

void ScreenToWindow(WindowSystem::WindowHandle window, C2DPoint& point) {
  CXWindow* w = CastToWindow(window);
  if (!w) return;
  C2DPoint origin = w->GetScreenPosition();
  // Adding the negated origin subtracts it, which undoes WindowToScreen: with the window at (100,
  // 50), screen point (130, 70) becomes (30, 20).
  origin.Negate();
  point += origin;
}

unsigned int GetCursorShape(int kind) {
  switch (kind) {
    case 1:
      return XC_hand2;
    case 2:
      return XC_crosshair;
    case 4:
      return XC_sb_up_arrow;
    case 5:
    case 6:
      return XC_sb_h_double_arrow;
    case 7:
      return XC_sb_v_double_arrow;
    case 10:
      return XC_X_cursor;
    case 12:
      return XC_xterm;
    case 13:
      return XC_fleur;
    default:
      return XC_left_ptr;  // 0 "normal", 3 "wait", 8, 9, 11 and every unknown kind
  }
}

INativeCursor* CreateNativeCursor(int kind) {
  const auto& connection = X11::CXLibraryConnection::Get().GetConnection();
  if (!connection) return nullptr;
  X11::CXIOErrorScope scope(connection->GetDisplay());
  return X11::CXFontCursor::Create(connection, GetCursorShape(kind));
}

INativeCursor* LoadCursorFromFile(const char* path, std::uint64_t maxDecodedBytes, std::uint64_t* decodedBytes) {
  // Cleared before anything can fail, so a caller reads 0 rather than an old count when there is
  // no connection.
  if (decodedBytes != nullptr) *decodedBytes = 0;
  const auto& connection = X11::CXLibraryConnection::Get().GetConnection();
  if (!connection) return nullptr;
  return X11::CXFileCursor::Load(connection, path, maxDecodedBytes, decodedBytes);
}

void SetCursor(WindowSystem::WindowHandle window, const INativeCursor* cursor) {
  CXWindow* w = CastToWindow(window);
  if (!w || !cursor) return;
  const std::uintptr_t handle = cursor->GetHandle();
  if (handle == gCurrentCursor) return;
  w->DefineCursor(handle);
  // Recorded only after the cursor was defined; a null window or cursor returns earlier and leaves
  // the remembered handle as it was.
  gCurrentCursor = handle;
}

std::uintptr_t GetCurrentCursor() {
  return gCurrentCursor;
}

C2DPoint GetMousePosition(Core::ViewHandle) {
  const auto& connection = X11::CXLibraryConnection::Get().GetConnection();
  // The query below is a round trip to the server, so a lost connection has to be ruled out first.
  if (!connection || !connection->IsAlive()) return C2DPoint();
  Display* display = connection->GetDisplay();
  X11::CXIOErrorScope scope(display);
  // The answer may bring errors of our earlier requests: they are ours.
  X11::CXErrorTrap errors(connection.get(), false);
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int x = 0;
  int y = 0;
  unsigned int mask = 0;
  // XQueryPointer returns False when the pointer is on another screen than the queried root
  // window; the caller then gets the default point.
  if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask))
    return C2DPoint();
  return C2DPoint(rootX, rootY);
}

Graphics::CRGBColor GetSystemColor(int index) {
  // Fixed, so that text fields look the same on every desktop.
  if (index == 1 || index == 2) return Graphics::CRGBColor{255, 255, 255};
  return Graphics::CRGBColor{0, 0, 0};
}

}  // namespace Orvel::GUI::PlatformGUIUtils
