#include "gui/opengl/COpenGLWidgetBase.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/views/CViewNode.h"
#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXLibraryConnection.h"

namespace Orvel::GUI::OpenGL {

using Core::C2DSize;

namespace {

// Larger frames are refused rather than asked of the driver.
constexpr int kMaxSide = 8192;

const char* Text(const GLubyte* text) {
  return text ? reinterpret_cast<const char*>(text) : "";
}

bool HasFramebufferObjects() {
  const char* version = Text(glGetString(GL_VERSION));
  if (std::strtol(version, nullptr, 10) >= 3) return true;
  const char* extensions = Text(glGetString(GL_EXTENSIONS));
  return std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

template <class F>
F Proc(const char* name) {
  return reinterpret_cast<F>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace

struct COpenGLWidgetBase::Impl {
  std::shared_ptr<X11::CXConnection> connection;
  GLXFBConfig config = nullptr;
  GLXContext context = nullptr;
  bool usePbuffer = false;
  GLXPbuffer pbuffer = 0;
  C2DSize pbufferSize;
  Window window = 0;
  Colormap colormap = 0;
  GLXWindow glxWindow = 0;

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
  C2DSize framebufferSize;

  // What the thread had current before our first MakeCurrent.
  int currentDepth = 0;
  Display* savedDisplay = nullptr;
  GLXDrawable savedDraw = 0;
  GLXDrawable savedRead = 0;
  GLXContext savedContext = nullptr;

  bool needsInit = true;
  C2DSize initSize;
  bool frameStale = true;
  int framesRendered = 0;
  std::unique_ptr<Graphics::CDIBBitmap> frame;
  std::vector<std::uint8_t> rows;

  std::string vendor;
  std::string renderer;
  std::string version;

  Display* GetDisplay() const { return connection && connection->IsAlive() ? connection->GetDisplay() : nullptr; }
  GLXDrawable Drawable() const { return usePbuffer ? pbuffer : glxWindow; }

  GLXFBConfig Choose(Display* display, bool forPbuffer, const std::vector<int>& depths) const;
  bool MakeDrawable(Display* display, bool forPbuffer);
  void DestroyDrawables(Display* display);
  bool LoadFramebufferFunctions();
  bool EnsureTarget(Display* display, const C2DSize& size);
  void ReadFrame(const C2DSize& size);
};

GLXFBConfig COpenGLWidgetBase::Impl::Choose(Display* display, bool forPbuffer, const std::vector<int>& depths) const {
  const int drawable = forPbuffer ? GLX_PBUFFER_BIT : GLX_WINDOW_BIT;
  // Multisampled with 4, then 2 samples, then without; each depth in turn.
  const int samples[] = {4, 2, 0};
  for (const int depth : depths)
    for (const int count : samples) {
      std::vector<int> attributes = {GLX_RENDER_TYPE,   GLX_RGBA_BIT,
                                     GLX_DRAWABLE_TYPE, drawable,
                                     GLX_RED_SIZE,      8,
                                     GLX_GREEN_SIZE,    8,
                                     GLX_BLUE_SIZE,     8,
                                     GLX_DOUBLEBUFFER,  True,
                                     GLX_DEPTH_SIZE,    depth};
      if (count > 0) attributes.insert(attributes.end(), {GLX_SAMPLE_BUFFERS, 1, GLX_SAMPLES, count});
      attributes.push_back(None);
      int found = 0;
      GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes.data(), &found);
      GLXFBConfig chosen = configs && found > 0 ? configs[0] : nullptr;
      if (configs) XFree(configs);
      if (chosen) return chosen;
    }
  return nullptr;
}

bool COpenGLWidgetBase::Impl::MakeDrawable(Display* display, bool forPbuffer) {
  X11::CXErrorTrap trap(connection.get());
  if (forPbuffer) {
    const int attributes[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    pbuffer = glXCreatePbuffer(display, config, attributes);
    pbufferSize = C2DSize(1, 1);
  } else {
    XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
    if (!visual) return false;
    const Window root = RootWindow(display, visual->screen);
    colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    // Never mapped: it only gives the context something to be current on.
    window = XCreateWindow(display, root, 0, 0, 1, 1, 0, visual->depth, InputOutput, visual->visual,
                           CWColormap | CWBorderPixel, &attributes);
    XFree(visual);
    if (window) glxWindow = glXCreateWindow(display, config, window, nullptr);
  }
  if (trap.Check() != 0) {
    DestroyDrawables(display);
    return false;
  }
  return Drawable() != 0;
}

void COpenGLWidgetBase::Impl::DestroyDrawables(Display* display) {
  X11::CXErrorTrap trap(connection.get());
  if (pbuffer) glXDestroyPbuffer(display, pbuffer);
  if (glxWindow) glXDestroyWindow(display, glxWindow);
  if (window) XDestroyWindow(display, window);
  if (colormap) XFreeColormap(display, colormap);
  pbuffer = 0;
  glxWindow = 0;
  window = 0;
  colormap = 0;
}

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

bool COpenGLWidgetBase::Impl::EnsureTarget(Display* display, const C2DSize& size) {
  if (usePbuffer) {
    if (pbuffer && pbufferSize == size) return true;
    X11::CXErrorTrap trap(connection.get());
    const int attributes[] = {GLX_PBUFFER_WIDTH, size.width, GLX_PBUFFER_HEIGHT, size.height, None};
    const GLXPbuffer made = glXCreatePbuffer(display, config, attributes);
    if (trap.Check() != 0 || !made) return false;
    if (!glXMakeContextCurrent(display, made, made, context)) {
      glXDestroyPbuffer(display, made);
      return false;
    }
    if (pbuffer) glXDestroyPbuffer(display, pbuffer);
    pbuffer = made;
    pbufferSize = size;
    return true;
  }
  if (!framebuffer) {
    genFramebuffers(1, &framebuffer);
    genRenderbuffers(1, &colorBuffer);
    genRenderbuffers(1, &depthBuffer);
  }
  bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (!(framebufferSize == size)) {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSide);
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
    framebufferSize = C2DSize();
    return false;
  }
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  return true;
}

void COpenGLWidgetBase::Impl::ReadFrame(const C2DSize& size) {
  if (!frame || !(frame->GetSize() == size)) {
    frame = std::make_unique<Graphics::CDIBBitmap>(size, 32);
    if (!frame->GetBits()) {
      frame.reset();
      return;
    }
  }
  const std::size_t stride = static_cast<std::size_t>(size.width) * 4;
  rows.resize(stride * static_cast<std::size_t>(size.height));
  glReadBuffer(usePbuffer ? GL_BACK : GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, size.width, size.height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  // GL's rows run bottom first; the view is opaque, whatever alpha the frame was cleared with.
  std::uint8_t* bits = frame->GetBits();
  for (int y = 0; y < size.height; ++y) {
    const std::uint8_t* source = rows.data() + stride * static_cast<std::size_t>(size.height - 1 - y);
    std::uint8_t* target = bits + stride * static_cast<std::size_t>(y);
    std::memcpy(target, source, stride);
    for (std::size_t x = 3; x < stride; x += 4) target[x] = 0xFF;
  }
}

COpenGLWidgetBase::COpenGLWidgetBase() : mImpl(std::make_unique<Impl>()) {}

COpenGLWidgetBase::~COpenGLWidgetBase() {
  DestroyContext();
}

bool COpenGLWidgetBase::Create(void* parentView) {
  return CreateNativeView(parentView, GetPlainViewClass(), "COpenGLWidgetBase");
}

bool COpenGLWidgetBase::OnCreate(const IWindowCreateEvent& event) {
  DestroyContext();
  CreateContext();
  // Frames are drawn whole and opaque: what lies behind needs no drawing first.
  if (CViewNode* node = GetNode(); node && HasContext()) node->SetOpaque(true);
  return CWidget::OnCreate(event);
}

void COpenGLWidgetBase::CreateContext() {
  Impl& d = *mImpl;
  d.connection = X11::CXLibraryConnection::Get().Acquire();
  Display* display = d.GetDisplay();
  // GLX asks the server throughout; errors of our earlier requests read meanwhile are ours.
  X11::CXErrorTrap errors(d.connection.get(), false);
  int major = 0;
  int minor = 0;
  if (!display || !glXQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 3)) return;
  const std::vector<int> depths = GetDepthSizes();
  for (const bool forPbuffer : {true, false}) {
    if (forPbuffer && !AllowPbuffer()) continue;
    d.config = d.Choose(display, forPbuffer, depths);
    if (!d.config) continue;
    d.usePbuffer = forPbuffer;
    if (!d.MakeDrawable(display, forPbuffer)) continue;
    {
      X11::CXErrorTrap trap(d.connection.get());
      d.context = glXCreateNewContext(display, d.config, GLX_RGBA_TYPE, nullptr, True);
      if (trap.Check() != 0 && d.context) {
        glXDestroyContext(display, d.context);
        d.context = nullptr;
      }
    }
    bool usable = d.context != nullptr && MakeCurrent();
    if (usable) {
      if (!forPbuffer) usable = d.LoadFramebufferFunctions();
      if (usable) {
        d.vendor = Text(glGetString(GL_VENDOR));
        d.renderer = Text(glGetString(GL_RENDERER));
        d.version = Text(glGetString(GL_VERSION));
      }
      ClearCurrent();
    }
    if (usable) return;
    if (d.context) glXDestroyContext(display, d.context);
    d.context = nullptr;
    d.DestroyDrawables(display);
  }
  d.config = nullptr;
}

void COpenGLWidgetBase::DestroyContext() {
  Impl& d = *mImpl;
  if (Display* display = d.GetDisplay()) {
    X11::CXErrorTrap errors(d.connection.get(), false);
    if (d.context) {
      if (d.framebuffer && MakeCurrent()) {
        d.deleteRenderbuffers(1, &d.colorBuffer);
        d.deleteRenderbuffers(1, &d.depthBuffer);
        d.deleteFramebuffers(1, &d.framebuffer);
        ClearCurrent();
      }
      // Never destroyed while current on this thread: hand the thread back what it had.
      if (glXGetCurrentContext() == d.context) glXMakeContextCurrent(display, None, None, nullptr);
      glXDestroyContext(display, d.context);
    }
    d.DestroyDrawables(display);
  }
  // A lost server leaves nothing to free there: no call may reach the dead connection.
  d.context = nullptr;
  d.config = nullptr;
  d.pbuffer = d.glxWindow = d.window = d.colormap = 0;
  d.framebuffer = d.colorBuffer = d.depthBuffer = 0;
  d.framebufferSize = d.pbufferSize = C2DSize();
  d.currentDepth = 0;
  d.needsInit = true;
  d.frame.reset();
  if (d.connection) {
    X11::CXLibraryConnection& library = X11::CXLibraryConnection::Get();
    // A connection replaced after a lost server has its own users.
    const bool ours = library.GetConnection() == d.connection;
    d.connection.reset();
    if (ours) library.Release();
  }
}

bool COpenGLWidgetBase::HasContext() const {
  return mImpl->context != nullptr;
}

bool COpenGLWidgetBase::UsesFramebufferObject() const {
  return mImpl->context != nullptr && !mImpl->usePbuffer;
}

bool COpenGLWidgetBase::MakeCurrent() {
  Impl& d = *mImpl;
  Display* display = d.GetDisplay();
  if (!d.context || !display) return false;
  if (d.currentDepth == 0) {
    d.savedContext = glXGetCurrentContext();
    d.savedDisplay = glXGetCurrentDisplay();
    d.savedDraw = glXGetCurrentDrawable();
    d.savedRead = glXGetCurrentReadDrawable();
  }
  if (!glXMakeContextCurrent(display, d.Drawable(), d.Drawable(), d.context)) {
    if (d.currentDepth == 0) {
      ++d.currentDepth;
      ClearCurrent();
    }
    return false;
  }
  ++d.currentDepth;
  return true;
}

void COpenGLWidgetBase::ClearCurrent() {
  Impl& d = *mImpl;
  if (d.currentDepth == 0 || --d.currentDepth > 0) return;
  if (d.savedContext && d.savedDisplay) {
    glXMakeContextCurrent(d.savedDisplay, d.savedDraw, d.savedRead, d.savedContext);
  } else if (Display* display = d.GetDisplay()) {
    glXMakeContextCurrent(display, None, None, nullptr);
  }
  d.savedContext = nullptr;
  d.savedDisplay = nullptr;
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
  mImpl->needsInit = true;
  mImpl->frameStale = true;
}

const Graphics::IBitmap* COpenGLWidgetBase::RenderFrame() {
  Impl& d = *mImpl;
  const C2DSize size = GetSize();
  if (size.width <= 0 || size.height <= 0 || size.width > kMaxSide || size.height > kMaxSide) return nullptr;
  // Making current and reading back wait for the server: errors of earlier requests read then are ours, and no
  // wait is added to the frame.
  X11::CXErrorTrap errors(d.connection.get(), false);
  if (!MakeCurrent()) return nullptr;
  const Graphics::IBitmap* result = nullptr;
  if (d.EnsureTarget(d.GetDisplay(), size)) {
    if (d.needsInit || !(d.initSize == size)) {
      InitGL();
      d.needsInit = false;
      d.initSize = size;
    }
    Render();
    glFinish();
    d.ReadFrame(size);
    result = d.frame.get();
    d.frameStale = false;
    ++d.framesRendered;
  }
  ClearCurrent();
  return result;
}

void COpenGLWidgetBase::InvalidateRect(const Core::C2DRectangle& rect) {
  mImpl->frameStale = true;
  CWidget::InvalidateRect(rect);
}

int COpenGLWidgetBase::GetRenderedFrameCount() const {
  return mImpl->framesRendered;
}

void COpenGLWidgetBase::OnDraw(const CWidgetDrawContext& context) {
  const Graphics::IBitmap* frame = mImpl->frame.get();
  if (mImpl->frameStale || !frame || !(frame->GetSize() == GetSize())) frame = RenderFrame();
  if (!frame) return;
  context.surface.DrawBitmap(*frame, context.dirty.GetOrigin(), context.dirty.GetOrigin(), context.dirty.GetSize());
}

}  // namespace Orvel::GUI::OpenGL
