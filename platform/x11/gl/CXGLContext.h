#pragma once
// The GLX side of a GL context (GLX 1.3): what the portable interface says, on the library's connection.
#include <functional>
#include <memory>
#include <vector>

#include "core/geometry/C2DRectangle.h"
#include "platform/windowing/GLContext.h"

namespace Orvel::GUI::X11 {

class CXGLContext final : public WindowSystem::IGLContext {
 public:
  using Proc = void (*)();

  CXGLContext();
  CXGLContext(const CXGLContext&) = delete;
  CXGLContext& operator=(const CXGLContext&) = delete;
  ~CXGLContext() override;

  static Proc GetProcAddress(const char* name);

  // Also false when the server has no GLX 1.3.
  bool Create(bool allowPbuffer, const std::vector<int>& depths,
              const std::function<bool(bool forPbuffer)>& usable) override;
  void Destroy(const std::function<void()>& releaseObjects) override;

  bool HasContext() const override;
  bool UsesPbuffer() const override;
  bool MakeCurrent() override;
  void ClearCurrent() override;
  bool EnsurePbuffer(const Core::C2DSize& size) override;
  void RunTrapped(const std::function<void()>& body) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace Orvel::GUI::X11
