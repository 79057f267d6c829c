/*
 * Creates and runs a GLX 1.3 context that draws off screen, either on a pbuffer or on a window
 * that is never mapped. Create takes the shared connection, then picks a config, makes a drawable
 * and a context, and lets the caller's callback accept or refuse the result. MakeCurrent and
 * ClearCurrent work as nested pairs around GL work and give the thread back the context it had
 * before. Destroy must be called to free the GLX objects and release the connection, because the
 * destructor does neither. All methods share the state in Impl.
 */
#include "platform/x11/gl/CXGLContext.h"

#include <GL/glx.h>

#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXLibraryConnection.h"

namespace Orvel::GUI::X11 {

using Core::C2DSize;

// Either pbuffer is in use, or window, colormap and glxWindow together; usePbuffer tells which.
struct CXGLContext::Impl {
  std::shared_ptr<CXConnection> connection;
  GLXFBConfig config = nullptr;
  GLXContext context = nullptr;
  bool usePbuffer = false;
  GLXPbuffer pbuffer = 0;
  C2DSize pbufferSize;
  Window window = 0;
  Colormap colormap = 0;
  GLXWindow glxWindow = 0;

  // What the thread had current before our first MakeCurrent.
  int currentDepth = 0;
  // Filled only when currentDepth is 0, so nested MakeCurrent calls cannot overwrite the outer
  // context with our own.
  Display* savedDisplay = nullptr;
  GLXDrawable savedDraw = 0;
  GLXDrawable savedRead = 0;
  GLXContext savedContext = nullptr;

  // Null without a connection or once the server is lost; callers test it to keep GLX calls off a
  // dead connection.
  Display* GetDisplay() const { return connection && connection->IsAlive() ? connection->GetDisplay() : nullptr; }
  GLXDrawable Drawable() const { return usePbuffer ? pbuffer : glxWindow; }

  GLXFBConfig Choose(Display* display, bool forPbuffer, const std::vector<int>& depths) const;
  bool MakeDrawable(Display* display, bool forPbuffer);
  void DestroyDrawables(Display* display);
};

GLXFBConfig CXGLContext::Impl::Choose(Display* display, bool forPbuffer, const std::vector<int>& depths) const {
  const int drawable = forPbuffer ? GLX_PBUFFER_BIT : GLX_WINDOW_BIT;
  // Multisampled with 4, then 2 samples, then without; each depth in turn.
  const int samples[] = {4, 2, 0};
  // Depth outranks multisampling: with depths {24, 16} the order is 24 with 4, 2 and 0 samples,
  // and only then 16 with 4. GLX treats the depth as a minimum, so a config may have more.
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
      // This frees only the array; the chosen config handle belongs to the display and stays
      // valid.
      if (configs) XFree(configs);
      if (chosen) return chosen;
    }
  return nullptr;
}

bool CXGLContext::Impl::MakeDrawable(Display* display, bool forPbuffer) {
  CXErrorTrap trap(connection.get());
  if (forPbuffer) {
    // A 1x1 placeholder is enough to make the context current; EnsurePbuffer replaces it with one
    // of the wanted size.
    const int attributes[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    pbuffer = glXCreatePbuffer(display, config, attributes);
    pbufferSize = C2DSize(1, 1);
  } else {
    XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
    // Nothing has been created yet at this point, so there is nothing to undo.
    if (!visual) return false;
    const Window root = RootWindow(display, visual->screen);
    colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    XSetWindowAttributes attributes{};
    // The visual may differ from the root window's. X then refuses a window that inherits colormap
    // and border from its parent, so both are set explicitly.
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    // Never mapped: it only gives the context something to be current on.
    window = XCreateWindow(display, root, 0, 0, 1, 1, 0, visual->depth, InputOutput, visual->visual,
                           CWColormap | CWBorderPixel, &attributes);
    XFree(visual);
    if (window) glxWindow = glXCreateWindow(display, config, window, nullptr);
  }
  // Xlib hands out ids before the server has accepted the requests, so a nonzero id alone does not
  // prove success.
  if (trap.Check() != 0) {
    DestroyDrawables(display);
    return false;
  }
  return Drawable() != 0;
}

void CXGLContext::Impl::DestroyDrawables(Display* display) {
  CXErrorTrap trap(connection.get());
  if (pbuffer) glXDestroyPbuffer(display, pbuffer);
  // The GLX window goes before the X window it was built on. All ids are zeroed afterwards, so a
  // second call frees nothing twice.
  if (glxWindow) glXDestroyWindow(display, glxWindow);
  if (window) XDestroyWindow(display, window);
  if (colormap) XFreeColormap(display, colormap);
  pbuffer = 0;
  glxWindow = 0;
  window = 0;
  colormap = 0;
}

CXGLContext::CXGLContext() : mImpl(std::make_unique<Impl>()) {}

CXGLContext::~CXGLContext() = default;

CXGLContext::Proc CXGLContext::GetProcAddress(const char* name) {
  // GLX may return a non-null pointer even for a function the current context does not support, so
  // the pointer alone is no proof of support.
  return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}

bool CXGLContext::Create(bool allowPbuffer, const std::vector<int>& depths,
                         const std::function<bool(bool forPbuffer)>& usable) {
  Impl& d = *mImpl;
  // The connection is kept even when Create returns false; Destroy is what gives it back.
  d.connection = CXLibraryConnection::Get().Acquire();
  Display* display = d.GetDisplay();
  // GLX asks the server throughout; errors of our earlier requests read meanwhile are ours.
  CXErrorTrap errors(d.connection.get(), false);
  int major = 0;
  int minor = 0;
  // Framebuffer configs, pbuffers and glXCreateNewContext arrived with GLX 1.3: 1.2 is refused,
  // 1.4 passes.
  if (!display || !glXQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 3)) return false;
  for (const bool forPbuffer : {true, false}) {
    if (forPbuffer && !allowPbuffer) continue;
    d.config = d.Choose(display, forPbuffer, depths);
    if (!d.config) continue;
    // Must be set before MakeDrawable, whose final check goes through Drawable() and would
    // otherwise look at the wrong kind.
    d.usePbuffer = forPbuffer;
    if (!d.MakeDrawable(display, forPbuffer)) continue;
    {
      CXErrorTrap trap(d.connection.get());
      d.context = glXCreateNewContext(display, d.config, GLX_RGBA_TYPE, nullptr, True);
      // A context pointer can come back although the server reported an error; such a context is
      // dropped and the next kind is tried.
      if (trap.Check() != 0 && d.context) {
        glXDestroyContext(display, d.context);
        d.context = nullptr;
      }
    }
    // The callback has the last word: if it refuses the pbuffer, everything made for it is freed
    // and the window is tried.
    if (d.context != nullptr && usable(forPbuffer)) return true;
    if (d.context) glXDestroyContext(display, d.context);
    d.context = nullptr;
    d.DestroyDrawables(display);
  }
  d.config = nullptr;
  return false;
}

