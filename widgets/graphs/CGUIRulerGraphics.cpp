/*
 * Draws an axis' values as text by reusing one label parameter and one text drawer for every
 * label. Draw copies the axis' description into the label, then starts at the default position and
 * walks outwards in both directions, setting the value, reading the resulting text size and moving
 * the surface to the label's corner. Axis changes and changed settings only ask for a redraw.
 */
#include "widgets/graphs/CGUIRulerGraphics.h"

#include <cmath>
#include <cstdint>

#include "graphics/surface/IDrawSurface.h"
#include "widgets/graphs/GraphLimits.h"

namespace Orvel::DataModel::GUIWidgets {

namespace {

// A label corner coordinate from its parts, held to the pixel limit: a margin near the int limits must not wrap.
int RulerCoordinate(std::int64_t v) {
  return static_cast<int>(GraphLimits::Clamp(static_cast<double>(v)));
}

}  // namespace

CGUIRulerGraphics::CGUIRulerGraphics(const Controls::CParamViewerConfig& axis)
    : mAxis(axis), mTextViewer(mLabel), mTextDrawer(mTextViewer), mAreaCommand(this, &CGUIRulerGraphics::OnChanged) {
  mAxis.GetChangedEvent().AddListener(&mAreaCommand);
  mTextDrawer.SetTransparent(true);
  mTextDrawer.SetFitToText(true, true);
}

CGUIRulerGraphics::~CGUIRulerGraphics() {
  mAxis.GetChangedEvent().RemoveAllListener(&mAreaCommand);
}

void CGUIRulerGraphics::SetOrientation(int orientation) {
  if (orientation == mOrientation) return;
  mOrientation = orientation;
  NotifyRedraw();
}

void CGUIRulerGraphics::SetMargin(int margin) {
  if (margin == mMargin) return;
  mMargin = margin;
  NotifyRedraw();
}

void CGUIRulerGraphics::SetCenteredText(bool centered) {
  if (centered == mCentered) return;
  mCentered = centered;
  NotifyRedraw();
}

void CGUIRulerGraphics::SetTextColor(const Graphics::CRGBColor& color) {
  if (color == mTextDrawer.GetTextColor()) return;
  mTextDrawer.SetTextColor(color);
  NotifyRedraw();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font) {
  mTextDrawer.SetFont(font);
  NotifyRedraw();
}

void CGUIRulerGraphics::FitHeightToText() {
  mTextDrawer.FitToText();
  const int height = mTextDrawer.GetSize().height;
  // A height of 0 means there is no text to measure, so the present size stays.
  if (height != 0) SetSize(Core::C2DSize(GetSize().width, height));
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* /*region*/) {
  surface.SetTextBackgroundTransparent(true);
  const Core::C2DSize size = GetSize();
  const bool vertical = mOrientation == kVertical;
  double count = mAxis.GetVisibleStepsCount();
  if (count == -1) count = size.width;
  if (!(count > 1)) return;
  mLabel.GetInfo().CopyFrom(mAxis.GetParamInfo());
  const double d = 1.0 / (count - 1);
  // Pixels between the first and last position: a width of 201 with margin 10 leaves 180, so
  // position 0.25 lies 45 pixels past the margin. 64 bits keep a large margin from wrapping.
  const std::int64_t length = std::int64_t{vertical ? size.height : size.width} - 1 - 2 * std::int64_t{mMargin};
  const double o = mAxis.GetDefaultPosition(false);
  // A default without a position (a log axis reaching 0) anchors no labels.
  if (!std::isfinite(o)) return;

  int made = 0;
  Core::C2DPoint corner;
  auto label = [&](double p) {
    ++made;
    mLabel.SetValue(mAxis.PositionToValue(p));
    // The description copied above is shared by all labels of this draw, so one explicit update,
    // at the first, is enough.
    if (made == 1) mTextViewer.Update();
    const Core::C2DSize text = mTextDrawer.GetSize();
    const std::int64_t along = GraphLimits::Round(p * static_cast<double>(length));
    Core::C2DPoint at;
    if (vertical) {
      at = Core::C2DPoint(
          RulerCoordinate(std::int64_t{size.width} - 1 - text.width),
          RulerCoordinate(std::int64_t{size.height} - mMargin - along - (mCentered ? text.height / 2 : 0)));
    } else {
      at = Core::C2DPoint(RulerCoordinate(along + mMargin - (mCentered ? text.width / 2 : 0)), 0);
    }
    // Translations add up, so each label moves the surface only by the difference from the last
    // corner: from x 50 to 95 is a move of 45.
    surface.Translate(Core::C2DVector(at.x - corner.x, at.y - corner.y));
    corner = at;
    mTextDrawer.Draw(surface, nullptr);
  };
  label(o);
  // The half step of slack keeps the end labels despite rounding. With 5 steps and the default at
  // 0.5, this loop adds 0.75 and 1, and the next 0.25 and 0. Both loops share the label limit.
  for (double p = o + d; p <= 1 + d / 2 && made < GraphLimits::kMaxLabels; p += d) label(p);
  for (double p = o - d; p >= -d / 2 && made < GraphLimits::kMaxLabels; p -= d) label(p);
}

}  // namespace Orvel::DataModel::GUIWidgets
