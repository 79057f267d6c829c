// Opening the editor's modal windows: the settings dialog with the Dual build's three tabs (both MIDI tables
// built) and the about box, each made, opened and closed once per iteration. Skipped without an X server.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/ui/CGUISkinAboutDialog.h"
#include "core/info/CProductInfo.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CCaptureString.h"
#include "filters/dual/CDualTovraEQ.h"
#include "gui/window/CWindow.h"
#include "platform/runloop/CRunLoop.h"
#include "plugin/editor/CPluginSettingsDialog.h"
#include "plugin/midi/CMIDICCMessage.h"
#include "plugin/midi/MIDICCSettingsCollections.h"

namespace {

using Orvel::Audio::Plugin::CPluginSettingsDialog;
using Orvel::DataModel::Objects::CCaptureParam;
using ParamObject = Orvel::DataModel::TIConstCaptureObject<double, Orvel::DataModel::Objects::IConstParamInfo>;

// The Dual build's input parameters as the editor shows them.
class CDualParams final : public Orvel::Containers::IConstVector<ParamObject> {
 public:
  // The filter exists only during this constructor, so each parameter's info is copied out of it
  // and nothing refers to the filter afterwards. Every parameter starts at its default value.
  CDualParams() {
    PluginsFilters::CDualTovraEQ filter;
    const auto& infos = filter.GetInputParamsInfos();
    for (int i = 0; i < infos.GetCount(); ++i) {
      auto param = std::make_unique<CCaptureParam>();
      param->GetInfo().CopyFrom(infos.Get(i));
      param->SetValue(infos.Get(i).GetDefault());
      mParams.push_back(std::move(param));
    }
  }
  int GetCount() const override { return static_cast<int>(mParams.size()); }
  // The index is not checked. Callers must stay between 0 and GetCount() - 1.
  const ParamObject& Get(int index) const override { return *mParams[static_cast<size_t>(index)]; }

 private:
  // Held by pointer, so the objects stay put when the vector grows and references handed out by
  // Get remain valid.
  std::vector<std::unique_ptr<CCaptureParam>> mParams;
};

void OpenSettingsDialogDual(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  Orvel::GUI::CRunLoop loop;
  loop.BindToCurrentThread();
  const CDualParams params;
  // Inputs and outputs each get their own settings, both sized to the same parameter list, since
  // that list is passed for both tables below.
  Orvel::Audio::Plugin::CMIDICCSettings input(params.GetCount());
  Orvel::Audio::Plugin::CMIDICCSettings output(params.GetCount());
  Orvel::Audio::Plugin::CMIDICCMessage message;
  Orvel::DataModel::Objects::CCaptureText path("/home/me/Skins/Night/night.xml");
  Orvel::Audio::Plugin::BoolValue useGlobalSkin(false), inputUseGlobal(false), outputUseGlobal(false);
  int tabs = 0;
  for (auto _ : state) {
    // Built inside the loop, so construction and destruction count towards the time along with
    // opening and closing.
    CPluginSettingsDialog dialog(message, path, params, input, params, output, nullptr, &useGlobalSkin, &inputUseGlobal,
                                 &outputUseGlobal);
    dialog.Show(false);
    if (!dialog.CreateNativeWindow(nullptr)) {
      state.SkipWithError("no window");
      return;
    }
    Orvel::GUI::CenterWindow(dialog);
    // Read while the dialog is still open, and kept outside the loop so that it can be reported
    // afterwards.
    tabs = dialog.GetTabs().GetTabCount();
    dialog.Close();
  }
  state.counters["tabs"] = tabs;
  // This is the length of one table. Both tables are built from this list, so an iteration handles
  // twice as many rows.
  state.counters["rows"] = params.GetCount();
}
BENCHMARK(OpenSettingsDialogDual)->Unit(benchmark::kMillisecond);

void OpenAboutBox(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  Orvel::GUI::CRunLoop loop;
  loop.BindToCurrentThread();
  // A writable array, because mkdtemp fills in the final name in place.
  char pattern[] = "/tmp/orvel-aboutbench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return;
  const std::string root = pattern;
  const std::string skin = root + "/about.xml";
  // The skin has no child elements, so the figure reflects the window and its set-up rather than
  // skin content. The temporary stream closes here, so the file is complete before the first box
  // loads it.
  std::ofstream(skin) << "<SKIN width='360' height='220' background_color='#E8E4DA'></SKIN>";
  const Orvel::DataModel::Objects::CProductInfo product("Corvane Audio", "Tovra EQ Dual", "1.0", "Corvane Audio", "");
  for (auto _ : state) {
    Orvel::AppEngine::CGUISkinAboutDialog box(skin.c_str());
    box.Show(false);
    // The product details and skin variables are set before the window is created, so they are in
    // place when it opens.
    box.SetProductInfo(product);
    box.SetSkinVariable("SKIN_NAME", "No Name");
    box.SetSkinVariable("SKIN_AUTHOR", "Unknown");
    if (!box.CreateWithParent(nullptr)) {
      state.SkipWithError("no window");
      // Leaves the loop instead of returning, so the temporary folder is still removed below.
      break;
    }
    Orvel::GUI::CenterWindow(box);
    box.Close();
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(OpenAboutBox)->Unit(benchmark::kMillisecond);

}  // namespace
