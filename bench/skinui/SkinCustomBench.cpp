// Figures of custom widgets: building a skin of 500 of them, one redraw of one, and growing a widget collection.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "SkinEngine/model/CSkinCollection.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CCustomWidgetWrapper.h"
#include "SkinEngine/ui/CSkinUICollectionItemFactory.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "core/log/CMemMessageLog.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/CairoAccess.h"
#include "graphics/surface/DrawSurfaces.h"
#include "graphics/surface/PlatformContext.h"
#include "tests/support/FakeSkinWindow.h"

namespace {

using namespace Orvel::AppEngine;  // NOLINT(google-build-using-namespace)

// A widget that is its own drawer: GetDrawer returns this, so one object fills both roles and the
// drawer lives exactly as long as the widget. Its size is fixed at 24 x 24, and the setters ignore
// what a skin or wrapper asks for.
class CDot : public ICustomWidget, public ICustomWidgetDrawer {
 public:
  ICustomWidgetDrawer* GetDrawer() override { return this; }
  int GetWidth() override { return 24; }
  int GetHeight() override { return 24; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  // The arc runs from 0 to 6.2832, about two pi, which closes the circle. With centre 12 and
  // radius 10 it spans 2 to 22, inside the 24 x 24 widget.
  void Draw(Orvel::Graphics::PlatformContext* context) override {
    cairo_t* cairo = Orvel::Graphics::GetCairoContext(context);
    cairo_set_source_rgb(cairo, 0.9, 0.5, 0.1);
    cairo_arc(cairo, 12, 12, 10, 0, 6.2832);
    cairo_fill(cairo);
  }
  bool IsOpaque() override { return true; }
  bool HitTest(int, int) override { return true; }
};

class CDotFactory : public ICustomWidgetFactory {
 public:
  // The attributes are ignored, so every DOT element gives an identical widget, allocated anew on
  // each call.
  ICustomWidget* Create(const Orvel::Containers::IConstNamedAttributes&) const override { return new CDot; }
};

std::string WriteSkin(const std::string& body) {
  // The process id keeps two runs at the same time from sharing a file. Within one process each
  // call truncates and reuses the same path, so a benchmark must be done with its skin before the
  // next one writes.
  const std::string path = "/tmp/orvel-bench-skincustom-" + std::to_string(getpid()) + ".xml";
  // The stream is a temporary that closes at the end of the statement, so the text is on file
  // before the path is handed to a parser.
  std::ofstream(path, std::ios::trunc) << "<SKIN>" << body << "</SKIN>";
  return path;
}

// A skin window stand-in reading one skin.
struct Reader {
  // The order matters: the later members take pointers to the earlier ones, and destruction in
  // reverse takes the factory down before the log, parser and window it points to.
  Orvel::CoreUtilities::CMemMessageLog log;
  CSkinParser parser{&log};
  OrvelTest::CFakeSkinWindow window{&log};
  CSkinUIFactory factory{&log, &parser, &window, nullptr};
  // DOT has to be registered before Parse meets the element, so the constructor does it for every
  // reader.
  Reader() { factory.RegisterCustomWidget("DOT", new CDotFactory, 1); }
};

// The skin is written once, outside the loop. Each iteration makes a new Reader, so its setup and
// teardown are timed along with the 500 elements.
void BM_Build500CustomWidgetSkin(benchmark::State& state) {
  std::string body = "<ROW>";
  for (int i = 0; i < 500; ++i) body += "<DOT/>";
  const std::string path = WriteSkin(body + "</ROW>");
  for (auto _ : state) {
    Reader reader;
    benchmark::DoNotOptimize(reader.factory.Parse(path.c_str()));
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_Build500CustomWidgetSkin)->Unit(benchmark::kMillisecond);

void BM_RedrawOneCustomWidget(benchmark::State& state) {
  CCustomWidgetWrapper wrapper(new CDot);
  wrapper.SetSize({24, 24});
  Orvel::Graphics::CDIBBitmap bitmap(Orvel::Core::C2DSize(24, 24), 32);
  Orvel::Graphics::PlatformContext* context = Orvel::Graphics::CreateBitmapDrawingContext(bitmap.GetPlatformBitmap());
  // Declared after the bitmap, so the surface is destroyed first, while the pixels it draws into
  // still exist.
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(Orvel::Graphics::CreateDrawSurface(context));
  for (auto _ : state) wrapper.GetGraphics()->Draw(*surface, nullptr);
  // The surface took over the context's reference.
}
BENCHMARK(BM_RedrawOneCustomWidget)->Unit(benchmark::kMicrosecond);

// A collection of one DOT per item in a row, grown from 0 to 64 items.
void BM_GrowCollectionTo64(benchmark::State& state) {
  const std::string path = WriteSkin("<ROW><DOT/></ROW>");
  for (auto _ : state) {
    state.PauseTiming();
    Reader reader;
    reader.factory.Parse(path.c_str());
    // The content is recorded the way a collection element records it.
    Orvel::CoreUtilities::CMemMessageLog log;
    CSkinParser recorder(&log);
    // The start and end of one DOT are fed in by hand between StartRecording and StopRecording,
    // which returns them as a template. StopRecording may also hand back attributes through kept;
    // they are deleted here, and a null is harmless.
    recorder.StartRecording(nullptr);
    Orvel::Containers::CNamedAttributes none;
    recorder.StartElement("DOT", none);
    recorder.EndElement("DOT");
    Orvel::Containers::CNamedAttributes* kept = nullptr;
    IParsedTemplate* content = recorder.StopRecording(kept);
    delete kept;
    CSkinUIElementsHandler::CHandlerState at;
    reader.factory.GetHandler().SaveState(at);
    auto* items = new CSkinUICollectionItemFactory(&reader.window.GetFakeSkinUI(), content, nullptr, at, recorder);
    // The recorded content names DOT, so the item factory needs the kinds registered with the
    // reader before the first item is made.
    items->SetCustomWidgetKinds(reader.factory.GetHandler().GetContext().GetCustomWidgetKinds());
    // Declared after reader and recorder, so the collection goes first, while the objects its item
    // factory was given still exist.
    CSkinCollection collection("bands");
    collection.SetItemFactory(items);
    state.ResumeTiming();
    // Only this one step from 0 to 64 items lies between resuming and pausing the timer; emptying
    // the collection is left out.
    collection.SetCount(64);
    state.PauseTiming();
    collection.SetCount(0);
    // The timer has to be running when an iteration ends, since the next one begins by pausing it.
    state.ResumeTiming();
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_GrowCollectionTo64)->Unit(benchmark::kMillisecond);

}  // namespace
