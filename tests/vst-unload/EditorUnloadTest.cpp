// A host that opens the plug-in's editor in a window of its own, closes it and unloads the library, again and
// again (a session reloaded with its editors open): nothing the editor made may outlive the library. The
// AddressSanitizer build's leak check at exit judges; elsewhere the heap's count does, roughly.
#include <gtest/gtest.h>

#include <malloc.h>

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/vst-unload/LibraryCycle.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

namespace {

// One load, editor opened in parent, idled, closed, and unload; false when something could not be had.
bool EditorCycle(Display* display, Window parent, const char* path = ORVEL_STEREO_PLUGIN) {
  void* library = nullptr;
  Vst::AEffect* effect = LoadAndOpen(library, path);
  if (effect == nullptr) return false;
  Vst::ERect* rect = nullptr;
  effect->dispatcher(effect, Vst::effEditGetRect, 0, 0, &rect, 0.0f);
  const bool opened = effect->dispatcher(effect, Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(parent), 0.0f) != 0;
  for (int i = 0; i < 10; ++i) {
    XSync(display, False);
    effect->dispatcher(effect, Vst::effEditIdle, 0, 0, nullptr, 0.0f);
  }
  effect->dispatcher(effect, Vst::effEditClose, 0, 0, nullptr, 0.0f);
  return CloseAndUnload(effect, library, path) && opened;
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

// A skin that draws with GL (a 3D view: a context on the library's connection), and no skin at all (a message box
// raised while the editor opens, which the close ends): each shown in every cycle, then unloaded.
TEST(PluginLibrary, ABoxAndA3DSkinShownAgainAndAgainBeforeEachUnloadKeepNothing) {
  Display* display = std::getenv("DISPLAY") != nullptr ? XOpenDisplay(nullptr) : nullptr;
  if (display == nullptr) GTEST_SKIP() << "no X server";
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("orvel-unload-" + std::to_string(getpid()));
  const fs::path plugin = fs::path(ORVEL_STEREO_PLUGIN);
  struct Case {
    const char* name;
    const char* skin;  // null: no skin
  } cases[] = {
      {"box", nullptr},
      {"3d",
       "<SKIN background_color='#202830' width='240' height='160'><VIEW_3D id='view' width='220' height='110'"
       " transform.rx='-60' transform.rz='30' transform.tz='-3'><GRID_3D x_param_info_id='dsp.input2.info'"
       " y_param_info_id='dsp.input2.info' z_param_info_id='dsp.input2.info' x_positions_count='5'"
       " y_positions_count='5' z_positions_count='3'/></VIEW_3D></SKIN>"},
  };
  const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 600, 0, 0, 0);
  XMapWindow(display, parent);
  XSync(display, False);
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    const fs::path copy = folder / item.name / plugin.filename();
    const fs::path skins = folder / item.name / (plugin.stem().string() + " data") / "Skins";
    fs::create_directories(skins);
    fs::copy_file(plugin, copy, fs::copy_options::overwrite_existing);
    if (item.skin != nullptr) std::ofstream(skins / "default.xml") << item.skin;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(EditorCycle(display, parent, copy.c_str()));
    ASSERT_FALSE(gStillLoaded) << "the library stays loaded after its last dlclose";
    const std::size_t before = mallinfo2().uordblks;
    constexpr int kCycles = 6;
    for (int i = 0; i < kCycles; ++i) ASSERT_TRUE(EditorCycle(display, parent, copy.c_str()));
    const std::size_t after = mallinfo2().uordblks;
    EXPECT_LE(after, before + kCycles * 8192) << "bytes kept by " << kCycles << " cycles: " << (after - before);
  }
  fs::remove_all(folder);
  XDestroyWindow(display, parent);
  XCloseDisplay(display);
}

}  // namespace
