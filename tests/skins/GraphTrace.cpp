// graph-trace SHOT.png ART.png X Y W H [ROW...]: compares the rectangle at X,Y (W by H) of an editor's picture with
// the same rectangle of the panel's art and prints "trace: N pixels off the art" and the rows that hold them; the
// rows given (relative to Y) are left out, for the lines that widgets draw on purpose there. A pixel is off the art
// when one of its channels differs by more than 24. Exit status 0 when it compared, 2 for bad arguments or pictures.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

int Number(const char* text) {
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fputs("usage: graph-trace SHOT.png ART.png X Y W H [ROW...]\n", stderr);
    return 2;
  }
  cairo_surface_t* shot = cairo_image_surface_create_from_png(argv[1]);
  cairo_surface_t* art = cairo_image_surface_create_from_png(argv[2]);
  const int x0 = Number(argv[3]), y0 = Number(argv[4]), w = Number(argv[5]), h = Number(argv[6]);
  std::set<int> skipped;
  for (int i = 7; i < argc; ++i) skipped.insert(Number(argv[i]));
  auto fits = [&](cairo_surface_t* s) {
    return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(s) >= x0 + w &&
           cairo_image_surface_get_height(s) >= y0 + h && x0 >= 0 && y0 >= 0 && w > 0 && h > 0;
  };
  if (!fits(shot) || !fits(art)) {
    std::fprintf(stderr, "graph-trace: %s or %s gives no picture of that rectangle\n", argv[1], argv[2]);
    return 2;
  }
  const unsigned char* a = cairo_image_surface_get_data(shot);
  const unsigned char* b = cairo_image_surface_get_data(art);
  const int strideA = cairo_image_surface_get_stride(shot), strideB = cairo_image_surface_get_stride(art);
  long off = 0;
  std::printf("rows off the art:");
  for (int y = 0; y < h; ++y) {
    if (skipped.count(y) != 0) continue;
    int row = 0;
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = a + (y0 + y) * strideA + (x0 + x) * 4;
      const unsigned char* q = b + (y0 + y) * strideB + (x0 + x) * 4;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(p[c] - q[c]) > 24) {
          ++row;
          break;
        }
      }
    }
    if (row != 0) std::printf(" %d (%d)", y, row);
    off += row;
  }
  std::printf("\ntrace: %ld pixels off the art\n", off);
  cairo_surface_destroy(shot);
  cairo_surface_destroy(art);
  return 0;
}
