// The dialog answerer: the plug-in's message boxes, file dialogs and menus answered and pictured from a thread and X
// connection of its own, as a user would.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "DialogAnswerer.h"
#include "EditorHostSupport.h"

namespace VstEditorHost {

void DialogAnswerer::PictureMenusWith(Window host, int x, int y, bool pick) {
  mHoverX = x;
  mHoverY = y;
  mPick = pick;
  mMenuHost = host;
  mMenusOfClick = 0;
}

void DialogAnswerer::PickSubmenusAt(int subX, int subY) {
  mSubmenuX = subX;
  mSubmenuY = subY;
}

bool DialogAnswerer::Start() {
  mDisplay = XOpenDisplay(nullptr);
  gAnswererDisplay = mDisplay;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!mDisplay || !XTestQueryExtension(mDisplay, &eventBase, &errorBase, &major, &minor)) return false;
  for (const Window window : ChildrenOf(mDisplay, DefaultRootWindow(mDisplay))) mSeen.insert(window);
  mRunning = true;
  mThread = std::thread([this] { Run(); });
  return true;
}

void DialogAnswerer::Stop() {
  mRunning = false;
  if (mThread.joinable()) mThread.join();
  if (mDisplay) XCloseDisplay(mDisplay);
  mDisplay = nullptr;
}

bool DialogAnswerer::IsFileDialog(int width, int height) {
  return width == kFileDialogWidth && (height == 432 || height == 368);
}

void DialogAnswerer::Run() {
  auto lastMenu = std::chrono::steady_clock::now();
  while (mRunning) {
    std::set<Window> shown;
    bool menuShown = false;
    for (const Window window : ChildrenOf(mDisplay, DefaultRootWindow(mDisplay))) {
      XWindowAttributes attributes{};
      if (!XGetWindowAttributes(mDisplay, window, &attributes) || attributes.map_state != IsViewable ||
          (attributes.override_redirect && mMenuHost == 0))
        continue;
      shown.insert(window);
      menuShown = menuShown || attributes.override_redirect;
      if (mSeen.count(window)) continue;
      mSeen.insert(window);
      if (IsLeftAlone(window)) continue;
      // Let it paint before it is pictured and answered.
      usleep(200000);
      if (attributes.override_redirect) {
        PictureMenu(attributes);
        lastMenu = std::chrono::steady_clock::now();
      } else
        Answer(window, attributes.width, attributes.height);
    }
    // Ids come again once the plug-in's connection closes and a new one opens: a box that went is forgotten.
    for (auto it = mSeen.begin(); it != mSeen.end();) it = shown.count(*it) ? std::next(it) : mSeen.erase(it);
    if (menuShown && MillisecondsSince(lastMenu) > 600) {
      const KeyCode escape = XKeysymToKeycode(mDisplay, XK_Escape);
      XTestFakeKeyEvent(mDisplay, escape, True, CurrentTime);
      XTestFakeKeyEvent(mDisplay, escape, False, CurrentTime);
      XSync(mDisplay, False);
      lastMenu = std::chrono::steady_clock::now();
    }
    usleep(20000);
  }
}

