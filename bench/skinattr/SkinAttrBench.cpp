// What the attribute groups cost a skin: for one knob (text style, binding, control attributes, its strip image
// from the cache, attachment with its cell), and for a skin of 200 such knobs next to 200 bare elements (the
// difference is the groups' share of reading the skin). Counter "allocs" is heap allocations per knob or per skin.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "core/log/CMemMessageLog.h"
#include "graphics/bitmaps/IBitmap.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "graphics/images/IImage.h"
#include "gui/light/CLightWidget.h"
#include "tests/images/PngFixtures.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/FakeSkinWindow.h"
#include "widgets/CGUIImageParamKnob.h"

namespace {

using Orvel::Containers::IConstNamedAttributes;

class CBenchContainer : public Orvel::GUI::CLightWidget {
 public:
  Orvel::Graphics::I2DGraphics* GetGraphics() override { return &mFill; }

 private:
  Orvel::Graphics::CColorDrawer mFill{Orvel::Graphics::CRGBColor{0, 0, 0}, true};
};

class CHookFactory : public Orvel::AppEngine::ICustomWidgetFactory {
 public:
  explicit CHookFactory(std::function<void(const IConstNamedAttributes&)> hook) : mHook(std::move(hook)) {}
  Orvel::AppEngine::ICustomWidget* Create(const IConstNamedAttributes& attributes) const override {
    mHook(attributes);
    return new Orvel::AppEngine::ICustomWidget;
  }

 private:
  std::function<void(const IConstNamedAttributes&)> mHook;
};

constexpr const char* kKnobAttributes =
    "param_id=\"gain\" id=\"k\" image=\"knob.png\" font_size=\"+2\" text_color=\"#ffcc00\" fine_ratio=\"20\" "
    "positions_count=\"61\" opacity=\"90%\" cursor=\"system::hand\" width=\"64\" height=\"64\"";

// A skin folder with the knob's strip (64 frames of 64 x 64), kept for the whole run (the image cache keeps the
// picture too) and removed at its end.
std::string MakeBenchFolder() {
  char pattern[] = "/tmp/orvel-skinattr-bench-XXXXXX";
  std::string made = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
  OrvelTest::PngSpec strip;
  strip.width = 64;
  strip.height = 64 * 64;
  strip.colourType = 6;
  strip.pixel = {180, 120, 40, 200};
  OrvelTest::WritePng(made + "/knob.png", strip);
  return made;
}
const std::string gBenchFolder = MakeBenchFolder();
struct CBenchFolderRemoval {
  ~CBenchFolderRemoval() {
    std::remove((gBenchFolder + "/knob.png").c_str());
    rmdir(gBenchFolder.c_str());
  }
} gRemoval;

// One skin window, its parser and the skin's light container.
struct CBenchSkin {
  CBenchSkin() { window.GetFakeSkinUI().AddLightWidget(container); }
  ~CBenchSkin() {
    factory.reset();
    std::remove((folder + "/skin.xml").c_str());
  }
  bool Parse(const std::string& body) {
    const std::string path = folder + "/skin.xml";
    std::ofstream(path, std::ios::trunc) << "<SKIN><PARAM id=\"gain\" max=\"10\"/>" << body << "</SKIN>";
    factory->ResetState();
    return factory->Parse(path.c_str());
  }
  // The groups a knob element applies, as its builder calls them.
  bool BuildKnob(const IConstNamedAttributes& attributes) {
    auto& handler = factory->GetHandler();
    auto* knob =
        new Orvel::DataModel::GUIWidgets::CGUIImageParamKnob(window.GetFakeSkinUI().GetSkinModel().GetParamNotFound());
    handler.GetContext().PushContainer(nullptr, container);
    handler.PushTextStyle(attributes);
    handler.BindParam(knob->GetParamControl(), attributes, nullptr);
    bool result = handler.ApplyControlAttributes(knob->GetParamControl(), attributes, nullptr);
    std::unique_ptr<Orvel::Graphics::ISharedImage> image;
    std::unique_ptr<Orvel::Graphics::ISharedBitmap> mask;
    handler.LoadStateImage(attributes, {"image"}, image, mask);
    result = handler.AttachWidget(knob, attributes, true, {64, 64}, false, false, true) && result;
    handler.EndWidgetElement();
    handler.PopContainer();
    return result && image != nullptr;
  }

  std::string folder = gBenchFolder;
  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser{&log};
  OrvelTest::CFakeSkinWindow window{&log};
  std::unique_ptr<Orvel::AppEngine::CSkinUIFactory> factory =
      std::make_unique<Orvel::AppEngine::CSkinUIFactory>(&log, &parser, &window, nullptr);
  CBenchContainer* container = new CBenchContainer;  // the skin's
};

// One knob's groups, inside a parse (the skin's folders and model are live); the strip comes from the cache.
void KnobGroups(benchmark::State& state) {
  CBenchSkin skin;
  bool ok = true;
  skin.factory->RegisterCustomWidget("PROBE", new CHookFactory([&](const IConstNamedAttributes& attributes) {
                                       ok = skin.BuildKnob(attributes);  // warms the image cache
                                       std::size_t allocations = 0;
                                       std::int64_t knobs = 0;
                                       for (auto _ : state) {
                                         OrvelTest::AllocScope scope;
                                         ok = skin.BuildKnob(attributes) && ok;
                                         allocations += scope.Allocations();
                                         ++knobs;
                                       }
                                       state.counters["allocs"] = static_cast<double>(allocations) /
                                                                  static_cast<double>(knobs > 0 ? knobs : 1);
                                     }),
                                     1);
  skin.Parse(std::string("<PROBE ") + kKnobAttributes + "/>");
  if (!ok) state.SkipWithError("the knob's groups failed");
}
BENCHMARK(KnobGroups)->Unit(benchmark::kMicrosecond);

// A whole skin of 200 knobs (each with every group) or of 200 bare elements, read into a fresh window.
void SkinOf200(benchmark::State& state) {
  const bool knobs = state.range(0) != 0;
  std::string body;
  for (int i = 0; i < 200; ++i) body += std::string("<PROBE ") + (knobs ? kKnobAttributes : "") + "/>";
  std::size_t allocations = 0;
  std::int64_t skins = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto skin = std::make_unique<CBenchSkin>();
    CBenchSkin* raw = skin.get();
    raw->factory->RegisterCustomWidget("PROBE", new CHookFactory([raw, knobs](const IConstNamedAttributes& attributes) {
                                         if (knobs) raw->BuildKnob(attributes);
                                       }),
                                       1);
    state.ResumeTiming();
    OrvelTest::AllocScope scope;
    benchmark::DoNotOptimize(raw->Parse(body));
    allocations += scope.Allocations();
    ++skins;
    state.PauseTiming();
    skin.reset();
    state.ResumeTiming();
  }
  state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(skins > 0 ? skins : 1);
}
BENCHMARK(SkinOf200)->Arg(0)->Arg(1)->ArgNames({"knobs"})->Unit(benchmark::kMillisecond);

}  // namespace
