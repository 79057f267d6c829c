#include "graphics/surface/CDrawSurface.h"

#include <cmath>

#include "graphics/surface/CairoBounds.h"
#include "graphics/surface/CairoContext.h"
#include "graphics/surface/PangoTextLine.h"
#include "graphics/surface/SurfaceMath.h"

namespace Orvel::Graphics {

using Core::C2DFloatPoint;
using Core::C2DPoint;
using Core::C2DRectangle;
using SurfaceMath::Component;
using SurfaceMath::TruncateToInt;

namespace {

void SetSource(cairo_t* cairo, const CRGBColor& color) {
  cairo_set_source_rgb(cairo, Component(color.red), Component(color.green), Component(color.blue));
}

bool IsFinite(const C2DFloatPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

CDrawSurface::CDrawSurface(PlatformContext* context)
    : mContext(context), mClipIsBox(context != nullptr && context->unclipped) {
  // What this surface leaves of the clip to the context's next user is not known.
  if (context != nullptr) context->unclipped = false;
}

CDrawSurface::~CDrawSurface() {
  if (mBitmap != nullptr) mBitmap->DetachPlatformBitmap();
  // The text layout goes before the context it was made for.
  mLine.reset();
  ReleasePlatformContext(mContext);
}

bool CDrawSurface::Refresh() {
  cairo_t* cairo = GetCairo(mContext);
  if (cairo == nullptr || !mSaved.empty() || cairo_status(cairo) != CAIRO_STATUS_SUCCESS) return false;
  cairo_new_path(cairo);
  mLine.reset();
  mFont.reset();
  mPen = CRGBColor{};
  mFill = CRGBColor{};
  mTransparent = true;
  return true;
}

void CDrawSurface::SetPenColor(const CRGBColor& color) {
  mPen = color;
}

void CDrawSurface::SetFillColor(const CRGBColor& color) {
  mFill = color;
}

void CDrawSurface::StrokeSegment(double x1, double y1, double x2, double y2) {
  cairo_t* cairo = GetCairo(mContext);
  // A pixel of margin keeps the ends of the 1-pixel-wide stroke that the clip still shows.
  if (cairo == nullptr || !CairoBounds::CutSegment(CairoBounds::ClipBox(cairo, 1.0), x1, y1, x2, y2)) return;
  SetSource(cairo, mPen);
  cairo_set_line_width(cairo, 1.0);
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
  cairo_new_path(cairo);
  cairo_move_to(cairo, x1, y1);
  cairo_line_to(cairo, x2, y2);
  cairo_stroke(cairo);
}

void CDrawSurface::DrawLine(const C2DPoint& from, const C2DPoint& to) {
  StrokeSegment(from.x + 0.5, from.y + 0.5, to.x + 0.5, to.y + 0.5);
}

void CDrawSurface::DrawLine(const C2DFloatPoint& from, const C2DFloatPoint& to) {
  if (!IsFinite(from) || !IsFinite(to)) return;
  StrokeSegment(from.x + 0.5, from.y + 0.5, to.x + 0.5, to.y + 0.5);
}

void CDrawSurface::DrawPolyline(const C2DPoint* points, int count) {
  if (points == nullptr) return;
  for (int i = 1; i < count; ++i) DrawLine(points[i - 1], points[i]);
}

void CDrawSurface::DrawPolyline(const C2DFloatPoint* points, int count) {
  if (points == nullptr) return;
  for (int i = 1; i < count; ++i) DrawLine(points[i - 1], points[i]);
}

void CDrawSurface::DrawPoint(const C2DPoint& p) {
  StrokeSegment(p.x + 1.0, p.y + 0.5, p.x + 0.5, p.y + 0.5);
}

void CDrawSurface::DrawPoint(const C2DFloatPoint& p) {
  if (!IsFinite(p)) return;
  StrokeSegment(p.x + 1.0, p.y + 0.5, p.x + 0.5, p.y + 0.5);
}

void CDrawSurface::DrawPoints(const C2DPoint* points, int count) {
  if (points == nullptr) return;
  for (int i = 0; i < count; ++i) DrawPoint(points[i]);
}

void CDrawSurface::DrawPoints(const C2DFloatPoint* points, int count) {
  if (points == nullptr) return;
  for (int i = 0; i < count; ++i) DrawPoint(points[i]);
}

void CDrawSurface::DrawRectangle(const C2DRectangle& rect) {
  if (rect.IsEmpty()) return;
  // Computed in double: the far edges of a rectangle near the int limits do not wrap.
  const double left = rect.x;
  const double top = rect.y;
  const double right = static_cast<double>(rect.GetRight() - 1);
  const double bottom = static_cast<double>(rect.GetBottom() - 1);
  StrokeSegment(left + 0.5, top + 0.5, right + 0.5, top + 0.5);
  StrokeSegment(right + 0.5, top + 0.5, right + 0.5, bottom + 0.5);
  StrokeSegment(right + 0.5, bottom + 0.5, left + 0.5, bottom + 0.5);
  StrokeSegment(left + 0.5, bottom + 0.5, left + 0.5, top + 0.5);
}

void CDrawSurface::FillRectangle(const C2DRectangle& rect) {
  cairo_t* cairo = GetCairo(mContext);
  if (cairo == nullptr || rect.IsEmpty()) return;
  double x = rect.x;
  double y = rect.y;
  double w = rect.width;
  double h = rect.height;
  if (!CairoBounds::CutRectangle(CairoBounds::ClipBox(cairo), x, y, w, h)) return;
  SetSource(cairo, mFill);
  cairo_new_path(cairo);
  cairo_rectangle(cairo, x, y, w, h);
  cairo_fill(cairo);
}

void CDrawSurface::Translate(const Core::C2DVector& delta) {
  cairo_t* cairo = GetCairo(mContext);
  if (cairo != nullptr) cairo_translate(cairo, delta.x, delta.y);
}

Core::C2DVector CDrawSurface::GetOrigin() const {
  cairo_t* cairo = GetCairo(mContext);
  if (cairo == nullptr) return {};
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  return {-TruncateToInt(matrix.x0 + 0.5), -TruncateToInt(matrix.y0 + 0.5)};
}

C2DRectangle CDrawSurface::GetClipRect() const {
  cairo_t* cairo = GetCairo(mContext);
  if (cairo == nullptr) return {};
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  cairo_clip_extents(cairo, &x1, &y1, &x2, &y2);
  return {TruncateToInt(x1), TruncateToInt(y1), TruncateToInt(x2 - x1 + 0.5), TruncateToInt(y2 - y1 + 0.5)};
}

void CDrawSurface::ClipToRect(const C2DRectangle& rect) {
  cairo_t* cairo = GetCairo(mContext);
  if (cairo == nullptr) return;
  double x = rect.x;
  double y = rect.y;
  double w = rect.width;
  double h = rect.height;
  cairo_new_path(cairo);
  // Normalised, so a rectangle given with a negative size clips to the same pixels.
  if (w < 0.0) {
    x += w;
    w = -w;
  }
  if (h < 0.0) {
    y += h;
    h = -h;
  }
  const CairoBounds::Box box = CairoBounds::ClipBox(cairo);
  // A rectangle holding the whole clip (its extents are rounded outward) leaves it as it is: a child's clip inside
  // a damaged part is most often that part again.
  if (x <= box.left && y <= box.top && x + w >= box.right && y + h >= box.bottom) return;
  if (!CairoBounds::CutRectangle(box, x, y, w, h)) {
    // Nothing of it is visible: clipped to nothing.
    x = y = w = h = 0.0;
  }
  // Whole pixels cut from one box of whole pixels leave one box.
  if (mClipIsBox) {
    double offsetX = 0.0;
    double offsetY = 0.0;
    cairo_surface_get_device_offset(cairo_get_target(cairo), &offsetX, &offsetY);
    mClipIsBox = OnWholePixels(cairo) && offsetX == 0.0 && offsetY == 0.0;
  }
  cairo_rectangle(cairo, x, y, w, h);
  cairo_clip(cairo);
}

void CDrawSurface::SaveState() {
  cairo_t* cairo = GetCairo(mContext);
  if (cairo == nullptr) return;
  cairo_save(cairo);
  // Room for a deep widget tree's nesting at once, not grown step by step on every paint.
  if (mSaved.capacity() == 0) mSaved.reserve(16);
  mSaved.push_back({mPen, mFill, mClipIsBox});
}

void CDrawSurface::RestoreState() {
  cairo_t* cairo = GetCairo(mContext);
  // cairo has no state to go back to without a save, and an unmatched restore would break the
  // context for good.
  if (cairo == nullptr || mSaved.empty()) return;
  cairo_restore(cairo);
  mPen = mSaved.back().pen;
  mFill = mSaved.back().fill;
  mClipIsBox = mSaved.back().clipIsBox;
  mSaved.pop_back();
}

IBitmap* CDrawSurface::GetBitmap() {
  PlatformBitmap* bitmap = GetContextBitmap(mContext);
  if (bitmap == nullptr || GetBitmapContextData(bitmap) == nullptr) return nullptr;
  if (mBitmap == nullptr) {
    mBitmap = std::make_unique<CBitmapAdapter>(bitmap);
  } else if (mBitmap->GetPlatformBitmap() != bitmap) {
    mBitmap->DetachPlatformBitmap();
    mBitmap->AttachPlatformBitmap(RetainBitmapContext(bitmap));
  }
  return mBitmap.get();
}

const IBitmap* CDrawSurface::GetBitmap() const {
  return const_cast<CDrawSurface*>(this)->GetBitmap();
}

PlatformContext* CDrawSurface::DetachPlatformContext() {
  if (mBitmap != nullptr) {
    mBitmap->DetachPlatformBitmap();
    mBitmap.reset();
  }
  mLine.reset();
  PlatformContext* context = mContext;
  mContext = nullptr;
  mSaved.clear();
  mClipIsBox = false;
  return context;
}

}  // namespace Orvel::Graphics
