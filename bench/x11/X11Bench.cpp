// The GUI pump with nothing to do, and pushing a whole 800 x 600 back buffer with and without MIT-SHM.
// Needs an X server ($DISPLAY); without one every benchmark reports an error. Run it on servers of depth 16,
// 24 and 30 for the figures of each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/CXWindow.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DRectangle;

// A server that resets when its last client leaves refuses connections for a while: one connection of
// our own stays open between the benchmarks.
const std::shared_ptr<X11::CXConnection> gAnchor = X11::CXConnection::Open();

void BM_IdlePumpNothingDue(benchmark::State& state) {
  CRunLoop loop;
  auto window = X11::CXWindow::Create(0, C2DRectangle(0, 0, 200, 100), "CWindow");
  if (!window) {
    state.SkipWithError("no X server");
    return;
  }
  window->Show(true);
  for (int i = 0; i < 20; ++i) WindowSystem::PumpGUI(loop);  // the first exposure drawn and pushed
  for (auto _ : state) benchmark::DoNotOptimize(WindowSystem::PumpGUI(loop));
}
BENCHMARK(BM_IdlePumpNothingDue)->Unit(benchmark::kMicrosecond);

void BM_Push800x600(benchmark::State& state) {
  X11::CXLibraryConnection::Get().SetSharedMemoryAllowed(state.range(0) != 0);
  auto window = X11::CXWindow::Create(0, C2DRectangle(0, 0, 800, 600), "CWindow");
  if (!window || !window->GetPixels()) {
    state.SkipWithError("no X server");
    X11::CXLibraryConnection::Get().SetSharedMemoryAllowed(true);
    return;
  }
  if (state.range(0) != 0 && !window->UsesSharedMemory()) state.SkipWithError("the server offers no MIT-SHM");
  window->Show(true);
  const C2DRectangle all(0, 0, 800, 600);
  std::uint32_t pixel = 0xFF000000u;
  for (auto _ : state) {
    auto* pixels = reinterpret_cast<std::uint32_t*>(window->GetPixels());
    pixels[0] = ++pixel;
    window->Push(&all, 1);
  }
  // Screens of other depths than 24 (and ARGB hosts) convert the pushed pixels first.
  state.SetLabel(std::string(window->UsesSharedMemory() ? "MIT-SHM" : "XPutImage") + ", depth " +
                 std::to_string(window->GetPixelLayout().depth));
  window.reset();
  X11::CXLibraryConnection::Get().SetSharedMemoryAllowed(true);
}
BENCHMARK(BM_Push800x600)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
