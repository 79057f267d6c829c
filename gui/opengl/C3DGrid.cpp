/*
 * Draws the grid as line segments in position space. Each axis setting is reduced to a step
 * spacing, its two ends and the position of its default value; if one of the three axes is
 * unusable, nothing is drawn. Walk then steps outwards from the default position and hands each
 * line position to a lambda that adds segments to a single Begin/End batch.
 */
#include "gui/opengl/C3DGrid.h"

#include <cmath>

#include "gui/opengl/GLSeam.h"

namespace Orvel::DataModel::GUIWidgets {

using GUI::OpenGL::EGLPrimitive;
using GUI::OpenGL::GetGL;
using GUI::OpenGL::IGL;

namespace {

// More lines than this per walk are not drawn: a huge steps count would stall the repaint.
constexpr int kMaxLinesPerWalk = 4096;

struct GridAxis {
  int steps = 0;
  float spacing = 0.0f;
  float start = 0.0f;
  float end = 0.0f;
  float home = 0.0f;  // the default value's position
};

// Five steps give a spacing of 0.25, a continuous axis 1 / 10. A single step would divide by zero,
// but Usable turns down counts below 2 before the spacing is used.
GridAxis GridAxisOf(const Controls::CParamViewerConfig& config) {
  GridAxis axis;
  const int steps = config.GetEffectiveStepsCount();
  axis.steps = steps == -1 ? 11 : steps;
  const double fractional = config.GetVisibleStepsCount();
  axis.spacing = static_cast<float>(fractional > 1.0 ? 1.0 / (fractional - 1.0) : 1.0 / (axis.steps - 1));
  axis.start = static_cast<float>(config.GetStartPosition(false));
  axis.end = static_cast<float>(config.GetEndPosition(false));
  axis.home = static_cast<float>(config.GetDefaultPosition(false));
  return axis;
}

bool Usable(const GridAxis& a) {
  return a.steps > 1 && std::isfinite(a.spacing) && a.spacing > 0.0f && std::isfinite(a.start) &&
         std::isfinite(a.end) && std::isfinite(a.home);
}

// Calls line(K) for K = home, home + d, ... below end + d/4, then home - d, ... above start - d/4.
template <class F>
void Walk(const GridAxis& a, F line) {
  // With home 0.5, end 1 and spacing 0.25 the lines are 0.5, 0.75 and 1, then 0.25 and 0. The
  // quarter step keeps the end line when repeated float additions land slightly past it. The count
  // also ends the loop when the spacing is too small to change k.
  int count = 0;
  for (float k = a.home; k < a.end + a.spacing / 4 && count < kMaxLinesPerWalk; k += a.spacing, ++count) line(k);
  count = 0;
  for (float k = a.home - a.spacing; k > a.start - a.spacing / 4 && count < kMaxLinesPerWalk; k -= a.spacing, ++count)
    line(k);
}

}  // namespace

C3DGrid::C3DGrid(const Objects::IConstCaptureParam& x, const Objects::IConstCaptureParam& y,
                 const Objects::IConstCaptureParam& z)
    : mX(x.GetInfo()), mY(y.GetInfo()), mZ(z.GetInfo()) {
  for (Controls::CParamViewerConfig* config : {&mX, &mY, &mZ})
    config->GetChangedEvent().AddListener(GetChangeCommand());
}

C3DGrid::~C3DGrid() {
  for (Controls::CParamViewerConfig* config : {&mX, &mY, &mZ})
    config->GetChangedEvent().RemoveAllListener(GetChangeCommand());
}

void C3DGrid::DrawContent() {
  const GridAxis x = GridAxisOf(mX);
  const GridAxis y = GridAxisOf(mY);
  const GridAxis z = GridAxisOf(mZ);
  if (!Usable(x) || !Usable(y) || !Usable(z)) return;
  IGL& gl = GetGL();
  gl.Color(mColor.red / 255.0, mColor.green / 255.0, mColor.blue / 255.0, GetOpacity());
  gl.Begin(EGLPrimitive::kLines);
  auto segment = [&gl](float x0, float y0, float z0, float x1, float y1, float z1) {
    gl.Vertex(x0, y0, z0);
    gl.Vertex(x1, y1, z1);
  };
  // Lines at fixed x: the first lies in the plane of the default z, the second in that of the
  // default y. The other two walks add the crossing lines.
  Walk(x, [&](float k) {
    segment(k, y.start, z.home, k, y.end, z.home);
    segment(k, y.home, z.start, k, y.home, z.end);
  });
  Walk(y, [&](float k) {
    segment(x.start, k, z.home, x.end, k, z.home);
    segment(x.home, k, z.start, x.home, k, z.end);
  });
  Walk(z, [&](float k) {
    segment(x.home, y.start, k, x.home, y.end, k);
    segment(x.start, y.home, k, x.end, y.home, k);
  });
  gl.End();
}

}  // namespace Orvel::DataModel::GUIWidgets
