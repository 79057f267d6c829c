// render-text OUT.png TEXT HEIGHT: draws the text with the "Sans" font of HEIGHT pixels in a box for
// each of the nine alignments, one row per escapement (0, 45 and 90 degrees), and writes the
// picture as a PNG to look at. With --width N --fit truncate|abbreviate it draws the text as a
// label N pixels wide instead, shortened to fit, under a framed box of that width. Exit status 2
// for bad arguments, 1 when the file cannot be written.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <cstring>
#include "datamodel/objects/CCaptureString.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/fonts/CFont.h"
#include "graphics/fonts/FontConversion.h"
#include "graphics/surface/DrawSurfaces.h"
#include "graphics/text/CTextDrawer.h"
#include "tools/common/BitmapPng.h"
#include "tools/common/ToolUsage.h"

namespace {

using namespace Orvel::Graphics;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;

// In degrees, one for each row of the picture.
constexpr float kEscapements[] = {0.0f, 45.0f, 90.0f};
// The space around the picture's edge and between boxes; kPadding below is the room inside a box
// on each side of the text.
constexpr int kMargin = 10;
constexpr int kPadding = 16;

// Accepts a whole decimal number from 1 to kMaxFontHeight and leaves height alone otherwise. An
// empty string fails because end stays at text, "12px" because end stops at the p.
bool ParseHeight(const char* text, int& height) {
  // strtol reports overflow through errno but does not clear it on success, so an older error
  // would look like a failure.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 1 || value > kMaxFontHeight) return false;
  height = static_cast<int>(value);
  return true;
}

// Makes the same checks as ParseHeight. The lower limit of 1 lets main use 0 for a width that was
// not given.
bool ParseWidth(const char* text, int& width) {
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 1 || value > 4000) return false;
  width = static_cast<int>(value);
  return true;
}

