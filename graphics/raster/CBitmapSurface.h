#pragma once
// The drawing surface over a bitmap context. Its origin is the translation in pixels, and for the
// layouts cairo cannot draw (8, 16 and 24 bits) every cairo operation runs on a 32-bit stand-in
// filled from the pixels first and converted back after: grey = (R + 2G + B) >> 2 over black,
// 16 bits keep the top 5 bits of each colour.
#include "graphics/surface/CDrawSurface.h"

namespace Orvel::Graphics {

class CBitmapSurface : public CDrawSurface {
 public:
  // Takes over the caller's reference to a bitmap context.
  explicit CBitmapSurface(PlatformContext* context) : CDrawSurface(context) {}

  using CDrawSurface::DrawBitmap;
  using CDrawSurface::Translate;

  // The translation applied through Translate, in whole pixels.
  Core::C2DVector GetOrigin() const override;

  void DrawRectangle(const Core::C2DRectangle& rect) override;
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

 protected:
  // Runs a cairo operation, through the 32-bit stand-in when the context has one.
  template <class Operation>
  void ThroughCairo(Operation operation) {
    const bool shadowed = BeginShadow();
    operation();
    if (shadowed) EndShadow();
  }

  // Around writes straight into the pixels: cairo finishes its own drawing first and forgets what
  // it may have kept of the pixels afterwards.
  void BeginDirectAccess();
  void EndDirectAccess();

 private:
  bool BeginShadow();
  void EndShadow();
};

// A new surface for a bitmap context, owned by the caller and taking over the caller's reference:
// a rasterising surface for the 8, 16, 24 and 32-bit layouts, else a plain bitmap surface. Null
// for null and for contexts that do not draw into a bitmap.
IAdaptedDrawSurface* CreateBitmapSurface(PlatformContext* context);

}  // namespace Orvel::Graphics
