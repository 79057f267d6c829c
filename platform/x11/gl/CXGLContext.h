#pragma once
// One GL context of the library's connection with the off-screen drawable it is current on: a pbuffer, or a
// window that is never mapped (frames then go to framebuffer objects). Names no type of the window system.
#include <functional>
#include <memory>
#include <vector>

#include "core/geometry/C2DRectangle.h"

namespace Orvel::GUI::X11 {

class CXGLContext {
 public:
  using Proc = void (*)();

  CXGLContext();
  CXGLContext(const CXGLContext&) = delete;
  CXGLContext& operator=(const CXGLContext&) = delete;
  ~CXGLContext();

  static Proc GetProcAddress(const char* name);

  // Holds the library's connection (until Destroy) and makes a context: for each drawable kind (a pbuffer
  // first when allowPbuffer, then a hidden window), the first depth of depths that gives a config; usable,
  // asked while the new context is current, may still refuse it. False, with nothing made, when no kind
  // gives a usable context or the server has no GLX 1.3.
  bool Create(bool allowPbuffer, const std::vector<int>& depths, const std::function<bool(bool forPbuffer)>& usable);
  // Frees everything on the server (releaseObjects first, while the connection lives and a context exists) and
  // gives back the connection. A lost server leaves nothing to free there.
  void Destroy(const std::function<void()>& releaseObjects);

  bool HasContext() const;
  bool UsesPbuffer() const;
  // Nested pairs: the outermost MakeCurrent keeps what the thread had current, its ClearCurrent gives it back.
  bool MakeCurrent();
  void ClearCurrent();
  // Keeps the pbuffer at size (made anew when it differs) with the context current on it.
  bool EnsurePbuffer(const Core::C2DSize& size);
  // Runs body with errors of our earlier requests taken as ours (read while making current or reading back),
  // without waiting for the server.
  void RunTrapped(const std::function<void()>& body);

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace Orvel::GUI::X11
