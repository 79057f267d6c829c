// OpenGL views on a real server with Mesa's software renderer: the context and its strings, frames
// read back and copied into the window's back buffer, the thread's own context left as it was, no
// context without a matching configuration, and the X connection kept until the context is gone.
#include <gtest/gtest.h>

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CParamInfo.h"
#include "gui/native/CNativeHost.h"
#include "gui/opengl/C3DColorSurface.h"
#include "gui/opengl/CGUI3DObjectViewer.h"
#include "math/functions/CConstant.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/x11/CXLibraryConnection.h"
#include "tests/gl/COpenGLWidgetBaseTestAccess.h"
#include "tests/views/ViewsSupport.h"
#include "tests/x11/XServerSupport.h"

namespace Orvel::GUI::OpenGL {
namespace {

using Core::C2DPoint;
using Core::C2DSize;
using Graphics::CRGBColor;

#define REQUIRE_SERVER() \
  if (!anchor) GTEST_SKIP() << "no X server"

using OrvelTest::AsWindowId;

// The unit square at height 0.5 (mid grey), centred in front of the camera, away from the corners.
struct Scene {
  Scene() {
    const DataModel::Objects::CParamInfo axis(DataModel::Objects::kParamTypeReal, "a", "", "", nullptr, 0, 1, 0);
    surface.GetInfo().SetXInfo(axis);
    surface.GetInfo().SetYInfo(axis);
    surface.GetInfo().SetZInfo(axis);
    surface.SetValue(Math::CConstantBinaryFunction(0.5));
  }
  template <class View>
  std::unique_ptr<View> MakeView() {
    auto* root = new C3DCompositeObject();
    root->AddObject(new DataModel::GUIWidgets::C3DColorSurface(surface));
    auto view = std::make_unique<View>(root);
    view->SetDefaultTranslationX(-0.5f);
    view->SetDefaultTranslationY(-0.5f);
    view->SetDefaultTranslationZ(-2.5f);
    view->ResetView();
    view->SetPosition(C2DPoint(20, 30));
    view->SetSize(C2DSize(100, 80));
    return view;
  }
  DataModel::Objects::CCaptureSurface surface;
};

class CFramebufferViewer : public CGUI3DObjectViewer {
 public:
  using CGUI3DObjectViewer::CGUI3DObjectViewer;

 protected:
  bool AllowPbuffer() const override { return false; }
};

class CNoConfigViewer : public CGUI3DObjectViewer {
 public:
  using CGUI3DObjectViewer::CGUI3DObjectViewer;

 protected:
  std::vector<int> GetDepthSizes() const override { return {1000}; }
};

CRGBColor FramePixel(const Graphics::IBitmap& frame, int x, int y) {
  const std::uint8_t* p = frame.GetBits() + (static_cast<std::size_t>(y) * frame.GetSize().width + x) * 4;
  return CRGBColor{p[2], p[1], p[0]};
}

bool IsMidGrey(const CRGBColor& c) {
  return c.red > 100 && c.red < 160 && c.red == c.green && c.green == c.blue;
}

class GLServer : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    anchor = OrvelTest::AnchorDisplay();
    if (!anchor) return;
    // GLX on the anchor, which lives as long as the program, keeps Mesa's driver loaded to the end:
    // the leak report can then name the module of what the driver keeps.
    int count = 0;
    if (GLXFBConfig* configs = glXGetFBConfigs(anchor, DefaultScreen(anchor), &count)) XFree(configs);
    loop.BindToCurrentThread();
    host = OrvelTest::MapHostWindow(anchor, 300, 200);
    content = std::make_unique<OrvelTest::CTestWidget>(kRed);
    content->SetSize(C2DSize(200, 150));
    ASSERT_TRUE(content->Create(AsWindowId(host)));
  }
  void TearDown() override {
    content.reset();
    OrvelTest::DestroyHostWindow(anchor, host);
  }
  bool PumpUntil(const std::function<bool()>& done) { return OrvelTest::PumpUntil(anchor, loop, done); }
  CRGBColor ServerPixel(int x, int y) {
    const Window window = OrvelTest::XIdOf(content->GetHostWindow()->GetWindowId());
    const unsigned long pixel = OrvelTest::ServerPixel(anchor, window, x, y);
    return CRGBColor{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                     static_cast<std::uint8_t>(pixel)};
  }
  // A frame of the view: clear colour in the corner, the surface in the centre.
  static void ExpectFrame(COpenGLWidgetBase& view) {
    const Graphics::IBitmap* frame = view.RenderFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetSize(), C2DSize(100, 80));
    EXPECT_EQ(FramePixel(*frame, 0, 0), (CRGBColor{0, 0, 0}));
    EXPECT_EQ(FramePixel(*frame, 99, 79), (CRGBColor{0, 0, 0}));
    const CRGBColor centre = FramePixel(*frame, 50, 40);
    EXPECT_TRUE(IsMidGrey(centre)) << int{centre.red} << " " << int{centre.green} << " " << int{centre.blue};
  }

  static constexpr CRGBColor kRed{255, 0, 0};
  Display* anchor = nullptr;
  Window host = 0;
  CRunLoop loop;
  std::unique_ptr<OrvelTest::CTestWidget> content;
  Scene scene;
};

