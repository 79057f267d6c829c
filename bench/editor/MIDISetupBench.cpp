// Opening times of the MIDI settings pane (the Dual build's inputs, and 2,000 parameters) and of the control setup
// dialog (needs an X server; skipped without one).
#include <benchmark/benchmark.h>

#include <memory>

#include "gui/window/CWindow.h"
#include "plugin/editor/CGUIControlSetupDialog.h"
#include "plugin/editor/CMIDICCSettingsPane.h"
#include "tests/editor/MIDISetupSupport.h"
#include "tests/x11/XServerSupport.h"

namespace {

using namespace OrvelTest;

// Times creation of one pane that is reused throughout. A count of 0 selects the Dual build's
// parameters, and any other count adds that many parameters with the same name.
void OpenPane(benchmark::State& state, bool output, int count) {
  CPaneTree tree;
  CParamList params;
  if (count == 0) {
    params.AddDual(output);
  } else {
    for (int i = 0; i < count; ++i) params.Add("Gain");
  }
  // Made after the parameters are added, because it takes their count. Added later, they would
  // have no settings to match.
  CSettingList settings(params.GetCount(), !output);
  Orvel::Audio::Plugin::CMIDICCMessage message;
  Orvel::Audio::Plugin::BoolValue global(false);
  Orvel::Audio::Plugin::CMIDICCSettingsPane pane(message, &params, &settings, &global);
  pane.SetOutputPane(output);
  pane.SetSize(Orvel::Core::C2DSize(685, 510));
  for (auto _ : state) {
    pane.Create(tree.content);
    // Only creation is measured. Destroying the pane is left out of the timing, but it must happen
    // so that the next Create starts from a closed pane.
    state.PauseTiming();
    pane.Destroy();
    state.ResumeTiming();
  }
  state.counters["rows"] = params.GetCount();
}

void BM_PaneOpenDualInputs(benchmark::State& state) {
  OpenPane(state, false, 0);
}
void BM_PaneOpenDualAsOutputs(benchmark::State& state) {
  OpenPane(state, true, 0);
}
void BM_PaneOpen2000Parameters(benchmark::State& state) {
  OpenPane(state, true, 2000);
}
BENCHMARK(BM_PaneOpenDualInputs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneOpenDualAsOutputs)->Unit(benchmark::kMillisecond);
// The iteration count is fixed at 3, so the library does not search for one with this large pane.
BENCHMARK(BM_PaneOpen2000Parameters)->Unit(benchmark::kMillisecond)->Iterations(3);

// A minimal top-level window that creates itself as a plain window, there to carry the content
// widget the dialog opens in.
class COwner final : public Orvel::GUI::CWindow {
 protected:
  bool DoCreate(Orvel::GUI::WindowSystem::WindowHandle parent) override { return CreateWindow(parent); }
};

void BM_ControlSetupDialogOpen(benchmark::State& state) {
  if (AnchorDisplay() == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  Orvel::GUI::CRunLoop loop;
  // The loop is bound to this thread before any window is created on it.
  loop.BindToCurrentThread();
  Orvel::GUI::CCustomWidget content;
  content.SetSize(Orvel::Core::C2DSize(200, 100));
  COwner owner;
  owner.SetContent(&content, false);
  owner.CreateWithParent(nullptr);
  CParamList params;
  params.AddDual(false);
  Orvel::Audio::Plugin::CMIDICCSetting setting(false);
  Orvel::Audio::Plugin::CMIDICCMessage message;
  CBracketLog skinUI;
  // Uses the second parameter of the list, so AddDual has to supply at least two. The setting,
  // message and log are locals declared earlier and so outlive the dialog.
  Orvel::Audio::Plugin::CGUIControlSetupDialog dialog(setting, &message, params.items[1]->GetInfo(), &skinUI, false);
  for (auto _ : state) {
    dialog.Show(false);
    dialog.CreateInWidget(content);
    // Closing is kept out of the timing, and the same dialog object is shown again in the next
    // iteration.
    state.PauseTiming();
    dialog.Close();
    state.ResumeTiming();
  }
  owner.Close();
  // The content is a local that the window was only pointed at, so it is detached once the window
  // is closed.
  owner.SetContent(nullptr, false);
}
BENCHMARK(BM_ControlSetupDialogOpen)->Unit(benchmark::kMillisecond);

}  // namespace
