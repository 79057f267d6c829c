/*
 * Builds the small pieces from which a dialog is laid out. A text is created as a child of a light
 * root, fitted to its font and measured, and then wrapped in a cell pinned to that measured size;
 * native and light widgets are wrapped the same way at a size the caller gives. A heading sends
 * one or two texts along this path and stacks them in a centred column. No state is kept between
 * calls.
 */
#include "plugin/editor/MIDISetupCells.h"

#include "graphics/drawers/SimpleDrawers.h"
#include "graphics/fonts/DefaultFonts.h"
#include "gui/layout/CWidgetLayoutCell.h"
#include "gui/light/CLightWidgetLayoutCell.h"
#include "gui/light/CLightWidgets.h"
#include "gui/light/ILightWidget.h"
#include "gui/native/ToolkitPalette.h"
#include "gui/widgets/IWidget.h"

namespace Orvel::Audio::Plugin::MIDISetupCells {

namespace {

constexpr int kFontHeight = 14;
constexpr int kBoldWeight = 700;

// Turns off both automatic dimensions so that the given size counts and not one worked out from
// the contents. Returning the cell in its own type lets creation and sizing share one expression.
template <class Cell>
Cell* Fixed(Cell* cell, const Core::C2DSize& size) {
  cell->SetAutoWidth(false);
  cell->SetAutoHeight(false);
  cell->SetFixedSize(size);
  return cell;
}

}  // namespace

CFonts::CFonts()
    : regular(Graphics::GetDefaultFont()), bold(Graphics::GetDefaultFont()), boldItalic(Graphics::GetDefaultFont()) {
  regular.SetHeight(kFontHeight);
  bold.SetHeight(kFontHeight);
  bold.SetWeight(kBoldWeight);
  boldItalic.SetHeight(kFontHeight);
  boldItalic.SetWeight(kBoldWeight);
  boldItalic.SetItalic(true);
}

GUI::ILightWidget* MakeBackgroundRoot() {
  return new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::CColorDrawer(GUI::Palette::kWindow, true), 1);
}

// The order matters: font and text go in before the fit, and the widget takes the drawer's size
// only after it.
GUI::LightWidgets::CTextLightWidget* AddText(GUI::ILightWidget& root, const char* text, const Graphics::IFont& font) {
  auto* widget = new GUI::LightWidgets::CTextLightWidget(true);
  root.AddChild(widget, 1);
  Graphics::CTextDrawer& drawer = widget->GetTextDrawer();
  drawer.SetFont(font);
  drawer.SetTextColor(GUI::Palette::kText);
  widget->GetText().SetValue(text);
  drawer.SetFitToText(true);
  drawer.FitToText();
  widget->SetSize(drawer.GetSize());
  return widget;
}

Layout::CGroupLayoutCell* WidgetCell(GUI::IWidget& widget, const Core::C2DSize& size) {
  widget.SetSize(size);
  auto* cell = Fixed(new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::kColumn), size);
  // Shown with its window: a dialog is laid out while its window is still hidden.
  cell->SetVisible(true);
  return cell;
}

Layout::CGroupLayoutCell* LightCell(GUI::ILightWidget& widget, const Core::C2DSize& size) {
  widget.SetSize(size);
  auto* cell = Fixed(new GUI::CLightWidgetLayoutCell(&widget, 0, 0, 0, Layout::kColumn), size);
  cell->SetVisible(true);
  return cell;
}

// Uses the size the drawer has now, so the text must already be fitted, as AddText leaves it.
Layout::CGroupLayoutCell* TextCell(GUI::LightWidgets::CTextLightWidget& text) {
  return LightCell(text, text.GetTextDrawer().GetSize());
}

Layout::CGroupLayoutCell* EmptyCell() {
  return Fixed(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kRow), Core::C2DSize(0, 0));
}

// A null bottom gives a heading of one line, while an empty string still adds a second row.
Layout::CGroupLayoutCell* HeadingCell(GUI::ILightWidget& root, const char* top, const Graphics::IFont& topFont,
                                      const char* bottom, const Graphics::IFont& bottomFont) {
  auto* column = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kColumn);
  Layout::CLayoutOptions centred;
  centred.SetHAlign(Core::Align::kHCenter);
  column->AddCell(TextCell(*AddText(root, top, topFont)), centred, 1);
  if (bottom != nullptr) column->AddCell(TextCell(*AddText(root, bottom, bottomFont)), centred, 1);
  return column;
}

}  // namespace Orvel::Audio::Plugin::MIDISetupCells
