// png-probe FILE.png [OUT.png]: decodes the file as the image cache does and prints
// "W H alpha=<0|1> px00=B,G,R,A" (premultiplied bytes of the top-left pixel); with OUT.png, writes
// the decoded picture there to look at. Exit status 1 when the file gives no picture or OUT cannot
// be written, 2 for bad arguments.
#include <cairo.h>

#include <cstdio>

#include "graphics/loading/ImageLoading.h"
#include "tools/common/ToolUsage.h"

constexpr char kUsage[] = "usage: png-probe FILE.png [OUT.png]\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  using namespace Orvel::Graphics;
  if (argc != 2 && argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  bool translucent = false;
  PlatformBitmap* context = LoadPNGFile(argv[1], translucent);
  if (context == nullptr) {
    std::fprintf(stderr, "png-probe: %s gives no picture\n", argv[1]);
    return 1;
  }
  const Orvel::Core::C2DSize size = GetBitmapContextSize(context);
  const std::uint8_t* pixel = GetBitmapContextData(context);
  std::printf("%d %d alpha=%d px00=%d,%d,%d,%d\n", size.width, size.height, translucent ? 1 : 0, pixel[0], pixel[1],
              pixel[2], pixel[3]);
  int status = 0;
  if (argc == 3) {
    cairo_surface_t* image =
        cairo_image_surface_create_for_data(GetBitmapContextData(context), CAIRO_FORMAT_ARGB32, size.width, size.height,
                                            static_cast<int>(GetBitmapContextRowBytes(context)));
    if (cairo_surface_write_to_png(image, argv[2]) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "png-probe: cannot write %s\n", argv[2]);
      status = 1;
    }
    cairo_surface_destroy(image);
  }
  ReleaseBitmapContext(context);
  return status;
}
