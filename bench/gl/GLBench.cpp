// A continuous 128 x 128 colour surface in a 400 x 300 view: one whole frame (render, read back,
// copy into a window-sized buffer) with Mesa under a server (Frame; set LIBGL_ALWAYS_SOFTWARE=1 for the
// software renderer), and the geometry alone sent to a seam that drops it (Geometry, no GL).
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CParamInfo.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CNativeHost.h"
#include "gui/opengl/C3DColorSurface.h"
#include "gui/opengl/CGUI3DObjectViewer.h"
#include "gui/opengl/GLSeam.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "tests/gl/COpenGLWidgetBaseTestAccess.h"
#include "tests/gl/GLSeamScope.h"

namespace {

using namespace Orvel;
using Core::C2DRectangle;
using Core::C2DSize;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

class CRipple : public Math::IBinaryFunction {
 public:
  // Sine times cosine stays within -1 to 1, so the height stays within 0.1 to 0.9.
  double GetValue(double x, double y) const override { return 0.5 + 0.4 * std::sin(9 * x) * std::cos(7 * y); }
  // The class has no fields, so a new object equals a copy, and the serializers below have nothing
  // to write or read.
  IBinaryFunction* Clone() const override { return new CRipple(); }
  const char* GetClassId() const override { return "{bench-ripple}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// Both benchmarks build their surface here, so Geometry and Frame draw the same data and their
// times can be compared.
struct SurfaceData {
  SurfaceData() {
    const DataModel::Objects::CParamInfo axis(DataModel::Objects::kParamTypeReal, "a", "", "", nullptr, 0, 1, 0);
    surface.GetInfo().SetXInfo(axis);
    surface.GetInfo().SetYInfo(axis);
    surface.GetInfo().SetZInfo(axis);
    surface.SetValue(CRipple());
  }
  DataModel::Objects::CCaptureSurface surface;
};

// Color and Vertex add up their arguments, so the computed colours and coordinates are used though
// nothing is drawn.
class CNullGL final : public GUI::OpenGL::IGL {
 public:
  void Clear() override {}
  void PolygonMode(GUI::OpenGL::EGLPolygonMode) override {}
  void Begin(GUI::OpenGL::EGLPrimitive) override {}
  void End() override {}
  void Color(double r, double g, double b, double a) override { sink += r + g + b + a; }
  void Vertex(double x, double y, double z) override { sink += x + y + z; }
  void PushMatrix() override {}
  void PopMatrix() override {}
  void LoadIdentity() override {}
  void Translate(float, float, float) override {}
  void MultMatrix(const GUI::OpenGL::CMatrix4f&) override {}
  void Scale(float, float, float) override {}
  double sink = 0;
};

void Geometry(benchmark::State& state) {
  SurfaceData data;
  DataModel::GUIWidgets::C3DColorSurface object(data.surface);
  CNullGL gl;
  // Draw takes no GL argument; the scope is what puts gl in its way. It is declared after gl and
  // so ends before it.
  OrvelTest::CGLSeamScope scope(&gl);
  for (auto _ : state) object.Draw();
  benchmark::DoNotOptimize(gl.sink);
}
BENCHMARK(Geometry)->Unit(benchmark::kMillisecond);

void Frame(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no X server");
    return;
  }
  GUI::CRunLoop loop;
  loop.BindToCurrentThread();
  // Declared outside the inner block, so the surface outlives the view whose object refers to it.
  // The block's end also destroys view and window before the display connection is closed.
  SurfaceData data;
  {
    GUI::CIsolationWidget window;
    window.SetSize(C2DSize(kWidth, kHeight));
    auto* root = new GUI::OpenGL::C3DCompositeObject();
    root->SetPosition(-0.5f, -0.5f, -0.5f);
    root->AddObject(new DataModel::GUIWidgets::C3DColorSurface(data.surface));
    GUI::OpenGL::CGUI3DObjectViewer view(root);
    view.SetDefaultTranslationZ(-2.4f);
    view.SetDefaultRotationX(60);
    view.ResetView();
    view.SetSize(C2DSize(kWidth, kHeight));
    window.Show(false);
    // The order matters: the view is created inside the window, and its context is asked for only
    // once both exist. The first failure ends the chain and the timing loop is never entered.
    if (!window.Create(Orvel::Core::MakeWindowId(DefaultRootWindow(display))) || !view.Create(window) ||
        !view.HasContext()) {
      state.SkipWithError("no OpenGL context");
    } else {
      // The renderer's name goes beside the result, so software and hardware figures can be told
      // apart.
      state.SetLabel(view.GetGLRenderer());
      Graphics::CDIBBitmap target(C2DSize(kWidth, kHeight), 32);
      GUI::CViewNode* node = GUI::CViewNode::FromHandle(view.GetNativeHandle());
      for (auto _ : state) {
        // As a camera or data change does: the next paint renders a new frame.
        view.Invalidate();
        // Painting is called directly, so each iteration completes its frame here without running
        // the message loop.
        GUI::PaintViewTree(node, target, C2DRectangle(0, 0, kWidth, kHeight));
      }
      // A paint that reused an earlier frame would look too fast. With 100 iterations and only 60
      // rendered frames the run is reported as an error; extra renders are accepted.
      if (GUI::OpenGL::COpenGLWidgetBaseTestAccess::GetRenderedFrameCount(view) < static_cast<int>(state.iterations()))
        state.SkipWithError("frames reused");
    }
  }
  XCloseDisplay(display);
}
// Frames are slow, so at least two seconds of running gives the average more of them.
BENCHMARK(Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
