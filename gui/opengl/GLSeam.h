#pragma once
// The thin seam through which the 3D views draw: the few immediate-mode calls they make. By default
// it calls OpenGL on the current context; a test installs a recorder for its thread instead.
#include "gui/opengl/GLMath.h"

namespace Orvel::GUI::OpenGL {

enum class EGLPrimitive { kLines, kTriangles, kQuads };
enum class EGLPolygonMode { kPoint, kLine, kFill };

class IGL {
 public:
  // Colour and depth buffers.
  virtual void Clear() = 0;
  // For front and back faces.
  virtual void PolygonMode(EGLPolygonMode mode) = 0;
  virtual void Begin(EGLPrimitive primitive) = 0;
  virtual void End() = 0;
  virtual void Color(double red, double green, double blue, double alpha) = 0;
  virtual void Vertex(double x, double y, double z) = 0;
  // The model-view stack.
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;
  virtual void LoadIdentity() = 0;
  virtual void Translate(float x, float y, float z) = 0;
  virtual void MultMatrix(const CMatrix4f& m) = 0;
  virtual void Scale(float x, float y, float z) = 0;

 protected:
  virtual ~IGL() = default;
};

// The seam installed for the calling thread (null: the real calls); a test sets it while it records.
extern thread_local IGL* tInstalledGL;

// The calling thread's seam: the installed one, or the real calls.
IGL& GetGL();

}  // namespace Orvel::GUI::OpenGL
