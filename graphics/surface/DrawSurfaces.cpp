#include "graphics/surface/DrawSurfaces.h"

#include <memory>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/raster/CBitmapSurface.h"
#include "graphics/surface/CDrawSurface.h"

namespace Orvel::Graphics {

IAdaptedDrawSurface* CreateDrawSurface(PlatformContext* context) {
  if (context == nullptr) return nullptr;
  if (GetContextBitmap(context) != nullptr) return CreateBitmapSurface(context);
  return new CDrawSurface(context);
}

namespace {

// Kept for the thread's life: a bitmap, a cairo and a pango context made for every text measured cost more than the
// measuring. The surface goes before its bitmap.
struct CScratchSurface {
  std::unique_ptr<CDIBBitmap> bitmap;
  std::unique_ptr<IAdaptedDrawSurface> surface;
};

thread_local CScratchSurface tScratch;

IAdaptedDrawSurface* ScratchSurface() {
  if (tScratch.surface == nullptr) {
    tScratch.bitmap = std::make_unique<CDIBBitmap>(Core::C2DSize(2, 2), 32);
    tScratch.surface.reset(CreateDrawSurface(CreateBitmapDrawingContext(tScratch.bitmap->GetPlatformBitmap())));
  }
  return tScratch.surface.get();
}

}  // namespace

Core::C2DSize MeasureText(const char* text, const CTextFormat& format, const IFont* font, IDrawSurface* surface) {
  if (surface == nullptr) {
    // A fresh surface has no font and measures nothing; the shared one keeps the last font it was given.
    if (font == nullptr) return {};
    surface = ScratchSurface();
    if (surface == nullptr) return {};
  }
  surface->SaveState();
  if (font != nullptr) surface->SetFont(*font);
  const Core::C2DSize extent = surface->GetFormattedTextExtent(text, format);
  surface->RestoreState();
  return extent;
}

}  // namespace Orvel::Graphics
