// knob-strip OUT.png: a film strip of 31 frames, 64 x 64 each, top to bottom, of a knob whose pointer turns from
// 7 to 5 o'clock; the test skins' knob.
#include <cairo.h>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: knob-strip OUT.png\n", stderr);
    return 2;
  }
  constexpr int kSize = 64, kFrames = 31;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize * kFrames);
  cairo_t* cr = cairo_create(surface);
  for (int i = 0; i < kFrames; ++i) {
    const double cx = kSize / 2.0, cy = kSize * i + kSize / 2.0;
    cairo_arc(cr, cx, cy, 26, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.30, 0.34, 0.40);
    cairo_fill(cr);
    const double angle = (0.75 + 1.5 * i / (kFrames - 1)) * M_PI;
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.95, 0.65, 0.20);
    cairo_move_to(cr, cx + 8 * std::cos(angle), cy + 8 * std::sin(angle));
    cairo_line_to(cr, cx + 22 * std::cos(angle), cy + 22 * std::sin(angle));
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, argv[1]) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok ? 0 : 1;
}
