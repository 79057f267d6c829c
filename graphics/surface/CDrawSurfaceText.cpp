// Text of the drawing surface: one pango line per call, or several lines, in the pen colour.
#include <algorithm>
#include <cmath>

#include "graphics/surface/CDrawSurface.h"
#include "graphics/surface/CairoBounds.h"
#include "graphics/surface/CairoContext.h"
#include "graphics/surface/PangoTextLine.h"
#include "graphics/surface/SurfaceMath.h"

namespace Orvel::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using SurfaceMath::Component;
using SurfaceMath::TruncateToInt;

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Wider lines need no breaking, and pango's units (1/1024 px) must hold the width in an int.
constexpr int kMaxWrapWidth = 1 << 20;
// The layout width of text laid out in its own lines, unbroken.
constexpr int kUnwrappedLines = -1;

struct LineMetrics {
  double width = 0.0;
  double ascent = 0.0;
  double descent = 0.0;
  double inkHeight = 0.0;
};

// Brings the layout's context up to the cairo context's transformation and anti-aliasing.
void Synchronize(cairo_t* cairo, SurfaceText& line) {
  const cairo_antialias_t antialias =
      cairo_get_antialias(cairo) == CAIRO_ANTIALIAS_NONE ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT;
  if (antialias != line.antialias) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias);
    pango_cairo_context_set_font_options(line.context, options);
    cairo_font_options_destroy(options);
    line.antialias = antialias;
    line.synchronized = false;
  }
  // pango re-lays the text out after every update, even an unchanged one: only a new
  // transformation (or anti-aliasing) needs it.
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  if (!line.synchronized || matrix.xx != line.matrix.xx || matrix.yx != line.matrix.yx || matrix.xy != line.matrix.xy ||
      matrix.yy != line.matrix.yy || matrix.x0 != line.matrix.x0 || matrix.y0 != line.matrix.y0) {
    pango_cairo_update_context(cairo, line.context);
    line.matrix = matrix;
    line.synchronized = true;
  }
}

LineMetrics Measure(const SurfaceText& line) {
  PangoRectangle ink;
  PangoRectangle logical;
  pango_layout_get_extents(line.layout, &ink, &logical);
  LineMetrics metrics;
  metrics.width = static_cast<double>(logical.width) / PANGO_SCALE;
  metrics.ascent = static_cast<double>(pango_layout_get_baseline(line.layout) - logical.y) / PANGO_SCALE;
  metrics.descent = static_cast<double>(logical.height) / PANGO_SCALE - metrics.ascent;
  metrics.inkHeight = static_cast<double>(ink.height) / PANGO_SCALE;
  return metrics;
}

// The line with its baseline at the current point.
void ShowLine(cairo_t* cairo, const SurfaceText& line) {
  PangoLayoutLine* first = pango_layout_get_line_readonly(line.layout, 0);
  if (first != nullptr) pango_cairo_show_layout_line(cairo, first);
  cairo_new_path(cairo);
}

// The lines with the top-left of the layout's box at the current point.
void ShowLines(cairo_t* cairo, const SurfaceText& line) {
  pango_cairo_show_layout(cairo, line.layout);
  cairo_new_path(cairo);
}

// a = e x (1/180 as float) x pi, in float as the rotated boxes are specified.
float Radians(float degrees) {
  return degrees * (1.0f / 180.0f) * kPi;
}

PangoAlignment AlignmentOf(int hAlign) {
  if (hAlign == CTextFormat::kLeft) return PANGO_ALIGN_LEFT;
  if (hAlign == CTextFormat::kRight) return PANGO_ALIGN_RIGHT;
  return PANGO_ALIGN_CENTER;
}

// 0 one line, kUnwrappedLines the text's own lines, else the wrap width.
int WrapWidthOf(const CTextFormat& format) {
  if (format.Wraps()) return std::min(format.wrapWidth, kMaxWrapWidth);
  return (format.flags & CTextFormat::kOneLine) == 0 ? kUnwrappedLines : 0;
}

}  // namespace

