// Figures of parameter-control skins: building 10,000 knobs, a 500-element skin with the image cache cold and warm,
// and one redraw of a knob and of a meter after their parameter moved.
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
#include "graphics/resources/CResourcesManager.h"
#include "graphics/surface/DrawSurfaces.h"
#include "graphics/surface/PlatformContext.h"
#include "tests/images/PngFixtures.h"
#include "tests/support/FakeSkinWindow.h"
#include "widgets/CGUIImageParamKnob.h"
#include "widgets/CGUIImageParamMeter.h"

namespace {

using namespace Orvel::AppEngine;  // NOLINT(google-build-using-namespace)
using Orvel::DataModel::GUIWidgets::CGUIImageParamKnob;
using Orvel::DataModel::GUIWidgets::CGUIImageParamMeter;

// A folder with a 64-frame strip of 48 x 48 and the skin beside it; removed when done.
class SkinFolder {
 public:
  SkinFolder() {
    std::string pattern = "/tmp/orvel-bench-skinui-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    mFolder = made != nullptr ? made : "/tmp";
    OrvelTest::PngSpec strip;
    strip.width = 48;
    strip.height = 48 * 64;
    strip.colourType = 6;
    strip.pixel = {200, 120, 40, 255};
    OrvelTest::WritePng(mFolder + "/strip.png", strip);
  }
  ~SkinFolder() {
    std::remove((mFolder + "/strip.png").c_str());
    std::remove(Skin().c_str());
    rmdir(mFolder.c_str());
  }
  SkinFolder(const SkinFolder&) = delete;
  SkinFolder& operator=(const SkinFolder&) = delete;
  std::string Skin() const { return mFolder + "/skin.xml"; }
  const std::string& Write(const std::string& body) {
    std::ofstream(Skin(), std::ios::trunc) << "<SKIN>" << body << "</SKIN>";
    mPath = Skin();
    return mPath;
  }

 private:
  std::string mFolder;
  std::string mPath;
};

// A skin window stand-in reading one skin.
struct Reader {
  Orvel::CoreUtilities::CMemMessageLog log;
  CSkinParser parser{&log};
  OrvelTest::CFakeSkinWindow window{&log};
  CSkinUIFactory factory{&log, &parser, &window, nullptr};
  ~Reader() { window.GetFakeSkinUI().Disconnect(); }
  Reader() = default;
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
};

std::string Knobs(int count) {
  std::string body = R"(<PARAM id="p"/><ROW>)";
  for (int i = 0; i < count; ++i) body += R"(<IMAGE_PARAM_KNOB param_id="p" image="strip.png" images_count="64"/>)";
  return body + "</ROW>";
}

// Also at 1,000: the time per knob stays the same.
void BM_BuildKnobs(benchmark::State& state) {
  SkinFolder folder;
  const std::string& path = folder.Write(Knobs(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    Reader reader;
    benchmark::DoNotOptimize(reader.factory.Parse(path.c_str()));
  }
}
BENCHMARK(BM_BuildKnobs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// 100 rows of a knob, a button, a meter, an invisible button and a parameter text: 500 controls.
std::string FiveHundredControls() {
  std::string body = R"(<PARAM id="p"/><COLUMN>)";
  for (int i = 0; i < 100; ++i) {
    body += R"(<ROW><IMAGE_PARAM_KNOB param_id="p" image="strip.png" images_count="64"/>)"
            R"(<IMAGE_PARAM_BUTTON param_id="p" image="strip.png" images_count="64"/>)"
            R"(<IMAGE_PARAM_METER param_id="p" image="strip.png" images_count="64"/>)"
            R"(<INVISIBLE_PARAM_BUTTON param_id="p" width="20" height="20"/><PARAM_TEXT param_id="p"/></ROW>)";
  }
  return body + "</COLUMN>";
}

// Cold: the picture cache emptied before each build, so the strip is decoded again.
void BM_Build500ControlsImageCacheCold(benchmark::State& state) {
  SkinFolder folder;
  const std::string& path = folder.Write(FiveHundredControls());
  for (auto _ : state) {
    state.PauseTiming();
    Orvel::GUI::CResourcesManager::GetInstance().Release(true);
    state.ResumeTiming();
    Reader reader;
    benchmark::DoNotOptimize(reader.factory.Parse(path.c_str()));
  }
}
BENCHMARK(BM_Build500ControlsImageCacheCold)->Unit(benchmark::kMillisecond);

void BM_Build500ControlsImageCacheWarm(benchmark::State& state) {
  SkinFolder folder;
  const std::string& path = folder.Write(FiveHundredControls());
  {
    Reader reader;
    reader.factory.Parse(path.c_str());
  }
  for (auto _ : state) {
    Reader reader;
    benchmark::DoNotOptimize(reader.factory.Parse(path.c_str()));
  }
  Orvel::GUI::CResourcesManager::GetInstance().Release(true);
}
BENCHMARK(BM_Build500ControlsImageCacheWarm)->Unit(benchmark::kMillisecond);

template <class Widget>
Widget* Find(Reader& reader) {
  for (const auto& widget : reader.window.GetFakeSkinUI().GetLightWidgets()) {
    if (auto* found = dynamic_cast<Widget*>(widget.get())) return found;
  }
  return nullptr;
}

// The knob moves its parameter, which the measured widget (the knob itself or a meter on it) then draws.
template <class Widget>
void RedrawAfterAMove(benchmark::State& state) {
  SkinFolder folder;
  const std::string& path =
      folder.Write(R"(<PARAM id="p"/><ROW><IMAGE_PARAM_KNOB param_id="p" image="strip.png" images_count="64"/>)"
                   R"(<IMAGE_PARAM_METER param_id="p" image="strip.png" images_count="64"/></ROW>)");
  Reader reader;
  if (!reader.factory.Parse(path.c_str())) {
    state.SkipWithError("the skin did not build");
    return;
  }
  CGUIImageParamKnob* knob = Find<CGUIImageParamKnob>(reader);
  Widget* widget = Find<Widget>(reader);
  if (knob == nullptr || widget == nullptr) {
    state.SkipWithError("no widget");
    return;
  }
  Orvel::Graphics::CDIBBitmap bitmap(Orvel::Core::C2DSize(48, 48), 32);
  Orvel::Graphics::PlatformContext* context = Orvel::Graphics::CreateBitmapDrawingContext(bitmap.GetPlatformBitmap());
  // The surface takes over the context's reference.
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(Orvel::Graphics::CreateDrawSurface(context));
  int step = 0;
  for (auto _ : state) {
    knob->GetParamControl().SetPosition((step++ % 64) / 63.0);
    widget->GetGraphics()->Draw(*surface, nullptr);
  }
  Orvel::GUI::CResourcesManager::GetInstance().Release(true);
}

void BM_RedrawMovedKnob(benchmark::State& state) {
  RedrawAfterAMove<CGUIImageParamKnob>(state);
}
BENCHMARK(BM_RedrawMovedKnob)->Unit(benchmark::kMicrosecond);

void BM_RedrawMovingMeter(benchmark::State& state) {
  RedrawAfterAMove<CGUIImageParamMeter>(state);
}
BENCHMARK(BM_RedrawMovingMeter)->Unit(benchmark::kMicrosecond);

}  // namespace
