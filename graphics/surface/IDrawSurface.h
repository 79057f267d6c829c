#pragma once
// Everything the editor paints goes through a drawing surface. Coordinates are user-space pixels
// of the surface's context, y down; lines run through pixel centres. Colours are opaque; alpha
// bytes run from 0 to 255 (opaque).
#include <cstdint>

#include "core/geometry/C2DPoint.h"
#include "core/geometry/C2DRectangle.h"
#include "core/geometry/C2DSize.h"
#include "graphics/bitmaps/CRGBColor.h"
#include "graphics/bitmaps/IBitmap.h"
#include "graphics/fonts/IFont.h"
#include "graphics/images/IImage.h"
#include "graphics/surface/CTextFormat.h"
#include "graphics/surface/PlatformContext.h"

namespace Orvel::Graphics {

class CLineRecording;

// An off-screen picture a surface can paint. Nothing in the system makes one yet; the handle is a
// platform image.
class IDrawLayer {
 public:
  virtual PlatformImage* GetPlatformLayer() const = 0;
  virtual Core::C2DSize GetSize() const = 0;
  virtual ~IDrawLayer() = default;
};

class IDrawSurface {
 public:
  enum { kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenDashDot = 3, kPenDashDotDot = 4 };

  // Null after the context was detached.
  virtual PlatformContext* GetPlatformContext() const = 0;
  // The pen draws lines, points and text.
  virtual void SetPenColor(const CRGBColor& color) = 0;
  // Accepted and ignored: lines are always solid and 1 pixel wide.
  virtual void SetPenStyle(int style) = 0;
  virtual void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) = 0;
  // Segments between consecutive points; nothing for fewer than 2.
  virtual void DrawPolyline(const Core::C2DPoint* points, int count) = 0;
  virtual void DrawPoint(const Core::C2DPoint& p) = 0;
  virtual void DrawPoints(const Core::C2DPoint* points, int count) = 0;
  // The border pixels of the rectangle; nothing for an empty one.
  virtual void DrawRectangle(const Core::C2DRectangle& rect) = 0;
  // Non-finite coordinates draw nothing.
  virtual void DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) = 0;
  virtual void DrawPolyline(const Core::C2DFloatPoint* points, int count) = 0;
  virtual void DrawPoint(const Core::C2DFloatPoint& p) = 0;
  virtual void DrawPoints(const Core::C2DFloatPoint* points, int count) = 0;
  // The lines between the points of each pair (ends[2i] to ends[2i + 1]), as DrawLine draws them one by one; count
  // is the number of lines.
  virtual void DrawLines(const Core::C2DPoint* ends, int count) {
    if (ends == nullptr) return;
    for (int i = 0; i < count; ++i) DrawLine(ends[2 * i], ends[2 * i + 1]);
  }
  virtual void DrawLines(const Core::C2DFloatPoint* ends, int count) {
    if (ends == nullptr) return;
    for (int i = 0; i < count; ++i) DrawLine(ends[2 * i], ends[2 * i + 1]);
  }
  // Surfaces that write lines straight into pixels: until EndRecording, the lines of DrawLine and DrawPolyline are
  // written into the recording (every pixel of the bitmap they reach, whatever the clip) and not onto the surface;
  // true. False, and nothing changes, elsewhere.
  virtual bool BeginRecording(CLineRecording& /*recording*/) { return false; }
  virtual void EndRecording() {}
  // Writes the recording's pixels inside the clip in the pen colour, as drawing its lines writes them; false, and
  // nothing written, when the surface cannot: it does not rasterise, or the recording was made at another origin
  // or over another size of bitmap.
  virtual bool DrawRecording(const CLineRecording& /*recording*/) { return false; }
  // What DrawLines(ends, count) gives in a clear 32-bit layer with the surface's origin and clip, that layer then
  // laid over the surface at opacity alpha as BlendLayerAndClear lays it, to the bit, without the layer; true.
  // False, and nothing drawn, where the surface cannot promise that (lines whose pixels may meet, a surface that
  // does not rasterise into 32 bits).
  virtual bool DrawFadedLines(const Core::C2DFloatPoint* /*ends*/, int /*count*/, std::uint8_t /*alpha*/) {
    return false;
  }
  virtual void SetFillColor(const CRGBColor& color) = 0;
  virtual void FillRectangle(const Core::C2DRectangle& rect) = 0;
  // The part (source, size) of the image with its top-left corner at destination. Where the part
  // reaches outside the image, what remains of it is scaled to size. Nothing for an empty size.
  virtual void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                         const Core::C2DSize& size) = 0;
  virtual void DrawImageWithAlpha(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                                  const Core::C2DSize& size, std::uint8_t alpha) = 0;
  // The source part scaled into the destination (bilinear, edges repeated); nothing when either
  // is empty.
  virtual void StretchImage(const IImage& image, const Core::C2DRectangle& source,
                            const Core::C2DRectangle& destination) = 0;
  // As the image forms, over the bitmap's pixels without copying them (32-bit bitmaps; other
  // layouts are copied first).
  virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                          const Core::C2DSize& size) = 0;
  virtual void DrawBitmapWithAlpha(const IBitmap& bitmap, const Core::C2DPoint& source,
                                   const Core::C2DPoint& destination, const Core::C2DSize& size,
                                   std::uint8_t alpha) = 0;
  virtual void StretchBitmap(const IBitmap& bitmap, const Core::C2DRectangle& source,
                             const Core::C2DRectangle& destination) = 0;
  virtual void DrawLayer(const IDrawLayer& layer, const Core::C2DPoint& destination) = 0;
  virtual void DrawLayerWithAlpha(const IDrawLayer& layer, const Core::C2DPoint& destination, std::uint8_t alpha) = 0;
  virtual void StretchLayer(const IDrawLayer& layer, const Core::C2DRectangle& destination) = 0;
  // One line of UTF-8 text with the top-left of its box at p, in the pen colour; the escapement is
  // ignored. Nothing without a font, for null or invalid text.
  virtual void DrawText(const char* text, const Core::C2DPoint& p) = 0;
  // The format's line or lines aligned in the rectangle and rotated by the font's escapement;
  // nothing without a font or for a non-finite escapement.
  virtual void DrawTextInRect(const char* text, const Core::C2DRectangle& rect, const CTextFormat& format) = 0;
  // Keeps a clone of the font; later changes of the caller's font do not reach the surface.
  virtual void SetFont(const IFont& font) = 0;
  // False: text first fills its box with the fill colour.
  virtual void SetTransparent(bool transparent) = 0;
  // The text's box; with an escapement, the box around the rotated one. (0, 0) without a font, for
  // null or invalid text and for a non-finite escapement.
  virtual Core::C2DSize GetTextExtent(const char* text) = 0;
  // The box of the format's line or lines, as GetTextExtent's.
  virtual Core::C2DSize GetFormattedTextExtent(const char* text, const CTextFormat& format) = 0;
  virtual void Translate(const Core::C2DVector& delta) = 0;
  virtual Core::C2DVector GetOrigin() const = 0;
  virtual Core::C2DRectangle GetClipRect() const = 0;
  virtual void ClipToRect(const Core::C2DRectangle& rect) = 0;
  // Saves the context's state with the pen and fill colours; the font and the transparent flag
  // are not saved. A restore without a save does nothing.
  virtual void SaveState() = 0;
  virtual void RestoreState() = 0;
  // The pixels of a bitmap context, owned by the surface; null for other contexts.
  virtual IBitmap* GetBitmap() = 0;
  virtual const IBitmap* GetBitmap() const = 0;
  virtual ~IDrawSurface() = default;

  // Names other parts of the framework use for the same operations.
  void DrawRealLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) { DrawLine(from, to); }
  void DrawRealPolyline(const Core::C2DFloatPoint* points, int count) { DrawPolyline(points, count); }
  void DrawRealPoints(const Core::C2DFloatPoint* points, int count) { DrawPoints(points, count); }
  void SetTextBackgroundTransparent(bool transparent) { SetTransparent(transparent); }
  void DrawBitmap(const IBitmap& bitmap, const Core::C2DRectangle& source, const Core::C2DRectangle& destination) {
    StretchBitmap(bitmap, source, destination);
  }
  void Translate(const Core::C2DPoint& delta) { Translate(Core::C2DVector(delta.x, delta.y)); }
};

class IAdaptedDrawSurface : public virtual IDrawSurface {
 public:
  // Hands the context and the surface's reference to it to the caller; the surface draws nothing
  // afterwards.
  virtual PlatformContext* DetachPlatformContext() = 0;
};

}  // namespace Orvel::Graphics
