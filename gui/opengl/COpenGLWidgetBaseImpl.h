/*
 * Holds the context, the off-screen target and the last frame that the widget's drawing code
 * passes from step to step.
 */
#pragma once
// The GL view's own state, shared by COpenGLWidgetBase.cpp and what the tests and benches read of it.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/C2DSize.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "gui/opengl/COpenGLWidgetBase.h"
#include "platform/windowing/GLContext.h"

namespace Orvel::GUI::OpenGL {

struct COpenGLWidgetBase::Impl {
  std::unique_ptr<WindowSystem::IGLContext> gl = WindowSystem::IGLContext::Make();

  // Null until LoadFramebufferFunctions succeeds; unused with a pbuffer.
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  GLuint framebuffer = 0;
  GLuint colorBuffer = 0;
  GLuint depthBuffer = 0;
  // Size of the storage now allocated; empty forces EnsureTarget to allocate.
  Core::C2DSize framebufferSize;

  // InitGL runs before the next Render when this is set or initSize differs from the view's size.
  bool needsInit = true;
  Core::C2DSize initSize;
  // Tells OnDraw that the kept frame no longer shows the current content.
  bool frameStale = true;
  int framesRendered = 0;
  std::unique_ptr<Graphics::CDIBBitmap> frame;
  // Bottom-first pixels from glReadPixels, kept between frames to save allocations.
  std::vector<std::uint8_t> rows;

  std::string vendor;
  std::string renderer;
  std::string version;

  bool LoadFramebufferFunctions();
  bool EnsureTarget(const Core::C2DSize& size);
  void ReadFrame(const Core::C2DSize& size);
};

}  // namespace Orvel::GUI::OpenGL
