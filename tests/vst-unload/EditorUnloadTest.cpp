// A host that opens the plug-in's editor in a window of its own, closes it and unloads the library, again and
// again (a session reloaded with its editors open): nothing the editor made may outlive the library. The
// AddressSanitizer build's leak check at exit judges; elsewhere the heap's count does, roughly.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <cstdlib>

#include "tests/vst-unload/LibraryCycle.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

namespace {

// One load, editor opened in parent, idled, closed, and unload; false when something could not be had.
bool EditorCycle(Display* display, Window parent) {
  void* library = nullptr;
  Vst::AEffect* effect = LoadAndOpen(library);
  if (effect == nullptr) return false;
  Vst::ERect* rect = nullptr;
  effect->dispatcher(effect, Vst::effEditGetRect, 0, 0, &rect, 0.0f);
  const bool opened = effect->dispatcher(effect, Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(parent), 0.0f) != 0;
  for (int i = 0; i < 10; ++i) {
    XSync(display, False);
    effect->dispatcher(effect, Vst::effEditIdle, 0, 0, nullptr, 0.0f);
  }
  effect->dispatcher(effect, Vst::effEditClose, 0, 0, nullptr, 0.0f);
  return CloseAndUnload(effect, library) && opened;
}

TEST(PluginLibrary, EditorOpenedClosedAndUnloadedAgainAndAgainKeepsNothing) {
  Display* display = std::getenv("DISPLAY") != nullptr ? XOpenDisplay(nullptr) : nullptr;
  if (display == nullptr) GTEST_SKIP() << "no X server";
  const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 600, 0, 0, 0);
  XMapWindow(display, parent);
  XSync(display, False);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(EditorCycle(display, parent));
  ASSERT_FALSE(gStillLoaded) << "the library stays loaded after its last dlclose";
  const std::size_t before = mallinfo2().uordblks;
  constexpr int kCycles = 10;
  for (int i = 0; i < kCycles; ++i) ASSERT_TRUE(EditorCycle(display, parent));
  const std::size_t after = mallinfo2().uordblks;
  // A whole editor left behind is far more than this; what the allocator keeps for threads and mappings that
  // come and go moves the count by a few KB a cycle. (Under the sanitizers the count means nothing.)
  EXPECT_LE(after, before + kCycles * 8192) << "bytes kept by " << kCycles << " cycles: " << (after - before);
  XDestroyWindow(display, parent);
  XCloseDisplay(display);
}

}  // namespace
