// The 3D objects through a recording GL seam: what the surface, the grid and the curves send, what
// they skip, and how changes travel up the tree to the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CParamInfo.h"
#include "gui/opengl/C3DColorSurface.h"
#include "gui/opengl/C3DGrid.h"
#include "gui/opengl/C3DXYZCurves.h"
#include "gui/opengl/CGUI3DObjectViewer.h"
#include "math/functions/CConstant.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/gl/GLRecorder.h"
#include "tests/support/NonFinite.h"

namespace Orvel::DataModel::GUIWidgets {
namespace {

using GUI::OpenGL::EGLPolygonMode;
using GUI::OpenGL::EGLPrimitive;
using Objects::CParamInfo;
using OrvelTest::CGLRecorder;
using OrvelTest::EventCounter;
using OrvelTest::GLLog;

// A real parameter where just the range and the default matter to these tests; the name and the
// other texts are fillers.
CParamInfo Axis(double min, double max, double defaultValue) {
  return CParamInfo(Objects::kParamTypeReal, "a", "", "", nullptr, min, max, defaultValue);
}

// A flat surface at height z over the unit square. The Z axis also runs from 0 to 1, so a z such
// as 2 or -1 lies outside the cube.
struct Surface {
  explicit Surface(double z) {
    surface.GetInfo().SetXInfo(Axis(0, 1, 0));
    surface.GetInfo().SetYInfo(Axis(0, 1, 0));
    surface.GetInfo().SetZInfo(Axis(0, 1, 0));
    surface.SetValue(Math::CConstantBinaryFunction(z));
  }
  Objects::CCaptureSurface surface;
};

// Draws the object alone and returns what it sent.
template <class T>
GLLog Record(T& object) {
  // Installed just for this call. The log is returned as a copy, so it stays valid after the
  // recorder is gone and the earlier seam is back.
  CGLRecorder gl;
  object.Draw();
  EXPECT_EQ(gl.log.depth, 0) << "matrix pushes and pops balance";
  return gl.log;
}

TEST(ColorSurface, CountsOfQuadsFollowTheAxesSteps) {
  Surface s(0.5);
  // A count of n steps gives n - 1 cells along an axis, and -1 gives 127: {3, -1} expects 2 * 127
  // quads and {5, 4} expects 4 * 3. A count of 1 or 0 on either axis leaves no cell, whatever the
  // other axis has.
  struct Case {
    int xSteps, ySteps;
    std::size_t quads;
  } const cases[] = {{3, -1, 2 * 127}, {-1, -1, 127 * 127}, {2, 2, 1}, {1, -1, 0}, {-1, 0, 0}, {5, 4, 4 * 3}};
  for (const Case& c : cases) {
    C3DColorSurface object(s.surface);
    object.GetSurfaceViewer().GetXConfig().SetStepsCount(c.xSteps);
    object.GetSurfaceViewer().GetYConfig().SetStepsCount(c.ySteps);
    const GLLog gl = Record(object);
    EXPECT_EQ(gl.Count(EGLPrimitive::kQuads), 4 * c.quads) << c.xSteps << " x " << c.ySteps;
  }
}

TEST(ColorSurface, QuadsWalkTheCellsAndHeightsOutsideTheCubeKeepTheirHeight) {
  struct Case {
    double z;
    // A negative level means the colour is not checked, as for 0.25, which lies inside the Z
    // range.
    double colour;  // grey level expected (black low, white high colour)
  } const cases[] = {{0.25, -1}, {2.0, 1.0}, {-1.0, 0.0}};
  for (const Case& c : cases) {
    Surface s(c.z);
    C3DColorSurface object(s.surface);
    object.SetOpacity(0.5f);
    object.GetSurfaceViewer().GetXConfig().SetStepsCount(3);
    object.GetSurfaceViewer().GetYConfig().SetStepsCount(2);
    const GLLog gl = Record(object);
    const auto v = gl.All(EGLPrimitive::kQuads);
    // 3 by 2 steps make 2 by 1 cells, so two quads of four vertices.
    ASSERT_EQ(v.size(), 8u);
    // First cell: (0, 0), (0.5, 0), (0.5, 1), (0, 1).
    const double corners[4][2] = {{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(v[i].x, corners[i][0]);
      EXPECT_DOUBLE_EQ(v[i].y, corners[i][1]);
    }
    // The second cell starts at x 0.5, where the first one ended, and reaches the end of the axis.
    EXPECT_DOUBLE_EQ(v[4].x, 0.5);
    EXPECT_DOUBLE_EQ(v[5].x, 1.0);
    for (const auto& vertex : v) {
      // The height is sent as it is, 2 or -1, while the colour stops at the nearer end of the
      // range: 1 for 2, 0 for -1.
      EXPECT_DOUBLE_EQ(vertex.z, c.z);
      EXPECT_DOUBLE_EQ(vertex.a, 0.5);
      if (c.colour >= 0) {
        EXPECT_DOUBLE_EQ(vertex.r, c.colour) << "colour clamped for z " << c.z;
      }
    }
  }
}

TEST(ColorSurface, StylesColoursAndBadValues) {
  Surface s(0.5);
  C3DColorSurface object(s.surface);
  object.GetSurfaceViewer().GetXConfig().SetStepsCount(2);
  object.GetSurfaceViewer().GetYConfig().SetStepsCount(2);
  // Attached after the steps counts are set, so whatever they notify is not part of the counts
  // below.
  EventCounter changed(object.GetChangedEvent());
  const std::pair<E3DDrawStyle, EGLPolygonMode> styles[] = {{k3DDrawPoints, EGLPolygonMode::kPoint},
                                                            {k3DDrawWireframe, EGLPolygonMode::kLine},
                                                            {static_cast<E3DDrawStyle>(7), EGLPolygonMode::kFill}};
  for (const auto& [style, mode] : styles) {
    object.SetDrawStyle(style);
    const GLLog gl = Record(object);
    ASSERT_EQ(gl.primitives.size(), 1u);
    EXPECT_EQ(gl.primitives[0].mode, mode);
    EXPECT_EQ(gl.Count(EGLPrimitive::kQuads), 4u) << "the same quads in every style";
  }
  // One notification for each of the three style changes; Draw itself adds none.
  EXPECT_EQ(changed.Take(), 3);
  object.SetMinColor({0, 0, 0});
  EXPECT_EQ(changed.Take(), 0) << "the current low colour changes nothing";
  object.SetMaxColor({255, 0, 0});
  EXPECT_EQ(changed.Take(), 1);

  // The surface is constant, so a bad value spoils every corner and no quad may remain. The check
  // counts vertices, so an empty primitive would still pass.
  for (const double bad : {kNaN, kInf, -kInf}) {
    s.surface.SetValue(Math::CConstantBinaryFunction(bad));
    const GLLog gl = Record(object);
    EXPECT_EQ(gl.Count(EGLPrimitive::kQuads), 0u) << bad;
  }
}

struct Params {
  Params() {
    for (Objects::CCaptureParam* p : {&x, &y, &z}) p->GetInfo() = Axis(0, 1, 0.5);
  }
  Objects::CCaptureParam x, y, z;
};

TEST(Grid, ThreeStepsRuleEachPlaneAtZeroHalfAndOne) {
  Params p;
  C3DGrid grid(p.x, p.y, p.z);
  for (auto* config : {&grid.GetXConfig(), &grid.GetYConfig(), &grid.GetZConfig()}) config->SetStepsCount(3);
  const GLLog gl = Record(grid);
  const auto v = gl.All(EGLPrimitive::kLines);
  // 3 axes * 3 values * 2 lines are 18 lines, and each line has two vertices, 36 in all.
  ASSERT_EQ(v.size(), 2u * 18) << "three values, two lines each, three axes";
  EXPECT_DOUBLE_EQ(v[0].r, 225.0 / 255.0);
  // Collects the coordinates that stay the same along a line. Together they must be exactly the
  // three step positions, which the final check compares as a set, so repeats do not matter.
  std::set<double> fixed;
  for (std::size_t i = 0; i < v.size(); i += 2) {
    const double a[3] = {v[i].x, v[i].y, v[i].z};
    const double b[3] = {v[i + 1].x, v[i + 1].y, v[i + 1].z};
    int varying = 0;
    for (int k = 0; k < 3; ++k) {
      if (a[k] == b[k]) {
        fixed.insert(a[k]);
      } else {
        ++varying;
        EXPECT_EQ(std::min(a[k], b[k]), 0.0);
        EXPECT_EQ(std::max(a[k], b[k]), 1.0);
      }
    }
    EXPECT_EQ(varying, 1) << "every line runs along one axis";
  }
  EXPECT_EQ(fixed, (std::set<double>{0.0, 0.5, 1.0}));
}

TEST(Grid, AnAxisWithOneStepDrawsNothing) {
  Params p;
  for (const int steps : {1, 0}) {
    C3DGrid grid(p.x, p.y, p.z);
    // X and Z keep their default counts: one axis without enough steps is enough to suppress the
    // whole grid, including the Begin.
    grid.GetYConfig().SetStepsCount(steps);
    const GLLog gl = Record(grid);
    EXPECT_TRUE(gl.primitives.empty()) << "no lines begun for " << steps << " steps";
  }
}

// Two constant curves with the same value. The Y default of 0.25 differs from the values the tests
// use, which keeps the ribbon's axis apart from the curve.
struct Curves {
  explicit Curves(double value) {
    for (Objects::CCaptureCurve* c : {&x, &y}) {
      c->GetInfo().SetXInfo(Axis(0, 1, 0));
      c->GetInfo().SetYInfo(Axis(0, 1, 0.25));
      c->SetValue(Math::CConstantFunction(value));
    }
  }
  Objects::CCaptureCurve x, y;
};

TEST(XYZCurves, TwoPositionsDrawOneSegmentAndOneRibbonQuad) {
  Curves c(0.75);
  C3DXYZCurves curves(c.x, c.y);
  curves.SetOpacity(0.8f);
  curves.SetPositionsCount(2);
  const GLLog gl = Record(curves);
  const auto lines = gl.All(EGLPrimitive::kLines);
  const auto quads = gl.All(EGLPrimitive::kQuads);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(quads.size(), 4u);
  // Both curves give 0.75, and the single segment ends at z 1, the last position.
  EXPECT_DOUBLE_EQ(lines[0].x, 0.75);
  EXPECT_DOUBLE_EQ(lines[1].z, 1.0);
  // The opacity is set as a float and recorded as a double, so it is compared in single precision.
  EXPECT_FLOAT_EQ(static_cast<float>(lines[0].a), 0.8f);
  EXPECT_FLOAT_EQ(static_cast<float>(quads[0].a), 0.4f) << "ribbon at half the opacity";
  // Axis point, sample, sample, axis point; the axis runs through the default values (0.25).
  EXPECT_DOUBLE_EQ(quads[0].x, 0.25);
  EXPECT_DOUBLE_EQ(quads[1].x, 0.75);
  EXPECT_DOUBLE_EQ(quads[3].z, 1.0);
}

TEST(XYZCurves, BadCountsAndValues) {
  Curves c(0.5);
  C3DXYZCurves curves(c.x, c.y);
  // A count of n positions gives n - 1 segments, each with two line vertices and four quad
  // vertices. Counts of 1, 0 and below give none, and ten million is cut down to
  // kMaxPositionsCount.
  struct Case {
    int count;
    std::size_t segments;
  } const cases[] = {{0, 0}, {1, 0}, {-5, 0}, {10000000, C3DXYZCurves::kMaxPositionsCount - 1}};
  for (const Case& k : cases) {
    curves.SetPositionsCount(k.count);
    const GLLog gl = Record(curves);
    EXPECT_EQ(gl.Count(EGLPrimitive::kLines), 2 * k.segments) << k.count;
    EXPECT_EQ(gl.Count(EGLPrimitive::kQuads), 4 * k.segments) << k.count;
  }
  curves.SetPositionsCount(16);
  // Good values would give 15 segments here. Just the y curve turns bad while x stays at 0.5, so
  // one bad coordinate is enough to skip a point.
  for (const double bad : {kNaN, kInf}) {
    c.y.SetValue(Math::CConstantFunction(bad));
    const GLLog gl = Record(curves);
    EXPECT_EQ(gl.Count(EGLPrimitive::kLines), 0u) << bad;
    EXPECT_EQ(gl.Count(EGLPrimitive::kQuads), 0u) << bad;
  }
}

TEST(ObjectTree, AHiddenObjectSwallowsItsDataChanges) {
  // Declared before the viewer, so the data is destroyed after the objects that listen to it.
  Surface s(0.5);
  auto* surface = new C3DColorSurface(s.surface);
  GUI::OpenGL::CGUI3DObjectViewer viewer(new GUI::OpenGL::C3DCompositeObject());
  viewer.GetRoot().AddObject(surface);
  EventCounter root(viewer.GetRoot().GetChangedEvent());
  // The change passes from the data to the surface object and on to the root, arriving there once.
  s.surface.SetValue(Math::CConstantBinaryFunction(0.1));
  EXPECT_EQ(root.Take(), 1);
  surface->SetVisible(false);
  EXPECT_EQ(root.Take(), 1) << "hiding is notified";
  s.surface.SetValue(Math::CConstantBinaryFunction(0.2));
  surface->SetOpacity(0.3f);
  EXPECT_EQ(root.Take(), 0);
  surface->SetPosition(1, 2, 3);
  EXPECT_EQ(root.Take(), 1) << "a new position is notified also while hidden";
  // Showing the object notifies once, which also covers the data and opacity changes swallowed
  // while it was hidden.
  surface->SetVisible(true);
  EXPECT_EQ(root.Take(), 1);
  {
    // A hidden child is not drawn; the root draws itself even when hidden (its parent decides).
    surface->SetVisible(false);
    CGLRecorder gl;
    viewer.GetRoot().Draw();
    EXPECT_TRUE(gl.log.primitives.empty());
  }
}

}  // namespace
}  // namespace Orvel::DataModel::GUIWidgets
