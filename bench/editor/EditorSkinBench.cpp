// A preset that switches skins: the state read on the GUI thread and the reload it posts, run by the next idle
// call (two skins of 200 action buttons each, alternating). Skipped without an X server.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/serialization/CMemDataObject.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/paths/CAudioPluginFilePathsBase.h"

namespace {

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;

// Points the plug-in's paths at a temporary root by filling in the base class's members directly.
// The folders and skin files must be created separately.
class CBenchSkinPaths : public Orvel::Audio::Plugin::CAudioPluginFilePathsBase {
 public:
  explicit CBenchSkinPaths(const std::string& root) {
    mLegal = Orvel::Core::CCharString((root + "/Legal").c_str());
    mDefaultSkinFile = Orvel::Core::CCharString((root + "/Skins/default.xml").c_str());
  }
};

// Builds a skin whose only variable is its width. The 200 identical buttons give a reload real
// parsing and building work.
std::string Skin(int width) {
  std::string text = "<SKIN background_color='#3366CC' width='" + std::to_string(width) + "' height='200'>";
  for (int i = 0; i < 200; ++i) text += "<INVISIBLE_ACTION_BUTTON action='OpenMenu'/>";
  return text + "</SKIN>";
}

void PresetSwitchesSkin(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/orvel-skinbench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return;
  const std::string root = pattern;
  std::filesystem::create_directories(root + "/Skins");
  std::filesystem::create_directories(root + "/Legal");
  // The temporary stream closes at the end of the statement, so the skin is fully written before
  // the editor can read it.
  std::ofstream(root + "/Skins/default.xml") << Skin(300);
  std::ofstream(root + "/Skins/other.xml") << Skin(320);
  CBenchSkinPaths paths(root);
  Orvel::Audio::Plugin::CGUIConnections connections;
  connections.dataPath = &paths;
  {
    // The inner scope destroys the editor before its folder is removed, and before the paths and
    // connections it was given go away.
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    if (!editor.OpenHidden()) {
      state.SkipWithError("no X server");
      return;
    }
    bool other = false;
    for (auto _ : state) {
      // Toggled before use, so the first iteration already asks for other.xml rather than the
      // default file, and each later one names a different skin from the last.
      other = !other;
      Orvel::Serialization::CMemDataObject preset;
      preset.WriteInt("version", 1);
      preset.WriteBool("useDefault", false);
      preset.WriteString("skinFile", other ? "Skins/other.xml" : "Skins/default.xml");
      editor.DeSerialize(preset);
      // DeSerialize only posts the reload. Without this call the iteration would measure reading
      // the state and leave the skin change pending.
      editor.Idle();
    }
    int width = 0, height = 0;
    editor.GetSize(width, height);
    // A check on the result: the last skin requested asks for 320 after an odd number of
    // iterations and 300 after an even number.
    state.counters["width"] = width;
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(PresetSwitchesSkin)->Unit(benchmark::kMillisecond);

}  // namespace
