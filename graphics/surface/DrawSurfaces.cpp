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

Core::C2DSize MeasureText(const char* text, const CTextFormat& format, const IFont* font, IDrawSurface* surface) {
  std::unique_ptr<CDIBBitmap> scratchBitmap;
  std::unique_ptr<IAdaptedDrawSurface> scratch;
  if (surface == nullptr) {
    scratchBitmap = std::make_unique<CDIBBitmap>(Core::C2DSize(2, 2), 32);
    scratch.reset(CreateDrawSurface(CreateBitmapDrawingContext(scratchBitmap->GetPlatformBitmap())));
    if (scratch == nullptr) return {};
    surface = scratch.get();
  }
  surface->SaveState();
  if (font != nullptr) surface->SetFont(*font);
  const Core::C2DSize extent = surface->GetFormattedTextExtent(text, format);
  surface->RestoreState();
  return extent;
}

}  // namespace Orvel::Graphics
