// Building a 500-element skin of graphs, grids, scales, rulers, colour scales, texts and 3D objects (both passes,
// the model's links and the widgets, no server), and one redraw of a 512-pixel curve graph on its grid with both
// curve scales into a bitmap.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "core/log/CMemMessageLog.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "tests/support/FakeSkinWindow.h"

namespace {

using namespace Orvel;

// Writes a skin to a temporary file, has the factory build it, and times either the build or the
// drawing of the result. Both benchmarks put this model text first, because their elements refer
// to its objects by id. The first makes the log, parser, window and factory anew on each pass; the
// second makes them once and only draws inside the loop. The formula contains the two characters
// that would close a plain raw string, hence the X delimiter on its line.
constexpr const char* kModel =
    R"(<PARAM id="p" min="-24" max="24"/><STRING id="s" default="Label"/>)"
    R"X(<FORMULA_CURVE id="c" formula="12*sin(x*0.9)" x_min="0" x_max="10" y_min="-24" y_max="24"/>)X"
    R"(<FORMULA_SURFACE id="sf" formula="x*y"/>)";

// Fifty rows of ten elements.
std::string FiveHundredElements() {
  std::string body = kModel;
  // Ten elements in each ROW make 500; the 50 ROW elements and the model's objects come on top.
  for (int i = 0; i < 50; ++i) {
    body +=
        R"(<ROW><CURVE_GRAPH curve_id="c" width="100" height="40"/><CURVE_GRID curve_id="c" width="100" height="40"/>)"
        R"(<CURVE_XSCALE curve_id="c" width="100"/><CURVE_YSCALE curve_id="c" height="40"/>)"
        R"(<RULER param_info_id="p.info" width="100"/><COLOR_SCALE param_info_id="p.info" width="100" height="8"/>)"
        R"(<TEXT value="Gain"/><TEXT string_id="s" width="60"/>)"
        R"(<GRID x_param_info_id="p.info" width="100" height="40"/><TEXT_EDIT_BOX string_id="s"/></ROW>)";
  }
  return body;
}

std::string WriteSkin(const std::string& body) {
  // The process id keeps two runs side by side from overwriting each other's file. Both benchmarks
  // of one run share the name, so each removes the file when done.
  const std::string path = "/tmp/orvel-bench-skinelements-" + std::to_string(::getpid()) + ".xml";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "<SKIN>" << body << "</SKIN>";
  return path;
}

void BM_Build500ElementSkin(benchmark::State& state) {
  const std::string path = WriteSkin(FiveHundredElements());
  for (auto _ : state) {
    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParser parser(&log);
    OrvelTest::CFakeSkinWindow window(&log);
    AppEngine::CSkinUIFactory factory(&log, &parser, &window, nullptr);
    if (!factory.Parse(path.c_str())) state.SkipWithError("the skin did not build");
    benchmark::DoNotOptimize(window.GetFakeSkinUI().nativeWidgets.size());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_Build500ElementSkin)->Unit(benchmark::kMillisecond);

void BM_RedrawCurveGraphWithGridAndScales(benchmark::State& state) {
  const std::string path =
      WriteSkin(std::string(kModel) +
                R"(<CURVE_YSCALE curve_id="c" width="40" height="256" y_positions_count="9"/>)"
                R"(<CURVE_GRID curve_id="c" width="512" height="256" x_positions_count="11" y_positions_count="9">)"
                R"(<CURVE_GRAPH curve_id="c" width="512" height="256"/></CURVE_GRID>)"
                R"(<CURVE_XSCALE curve_id="c" width="512" height="16" x_positions_count="11"/>)");
  CoreUtilities::CMemMessageLog log;
  AppEngine::CSkinParser parser(&log);
  OrvelTest::CFakeSkinWindow window(&log);
  AppEngine::CSkinUIFactory factory(&log, &parser, &window, nullptr);
  if (!factory.Parse(path.c_str())) state.SkipWithError("the skin did not build");
  // The loop draws from widgets already built, so the file can go here, after a failed parse too,
  // since SkipWithError does not return.
  std::remove(path.c_str());
  // Covers the Y scale and grid widths added up, 40 + 512 = 552, and the grid and X scale heights,
  // 256 + 16 = 272.
  Graphics::CDIBBitmap bitmap(Core::C2DSize(560, 300), 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  for (auto _ : state) {
    for (GUI::IChildCreate* native : window.GetFakeSkinUI().nativeWidgets) {
      // Native widgets of other kinds are passed over. The loop does not clear the bitmap, so each
      // pass draws over the last.
      if (auto* adapter = dynamic_cast<GUI::CLightWidgetAdapter*>(native)) {
        adapter->GetLightWidget()->GetRecursiveGraphics()->Draw(*surface, nullptr);
      }
    }
    benchmark::DoNotOptimize(bitmap.GetBits());
  }
}
BENCHMARK(BM_RedrawCurveGraphWithGridAndScales)->Unit(benchmark::kMicrosecond);

}  // namespace
