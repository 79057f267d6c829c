// Under a real server with Mesa's software renderer: the 3D viewer's OpenGL texts, published as strings
// through the viewer, are empty until its view exists and name the renderer once it does. Skipped without
// a server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "OwnersSupport.h"
#include "SkinEngine/properties/ThreeDProperties.h"
#include "SkinEngine/ui/properties/ThreeDOwnerAdapters.h"
#include "gui/opengl/CGUI3DObjectViewer.h"
#include "platform/runloop/CRunLoop.h"
#include "tests/views/ViewsSupport.h"
#include "tests/x11/XServerSupport.h"

// Last: the X headers define macros that clash with names above.
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace PropertiesTest {
namespace {

using namespace Orvel::AppEngine::Properties;
using Orvel::Core::C2DSize;
namespace OpenGL = Orvel::GUI::OpenGL;

class ViewerTexts : public testing::Test {
 protected:
  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    anchor = OrvelTest::AnchorDisplay();
    if (anchor == nullptr) return;
    // GLX on the anchor, which lives as long as the program, keeps the driver loaded to the end, so that a
    // leak report can still name what the driver keeps.
    int count = 0;
    if (GLXFBConfig* configs = glXGetFBConfigs(anchor, DefaultScreen(anchor), &count)) XFree(configs);
    loop.BindToCurrentThread();
    host = OrvelTest::MapHostWindow(anchor, 200, 150);
    content = std::make_unique<OrvelTest::CTestWidget>();
    content->SetSize(C2DSize(200, 150));
    ASSERT_TRUE(content->Create(OrvelTest::AsWindowId(host)));
  }
  void TearDown() override {
    content.reset();
    OrvelTest::DestroyHostWindow(anchor, host);
  }

  Display* anchor = nullptr;
  Window host = 0;
  Orvel::GUI::CRunLoop loop;
  std::unique_ptr<OrvelTest::CTestWidget> content;
};

TEST_F(ViewerTexts, AreEmptyBeforeTheViewExistsAndFilledAfter) {
  if (anchor == nullptr) GTEST_SKIP() << "no X server";
  OpenGL::CGUI3DObjectViewer viewer(nullptr);
  viewer.SetSize(C2DSize(100, 80));
  C3DViewerOwnerAdapter owner(viewer);
  CSkinModel model{nullptr, nullptr, nullptr};
  Request(model, {"view.vendor", "view.renderer", "view.version"});
  CPropertyPublisher publisher(model, "view");
  ASSERT_TRUE(Publish3DViewerProperties(publisher, owner, false, nullptr));
  const char* const names[] = {"view.vendor", "view.renderer", "view.version"};
  for (const char* name : names) {
    ASSERT_NE(String(model, name), nullptr) << name;
    EXPECT_STREQ(String(model, name)->GetValue(), "") << name;
  }

  ASSERT_TRUE(viewer.Create(*content));
  ASSERT_TRUE(viewer.HasContext());
  EXPECT_STREQ(String(model, "view.vendor")->GetValue(), viewer.GetGLVendor());
  EXPECT_STREQ(String(model, "view.version")->GetValue(), viewer.GetGLVersion());
  const std::string renderer = String(model, "view.renderer")->GetValue();
  EXPECT_NE(renderer.find("pipe"), std::string::npos) << "a software renderer: " << renderer;
  for (const char* name : names) EXPECT_STRNE(String(model, name)->GetValue(), "") << name;

  // Once the model lets go, the texts are their empty defaults again.
  model.Disconnect();
  EXPECT_STREQ(String(model, "view.renderer")->GetValue(), "");
}

}  // namespace
}  // namespace PropertiesTest
