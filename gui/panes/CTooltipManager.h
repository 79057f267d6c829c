#pragma once
// The tooltips of one top window: rectangles registered on views of its tree, each with the object
// that gives its text at the moment the tip is shown. When the pointer rests in a rectangle for the
// hover delay (read from the run loop's clock), the text is asked for and shown in a window of its own
// beside the pointer; moving out of the rectangle or pressing a button hides it. GUI thread only.
#include <cstdint>
#include <string>

#include "core/geometry/C2DRectangle.h"

namespace Orvel::Graphics {
class IDrawSurface;
}

namespace Orvel::GUI {

class CViewNode;

class ITooltipOwner {
 public:
  // The text for point (the view's coordinates); false for none.
  virtual bool GetTooltipText(const Core::C2DPoint& point, std::string& text) = 0;

 protected:
  virtual ~ITooltipOwner() = default;
};

namespace Tooltips {

constexpr std::uint64_t kHoverDelayNanoseconds = 700'000'000;

// The tag of the rectangle (the view's coordinates) on view, or -1 when the view is in no window.
std::int64_t AddRect(CViewNode* view, const Core::C2DRectangle& rect, ITooltipOwner* owner);
// Nothing for an unknown tag.
void RemoveRect(std::int64_t tag);
// The size of a tip showing text, and its drawing at the surface's origin (also for tools).
Core::C2DSize GetTipSize(const char* utf8);
void PaintTip(Graphics::IDrawSurface& surface, const Core::C2DSize& size, const char* utf8);

}  // namespace Tooltips

}  // namespace Orvel::GUI
