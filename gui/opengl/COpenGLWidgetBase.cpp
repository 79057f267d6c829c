/*
 * Turns an invalidated view into pixels on the window's surface. InvalidateRect and OnFrameChanged
 * only set flags. OnDraw then decides whether the kept bitmap still serves, and if not RenderFrame
 * makes the context current, prepares the target, runs InitGL when it is due, calls Render and
 * reads the pixels back. OnCreate sets up the context and DestroyContext clears the state tied to
 * it, so a view can be created again. GL calls are made only between a successful MakeCurrent and
 * its ClearCurrent.
 */
#include "gui/opengl/COpenGLWidgetBase.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/opengl/COpenGLWidgetBaseImpl.h"
#include "gui/views/CViewNode.h"
#include "platform/windowing/GLContext.h"

namespace Orvel::GUI::OpenGL {

using Core::C2DSize;

namespace {

// Larger frames are refused rather than asked of the driver.
constexpr int kMaxSide = 8192;

// glGetString returns null on an error; the empty string lets callers parse, search or store the
// result without a check of their own.
const char* Text(const GLubyte* text) {
  return text ? reinterpret_cast<const char*>(text) : "";
}

// Framebuffer objects are core since OpenGL 3.0, so the major number decides first: "4.6.0" parses
// as 4 and passes, while "2.1" parses as 2 and needs the extension. Needs a current context.
bool HasFramebufferObjects() {
  const char* version = Text(glGetString(GL_VERSION));
  if (std::strtol(version, nullptr, 10) >= 3) return true;
  const char* extensions = Text(glGetString(GL_EXTENSIONS));
  return std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

template <class F>
F Proc(const char* name) {
  return reinterpret_cast<F>(WindowSystem::IGLContext::GetProcAddress(name));
}

}  // namespace

// Needed only on the path without a pbuffer. The version or extension is checked first because a
// non-null address alone does not prove that the driver supports a function. One missing entry
// point fails the whole load, so EnsureTarget can call them unchecked.
bool COpenGLWidgetBase::Impl::LoadFramebufferFunctions() {
  if (!HasFramebufferObjects()) return false;
  genFramebuffers = Proc<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
  deleteFramebuffers = Proc<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
  bindFramebuffer = Proc<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
  genRenderbuffers = Proc<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
  deleteRenderbuffers = Proc<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
  bindRenderbuffer = Proc<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
  renderbufferStorage = Proc<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
  framebufferRenderbuffer = Proc<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
  checkFramebufferStatus = Proc<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
  return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers && deleteRenderbuffers &&
         bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus;
}

// Readies what Render draws into and ReadFrame reads from; the context must be current. False
// means that no frame can be drawn at this size.
bool COpenGLWidgetBase::Impl::EnsureTarget(const C2DSize& size) {
  if (gl->UsesPbuffer()) return gl->EnsurePbuffer(size);
  // Zero means not created yet; the three names are made once per context and kept across size
  // changes.
  if (!framebuffer) {
    genFramebuffers(1, &framebuffer);
    genRenderbuffers(1, &colorBuffer);
    genRenderbuffers(1, &depthBuffer);
  }
  bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // Storage is allocated anew only when the size differs, so repeated frames of one size skip this
  // block.
  if (!(framebufferSize == size)) {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSide);
    // The driver's own limit may be lower than kMaxSide. Returning before framebufferSize is set
    // leaves the old storage and its recorded size in agreement.
    if (size.width > maxSide || size.height > maxSide) return false;
    bindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
    bindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    framebufferSize = size;
  }
  if (checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Forgetting the size makes the next call allocate and attach again instead of taking the
    // incomplete target as ready.
    framebufferSize = C2DSize();
    return false;
  }
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  return true;
}

// Copies the finished frame into the bitmap, reusing it while the size stays the same. If the
// bitmap has no bits, frame ends up null and RenderFrame returns null.
void COpenGLWidgetBase::Impl::ReadFrame(const C2DSize& size) {
  if (!frame || !(frame->GetSize() == size)) {
    frame = std::make_unique<Graphics::CDIBBitmap>(size, 32);
    if (!frame->GetBits()) {
      frame.reset();
      return;
    }
  }
  // Four bytes per pixel: a 300 x 200 frame has a stride of 1200 and needs 240000 bytes in rows.
  const std::size_t stride = static_cast<std::size_t>(size.width) * 4;
  rows.resize(stride * static_cast<std::size_t>(size.height));
  glReadBuffer(gl->UsesPbuffer() ? GL_BACK : GL_COLOR_ATTACHMENT0);
  // Render may have changed the pack state; these two values make GL write rows of exactly stride
  // bytes with no gaps.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, size.width, size.height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  // GL's rows run bottom first; the view is opaque, whatever alpha the frame was cleared with.
  std::uint8_t* bits = frame->GetBits();
  for (int y = 0; y < size.height; ++y) {
    // For a height of 200, target row 0 takes source row 199 and target row 199 takes source row
    // 0.
    const std::uint8_t* source = rows.data() + stride * static_cast<std::size_t>(size.height - 1 - y);
    std::uint8_t* target = bits + stride * static_cast<std::size_t>(y);
    std::memcpy(target, source, stride);
    // In BGRA order alpha is the fourth byte of each pixel, hence the start at 3 and the step of
    // 4.
    for (std::size_t x = 3; x < stride; x += 4) target[x] = 0xFF;
  }
}

COpenGLWidgetBase::COpenGLWidgetBase() : mImpl(std::make_unique<Impl>()) {}

COpenGLWidgetBase::~COpenGLWidgetBase() {
  DestroyContext();
}

bool COpenGLWidgetBase::Create(Core::ViewHandle parentView) {
  return CreateNativeView(parentView, GetPlainViewClass(), "COpenGLWidgetBase");
}

bool COpenGLWidgetBase::OnCreate(const IWindowCreateEvent& event) {
  // A context left from an earlier creation goes first, together with its GL names and frame.
  DestroyContext();
  CreateContext();
  // Frames are drawn whole and opaque: what lies behind needs no drawing first.
  if (CViewNode* node = GetNode(); node && HasContext()) node->SetOpaque(true);
  return CWidget::OnCreate(event);
}

// Runs from OnCreate, not from the constructor, because AllowPbuffer and GetDepthSizes are virtual
// and a derived class's overrides are not reached during base construction. The callback tests a
// candidate context and reports whether it can be used; one for a pbuffer needs no framebuffer
// functions. The strings are copied, so they can be read without a current context.
void COpenGLWidgetBase::CreateContext() {
  Impl& d = *mImpl;
  d.gl->Create(AllowPbuffer(), GetDepthSizes(), [this, &d](bool forPbuffer) {
    bool usable = MakeCurrent();
    if (usable) {
      if (!forPbuffer) usable = d.LoadFramebufferFunctions();
      if (usable) {
        d.vendor = Text(glGetString(GL_VENDOR));
        d.renderer = Text(glGetString(GL_RENDERER));
        d.version = Text(glGetString(GL_VERSION));
      }
      ClearCurrent();
    }
    return usable;
  });
}

// GL objects can be deleted only while their context is current, so that happens in the callback.
// A nonzero framebuffer also implies that the delete functions were loaded.
void COpenGLWidgetBase::DestroyContext() {
  Impl& d = *mImpl;
  d.gl->Destroy([this, &d] {
    if (d.framebuffer && MakeCurrent()) {
      d.deleteRenderbuffers(1, &d.colorBuffer);
      d.deleteRenderbuffers(1, &d.depthBuffer);
      d.deleteFramebuffers(1, &d.framebuffer);
      ClearCurrent();
    }
  });
  // Reset even if the context could not be made current: names from the old context mean nothing
  // in a new one, and needsInit makes the new one run InitGL.
  d.framebuffer = d.colorBuffer = d.depthBuffer = 0;
  d.framebufferSize = C2DSize();
  d.needsInit = true;
  d.frame.reset();
}

bool COpenGLWidgetBase::HasContext() const {
  return mImpl->gl->HasContext();
}

bool COpenGLWidgetBase::MakeCurrent() {
  return mImpl->gl->MakeCurrent();
}

void COpenGLWidgetBase::ClearCurrent() {
  mImpl->gl->ClearCurrent();
}

const char* COpenGLWidgetBase::GetGLVendor() const {
  return mImpl->vendor.c_str();
}

const char* COpenGLWidgetBase::GetGLRenderer() const {
  return mImpl->renderer.c_str();
}

const char* COpenGLWidgetBase::GetGLVersion() const {
  return mImpl->version.c_str();
}

void COpenGLWidgetBase::OnFrameChanged() {
  CWidget::OnFrameChanged();
  // InitGL runs again before the next frame even if the size comes out the same; nothing is
  // rendered here.
  mImpl->needsInit = true;
  mImpl->frameStale = true;
}

// Renders anew on each call; reuse of a frame is up to OnDraw. The bitmap stays owned by the
// widget, and a later call overwrites or replaces it.
const Graphics::IBitmap* COpenGLWidgetBase::RenderFrame() {
  Impl& d = *mImpl;
  const C2DSize size = GetSize();
  if (size.width <= 0 || size.height <= 0 || size.width > kMaxSide || size.height > kMaxSide) return nullptr;
  // Making current and reading back wait for the server: errors of earlier requests read then are ours, and no
  // wait is added to the frame.
  const Graphics::IBitmap* result = nullptr;
  d.gl->RunTrapped([this, &d, &size, &result] {
    if (!MakeCurrent()) return;
    if (d.EnsureTarget(size)) {
      // InitGL must precede Render, since it sets the viewport for this size; it is repeated only
      // after a reset or a size change.
      if (d.needsInit || !(d.initSize == size)) {
        InitGL();
        d.needsInit = false;
        d.initSize = size;
      }
      Render();
      glFinish();
      d.ReadFrame(size);
      result = d.frame.get();
      // Cleared only once a frame was drawn, so after a failed attempt the next OnDraw tries
      // again.
      d.frameStale = false;
      ++d.framesRendered;
    }
    ClearCurrent();
  });
  return result;
}

void COpenGLWidgetBase::InvalidateRect(const Core::C2DRectangle& rect) {
  // Marks the whole frame whatever the rectangle, since frames are rendered whole. Set before the
  // base call so that a draw arising from it already sees the flag.
  mImpl->frameStale = true;
  CWidget::InvalidateRect(rect);
}

void COpenGLWidgetBase::OnDraw(const CWidgetDrawContext& context) {
  const Graphics::IBitmap* frame = mImpl->frame.get();
  if (mImpl->frameStale || !frame || !(frame->GetSize() == GetSize())) frame = RenderFrame();
  if (!frame) return;
  // The frame covers the view exactly, so the dirty origin serves as both source and target
  // position.
  context.surface.DrawBitmap(*frame, context.dirty.GetOrigin(), context.dirty.GetOrigin(), context.dirty.GetSize());
}

}  // namespace Orvel::GUI::OpenGL
