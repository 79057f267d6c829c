#include "graphics/surface/DrawSurfaces.h"

#include <memory>
#include <mutex>
#include <vector>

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

// Kept per thread until the library unloads: a bitmap, a cairo and a pango context made for every text measured
// cost more than the measuring. The surface goes before its bitmap. Owned by a list of the library's, not by a
// thread-local object: one with a destructor would keep the library loaded after the host's dlclose for as long
// as the thread lives, and destroy it among the process's exit handlers, after the libraries it uses.
struct CScratchSurface {
  std::unique_ptr<CDIBBitmap> bitmap;
  std::unique_ptr<IAdaptedDrawSurface> surface;
};

struct CScratchSurfaces {
  std::mutex lock;
  std::vector<std::unique_ptr<CScratchSurface>> all;
};

CScratchSurfaces& AllScratchSurfaces() {
  static CScratchSurfaces surfaces;
  return surfaces;
}

thread_local CScratchSurface* tScratch = nullptr;

IAdaptedDrawSurface* ScratchSurface() {
  if (tScratch == nullptr) {
    auto made = std::make_unique<CScratchSurface>();
    made->bitmap = std::make_unique<CDIBBitmap>(Core::C2DSize(2, 2), 32);
    made->surface.reset(CreateDrawSurface(CreateBitmapDrawingContext(made->bitmap->GetPlatformBitmap())));
    CScratchSurfaces& surfaces = AllScratchSurfaces();
    const std::lock_guard<std::mutex> lock(surfaces.lock);
    tScratch = made.get();
    surfaces.all.push_back(std::move(made));
  }
  return tScratch->surface.get();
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
