/*
 * Measures on a throwaway 1 x 1 surface, which is enough because nothing is drawn; tab widths and
 * tip sizes come from here.
 */
#include "gui/panes/PaneText.h"

#include <memory>
#include <string>

#include "graphics/bitmaps/BitmapContext.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/DrawSurfaces.h"
#include "graphics/surface/PlatformContext.h"
#include "gui/controls/ControlLook.h"

namespace Orvel::GUI::Panes {

Core::C2DSize MeasureControlText(const char* utf8) {
  const std::string text = ControlLook::MakeValidUtf8(utf8);
  Graphics::CDIBBitmap scratch(Core::C2DSize(1, 1), 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(
      Graphics::CreateDrawSurface(Graphics::CreateBitmapDrawingContext(scratch.GetPlatformBitmap())));
  // A rough guess without a surface, by bytes and not characters: "Tabs" gives 28 x 14.
  if (!surface) return Core::C2DSize(static_cast<int>(text.size()) * 7, 14);
  surface->SetFont(ControlLook::GetControlFont());
  return surface->GetTextExtent(text.c_str());
}

}  // namespace Orvel::GUI::Panes