void CXGLContext::Destroy(const std::function<void()>& releaseObjects) {
  Impl& d = *mImpl;
  if (Display* display = d.GetDisplay()) {
    CXErrorTrap errors(d.connection.get(), false);
    if (d.context) {
      // Runs while the context still exists, and not at all after a lost server. The context is
      // not made current here.
      releaseObjects();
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
  d.pbufferSize = C2DSize();
  d.currentDepth = 0;
  if (d.connection) {
    CXLibraryConnection& library = CXLibraryConnection::Get();
    // A connection replaced after a lost server has its own users.
    const bool ours = library.GetConnection() == d.connection;
    // Dropped only after the comparison above, which needs the old pointer.
    d.connection.reset();
    if (ours) library.Release();
  }
}

bool CXGLContext::HasContext() const {
  return mImpl->context != nullptr;
}

bool CXGLContext::UsesPbuffer() const {
  return mImpl->usePbuffer;
}

bool CXGLContext::MakeCurrent() {
  Impl& d = *mImpl;
  Display* display = d.GetDisplay();
  if (!d.context || !display) return false;
  // For two nested calls, the first saves the thread's state and sets the depth to 1, the second
  // only raises it to 2. ClearCurrent then goes to 1 without touching GLX, and restores at 0.
  if (d.currentDepth == 0) {
    d.savedContext = glXGetCurrentContext();
    d.savedDisplay = glXGetCurrentDisplay();
    d.savedDraw = glXGetCurrentDrawable();
    d.savedRead = glXGetCurrentReadDrawable();
  }
  if (!glXMakeContextCurrent(display, d.Drawable(), d.Drawable(), d.context)) {
    if (d.currentDepth == 0) {
      // Raising the depth to 1 lets ClearCurrent bring it back to 0 and restore the saved context.
      // A failed nested call leaves the depth alone, so call ClearCurrent only after a true
      // result.
      ++d.currentDepth;
      ClearCurrent();
    }
    return false;
  }
  ++d.currentDepth;
  return true;
}

void CXGLContext::ClearCurrent() {
  Impl& d = *mImpl;
  if (d.currentDepth == 0 || --d.currentDepth > 0) return;
  if (d.savedContext && d.savedDisplay) {
    // The earlier context may belong to another display connection, so its own display is used.
    glXMakeContextCurrent(d.savedDisplay, d.savedDraw, d.savedRead, d.savedContext);
  } else if (Display* display = d.GetDisplay()) {
    glXMakeContextCurrent(display, None, None, nullptr);
  }
  d.savedContext = nullptr;
  d.savedDisplay = nullptr;
}

// Call it between MakeCurrent and ClearCurrent: it can make the context current on the new pbuffer
// without counting that in currentDepth.
bool CXGLContext::EnsurePbuffer(const C2DSize& size) {
  Impl& d = *mImpl;
  Display* display = d.GetDisplay();
  if (d.pbuffer && d.pbufferSize == size) return true;
  CXErrorTrap trap(d.connection.get());
  const int attributes[] = {GLX_PBUFFER_WIDTH, size.width, GLX_PBUFFER_HEIGHT, size.height, None};
  const GLXPbuffer made = glXCreatePbuffer(display, d.config, attributes);
  if (trap.Check() != 0 || !made) return false;
  if (!glXMakeContextCurrent(display, made, made, d.context)) {
    glXDestroyPbuffer(display, made);
    return false;
  }
  // The old pbuffer goes only once the context is current on the new one; each failure above
  // leaves the old one and its size in place.
  if (d.pbuffer) glXDestroyPbuffer(display, d.pbuffer);
  d.pbuffer = made;
  d.pbufferSize = size;
  return true;
}

void CXGLContext::RunTrapped(const std::function<void()>& body) {
  // The trap is open only while body runs, and its result is not read, so the caller learns
  // nothing of X errors.
  CXErrorTrap errors(mImpl->connection.get(), false);
  body();
}

}  // namespace Orvel::GUI::X11

namespace Orvel::GUI::WindowSystem {

std::unique_ptr<IGLContext> IGLContext::Make() {
  // No GLX call is made yet; that waits for Create.
  return std::make_unique<X11::CXGLContext>();
}

IGLContext::Proc IGLContext::GetProcAddress(const char* name) {
  return X11::CXGLContext::GetProcAddress(name);
}

}  // namespace Orvel::GUI::WindowSystem
