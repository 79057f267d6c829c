// Linked into test programs whose skins open GL views: GLX on the anchor connection, which lives as long as the
// program, keeps Mesa's driver loaded to the end, so what the driver keeps in its globals stays reachable for the
// leak check instead of being reported under no module name after the driver is unloaded.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/x11/XServerSupport.h"

// Last: Xlib's macros clash with names of the headers above.
#include <GL/glx.h>

namespace {

class CGLDriverAnchor : public testing::Environment {
 public:
  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    Display* anchor = OrvelTest::AnchorDisplay();
    if (anchor == nullptr) return;
    int count = 0;
    if (GLXFBConfig* configs = glXGetFBConfigs(anchor, DefaultScreen(anchor), &count)) XFree(configs);
  }
};

[[maybe_unused]] testing::Environment* const gAnchor = testing::AddGlobalTestEnvironment(new CGLDriverAnchor);

}  // namespace
