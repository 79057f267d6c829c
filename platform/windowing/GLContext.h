#pragma once
// One GL context of the window system's connection with the off-screen drawable it is current on: a pbuffer, or
// a window that is never shown (frames then go to framebuffer objects). The window system's GL library makes it.
#include <functional>
#include <memory>
#include <vector>

#include "core/geometry/C2DRectangle.h"

namespace Orvel::GUI::WindowSystem {

class IGLContext {
 public:
  using Proc = void (*)();

  // Nothing is made on the server until Create.
  static std::unique_ptr<IGLContext> Make();
  static Proc GetProcAddress(const char* name);

  virtual ~IGLContext() = default;

  // Holds the window system's connection (until Destroy) and makes a context: for each drawable kind (a pbuffer
  // first when allowPbuffer, then a hidden window), the first depth of depths that gives a config; usable,
  // asked while the new context is current, may still refuse it. False, with nothing made, when no kind
  // gives a usable context.
  virtual bool Create(bool allowPbuffer, const std::vector<int>& depths,
                      const std::function<bool(bool forPbuffer)>& usable) = 0;
  // Frees everything on the server (releaseObjects first, while the connection lives and a context exists) and
  // gives back the connection. A lost server leaves nothing to free there.
  virtual void Destroy(const std::function<void()>& releaseObjects) = 0;

  virtual bool HasContext() const = 0;
  virtual bool UsesPbuffer() const = 0;
  // Nested pairs: the outermost MakeCurrent keeps what the thread had current, its ClearCurrent gives it back.
  virtual bool MakeCurrent() = 0;
  virtual void ClearCurrent() = 0;
  // Keeps the pbuffer at size (made anew when it differs) with the context current on it.
  virtual bool EnsurePbuffer(const Core::C2DSize& size) = 0;
  // Runs body with errors of our earlier requests taken as ours (read while making current or reading back),
  // without waiting for the server.
  virtual void RunTrapped(const std::function<void()>& body) = 0;
};

}  // namespace Orvel::GUI::WindowSystem