TEST_F(GLServer, AContextIsMadeAndItsFramesReachTheWindowClippedLikeAnyView) {
  REQUIRE_SERVER();
  auto view = scene.MakeView<CGUI3DObjectViewer>();
  ASSERT_TRUE(view->Create(*content));
  ASSERT_TRUE(view->HasContext());
  EXPECT_STRNE(view->GetGLVendor(), "");
  EXPECT_STRNE(view->GetGLRenderer(), "");
  EXPECT_STRNE(view->GetGLVersion(), "");
  ExpectFrame(*view);
  // In the window: the content around it, the clear colour in its corner, the surface in its centre.
  ASSERT_TRUE(PumpUntil([&] { return IsMidGrey(ServerPixel(70, 70)); })) << "frame copied into the window";
  EXPECT_EQ(ServerPixel(19, 29), kRed);
  EXPECT_EQ(ServerPixel(20, 30), (CRGBColor{0, 0, 0}));
  EXPECT_EQ(ServerPixel(120, 110), kRed);
  // A sibling in front covers part of it.
  OrvelTest::CTestWidget cover(CRGBColor{0, 0, 255});
  cover.SetPosition(C2DPoint(60, 60));
  cover.SetSize(C2DSize(20, 20));
  ASSERT_TRUE(cover.Create(*content));
  const int rendered = COpenGLWidgetBaseTestAccess::GetRenderedFrameCount(*view);
  ASSERT_TRUE(PumpUntil([&] { return ServerPixel(70, 70) == (CRGBColor{0, 0, 255}); }));
  EXPECT_TRUE(IsMidGrey(ServerPixel(85, 70)));
  EXPECT_EQ(COpenGLWidgetBaseTestAccess::GetRenderedFrameCount(*view), rendered)
      << "a repaint around the view reuses its frame";
  // A camera change renders anew.
  view->SetRotationX(90);
  ASSERT_TRUE(PumpUntil([&] { return COpenGLWidgetBaseTestAccess::GetRenderedFrameCount(*view) > rendered; }));
}

TEST_F(GLServer, WithoutPbuffersFramesGoThroughAFramebufferObject) {
  REQUIRE_SERVER();
  auto view = scene.MakeView<CFramebufferViewer>();
  ASSERT_TRUE(view->Create(*content));
  ASSERT_TRUE(view->HasContext());
  EXPECT_TRUE(COpenGLWidgetBaseTestAccess::UsesFramebufferObject(*view));
  ExpectFrame(*view);
  // A new size is rendered at that size.
  view->SetSize(C2DSize(60, 40));
  const Graphics::IBitmap* frame = view->RenderFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetSize(), C2DSize(60, 40));
  EXPECT_TRUE(IsMidGrey(FramePixel(*frame, 30, 20)));
}

TEST_F(GLServer, TheThreadsOwnContextIsCurrentAgainAfterOurDraw) {
  REQUIRE_SERVER();
  auto view = scene.MakeView<CGUI3DObjectViewer>();
  ASSERT_TRUE(view->Create(*content));
  // The host's context, on its own connection.
  const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(anchor, DefaultScreen(anchor), attributes, &count);
  ASSERT_TRUE(configs && count > 0);
  const int size[] = {GLX_PBUFFER_WIDTH, 4, GLX_PBUFFER_HEIGHT, 4, None};
  const GLXPbuffer pbuffer = glXCreatePbuffer(anchor, configs[0], size);
  GLXContext mine = glXCreateNewContext(anchor, configs[0], GLX_RGBA_TYPE, nullptr, True);
  XFree(configs);
  ASSERT_TRUE(mine);
  ASSERT_TRUE(glXMakeContextCurrent(anchor, pbuffer, pbuffer, mine));
  ExpectFrame(*view);
  EXPECT_EQ(glXGetCurrentContext(), mine);
  EXPECT_EQ(glXGetCurrentDrawable(), pbuffer);
  EXPECT_EQ(glXGetCurrentDisplay(), anchor);
  glXMakeContextCurrent(anchor, None, None, nullptr);
  view->RenderFrame();
  EXPECT_EQ(glXGetCurrentContext(), nullptr) << "none before, none after";
  glXDestroyContext(anchor, mine);
  glXDestroyPbuffer(anchor, pbuffer);
}

TEST_F(GLServer, NoMatchingConfigurationMeansNoContextAndNothingDrawn) {
  REQUIRE_SERVER();
  auto view = scene.MakeView<CNoConfigViewer>();
  ASSERT_TRUE(view->Create(*content));
  EXPECT_FALSE(view->HasContext());
  EXPECT_STREQ(view->GetGLVendor(), "");
  EXPECT_STREQ(view->GetGLVersion(), "");
  EXPECT_FALSE(view->MakeCurrent());
  view->ClearCurrent();
  EXPECT_EQ(view->RenderFrame(), nullptr);
  view->Invalidate();
  // What lies behind shows through.
  ASSERT_TRUE(PumpUntil([&] { return ServerPixel(70, 70) == kRed; }));
}

TEST_F(GLServer, AnEmptyViewRendersNothingAndTheConnectionOutlivesTheContext) {
  REQUIRE_SERVER();
  auto view = scene.MakeView<CGUI3DObjectViewer>();
  ASSERT_TRUE(view->Create(*content));
  for (const C2DSize size : {C2DSize(0, 80), C2DSize(100, 0)}) {
    view->SetSize(size);
    EXPECT_EQ(view->RenderFrame(), nullptr);
  }
  view->SetSize(C2DSize(100, 80));
  // The window goes first: the connection stays open for the context.
  content.reset();
  X11::CXLibraryConnection& library = X11::CXLibraryConnection::Get();
  EXPECT_EQ(library.GetUserCount(), 1);
  ASSERT_TRUE(view->HasContext());
  ExpectFrame(*view);
  view.reset();
  EXPECT_EQ(library.GetUserCount(), 0);
  EXPECT_EQ(library.GetConnection(), nullptr);
}

}  // namespace
}  // namespace Orvel::GUI::OpenGL
