#pragma once
// Where a message box puts its parts, computed before its window exists: the box never grows beyond
// the screen, whatever its texts. Long texts wrap at spaces (or inside a word too long for a line);
// a body with more lines than fit is cut, its last shown line ending in "…".
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/C2DRectangle.h"
#include "core/geometry/C2DSize.h"
#include "gui/dialogs/CMessageBox.h"

namespace Orvel::Graphics {
class IFont;
}

namespace Orvel::GUI {

// Measures one line of valid UTF-8 text in one font.
class ITextMeasure {
 public:
  virtual int GetWidth(std::string_view text) const = 0;
  virtual int GetLineHeight() const = 0;
  virtual ~ITextMeasure() = default;
};

// Measures with pango in a font (kept by reference; it must outlive the measure).
class CFontTextMeasure : public ITextMeasure {
 public:
  explicit CFontTextMeasure(const Graphics::IFont& font);
  int GetWidth(std::string_view text) const override;
  int GetLineHeight() const override { return mLineHeight; }

 private:
  const Graphics::IFont& mFont;
  int mLineHeight;
};

// At most maxLines lines no wider than width; clipped tells whether text was left out. Line breaks in
// the text start new lines; other control characters show as spaces. The text must be valid UTF-8.
std::vector<std::string> WrapText(std::string_view text, int width, int maxLines, const ITextMeasure& measure,
                                  bool& clipped);

struct CMessageBoxLayout {
  Core::C2DSize size;  // the window's client area
  Core::C2DRectangle icon;
  Core::C2DRectangle headingRect;
  std::vector<std::string> headingLines;
  Core::C2DRectangle bodyRect;
  std::vector<std::string> bodyLines;
  bool bodyClipped = false;
  // In the model's button order: the first at the right, the others leftwards in one row.
  std::vector<Core::C2DRectangle> buttonRects;
  int lineHeight = 0;  // of the body; the heading uses its own measure's
};

// screen: the size of the screen the box shows on.
CMessageBoxLayout LayOutMessageBox(const CMessageBoxModel& model, const ITextMeasure& heading, const ITextMeasure& body,
                                   const Core::C2DSize& screen);

}  // namespace Orvel::GUI
