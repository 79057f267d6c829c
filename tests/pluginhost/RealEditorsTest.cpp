// Real plug-ins' editors in our editor window, when those plug-ins are installed: each shows its own
// interface (written to a PNG to look at) and survives closing and reopening.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "plugin/hosting/IAudioPlugin.h"
#include "pluginhost/VSTHost.h"
#include "pluginhost/ui/CPluginEditorWindow.h"
#include "tests/window/WindowSupport.h"
#include "tools/common/BitmapPng.h"

namespace {

using Orvel::Audio::PluginHost::CPluginEditorWindow;

class RealEditors : public OrvelTest::CWindowServer {};

// How many distinct colours the window shows: a plug-in's interface has many, an empty window one.
int CountColours(Display* display, Window window, const char* png) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return 0;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  std::set<unsigned long> colours;
  Orvel::Graphics::CDIBBitmap bitmap(Orvel::Core::C2DSize(attributes.width, attributes.height), 32);
  std::uint8_t* bits = bitmap.GetBits();
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFFul;
      colours.insert(pixel);
      if (bits != nullptr) {
        const std::uint32_t argb = 0xFF000000u | static_cast<std::uint32_t>(pixel);
        std::memcpy(bits + (static_cast<size_t>(y) * attributes.width + x) * 4, &argb, 4);
      }
    }
  }
  XDestroyImage(image);
  if (bits != nullptr) Orvel::Tools::WriteBitmapPng(bitmap, png, "editor-shot");
  return static_cast<int>(colours.size());
}

TEST_F(RealEditors, OpenInOurWindowAndSurviveReopening) {
  const struct {
    const char* path;
    const char* png;
  } plugins[] = {{"/usr/lib/vst/3BandEQ-vst.so", "hosted-3BandEQ.png"},
                 {"/usr/lib/vst/lsp-plugins/para-equalizer-x16-stereo.so", "hosted-lsp-equalizer.png"}};
  int tried = 0;
  for (const auto& p : plugins) {
    struct stat st {};
    if (stat(p.path, &st) != 0) continue;
    ++tried;
    std::unique_ptr<Orvel::Audio::Plugin::IAudioPlugin> plugin(Orvel::Audio::VSTHost::LoadVSTPlugin(p.path, 0));
    ASSERT_TRUE(plugin) << p.path;
    Orvel::Audio::Plugin::IPluginEditor* editor = plugin->GetEditor();
    ASSERT_NE(editor, nullptr) << p.path;
    CPluginEditorWindow window;
    window.SetTitlePrefix("Hosted: ");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(window.SetEditor(editor, &plugin->GetInfo(), nullptr)) << p.path;
    // Reported for the record, never asserted.
    const auto open = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: editor window with the editor open in %.1f ms\n", p.path, open);
    window.Show(true);
    PumpFor(80);
    ASSERT_NE(window.GetEditorView(), nullptr);
    const int colours = CountColours(anchor, window.GetEditorView()->GetId(), p.png);
    EXPECT_GT(colours, 8) << p.path;
    for (int i = 0; i < 20; ++i) {
      window.Close();
      PumpFor(2);
      ASSERT_TRUE(window.CreateWithParent(nullptr)) << p.path << " cycle " << i;
      PumpFor(2);
    }
    window.SetEditor(nullptr, nullptr, nullptr);
  }
  if (tried == 0) GTEST_SKIP() << "no real plug-ins installed";
}

}  // namespace
