// Decoding a 1024 x 1024 RGBA and a 256 x 256 palette PNG, the factory skins' art (every file the art tool drew,
// as an editor opening with a cold cache decodes its share), a 1024 x 1024 baseline and progressive JPEG, a hit in
// the image cache, and one Draw of a 60-character label abbreviated into 80 pixels.
#include <benchmark/benchmark.h>
#include <png.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/objects/CCaptureString.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/loading/ImageLoading.h"
#include "graphics/resources/CGraphicResourcesManager.h"
#include "graphics/surface/DrawSurfaces.h"
#include "graphics/text/CTextDrawer.h"
#include "tests/images/JpegFixtures.h"
#include "tests/images/PngFixtures.h"

namespace {

using namespace Orvel::Graphics;

// A picture of one colour with one odd pixel (compresses well: the figure is mostly inflate,
// row transformations and premultiplication).
std::string MakeFile(const std::string& folder, const char* name, int side, int colourType) {
  OrvelTest::PngSpec spec;
  spec.width = side;
  spec.height = side;
  spec.colourType = colourType;
  // A palette picture has one sample a pixel, the index, while RGBA has four.
  spec.pixel =
      colourType == PNG_COLOR_TYPE_PALETTE ? std::vector<unsigned>{3} : std::vector<unsigned>{200, 100, 50, 128};
  // Entry i is the colour (i, 255 - i, 7), so the pixel index 3 used above stands for (3, 252, 7).
  // All 256 entries are filled, three bytes each.
  if (colourType == PNG_COLOR_TYPE_PALETTE)
    for (int i = 0; i < 256; ++i) spec.palette.insert(spec.palette.end(), {std::uint8_t(i), std::uint8_t(255 - i), 7});
  // The odd pixel sits just past the middle: column and row 512 for a side of 1024.
  spec.oddX = side / 2;
  spec.oddY = side / 2;
  spec.oddPixel = colourType == PNG_COLOR_TYPE_PALETTE ? std::vector<unsigned>{9} : std::vector<unsigned>{1, 2, 3, 4};
  const std::string path = folder + "/" + name;
  OrvelTest::WritePng(path, spec);
  return path;
}

// The file is written once, before the timing starts. Each iteration then loads it from its path
// and releases the bitmap, so reading the file and freeing the pixels are part of the figure, and
// no decoded bitmap is kept from one iteration to the next.
void Decode(benchmark::State& state, int side, int colourType) {
  const std::string folder = OrvelTest::MakeTempFolder();
  const std::string path = MakeFile(folder, "bench.png", side, colourType);
  for (auto _ : state) {
    bool translucent = false;
    PlatformBitmap* context = LoadPNGFile(path.c_str(), translucent);
    benchmark::DoNotOptimize(context);
    ReleaseBitmapContext(context);
  }
  OrvelTest::RemoveFolder(folder);
}

void BM_DecodeRgba1024(benchmark::State& state) {
  Decode(state, 1024, PNG_COLOR_TYPE_RGB_ALPHA);
}
void BM_DecodeFactoryArt(benchmark::State& state) {
  std::vector<std::string> files;
  std::error_code failure;
  // With the error code passed in, a folder that can't be opened gives an empty range instead of
  // an exception, and the benchmark is then skipped below.
  for (const auto& entry : std::filesystem::directory_iterator(ORVEL_FACTORY_ART_DIR, failure))
    if (entry.path().extension() == ".png") files.push_back(entry.path().string());
  if (files.empty()) {
    state.SkipWithError("no factory art in this build");
    return;
  }
  // Summed over all iterations, not reset for each, because SetBytesProcessed takes the total of
  // the whole run.
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& file : files) {
      bool translucent = false;
      PlatformBitmap* context = LoadPNGFile(file.c_str(), translucent);
      // What is counted is the decoded bitmap, row bytes times height, not the size of the PNG
      // file. A file that fails to load adds nothing here, though the "files" counter still
      // includes it.
      if (context != nullptr)
        bytes += static_cast<std::int64_t>(GetBitmapContextRowBytes(context)) * GetBitmapContextSize(context).height;
      ReleaseBitmapContext(context);
    }
  }
  state.SetBytesProcessed(bytes);
  state.counters["files"] = static_cast<double>(files.size());
}
void BM_DecodePalette256(benchmark::State& state) {
  Decode(state, 256, PNG_COLOR_TYPE_PALETTE);
}

