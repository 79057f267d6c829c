// Real plug-ins' editors in our editor window, when those plug-ins are installed: each shows its own
// interface (written to a PNG to look at) and survives closing and reopening.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "plugin/hosting/IAudioPlugin.h"
#include "pluginhost/VSTHost.h"
#include "pluginhost/ui/CPluginEditorWindow.h"
#include "tests/support/HostedWindows.h"
#include "tests/window/WindowSupport.h"

namespace {

using Orvel::Audio::PluginHost::CPluginEditorWindow;

class RealEditors : public OrvelTest::CWindowServer {};

TEST_F(RealEditors, OpenInOurWindowAndSurviveReopening) {
  const struct {
    const char* path;
    const char* png;
  } plugins[] = {{"/usr/lib/vst/3BandEQ-vst.so", "hosted-3BandEQ.png"},
                 {"/usr/lib/vst/lsp-plugins/para-equalizer-x16-stereo.so", "hosted-lsp-equalizer.png"}};
  int tried = 0;
  // An absent plug-in is passed over without failing the test. The skip at the end applies when
  // not one of them was found, so a single installed plug-in is enough for a real run.
  for (const auto& p : plugins) {
    struct stat st {};
    if (stat(p.path, &st) != 0) continue;
    ++tried;
    std::unique_ptr<Orvel::Audio::Plugin::IAudioPlugin> plugin(Orvel::Audio::VSTHost::LoadVSTPlugin(p.path, 0));
    ASSERT_TRUE(plugin) << p.path;
    Orvel::Audio::Plugin::IPluginEditor* editor = plugin->GetEditor();
    ASSERT_NE(editor, nullptr) << p.path;
    // Declared after the plug-in, so if an ASSERT leaves the test early the window is destroyed
    // before the plug-in whose editor it holds.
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
    const int colours =
        OrvelTest::ShootWindow(anchor, OrvelTest::XIdOf(window.GetEditorView()->GetId()), p.png, "editor-shot");
    // A window left blank would show very few colours, so more than 8 is taken as the sign that
    // the plug-in really drew.
    EXPECT_GT(colours, 8) << p.path;
    // The editor is not set again between cycles: the window has to keep it through Close and
    // attach it again in CreateWithParent.
    for (int i = 0; i < 20; ++i) {
      window.Close();
      PumpFor(2);
      ASSERT_TRUE(window.CreateWithParent(nullptr)) << p.path << " cycle " << i;
      PumpFor(2);
    }
    // Detach the editor while the plug-in is still alive, before both go out of scope.
    window.SetEditor(nullptr, nullptr, nullptr);
  }
  if (tried == 0) GTEST_SKIP() << "no real plug-ins installed";
}

}  // namespace
