#pragma once
// Installs a seam for the calling thread while the scope lives (the one before comes back afterwards).
#include "gui/opengl/GLSeam.h"

namespace OrvelTest {

class CGLSeamScope {
 public:
  explicit CGLSeamScope(Orvel::GUI::OpenGL::IGL* gl) : mPrevious(Orvel::GUI::OpenGL::tInstalledGL) {
    Orvel::GUI::OpenGL::tInstalledGL = gl;
  }
  CGLSeamScope(const CGLSeamScope&) = delete;
  CGLSeamScope& operator=(const CGLSeamScope&) = delete;
  ~CGLSeamScope() { Orvel::GUI::OpenGL::tInstalledGL = mPrevious; }

 private:
  Orvel::GUI::OpenGL::IGL* mPrevious;
};

}  // namespace OrvelTest