void DialogAnswerer::Answer(Window window, int width, int height) {
  char* name = nullptr;
  std::string title = XFetchName(mDisplay, window, &name) && name ? name : "";
  if (name) XFree(name);
  // The host's own windows, and untitled ones: an editor's view passing through the root on its way to or from
  // the host's window is no box to click on.
  if (title.empty() || title == kHostWindowName) return;
  if (!mLeaveAlone.empty() && title.rfind(mLeaveAlone, 0) == 0) return;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(mDisplay, window, &attributes) || attributes.map_state != IsViewable) return;
  const std::string png = mPrefix + "-" + std::to_string(++mCount) + ".png";
  const bool written = WritePng(mDisplay, window, width, height, png);
  const bool file = IsFileDialog(width, height);
  if (!file && mBoxEscape) {
    std::printf("dialog: \"%s\" %dx%d, Escape pressed%s%s\n", title.c_str(), width, height, written ? ", png: " : "",
                written ? png.c_str() : "");
    std::fflush(stdout);
    PressKeyIn(window, width, height, XK_Escape);
    // The file dialogs answered so far are looked at again: one still open gets Cancel.
    for (const Window dialog : mFileDialogs) mSeen.erase(dialog);
    mFileDialogs.clear();
    mCancelFiles = true;
    return;
  }
  if (file) mFileDialogs.insert(window);
  const bool fileOk = mFileOk && !mCancelFiles;
  // A message box's buttons sit 20 pixels in from its right and bottom edges, 24 high; the rightmost is the one
  // Return presses. A file dialog's Cancel is the second from the right, 80 wide, 37 up from the bottom.
  const int x = file ? kFileDialogWidth - 12 - (fileOk ? 0 : 88) - 40 : width - 20 - 30;
  const int y = file ? height - 25 : height - 20 - 12;
  // Told before it is answered: the host's thread goes on once it is.
  // Return answers as the default button (a file dialog's OK) does.
  const bool byReturn = mReturn && (!file || fileOk);
  std::printf("dialog: \"%s\" %dx%d, %s pressed%s%s\n", title.c_str(), width, height,
              byReturn ? "Return" : (file ? (fileOk ? "OK" : "Cancel") : "its button"), written ? ", png: " : "",
              written ? png.c_str() : "");
  std::fflush(stdout);
  // The list's first row, 20 high below its top edge at 46.
  if (file && fileOk) ClickAt(window, 80, 57);
  if (byReturn)
    PressReturnIn(window, width, height);
  else
    ClickAt(window, x, y);
  if (file && fileOk) mFileOkAt = std::chrono::steady_clock::now();
}

bool DialogAnswerer::IsLeftAlone(Window window) {
  char* name = nullptr;
  const bool hosted = !mLeaveAlone.empty() && XFetchName(mDisplay, window, &name) && name != nullptr &&
                      std::string(name).rfind(mLeaveAlone, 0) == 0;
  if (name) XFree(name);
  if (hosted && mFileOkAt.has_value()) {
    std::printf("hosted window shown %.0f ms after the file dialog's OK (polled every 20 ms)\n",
                MillisecondsSince(*mFileOkAt));
    std::fflush(stdout);
    mFileOkAt.reset();
  }
  return hosted;
}

void DialogAnswerer::ClickAt(Window window, int x, int y) {
  RestPointerAt(mDisplay, window, x, y);
  XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
  XSync(mDisplay, False);
  usleep(50000);
  XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
  XSync(mDisplay, False);
}

void DialogAnswerer::PressKeyIn(Window window, int width, int height, KeySym symbol) {
  PressKeyAt(mDisplay, window, width / 2, height - 4, symbol);
}

void DialogAnswerer::PictureMenu(const XWindowAttributes& menu) {
  XWindowAttributes host{};
  if (!XGetWindowAttributes(mDisplay, mMenuHost, &host)) return;
  int hostX = 0, hostY = 0;
  Window child = 0;
  const Window root = DefaultRootWindow(mDisplay);
  XTranslateCoordinates(mDisplay, mMenuHost, root, 0, 0, &hostX, &hostY, &child);
  const int left = std::min(hostX, menu.x), top = std::min(hostY, menu.y);
  const int right = std::max(hostX + host.width, menu.x + menu.width);
  const int bottom = std::max(hostY + host.height, menu.y + menu.height);
  const std::string png = mPrefix + "-menu-" + std::to_string(++mCount) + ".png";
  const bool written = WritePng(mDisplay, root, left, top, right - left, bottom - top, png);
  std::printf("menu: %dx%d at %d,%d of the editor%s%s\n", menu.width, menu.height, menu.x - hostX, menu.y - hostY,
              written ? ", png: " : "", written ? png.c_str() : "");
  std::fflush(stdout);
  const bool submenu = mMenusOfClick++ > 0 && mSubmenuX >= 0;
  XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), menu.x + (submenu ? mSubmenuX : mHoverX),
                       menu.y + (submenu ? mSubmenuY : mHoverY), CurrentTime);
  XSync(mDisplay, False);
  if (!mPick || (mSubmenuX >= 0 && !submenu)) return;
  usleep(200000);
  XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
  XSync(mDisplay, False);
  usleep(50000);
  XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
  XSync(mDisplay, False);
}

}  // namespace VstEditorHost
