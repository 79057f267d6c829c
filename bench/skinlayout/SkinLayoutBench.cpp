// Reading a skin of 500 layout elements into the root (both passes, linking and the build pass), and the layout
// of the cells it made.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "core/log/CMemMessageLog.h"
#include "gui/layout/ILayoutCell.h"
#include "tests/support/FakeSkinWindow.h"

namespace {

// 100 tables of rows and cells, five elements each: 500 layout elements under a light root.
std::string WriteSkin(bool light) {
  std::string body = light ? "<SKIN width='800' height='600'>" : "<SKIN light_mode='false' width='800' height='600'>";
  for (int i = 0; i < 100; ++i) {
    body +=
        "<TABLE spacing='2'><TABLE_ROW height='10%'><CELL layout_type='row' margin='1'/><ROW width='20'/></TABLE_ROW>"
        "<TABLE_ROW><COLUMN flex='1'/></TABLE_ROW></TABLE>";
  }
  body += "</SKIN>";
  char pattern[] = "/tmp/orvel-skinlayout-bench-XXXXXX.xml";
  const int fd = mkstemps(pattern, 4);
  if (fd >= 0) close(fd);
  std::ofstream(pattern, std::ios::trunc) << body;
  return pattern;
}

void BM_BuildSkinOf500LayoutElements(benchmark::State& state) {
  const std::string path = WriteSkin(state.range(0) != 0);
  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser(&log);
  OrvelTest::CFakeSkinWindow window(&log);
  Orvel::AppEngine::CSkinUIFactory factory(&log, &parser, &window, nullptr);
  for (auto _ : state) {
    factory.ResetState();
    log.Clear();
    benchmark::DoNotOptimize(factory.Parse(path.c_str()));
    if (auto* root = factory.GetHandler().GetState().layoutGroup) root->SetPosition({0, 0});
  }
  state.SetLabel(state.range(0) != 0 ? "light root" : "native root");
  std::remove(path.c_str());
}
BENCHMARK(BM_BuildSkinOf500LayoutElements)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