// Gradients with a fine texture, so the coefficients are not all zero (quality 100, no subsampling).
void DecodeJpeg(benchmark::State& state, OrvelTest::EJpegKind kind) {
  constexpr int kSide = 1024;
  std::vector<std::uint8_t> samples;
  // Three samples a pixel, 3,145,728 in all, reserved at once to spare the vector its regrowth.
  samples.reserve(static_cast<std::size_t>(kSide) * kSide * 3);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Dividing by 4 spreads the 1024 columns over 0 to 255, each value held for four pixels. The
      // next sample does the same down the rows.
      samples.push_back(static_cast<std::uint8_t>(x / 4));
      samples.push_back(static_cast<std::uint8_t>(y / 4));
      // The texture stays within 96 to 159 and changes at every pixel: in row 0, x = 9 gives 159
      // and x = 10 wraps to 102.
      samples.push_back(static_cast<std::uint8_t>((x * 7 + y * 13) % 64 + 96));
    }
  // Encoding is done once, outside the loop. Only loading the file and releasing its bitmap are
  // timed.
  const std::vector<std::uint8_t> file = OrvelTest::EncodeJpeg(kind, kSide, kSide, samples);
  const std::string folder = OrvelTest::MakeTempFolder();
  const std::string path = folder + "/bench.jpg";
  OrvelTest::WriteBytes(path, file);
  for (auto _ : state) {
    PlatformBitmap* context = LoadJPEGFile(path.c_str());
    benchmark::DoNotOptimize(context);
    ReleaseBitmapContext(context);
  }
  state.SetLabel(std::to_string(file.size() / 1024) + " KiB file");
  OrvelTest::RemoveFolder(folder);
}

void BM_DecodeJpegBaseline1024(benchmark::State& state) {
  DecodeJpeg(state, OrvelTest::EJpegKind::kBaseline);
}
void BM_DecodeJpegProgressive1024(benchmark::State& state) {
  DecodeJpeg(state, OrvelTest::EJpegKind::kProgressive);
}

void BM_CacheHit(benchmark::State& state) {
  const std::string folder = OrvelTest::MakeTempFolder();
  const std::string path = MakeFile(folder, "hit.png", 16, PNG_COLOR_TYPE_RGB_ALPHA);
  CGraphicResourcesManager cache;
  bool alpha = false;
  // The first request has to decode the file, so it is made before the loop; the timed requests
  // then repeat the same path on the same cache. The image returned is the caller's to delete,
  // here and in the loop, and that deletion is part of the figure.
  delete cache.GetImage(path.c_str(), alpha);
  for (auto _ : state) {
    ISharedImage* image = cache.GetImage(path.c_str(), alpha);
    benchmark::DoNotOptimize(image);
    delete image;
  }
  OrvelTest::RemoveFolder(folder);
}

void BM_DrawAbbreviated60Into80(benchmark::State& state) {
  Orvel::DataModel::Objects::CCaptureText text("Low Cut Frequency of the Second Band Filter in the Side Chain");
  CTextDrawer drawer(text);
  // With fitting off, the drawer keeps the 80 x 16 set next instead of growing to its text. The
  // label is far wider than that, so each Draw has to abbreviate it.
  drawer.SetFitToText(false);
  drawer.SetSize({80, 16});
  drawer.SetAbbreviationMode(CTextDrawer::kAbbreviate);
  CDIBBitmap bitmap({80, 16}, 32);
  std::unique_ptr<IAdaptedDrawSurface> surface(
      CreateDrawSurface(CreateBitmapDrawingContext(bitmap.GetPlatformBitmap())));
  for (auto _ : state) drawer.Draw(*surface, nullptr);
}

BENCHMARK(BM_DecodeRgba1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePalette256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFactoryArt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpegBaseline1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpegProgressive1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheHit);
BENCHMARK(BM_DrawAbbreviated60Into80)->Unit(benchmark::kMicrosecond);

}  // namespace
