#pragma once
// What the tests and benches read of a GL view: how its frames are rendered and how many were.
#include "gui/opengl/COpenGLWidgetBase.h"
#include "gui/opengl/COpenGLWidgetBaseImpl.h"

namespace Orvel::GUI::OpenGL {

struct COpenGLWidgetBaseTestAccess {
  // True when frames go through a framebuffer object rather than a pbuffer.
  static bool UsesFramebufferObject(const COpenGLWidgetBase& view) {
    return view.mImpl->gl->HasContext() && !view.mImpl->gl->UsesPbuffer();
  }
  static int GetRenderedFrameCount(const COpenGLWidgetBase& view) { return view.mImpl->framesRendered; }
};

}  // namespace Orvel::GUI::OpenGL