SurfaceText* CDrawSurface::LayOut(const char* text, int wrapWidth, int hAlign) {
  cairo_t* cairo = GetCairo(mContext);
  if (cairo == nullptr || text == nullptr || mFont == nullptr) return nullptr;
  PlatformFont* font = mFont->GetNativeFont();
  if (font == nullptr || !g_utf8_validate(text, -1, nullptr)) return nullptr;
  if (mLine == nullptr) {
    auto line = std::make_unique<SurfaceText>();
    line->context = pango_cairo_create_context(cairo);
    line->layout = pango_layout_new(line->context);
    // One line: a line break in the text is drawn as a glyph, never wraps.
    pango_layout_set_single_paragraph_mode(line->layout, TRUE);
    mLine = std::move(line);
  }
  SurfaceText& line = *mLine;
  if (wrapWidth != line.wrapWidth) {
    pango_layout_set_single_paragraph_mode(line.layout, wrapWidth == 0 ? TRUE : FALSE);
    pango_layout_set_width(line.layout, wrapWidth > 0 ? wrapWidth * PANGO_SCALE : -1);
    pango_layout_set_wrap(line.layout, PANGO_WRAP_WORD_CHAR);
    line.wrapWidth = wrapWidth;
  }
  const PangoAlignment alignment = wrapWidth == 0 ? PANGO_ALIGN_LEFT : AlignmentOf(hAlign);
  if (alignment != line.alignment) {
    pango_layout_set_alignment(line.layout, alignment);
    line.alignment = alignment;
  }
  if (line.font != font) {
    pango_layout_set_font_description(line.layout, font->description);
    ReleasePlatformFont(line.font);
    line.font = RetainPlatformFont(font);
  }
  const bool underline = mFont->IsUnderline();
  if (!line.hasText || underline != line.underline) {
    PangoAttrList* attributes = pango_attr_list_new();
    if (underline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(line.layout, attributes);
    pango_attr_list_unref(attributes);
    line.underline = underline;
  }
  if (!line.hasText || line.text != text) {
    line.text = text;
    pango_layout_set_text(line.layout, text, -1);
    line.hasText = true;
  }
  return &line;
}

void CDrawSurface::ApplyTextQuality() {
  const bool aliased = mFont->GetQuality() == IFontDescription::kQualityNoAntiAlias;
  cairo_set_antialias(GetCairo(mContext), aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
}

void CDrawSurface::SetFont(const IFont& font) {
  // Made now, so a shared font's cache entry exists before the clone asks for it.
  font.GetNativeFont();
  mFont.reset(font.Clone());
}

C2DSize CDrawSurface::GetTextSize(const char* text) {
  SurfaceText* line = LayOut(text);
  if (line == nullptr) return {};
  Synchronize(GetCairo(mContext), *line);
  const LineMetrics metrics = Measure(*line);
  return {TruncateToInt(std::ceil(metrics.width)), TruncateToInt(std::ceil(metrics.ascent + metrics.descent))};
}

C2DSize CDrawSurface::GetTextExtent(const char* text) {
  const C2DSize size = GetTextSize(text);
  if (mFont == nullptr) return size;
  const float escapement = mFont->GetEscapement();
  if (escapement == 0.0f) return size;
  if (!std::isfinite(escapement)) return {};
  const float a = Radians(escapement);
  const float c = std::fabs(std::cos(a));
  const float s = std::fabs(std::sin(a));
  return {TruncateToInt(size.width * c + size.height * s + 0.5), TruncateToInt(size.width * s + size.height * c + 0.5)};
}

C2DSize CDrawSurface::GetFormattedTextExtent(const char* text, const CTextFormat& format) {
  const int wrapWidth = WrapWidthOf(format);
  if (wrapWidth == 0) return GetTextExtent(text);
  SurfaceText* lines = LayOut(text, wrapWidth, format.hAlign);
  if (lines == nullptr) return {};
  Synchronize(GetCairo(mContext), *lines);
  const LineMetrics metrics = Measure(*lines);
  const C2DSize size(TruncateToInt(std::ceil(metrics.width)),
                     TruncateToInt(std::ceil(metrics.ascent + metrics.descent)));
  const float escapement = mFont->GetEscapement();
  if (escapement == 0.0f) return size;
  if (!std::isfinite(escapement)) return {};
  const float a = Radians(escapement);
  const float c = std::fabs(std::cos(a));
  const float s = std::fabs(std::sin(a));
  return {TruncateToInt(size.width * c + size.height * s + 0.5), TruncateToInt(size.width * s + size.height * c + 0.5)};
}

void CDrawSurface::DrawText(const char* text, const C2DPoint& p) {
  SurfaceText* line = LayOut(text);
  if (line == nullptr) return;
  cairo_t* cairo = GetCairo(mContext);
  // The setting stays on the context afterwards, as drawers expect.
  ApplyTextQuality();
  Synchronize(cairo, *line);
  const LineMetrics metrics = Measure(*line);
  const C2DRectangle box(p.x, p.y, TruncateToInt(std::ceil(metrics.width)),
                         TruncateToInt(std::ceil(metrics.ascent + metrics.descent)));
  double x = box.x;
  double y = box.y;
  double w = std::max(box.width, 1);
  double h = std::max(box.height, 1);
  if (!CairoBounds::CutRectangle(CairoBounds::ClipBox(cairo, 1.0), x, y, w, h)) return;
  if (!mTransparent) FillRectangle(box);
  cairo_set_source_rgb(cairo, Component(mPen.red), Component(mPen.green), Component(mPen.blue));
  cairo_new_path(cairo);
  cairo_move_to(cairo, p.x, p.y + metrics.ascent);
  ShowLine(cairo, *line);
}

void CDrawSurface::DrawTextInRect(const char* text, const C2DRectangle& rect, const CTextFormat& format) {
  const int wrapWidth = WrapWidthOf(format);
  SurfaceText* line = LayOut(text, wrapWidth, format.hAlign);
  if (line == nullptr) return;
  const float escapement = mFont->GetEscapement();
  // A rotation by a non-finite angle would put the context into its error state for good.
  if (!std::isfinite(escapement)) return;
  cairo_t* cairo = GetCairo(mContext);
  if (!mTransparent) FillRectangle(rect);

  cairo_save(cairo);
  ApplyTextQuality();
  Synchronize(cairo, *line);
  const LineMetrics metrics = Measure(*line);
  const double width = rect.width;
  const double height = rect.height;
  cairo_translate(cairo, rect.x, rect.y);
  // The upright box whose rotation fits the rectangle.
  double innerWidth = width;
  double innerHeight = height;
  if (escapement != 0.0f) {
    const float a = Radians(escapement);
    const float c = std::fabs(std::cos(a));
    const float s = std::fabs(std::sin(a));
    if (std::fabs(c - s) >= 1e-6f) {
      const double d = static_cast<double>(c) * c - static_cast<double>(s) * s;
      innerWidth = (c * width - s * height) / d;
      innerHeight = (c * height - s * width) / d;
    } else {
      // At 45 degrees (and its like) the box is not determined by the rectangle: the text's ink
      // height decides.
      innerHeight = metrics.inkHeight;
      innerWidth = height / c - innerHeight;
    }
    const float turn = std::fmod(escapement + 360.0f, 360.0f);
    if (turn <= 90.0f) {
      cairo_translate(cairo, 0.0, s * innerWidth);
    } else if (turn <= 180.0f) {
      cairo_translate(cairo, c * innerWidth, height);
    } else if (turn <= 270.0f) {
      cairo_translate(cairo, width, height - s * innerWidth);
    } else {
      cairo_translate(cairo, width - c * innerWidth, 0.0);
    }
    cairo_rotate(cairo, escapement * -(1.0f / 180.0f) * kPi);
  }

  double y;
  if (format.vAlign == CTextFormat::kTop) {
    y = metrics.ascent;
  } else if (format.vAlign == CTextFormat::kBottom) {
    y = innerHeight - metrics.descent;
  } else {
    y = (innerHeight - metrics.ascent - metrics.descent) * 0.5 + metrics.ascent;
  }
  // Lines are aligned by pango inside a box of the wrap width (or of the widest line); the box is
  // aligned as a line is.
  const double boxWidth = wrapWidth > 0 ? wrapWidth : metrics.width;
  double x;
  if (format.hAlign == CTextFormat::kLeft) {
    x = 0.0;
  } else if (format.hAlign == CTextFormat::kRight) {
    x = innerWidth - boxWidth;
  } else {
    x = (innerWidth - boxWidth) * 0.5;
  }
  // A line placed millions of pixels away is not visible anyway, and cairo could not hold it.
  if (CairoBounds::IsNearTarget(cairo, x, y)) {
    Synchronize(cairo, *line);
    cairo_set_source_rgb(cairo, Component(mPen.red), Component(mPen.green), Component(mPen.blue));
    cairo_new_path(cairo);
    if (wrapWidth == 0) {
      cairo_move_to(cairo, x, y);
      ShowLine(cairo, *line);
    } else {
      // y is the first baseline; the layout is placed by its top.
      cairo_move_to(cairo, x, y - metrics.ascent);
      ShowLines(cairo, *line);
    }
  }
  cairo_restore(cairo);
}

}  // namespace Orvel::Graphics
