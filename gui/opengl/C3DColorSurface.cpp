/*
 * Draws a sampled surface function as a mesh of quads, coloured by height. The viewer supplies the
 * axis settings and the z positions; its change event, like a new style or colour, runs the base's
 * notification, which leads to a repaint. DrawContent turns both axis settings into a grid and
 * walks it column by column along x, keeping the previous column in two member vectors.
 */
#include "gui/opengl/C3DColorSurface.h"

#include <cmath>

#include "gui/opengl/GLSeam.h"

namespace Orvel::DataModel::GUIWidgets {

using GUI::OpenGL::EGLPolygonMode;
using GUI::OpenGL::EGLPrimitive;
using GUI::OpenGL::GetGL;
using GUI::OpenGL::IGL;

namespace {

// Intervals along an axis and their spacing: 127 for a continuous one, steps - 1 otherwise (none
// below 2 steps); a fractional steps count above 1 sets the spacing.
struct SurfaceAxis {
  int intervals = 0;
  double spacing = 0.0;
};

// Five steps give 4 intervals of 0.25. With a visible count of 4.5 there are still 4 intervals,
// but each is 1 / 3.5, about 0.286, wide. Zero intervals tell DrawContent to draw nothing.
SurfaceAxis SurfaceAxisOf(const Controls::CParamViewerConfig& config) {
  const int steps = config.GetEffectiveStepsCount();
  SurfaceAxis axis;
  if (steps == -1) {
    axis.intervals = 127;
    axis.spacing = 1.0 / 127.0;
  } else if (steps >= 2) {
    axis.intervals = steps - 1;
    axis.spacing = 1.0 / (steps - 1);
  } else {
    return {};
  }
  const double fractional = config.GetVisibleStepsCount();
  if (fractional > 1.0) axis.spacing = 1.0 / (fractional - 1.0);
  return axis;
}

}  // namespace

C3DColorSurface::C3DColorSurface(const Objects::IConstCaptureSurface& surface) : mViewer(surface) {
  // The range needs the default colours here, because the setters return early when given the
  // colour already stored.
  mRange.SetStartColor(mLowColor.red, mLowColor.green, mLowColor.blue);
  mRange.SetEndColor(mHighColor.red, mHighColor.green, mHighColor.blue);
  mViewer.GetChangedEvent().AddListener(GetChangeCommand());
}

C3DColorSurface::~C3DColorSurface() {
  // The command belongs to the base and the viewer to this class, so both still exist while they
  // are being separated.
  mViewer.GetChangedEvent().RemoveAllListener(GetChangeCommand());
}

void C3DColorSurface::SetDrawStyle(E3DDrawStyle style) {
  if (style == mStyle) return;
  mStyle = style;
  NotifyChanged();
}

void C3DColorSurface::SetMinColor(const Graphics::CRGBColor& color) {
  if (color == mLowColor) return;
  mLowColor = color;
  mRange.SetStartColor(color.red, color.green, color.blue);
  NotifyChanged();
}

void C3DColorSurface::SetMaxColor(const Graphics::CRGBColor& color) {
  if (color == mHighColor) return;
  mHighColor = color;
  mRange.SetEndColor(color.red, color.green, color.blue);
  NotifyChanged();
}

void C3DColorSurface::DrawContent() {
  const SurfaceAxis xAxis = SurfaceAxisOf(mViewer.GetXConfig());
  const SurfaceAxis yAxis = SurfaceAxisOf(mViewer.GetYConfig());
  if (xAxis.intervals <= 0 || yAxis.intervals <= 0) return;
  IGL& gl = GetGL();
  // OpenGL does not accept a polygon mode change between Begin and End, so it is set first.
  gl.PolygonMode(mStyle == k3DDrawPoints      ? EGLPolygonMode::kPoint
                 : mStyle == k3DDrawWireframe ? EGLPolygonMode::kLine
                                              : EGLPolygonMode::kFill);
  gl.Begin(EGLPrimitive::kQuads);
  // One more point than intervals: 127 intervals have 128 points.
  const auto points = static_cast<std::size_t>(yAxis.intervals) + 1;
  mZRow.resize(points);
  mColorRow.resize(points);
  const double alpha = GetOpacity();
  const double y0 = mViewer.GetYConfig().GetStartPosition(false);
  auto zAt = [&](double x, std::size_t j) {
    return mViewer.GetZPosition(false, x, y0 + static_cast<double>(j) * yAxis.spacing);
  };
  // Heights outside 0 to 1 keep their place in the mesh but take the colour of the nearer end, so
  // 1.3 is coloured like 1.
  auto colorAt = [&](double z) { return mRange.GetColor(z < 0.0 ? 0.0 : (z > 1.0 ? 1.0 : z)); };

  double x0 = mViewer.GetXConfig().GetStartPosition(false);
  // Fills the column at the first x, which the first strip uses as its left edge.
  for (std::size_t j = 0; j < points; ++j) {
    mZRow[j] = zAt(x0, j);
    mColorRow[j] = colorAt(mZRow[j]);
  }
  for (int i = 0; i < xAxis.intervals; ++i) {
    const double x1 = x0 + xAxis.spacing;
    // The left edge of a strip comes from the row and the right edge is computed as j rises, so a
    // height is fetched once per grid point: 128 x 128 = 16384 calls for continuous axes, not four
    // per cell.
    double zBelow = zAt(x1, 0);
    Graphics::CRGBDouble colorBelow = colorAt(zBelow);
    for (std::size_t j = 0; j + 1 < points; ++j) {
      const double yj = y0 + static_cast<double>(j) * yAxis.spacing;
      const double yk = y0 + static_cast<double>(j + 1) * yAxis.spacing;
      const double zAbove = zAt(x1, j + 1);
      const Graphics::CRGBDouble colorAbove = colorAt(zAbove);
      // A cell with a height that is not a number (or infinite) is left out whole.
      if (std::isfinite(mZRow[j]) && std::isfinite(zBelow) && std::isfinite(zAbove) && std::isfinite(mZRow[j + 1])) {
        const Graphics::CRGBDouble& c0 = mColorRow[j];
        const Graphics::CRGBDouble& c3 = mColorRow[j + 1];
        // The corners go round the cell's outline; a crosswise order would fold the quad.
        gl.Color(c0.red, c0.green, c0.blue, alpha);
        gl.Vertex(x0, yj, mZRow[j]);
        gl.Color(colorBelow.red, colorBelow.green, colorBelow.blue, alpha);
        gl.Vertex(x1, yj, zBelow);
        gl.Color(colorAbove.red, colorAbove.green, colorAbove.blue, alpha);
        gl.Vertex(x1, yk, zAbove);
        gl.Color(c3.red, c3.green, c3.blue, alpha);
        gl.Vertex(x0, yk, mZRow[j + 1]);
      }
      // The cell's lower corner of the new column is done with: the row takes it over.
      mZRow[j] = zBelow;
      mColorRow[j] = colorBelow;
      zBelow = zAbove;
      colorBelow = colorAbove;
    }
    // The inner loop stores points 0 to points - 2, so the topmost one is still to be saved for
    // the next strip.
    mZRow[points - 1] = zBelow;
    mColorRow[points - 1] = colorBelow;
    x0 = x1;
  }
  gl.End();
}

}  // namespace Orvel::DataModel::GUIWidgets