// The label of the given width, shortened by the drawer, inside a frame of that width.
int RenderLabel(const char* out, const char* text, const CFont& font, int labelWidth, int mode) {
  // Declared before the drawer that is built on it, so it outlives the drawer.
  Orvel::DataModel::Objects::CCaptureText value(text);
  CTextDrawer drawer(value);
  drawer.SetFont(font);
  drawer.SetFitToText(false, true);
  // The height is the one the drawer reports itself, so the font has to be set before this line.
  drawer.SetSize({labelWidth, drawer.GetSize().height});
  drawer.SetAbbreviationMode(mode);
  drawer.SetBackgroundColor({255, 255, 255});
  // Read back from the drawer once it is set up. A label of 100x20 gives a bitmap of 120x40 with
  // the margins.
  const C2DSize label = drawer.GetSize();
  CDIBBitmap bitmap(C2DSize(label.width + 2 * kMargin, label.height + 2 * kMargin), 32);
  std::unique_ptr<IAdaptedDrawSurface> surface(
      CreateDrawSurface(CreateBitmapDrawingContext(bitmap.GetPlatformBitmap())));
  if (surface == nullptr) {
    std::fputs("render-text: the picture is too large\n", stderr);
    return 2;
  }
  surface->SetFillColor({255, 255, 255});
  surface->FillRectangle({0, 0, bitmap.GetSize().width, bitmap.GetSize().height});
  surface->SetPenColor({170, 170, 200});
  // The frame starts one pixel outside the label and is two pixels larger each way, so it
  // surrounds the label's area instead of covering its edge.
  surface->DrawRectangle({{kMargin - 1, kMargin - 1}, C2DSize(label.width + 2, label.height + 2)});
  // The drawer draws from its own origin, which this moves to the inner corner of the margin.
  surface->Translate(Orvel::Core::C2DVector(kMargin, kMargin));
  drawer.Draw(*surface, nullptr);
  // Ends the drawing on the bitmap before its pixels are read for the PNG.
  surface.reset();
  if (!Orvel::Tools::WriteBitmapPng(bitmap, out, "render-text")) {
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage =
      "usage: render-text OUT.png TEXT HEIGHT [--width N --fit truncate|abbreviate] (HEIGHT in pixels, 1.." +
      std::to_string(kMaxFontHeight) + "; N 1..4000)\n";
  if (OrvelTools::AnswerHelp(argc, argv, usage.c_str())) return 0;
  int height = 0;
  int labelWidth = 0;
  int mode = -1;
  bool good = argc >= 4 && ParseHeight(argv[3], height);
  // Options come as name and value pairs in either order, and a repeated one replaces the earlier
  // value. A name without a value fails the check below.
  for (int i = 4; good && i < argc; i += 2) {
    if (i + 1 >= argc) {
      good = false;
    } else if (std::strcmp(argv[i], "--width") == 0) {
      good = ParseWidth(argv[i + 1], labelWidth);
    } else if (std::strcmp(argv[i], "--fit") == 0) {
      // An unknown word gives -1, the same as no --fit, and is rejected at once.
      mode = std::strcmp(argv[i + 1], "truncate") == 0     ? CTextDrawer::kTruncate
             : std::strcmp(argv[i + 1], "abbreviate") == 0 ? CTextDrawer::kAbbreviate
                                                           : -1;
      good = mode >= 0;
    } else {
      good = false;
    }
  }
  // The two options go together: --width 200 alone makes this true != false and is refused.
  if (good && (labelWidth > 0) != (mode >= 0)) good = false;
  if (!good) {
    std::fputs(usage.c_str(), stderr);
    return 2;
  }
  const char* text = argv[2];
  CFont font;
  font.SetFaceName("Sans");
  font.SetHeight(height);
  if (labelWidth > 0) return RenderLabel(argv[1], text, font, labelWidth, mode);

  // Each row's boxes leave room around the rotated text.
  C2DSize boxes[3];
  int width = 0;
  int total = kMargin;
  // The first pass only measures, since the bitmap needs its full size before anything is drawn.
  for (int row = 0; row < 3; ++row) {
    // Set before measuring, so that the extent is that of the rotated text.
    font.SetEscapement(kEscapements[row]);
    const C2DSize extent = MeasureText(text, CTextFormat(), &font);
    if (extent.width <= 0) {
      std::fputs("render-text: nothing to draw (empty text, or not UTF-8)\n", stderr);
      return 2;
    }
    boxes[row] = {extent.width + 2 * kPadding, extent.height + 2 * kPadding};
    // The widest row decides the width, while the heights add up. An extent of 100x20 gives a box
    // of 132x52, a width of 3 * 142 + 10 = 436 and 3 * 62 = 186 more in height.
    width = std::max(width, 3 * (boxes[row].width + kMargin) + kMargin);
    total += 3 * (boxes[row].height + kMargin);
  }

  CDIBBitmap bitmap(C2DSize(width, total), 32);
  std::unique_ptr<IAdaptedDrawSurface> surface(
      CreateDrawSurface(CreateBitmapDrawingContext(bitmap.GetPlatformBitmap())));
  if (surface == nullptr) {
    std::fputs("render-text: the picture is too large\n", stderr);
    return 2;
  }
  surface->SetFillColor({255, 255, 255});
  surface->FillRectangle({0, 0, width, total});
  int y = kMargin;
  // Repeats the order and steps of the measuring pass, so the boxes fill exactly the size computed
  // there.
  for (int row = 0; row < 3; ++row) {
    font.SetEscapement(kEscapements[row]);
    surface->SetFont(font);
    // The loop counters serve directly as alignment values: v changes down the picture and h
    // across it.
    for (int v = 0; v < 3; ++v) {
      int x = kMargin;
      for (int h = 0; h < 3; ++h) {
        const C2DRectangle box({x, y}, boxes[row]);
        surface->SetPenColor({170, 170, 200});
        surface->DrawRectangle(box);
        CTextFormat format;
        format.vAlign = v;
        format.hAlign = h;
        // The frame left its pale colour in the pen, so black is set again before each text.
        surface->SetPenColor({0, 0, 0});
        surface->DrawTextInRect(text, box, format);
        x += boxes[row].width + kMargin;
      }
      y += boxes[row].height + kMargin;
    }
  }
  surface.reset();
  if (!Orvel::Tools::WriteBitmapPng(bitmap, argv[1], "render-text")) {
    return 1;
  }
  return 0;
}
