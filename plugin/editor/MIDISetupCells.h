#pragma once
// What the MIDI settings pane and the control setup dialog lay out alike: their fonts, texts on the light root,
// two-line column headings and the cells that hold native and light widgets at a fixed size.
#include "core/geometry/C2DSize.h"
#include "graphics/fonts/CFont.h"
#include "gui/layout/CGroupLayoutCell.h"
#include "gui/light/CTextLightWidget.h"

namespace Orvel::GUI {
class IWidget;
class ILightWidget;
}  // namespace Orvel::GUI

namespace Orvel::Audio::Plugin::MIDISetupCells {

// The default font at height 14, regular, bold (weight 700) and bold italic.
struct CFonts {
  CFonts();
  Graphics::CFont regular;
  Graphics::CFont bold;
  Graphics::CFont boldItalic;
};

// A root light widget filled with the system's text background colour.
GUI::ILightWidget* MakeBackgroundRoot();
// A one-line text child of root (which owns it), in the system text colour, sized to its text.
GUI::LightWidgets::CTextLightWidget* AddText(GUI::ILightWidget& root, const char* text, const Graphics::IFont& font);
// Cells that keep their widget at size.
Layout::CGroupLayoutCell* WidgetCell(GUI::IWidget& widget, const Core::C2DSize& size);
Layout::CGroupLayoutCell* LightCell(GUI::ILightWidget& widget, const Core::C2DSize& size);
// A cell of the text's own size.
Layout::CGroupLayoutCell* TextCell(GUI::LightWidgets::CTextLightWidget& text);
// Takes no room: only the table's spacing shows.
Layout::CGroupLayoutCell* EmptyCell();
// A column of two texts without margins or spacing.
Layout::CGroupLayoutCell* HeadingCell(GUI::ILightWidget& root, const char* top, const Graphics::IFont& topFont,
                                      const char* bottom, const Graphics::IFont& bottomFont);

}  // namespace Orvel::Audio::Plugin::MIDISetupCells
