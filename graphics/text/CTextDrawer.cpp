/*
 * Paints the text of an observable string and, where asked to, keeps the drawer's size equal to
 * the measured text. The source's change event reaches OnTextChanged, which asks for a redraw and
 * measures again through FitToText; the font and alignment setters do the same. Drawing and
 * measuring both get their format from FormatFor, so lines break at the same width in each.
 */
#include "graphics/text/CTextDrawer.h"

#include <string>

#include "graphics/fonts/DefaultFonts.h"
#include "graphics/surface/DrawSurfaces.h"
#include "graphics/surface/IDrawSurface.h"
#include "graphics/text/AbbreviateText.h"

namespace Orvel::Graphics {

namespace {

CTextFormat InitialFormat() {
  CTextFormat format;
  format.flags = CTextFormat::kOneLine;
  format.vAlign = CTextFormat::kVCenter;
  format.hAlign = CTextFormat::kHCenter;
  return format;
}

}  // namespace

CTextDrawer::CTextDrawer(TextSource& source)
    : mSource(source),
      mFont(GetDefaultSharedFont().Clone()),
      mFormat(InitialFormat()),
      mTextChanged(this, &CTextDrawer::OnTextChanged) {
  // The source is given a pointer to the member command, so the destructor has to take it out
  // again. Both fit flags start true, so FitToText then gives the drawer its first size.
  mSource.GetValueChangedEvent().AddListener(&mTextChanged);
  FitToText();
}

CTextDrawer::~CTextDrawer() {
  mSource.GetValueChangedEvent().RemoveAllListener(&mTextChanged);
}

void CTextDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* /*region*/) {
  surface.SaveState();
  surface.SetPenColor(mTextColor);
  surface.SetTransparent(mTransparent);
  surface.SetFont(*mFont);
  const Core::C2DSize size = GetSize();
  const Core::C2DRectangle area(Core::C2DPoint(), size);
  if (!mTransparent) {
    surface.SetFillColor(mBackgroundColor);
    surface.FillRectangle(area);
  }
  const char* text = mSource.GetValue();
  const CTextFormat format = FormatFor(mFitWidth ? 0 : size.width);
  std::string shortened;
  // Only one line is shortened to fit: lines keep their words.
  const bool oneLine = (format.flags & CTextFormat::kOneLine) != 0 && !format.Wraps();
  if (text != nullptr && oneLine && (mAbbreviationMode == kTruncate || mAbbreviationMode == kAbbreviate) &&
      surface.GetTextExtent(text).width > size.width) {
    // shortened is declared outside this block because text points into it until DrawTextInRect
    // returns.
    shortened = FitTextToWidth(surface, text, size.width, mAbbreviationMode == kAbbreviate);
    text = shortened.c_str();
  }
  surface.DrawTextInRect(text, area, format);
  surface.RestoreState();
}

bool CTextDrawer::HitTest(const Core::C2DPoint& /*point*/) {
  return true;
}

void CTextDrawer::SetTextColor(const CRGBColor& color) {
  if (color == mTextColor) return;
  mTextColor = color;
  NotifyRedraw();
}

void CTextDrawer::SetBackgroundColor(const CRGBColor& color) {
  if (color == mBackgroundColor) return;
  mBackgroundColor = color;
  NotifyRedraw();
}

void CTextDrawer::SetTransparent(bool transparent) {
  if (transparent == mTransparent) return;
  mTransparent = transparent;
  NotifyRedraw();
}

void CTextDrawer::SetAbbreviationMode(int mode) {
  if (mode == mAbbreviationMode) return;
  mAbbreviationMode = mode;
  NotifyRedraw();
}

void CTextDrawer::SetTextAlignment(const CTextFormat& format) {
  mFormat = format;
  NotifyRedraw();
  FitToText();
}

void CTextDrawer::SetFont(const IFont& font) {
  mFont.reset(font.Clone());
  NotifyRedraw();
  FitToText();
}

// Switching both off leaves the drawer at its present size.
void CTextDrawer::SetFitToText(bool fitWidth, bool fitHeight) {
  if (fitWidth == mFitWidth && fitHeight == mFitHeight) return;
  mFitWidth = fitWidth;
  mFitHeight = fitHeight;
  FitToText();
}

void CTextDrawer::SetFitToText(bool fit) {
  SetFitToText(fit, fit);
}

void CTextDrawer::FitToText() {
  if (!mFitWidth && !mFitHeight) return;
  const Core::C2DSize current = GetSize();
  // If only the height follows the text, a drawer 100 wide with word break is measured wrapped at
  // 100 and keeps that width; if the width follows, 0 is passed and the text is not wrapped.
  const Core::C2DSize measured = MeasureText(mSource.GetValue(), FormatFor(mFitWidth ? 0 : current.width), mFont.get());
  SetSize(Core::C2DSize(mFitWidth ? measured.width : current.width, mFitHeight ? measured.height : current.height));
}

Core::C2DSize CTextDrawer::GetTextExtent(int availableWidth, IDrawSurface* surface) const {
  return MeasureText(mSource.GetValue(), FormatFor(availableWidth), mFont.get(), surface);
}

CTextFormat CTextDrawer::FormatFor(int width) const {
  CTextFormat format = mFormat;
  format.wrapWidth = (format.flags & CTextFormat::kWordBreak) != 0 && width > 0 ? width : 0;
  return format;
}

void CTextDrawer::OnTextChanged() {
  // Asked for here because FitToText returns at once for a drawer of fixed size, which would
  // otherwise go on showing the old text.
  NotifyRedraw();
  FitToText();
}

}  // namespace Orvel::Graphics
