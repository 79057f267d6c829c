// Two file copies of one library under dlopen: each has its own prefix, kinds and windows, and
// unloading one leaves the other drawing.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/runtime/ClassNamePrefix.h"
#include "tests/x11/XServerSupport.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The leak check's scan of dynamic thread-local storage (clang 14's runtime) follows the stale slot of the
// unloaded copy and crashes at exit: this program's leaks are looked for without that scan.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() {
  return "use_tls=0";
}
#endif
#endif

namespace {

namespace fs = std::filesystem;

// Loads a library file with dlopen and keeps its exported functions as typed pointers, so that the
// test can drive two copies side by side through the same calls. The test compares their prefixes
// and kinds, opens a window from each, closes and unloads the first, then draws with the second
// and reads the pixel back from the server. The pointers are valid only until dlclose of their
// handle. Without an X server the window steps are left out, while the prefix, kind and unloading
// checks still run.
struct CCopy {
  void* handle = nullptr;
  const char* (*prefix)() = nullptr;
  int (*makeKinds)() = nullptr;
  const void* (*findKind)(const char*) = nullptr;
  unsigned long (*openWindow)(int, int) = nullptr;
  int (*drawAndPush)(std::uint32_t) = nullptr;
  void (*closeWindow)() = nullptr;
  int (*userCount)() = nullptr;

  bool Load(const std::string& path) {
    // RTLD_LOCAL keeps the symbols of one copy from resolving references in libraries loaded
    // later, which matters because both copies export the same names.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    prefix = reinterpret_cast<const char* (*)()>(dlsym(handle, "CopyPrefix"));
    makeKinds = reinterpret_cast<int (*)()>(dlsym(handle, "CopyMakeKinds"));
    findKind = reinterpret_cast<const void* (*)(const char*)>(dlsym(handle, "CopyFindKind"));
    openWindow = reinterpret_cast<unsigned long (*)(int, int)>(dlsym(handle, "CopyOpenWindow"));
    drawAndPush = reinterpret_cast<int (*)(std::uint32_t)>(dlsym(handle, "CopyDrawAndPush"));
    closeWindow = reinterpret_cast<void (*)()>(dlsym(handle, "CopyCloseWindow"));
    userCount = reinterpret_cast<int (*)()>(dlsym(handle, "CopyUserCount"));
    return prefix && makeKinds && findKind && openWindow && drawAndPush && closeWindow && userCount;
  }
};

unsigned long PixelAt(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  // A value no real result can equal, since real ones are masked to 24 bits.
  if (!image) return ~0ul;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFu;
  XDestroyImage(image);
  return pixel;
}

void WaitCopyMapped(Display* anchor, Window window) {
  // Waits up to about a second, 200 rounds of 5 ms; poll without descriptors is just a sleep.
  // Running out of time is not reported here.
  for (int i = 0; i < 200; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(anchor, window, &attributes) && attributes.map_state == IsViewable) return;
    poll(nullptr, 0, 5);
  }
}

TEST(TwoLoadedCopies, KeepTheirOwnPrefixKindsAndWindowsAndOneUnloadedLeavesTheOtherDrawing) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("orvel-copies-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path a = folder / "copyA.so";
  const fs::path b = folder / "copyB.so";
  // Two real files are needed: dlopen recognises a file it has already loaded and would hand back
  // the same library.
  fs::copy_file(X11_COPY_MODULE_PATH, a, fs::copy_options::overwrite_existing);
  fs::copy_file(X11_COPY_MODULE_PATH, b, fs::copy_options::overwrite_existing);

  CCopy first;
  CCopy second;
  ASSERT_TRUE(first.Load(a.string())) << dlerror();
  ASSERT_TRUE(second.Load(b.string())) << dlerror();
  // Copied into a string because prefixA is still needed after its library is unloaded.
  const std::string prefixA = first.prefix();
  const std::string prefixB = second.prefix();
  EXPECT_NE(prefixA, prefixB);
  EXPECT_NE(prefixA, Orvel::GUI::PlatformGUIUtils::MakeClassNamePrefix());
  EXPECT_EQ(prefixA.back(), '_');

  EXPECT_EQ(first.makeKinds(), 3);
  EXPECT_EQ(first.makeKinds(), 3) << "found by name the second time, not made again";
  // The kind's name joins the prefixed widget name and the prefixed name of its superclass, so the
  // prefix appears twice.
  const std::string widgetKindA = prefixA + "CWidget_" + prefixA + "View";
  EXPECT_NE(first.findKind(widgetKindA.c_str()), nullptr);
  EXPECT_EQ(second.findKind(widgetKindA.c_str()), nullptr) << "registries are per copy";

  Display* anchor = OrvelTest::AnchorDisplay();
  if (anchor) {
    const unsigned long windowA = first.openWindow(300, 300);
    const unsigned long windowB = second.openWindow(340, 300);
    ASSERT_NE(windowA, 0u);
    ASSERT_NE(windowB, 0u);
    EXPECT_EQ(first.userCount(), 1);
    EXPECT_EQ(second.userCount(), 1) << "one connection per copy";
    WaitCopyMapped(anchor, windowA);
    WaitCopyMapped(anchor, windowB);
    EXPECT_EQ(OrvelTest::WindowsWithKindPrefix(anchor, prefixA).size(), 1u);
    EXPECT_EQ(OrvelTest::WindowsWithKindPrefix(anchor, prefixB).size(), 1u);
    // Must come before dlclose, while the code behind the window is still mapped.
    first.closeWindow();
  }
  ASSERT_EQ(dlclose(first.handle), 0);
  // RTLD_NOLOAD loads nothing and gives a handle only if the library is still resident, so null
  // proves that it has gone.
  EXPECT_EQ(dlopen(a.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the first copy is really unloaded";

  if (anchor) {
    EXPECT_TRUE(OrvelTest::WindowsWithKindPrefix(anchor, prefixA).empty());
    const Window windowB = OrvelTest::WindowsWithKindPrefix(anchor, prefixB).at(0);
    ASSERT_EQ(second.drawAndPush(0xFF4080C0u), 1);
    // The pushed colour 0xFF4080C0 without its top byte, which PixelAt masks off.
    EXPECT_EQ(PixelAt(anchor, windowB, 10, 10), 0x4080C0u);
    second.closeWindow();
    EXPECT_EQ(second.userCount(), 0);
  }
  dlclose(second.handle);
  fs::remove_all(folder);
}

}  // namespace
