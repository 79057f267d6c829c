#pragma once
// The drawing surface over a drawing context (cairo underneath, text through pango).
#include <memory>
#include <vector>

#include "graphics/bitmaps/CBitmapAdapter.h"
#include "graphics/surface/IDrawSurface.h"

namespace Orvel::Graphics {

// The laid-out text a surface keeps between calls (graphics internals).
struct SurfaceText;

class CDrawSurface : public virtual IAdaptedDrawSurface {
 public:
  // Takes over the caller's reference to the context (which may be null: nothing is drawn).
  explicit CDrawSurface(PlatformContext* context);
  CDrawSurface(const CDrawSurface&) = delete;
  CDrawSurface& operator=(const CDrawSurface&) = delete;
  ~CDrawSurface() override;

  using IDrawSurface::DrawBitmap;
  using IDrawSurface::Translate;

  PlatformContext* GetPlatformContext() const override { return mContext; }
  void SetPenColor(const CRGBColor& color) override;
  void SetPenStyle(int style) override {}
  void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
  void DrawPolyline(const Core::C2DPoint* points, int count) override;
  void DrawPoint(const Core::C2DPoint& p) override;
  void DrawPoints(const Core::C2DPoint* points, int count) override;
  void DrawRectangle(const Core::C2DRectangle& rect) override;
  void DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) override;
  void DrawPolyline(const Core::C2DFloatPoint* points, int count) override;
  void DrawPoint(const Core::C2DFloatPoint& p) override;
  void DrawPoints(const Core::C2DFloatPoint* points, int count) override;
  void SetFillColor(const CRGBColor& color) override;
  void FillRectangle(const Core::C2DRectangle& rect) override;
  void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                 const Core::C2DSize& size) override;
  void DrawImageWithAlpha(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                          const Core::C2DSize& size, std::uint8_t alpha) override;
  void StretchImage(const IImage& image, const Core::C2DRectangle& source,
                    const Core::C2DRectangle& destination) override;
  void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                  const Core::C2DSize& size) override;
  void DrawBitmapWithAlpha(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                           const Core::C2DSize& size, std::uint8_t alpha) override;
  void StretchBitmap(const IBitmap& bitmap, const Core::C2DRectangle& source,
                     const Core::C2DRectangle& destination) override;
  void DrawLayer(const IDrawLayer& layer, const Core::C2DPoint& destination) override;
  void DrawLayerWithAlpha(const IDrawLayer& layer, const Core::C2DPoint& destination, std::uint8_t alpha) override;
  void StretchLayer(const IDrawLayer& layer, const Core::C2DRectangle& destination) override;
  void DrawText(const char* text, const Core::C2DPoint& p) override;
  void DrawTextInRect(const char* text, const Core::C2DRectangle& rect, const CTextFormat& format) override;
  void SetFont(const IFont& font) override;
  void SetTransparent(bool transparent) override { mTransparent = transparent; }
  Core::C2DSize GetTextExtent(const char* text) override;
  Core::C2DSize GetFormattedTextExtent(const char* text, const CTextFormat& format) override;
  void Translate(const Core::C2DVector& delta) override;
  // Minus the context's translation, rounded.
  Core::C2DVector GetOrigin() const override;
  Core::C2DRectangle GetClipRect() const override;
  void ClipToRect(const Core::C2DRectangle& rect) override;
  void SaveState() override;
  void RestoreState() override;
  IBitmap* GetBitmap() override;
  const IBitmap* GetBitmap() const override;
  PlatformContext* DetachPlatformContext() override;

  // The text's upright box: (ceil(width), ceil(ascent + descent)), leading not counted. (0, 0)
  // without a font or context, for null or invalid text.
  Core::C2DSize GetTextSize(const char* text);

  // For a surface kept from one paint to the next, after its saved states are all restored: starts the next paint
  // as a new surface over the context would (no font, default colours, transparent text, no path). False when the
  // context is broken and the surface is no longer fit to draw with.
  bool Refresh();

  CRGBColor GetPenColor() const { return mPen; }
  CRGBColor GetFillColor() const { return mFill; }

 private:
  struct Colors {
    CRGBColor pen;
    CRGBColor fill;
    bool clipIsBox;
  };

  // Paints the image's part (crop) scaled into destination, with the alpha.
  void PaintImage(PlatformImage* image, const Core::C2DRectangle& crop, const Core::C2DRectangle& destination,
                  std::uint8_t alpha);
  void DrawImagePart(PlatformImage* image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                     const Core::C2DSize& size, std::uint8_t alpha);
  void StretchImagePart(PlatformImage* image, const Core::C2DRectangle& source, const Core::C2DRectangle& destination,
                        std::uint8_t alpha);
  void StrokeSegment(double x1, double y1, double x2, double y2);
  // The laid-out line for the text with the current font, or null when there is nothing to draw.
  // wrapWidth 0: one line; below 0: the text's own lines; else lines broken at that width.
  // Several lines are aligned by hAlign (CTextFormat's values).
  SurfaceText* LayOut(const char* text, int wrapWidth = 0, int hAlign = 0);
  // Anti-aliasing of the context from the font's quality.
  void ApplyTextQuality();

  PlatformContext* mContext;
  mutable std::unique_ptr<CBitmapAdapter> mBitmap;
  CRGBColor mPen;
  CRGBColor mFill;
  std::vector<Colors> mSaved;
  std::unique_ptr<IFont> mFont;
  bool mTransparent = true;
  std::unique_ptr<SurfaceText> mLine;
  // Whether cairo's clip is known to be one box of whole device pixels, its extents: an opaque picture is then
  // copied into them without asking cairo for its list of clip rectangles, which costs allocations.
  bool mClipIsBox = false;
};

}  // namespace Orvel::Graphics
