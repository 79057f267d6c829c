/*
 * Samples two curves at evenly spaced positions and draws the pairs as one line in space with a
 * half-transparent ribbon. The samples are computed once per repaint into a member vector, then
 * read by two passes, lines first and quads second. Changes in either curve viewer, the count or
 * the colour go through the base's notification.
 */
#include "gui/opengl/C3DXYZCurves.h"

#include <cmath>

#include "gui/opengl/GLSeam.h"

namespace Orvel::DataModel::GUIWidgets {

using GUI::OpenGL::CVector3d;
using GUI::OpenGL::EGLPrimitive;
using GUI::OpenGL::GetGL;
using GUI::OpenGL::IGL;

namespace {

bool Finite(const CVector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

C3DXYZCurves::C3DXYZCurves(const Objects::IConstCaptureCurve& x, const Objects::IConstCaptureCurve& y)
    : mXViewer(x), mYViewer(y) {
  mXViewer.GetChangedEvent().AddListener(GetChangeCommand());
  mYViewer.GetChangedEvent().AddListener(GetChangeCommand());
}

C3DXYZCurves::~C3DXYZCurves() {
  mXViewer.GetChangedEvent().RemoveAllListener(GetChangeCommand());
  mYViewer.GetChangedEvent().RemoveAllListener(GetChangeCommand());
}

void C3DXYZCurves::SetPositionsCount(int count) {
  if (count == mPositionsCount) return;
  mPositionsCount = count;
  NotifyChanged();
}

void C3DXYZCurves::SetColor(const Graphics::CRGBColor& color) {
  if (color == mColor) return;
  mColor = color;
  NotifyChanged();
}

void C3DXYZCurves::DrawContent() {
  const int n = mPositionsCount < kMaxPositionsCount ? mPositionsCount : kMaxPositionsCount;
  // One sample has no segment, and the steps below divide by n - 1.
  if (n <= 1) return;
  const double xStart = mXViewer.GetXConfig().GetStartPosition(false);
  // Dividing by n - 1 puts the last sample on the end position: from 0 to 1 with n = 5 the step is
  // 0.25 and sample 4 lies at 1.
  const double xStep = (mXViewer.GetXConfig().GetEndPosition(false) - xStart) / (n - 1);
  const double yStart = mYViewer.GetXConfig().GetStartPosition(false);
  const double yStep = (mYViewer.GetXConfig().GetEndPosition(false) - yStart) / (n - 1);
  mSamples.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double tx = xStart + i * xStep;
    const double ty = yStart + i * yStep;
    mSamples[static_cast<std::size_t>(i)] = {mXViewer.GetYPosition(false, tx), mYViewer.GetYPosition(false, ty),
                                             (tx + ty) / 2.0};
  }
  const double red = mColor.red / 255.0;
  const double green = mColor.green / 255.0;
  const double blue = mColor.blue / 255.0;
  IGL& gl = GetGL();
  // Segments and ribbon cells touching a sample that is not finite are left out.
  gl.Color(red, green, blue, GetOpacity());
  gl.Begin(EGLPrimitive::kLines);
  // Stopping one short pairs each sample with its successor, so n samples give at most n - 1
  // segments.
  for (std::size_t i = 0; i + 1 < mSamples.size(); ++i) {
    const CVector3d& a = mSamples[i];
    const CVector3d& b = mSamples[i + 1];
    if (!Finite(a) || !Finite(b)) continue;
    gl.Vertex(a.x, a.y, a.z);
    gl.Vertex(b.x, b.y, b.z);
  }
  gl.End();

  // The ribbon's foot: a line parallel to z through both curves' default values.
  const double px = mXViewer.GetYConfig().GetDefaultPosition(false);
  const double py = mYViewer.GetYConfig().GetDefaultPosition(false);
  gl.Color(red, green, blue, 0.5 * GetOpacity());
  gl.Begin(EGLPrimitive::kQuads);
  for (std::size_t i = 1; i < mSamples.size(); ++i) {
    const CVector3d& a = mSamples[i - 1];
    const CVector3d& b = mSamples[i];
    if (!Finite(a) || !Finite(b) || !std::isfinite(px) || !std::isfinite(py)) continue;
    // From the foot at a's depth out to a, along the curve to b, and back to the foot at b's
    // depth, so the quad does not cross itself.
    gl.Vertex(px, py, a.z);
    gl.Vertex(a.x, a.y, a.z);
    gl.Vertex(b.x, b.y, b.z);
    gl.Vertex(px, py, b.z);
  }
  gl.End();
}

}  // namespace Orvel::DataModel::GUIWidgets
