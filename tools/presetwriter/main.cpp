// presetwriter: the factory presets of the build it is linked with, written by the engine's own preset writer from
// text recipes, so that they load in that build.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/engine/CAudioPluginInternals.h"
#include "tools/presetwriter/BuildPlug.h"
#include "tools/presetwriter/Recipe.h"

namespace {

namespace fs = std::filesystem;

const char kUsage[] =
    "usage: presetwriter RECIPES OUTPUT\n"
    "       presetwriter --list\n"
    "  Writes OUTPUT/<folders>/<name>.preset for every RECIPES/<folders>/<name>.recipe: the build's defaults with\n"
    "  the recipe's \"parameter name = value\" lines applied. --list prints the build's parameters.\n";

constexpr const char kRecipeExtension[] = ".recipe";
constexpr const char kPresetExtension[] = ".preset";

using Params = OrvelExt::VSTPlugin::CVSTPlug::Engine::InputParams;

// Each line begins in the form of a recipe line, "name = default", followed by the range and unit
// for reference.
void ListParams(Params& params) {
  for (int i = 0; i < params.GetCount(); ++i) {
    const auto& info = params.Get(i).GetInfo();
    std::printf("%s = %g  (%g to %g %s)\n", info.GetName(), info.GetDefault(), info.GetMin(), info.GetMax(),
                info.GetUnit());
  }
}

// Applies settings in recipe order and stops at the first one that fails, leaving the earlier ones
// set. The caller then drops the whole effect without saving it.
bool Apply(const PresetWriter::Recipe& recipe, Params& params, std::string& error) {
  for (const auto& [name, value] : recipe.settings) {
    int found = -1;
    // Names must match exactly, including case, and the search ends at the first match.
    for (int i = 0; i < params.GetCount() && found < 0; ++i)
      if (name == params.Get(i).GetInfo().GetName()) found = i;
    if (found < 0) {
      error = "the build has no parameter \"" + name + "\"";
      return false;
    }
    auto& param = params.Get(found);
    // Both limits are allowed: with a range of 0 to 1, 1 is accepted and 1.5 refused. A NaN would
    // slip through these comparisons, but ParseRecipe has already refused it.
    if (value < param.GetInfo().GetMin() || value > param.GetInfo().GetMax()) {
      error = "\"" + name + "\" = " + std::to_string(value) + " is outside its range";
      return false;
    }
    param.BeginCapture();
    param.SetValue(value);
    param.EndCapture();
  }
  return true;
}

bool WritePreset(const fs::path& recipePath, const fs::path& presetPath) {
  std::ifstream in(recipePath, std::ios::binary);
  std::stringstream text;
  // An empty recipe puts only the text stream into a failed state, not the input, so it still
  // counts as read and gives a preset of plain defaults.
  text << in.rdbuf();
  PresetWriter::Recipe recipe;
  std::string error;
  // A new effect for every preset, so values set by one recipe cannot carry over into the next.
  auto plug = PresetWriter::MakeBuildPlug("", "");
  auto* engine = plug ? dynamic_cast<Orvel::Audio::Plugin::CAudioPluginInternals*>(&plug->GetEngine()) : nullptr;
  if (!in || engine == nullptr || engine->GetInputParams() == nullptr) {
    error = !in ? "cannot be read" : "the build makes no effect";
  } else if (PresetWriter::ParseRecipe(text.str(), recipe, error) && Apply(recipe, *engine->GetInputParams(), error)) {
    // The error from making folders is not examined; if the folder is still missing, the save
    // below fails and is reported.
    std::error_code ignored;
    fs::create_directories(presetPath.parent_path(), ignored);
    if (engine->GetPresets().SavePresetFile(presetPath.c_str())) return true;
    error = "cannot write " + presetPath.string();
  }
  std::fprintf(stderr, "presetwriter: %s: %s\n", recipePath.c_str(), error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    auto plug = PresetWriter::MakeBuildPlug("", "");
    if (!plug || plug->GetEngine().GetInputParams() == nullptr) return 1;
    ListParams(*plug->GetEngine().GetInputParams());
    return 0;
  }
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const fs::path recipes = argv[1], output = argv[2];
  std::error_code failure;
  std::vector<fs::path> found;
  // The error-code forms of the constructor and increment report a folder that cannot be read
  // through failure instead of throwing. Any such failure ends the program before a preset is
  // written.
  for (fs::recursive_directory_iterator it(recipes, failure), end; !failure && it != end; it.increment(failure))
    if (it->is_regular_file() && it->path().extension() == kRecipeExtension) found.push_back(it->path());
  if (failure) {
    std::fprintf(stderr, "presetwriter: %s: %s\n", recipes.c_str(), failure.message().c_str());
    return 1;
  }
  // Directory order is unspecified, so sorting keeps the order of work and messages the same from
  // run to run.
  std::sort(found.begin(), found.end());
  int failed = 0;
  for (const fs::path& recipe : found) {
    // The folder layout below RECIPES is repeated below OUTPUT: with recipes "R" and output "O",
    // "R/Bass/Deep.recipe" becomes "O/Bass/Deep.preset".
    fs::path preset = output / fs::relative(recipe, recipes);
    preset.replace_extension(kPresetExtension);
    // A failed recipe is counted and the rest are still written. With 10 found and 2 failed, the
    // summary says 8 and the exit status is 1.
    if (!WritePreset(recipe, preset)) ++failed;
  }
  std::printf("presetwriter: %zu presets written to %s\n", found.size() - static_cast<size_t>(failed), output.c_str());
  return failed == 0 ? 0 : 1;
}
