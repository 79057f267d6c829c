#pragma once
// Editors on a data folder of their own under a real server (skipped without one): "data/Skins" holds the factory,
// global and preset skins, 100, 110 and 120 wide, the global one chosen in the settings; "config" is the
// preferences folder. A host window waits; the folder goes at the end with all in it.
// Include it after Xlib, as the headers of X tests are.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/settings/CAudioPluginDefaultSettings.h"
#include "tests/editor/EditorDataPaths.h"
#include "tests/x11/XServerSupport.h"

namespace OrvelTest {

class CEditorDataFolder : public testing::Test {
 protected:
  void SetUp() override {
    display = AnchorDisplay();
    if (!display) GTEST_SKIP() << "no X server";
    char pattern[] = "/tmp/orvel-editordata-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    for (const char* folder : {"/data", "/data/Legal", "/data/Skins", "/user", "/config"})
      std::filesystem::create_directory(root + folder);
    // The store of picked files lives under the preferences folder.
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    Write("/data/Skins/default.xml", SkinXML(100));
    Write("/data/Skins/global.xml", SkinXML(110));
    Write("/data/Skins/preset.xml", SkinXML(120));
    data = std::make_unique<CEditorDataPath>(root);
    settings = std::make_unique<Orvel::Audio::Plugin::CAudioPluginDefaultSettings>(data.get());
    settings->SetSkinFile((root + "/data/Skins/global.xml").c_str());
    connections.dataPath = data.get();
    connections.defaultSettings = settings.get();
    host = MapHostWindow(display, 300, 200);
  }
  void TearDown() override {
    if (host != 0) DestroyHostWindow(display, host);
    unsetenv("XDG_CONFIG_HOME");
    if (!root.empty()) std::filesystem::remove_all(root);
  }
  static std::string SkinXML(int width) {
    return "<SKIN background_color='#3366CC' width='" + std::to_string(width) + "' height='50'></SKIN>";
  }
  void Write(const std::string& file, const std::string& text) { std::ofstream(root + file) << text; }
  // 0 while no skin is open.
  static int Width(Orvel::Audio::Plugin::CAudioPluginSkinGUI& editor) {
    int width = 0, height = 0;
    editor.GetSize(width, height);
    return editor.GetSkinWindow().IsOpen() ? width : 0;
  }

  Display* display = nullptr;
  std::string root;
  std::unique_ptr<CEditorDataPath> data;
  std::unique_ptr<Orvel::Audio::Plugin::CAudioPluginDefaultSettings> settings;
  Orvel::Audio::Plugin::CGUIConnections connections;
  Window host = 0;
};

}  // namespace OrvelTest
