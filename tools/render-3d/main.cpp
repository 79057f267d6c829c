// render-3d OUT.png: a 3D view of a colour surface, a reference grid and a pair of curves, drawn as
// a view node of a hidden window through the window's painting path (needs an X server with GLX).
#include <X11/Xlib.h>
#include <cmath>
#include <cstdio>
#include <memory>

#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CParamInfo.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CNativeHost.h"
#include "gui/opengl/C3DColorSurface.h"
#include "gui/opengl/C3DGrid.h"
#include "gui/opengl/C3DXYZCurves.h"
#include "gui/opengl/CGUI3DObjectViewer.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "tools/common/BitmapPng.h"
#include "tools/common/ToolUsage.h"

namespace {

using namespace Orvel;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using DataModel::Objects::CParamInfo;

constexpr double kPi = 3.14159265358979323846;
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Values run from 0.15 to 0.85, so the surface stays inside the 0 to 1 axis. At x = 0.25, y = 0
// the sine and cosine are both 1, giving 0.5 + 0.35 = 0.85.
class CWaves : public Math::IBinaryFunction {
 public:
  double GetValue(double x, double y) const override { return 0.5 + 0.35 * std::sin(2 * kPi * x) * std::cos(kPi * y); }
  IBinaryFunction* Clone() const override { return new CWaves(); }
  const char* GetClassId() const override { return "{render-3d-waves}"; }
  // The function has no state of its own, so there is nothing to write or read back and both
  // directions report success.
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// One coordinate of a circle as x runs from 0 to 1, staying between 0.1 and 0.9. Two of these a
// quarter turn apart in phase give the full circle.
class CCircle : public Math::IFunction {
 public:
  explicit CCircle(double phase) : mPhase(phase) {}
  double GetValue(double x) const override { return 0.5 + 0.4 * std::sin(2 * kPi * x + mPhase); }
  IFunction* Clone() const override { return new CCircle(mPhase); }
  const char* GetClassId() const override { return "{render-3d-circle}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

 private:
  double mPhase;
};

// A real-valued axis from 0 to 1. Surface, grid and curves all use it, so they fill the same unit
// cube.
CParamInfo Axis(double defaultValue) {
  return CParamInfo(DataModel::Objects::kParamTypeReal, "a", "", "", nullptr, 0, 1, defaultValue);
}

}  // namespace

constexpr char kUsage[] = "usage: render-3d OUT.png\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // A null name makes Xlib take the display from $DISPLAY.
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("render-3d: no X server ($DISPLAY)\n", stderr);
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  GUI::CRunLoop loop;
  // The loop is bound to this thread before any window is made.
  loop.BindToCurrentThread();

  DataModel::Objects::CCaptureSurface surface;
  surface.GetInfo().SetXInfo(Axis(0));
  surface.GetInfo().SetYInfo(Axis(0));
  surface.GetInfo().SetZInfo(Axis(0));
  surface.SetValue(CWaves());
  DataModel::Objects::CCaptureParam px, py, pz;
  for (DataModel::Objects::CCaptureParam* p : {&px, &py, &pz}) p->GetInfo() = Axis(0);
  DataModel::Objects::CCaptureCurve cx, cy;
  for (DataModel::Objects::CCaptureCurve* c : {&cx, &cy}) {
    c->GetInfo().SetXInfo(Axis(0));
    c->GetInfo().SetYInfo(Axis(0.5));
  }
  // The phases 0 and pi/2 make cx a sine and cy a cosine. At 0 the pair is at (0.5, 0.9) and at
  // 0.25 at (0.9, 0.5), a circle of radius 0.4 about the middle.
  cx.SetValue(CCircle(0));
  cy.SetValue(CCircle(kPi / 2));

  auto* group = new GUI::OpenGL::C3DCompositeObject();
  // The unit cube centred on the origin, so the camera turns about its middle.
  group->SetPosition(-0.5f, -0.5f, -0.5f);
  auto* mesh = new DataModel::GUIWidgets::C3DColorSurface(surface);
  mesh->SetMinColor({20, 40, 200});
  mesh->SetMaxColor({255, 200, 40});
  group->AddObject(mesh);
  auto* grid = new DataModel::GUIWidgets::C3DGrid(px, py, pz);
  grid->SetOpacity(0.6f);
  group->AddObject(grid);
  auto* curves = new DataModel::GUIWidgets::C3DXYZCurves(cx, cy);
  curves->SetColor({255, 255, 255});
  curves->SetPositionsCount(256);
  group->AddObject(curves);
  // The centring offset sits on the inner group, so the outer object given to the viewer has no
  // offset of its own.
  auto* scene = new GUI::OpenGL::C3DCompositeObject();
  scene->AddObject(group);

  int status = 0;
  {
    // The enclosing block destroys the view and then its window before the display is closed. The
    // view is declared second because it is created inside the window and must go first.
    GUI::CIsolationWidget window;
    window.SetSize(C2DSize(kWidth, kHeight));
    window.Show(false);
    GUI::OpenGL::CGUI3DObjectViewer view(scene);
    view.SetDefaultTranslationZ(-2.4f);
    view.SetDefaultRotationX(60);
    view.SetDefaultRotationZ(30);
    // Called after the defaults are set, so that the view starts from this distance and these
    // angles.
    view.ResetView();
    view.SetSize(C2DSize(kWidth, kHeight));
    // The window must exist before the view can be created in it; if the first step fails, the
    // second is not tried.
    if (!window.Create(Orvel::Core::MakeWindowId(root)) || !view.Create(window)) {
      std::fputs("render-3d: cannot make the window\n", stderr);
      status = 1;
    } else if (!view.HasContext()) {
      std::fputs("render-3d: no OpenGL context (no matching GLX configuration)\n", stderr);
      status = 1;
    } else {
      std::printf("%s | %s | %s\n", view.GetGLVendor(), view.GetGLRenderer(), view.GetGLVersion());
      // The bitmap, the window, the view and the painted rectangle all use the same 400 by 300
      // size, so the view fills the picture.
      Graphics::CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
      // The hidden window's own painting would skip it: the view's node is painted as the tree.
      GUI::PaintViewTree(GUI::CViewNode::FromHandle(view.GetNativeHandle()), bitmap,
                         C2DRectangle(0, 0, kWidth, kHeight));
      // WriteBitmapPng is given the program's name, and a false result only sets the exit status,
      // so the clean-up below still runs.
      if (!Orvel::Tools::WriteBitmapPng(bitmap, argv[1], "render-3d")) {
        status = 1;
      }
    }
  }
  XCloseDisplay(display);
  return status;
}
