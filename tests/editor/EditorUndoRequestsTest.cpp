// Which preset commands ask for an undo step: with the editor open, the request reaches the history once the run
// loop has run; a cancelled chooser asks for none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/serialization/IDataStream.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/paths/CAudioPluginFilePathsBase.h"
#include "tests/editor/EditorDataPaths.h"
#include "tests/editor/EditorDialogRecorder.h"
#include "tests/support/CountingHistory.h"
#include "tests/support/MemClipboard.h"
#include "tests/support/NumberState.h"
#include "tests/support/StubPresetsManager.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

#include "tests/x11/XServerSupport.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;

TEST(EditorUndoRequests, CommandsThatChangeTheStateAskForOneUndoStep) {
  Display* display = AnchorDisplay();
  if (!display) GTEST_SKIP() << "no X server";
  char pattern[] = "/tmp/orvel-editor-undo-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string skin = folder + "/default.xml";
  std::ofstream(skin) << "<SKIN background_color='#3366CC' width='120' height='80'></SKIN>";
  CDefaultSkinPath data(skin);
  struct Row {
    const char* name;
    std::function<void(CAudioPluginSkinGUI&)> run;
    std::vector<std::string> answers;  // the choosers' answers; none cancels
    int stores;
  };
  // The stand-in presets manager fails every file operation: a load or save that fails asks for a step too.
  const std::vector<Row> rows = {
      {"load, cancelled", &CAudioPluginSkinGUI::LoadPreset, {}, 0},
      {"load, invalid preset", &CAudioPluginSkinGUI::LoadPreset, {folder + "/x.preset"}, 1},
      {"save as, cancelled", &CAudioPluginSkinGUI::SavePresetAs, {}, 0},
      {"save as", &CAudioPluginSkinGUI::SavePresetAs, {folder + "/y.preset"}, 1},
      {"save as default", &CAudioPluginSkinGUI::SaveAsDefaultPreset, {}, 1},
      {"reset default", &CAudioPluginSkinGUI::ResetDefaultPreset, {}, 0},
      {"next", &CAudioPluginSkinGUI::NextPreset, {}, 1},
      {"previous", &CAudioPluginSkinGUI::PreviousPreset, {}, 1},
      {"copy", &CAudioPluginSkinGUI::CopyPreset, {}, 0},
      {"paste", &CAudioPluginSkinGUI::PastePreset, {}, 1},
  };
  const Window host = MapHostWindow(display, 200, 150);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CEditorDialogRecorder dialogs;
    for (const std::string& answer : row.answers) dialogs.files.push_back(answer);
    CStubPresetsManager presets;
    CCountingHistory history;
    CNumberState state(3);
    OrvelTest::CMemClipboard clipboard;
    Orvel::Audio::Plugin::CGUIConnections connections;
    connections.dataPath = &data;
    connections.presetsManager = &presets;
    connections.historyManager = &history;
    connections.serializable = &state;
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    editor.GetPresetCommands().SetClipboard(&clipboard);
    ASSERT_TRUE(editor.Open(AsHostWindow(host)));
    editor.CopyPreset();
    for (int i = 0; i < 5; ++i) editor.Idle();
    history.stores = 0;
    row.run(editor);
    // Posted: nothing before the run loop runs.
    EXPECT_EQ(history.stores, 0);
    for (int i = 0; i < 20; ++i) {
      editor.Idle();
      usleep(2000);
    }
    EXPECT_EQ(history.stores, row.stores);
    editor.Close();
  }
  DestroyHostWindow(display, host);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace OrvelTest
