/*
 * Captures drawing calls in memory so that a test can inspect them without a GL context.
 * Constructing the recorder installs it as the thread's seam through its scope member, and
 * destroying it puts the earlier seam back. Colour and polygon mode calls just change the state in
 * force; beginning a primitive stamps the mode on it, and each vertex is stamped with the colour.
 * Transforms are dropped apart from the push and pop count, so recorded vertices keep the
 * coordinates the drawing code passed.
 */
#pragma once
// Records what the 3D views send through the GL seam, grouped into primitives.
#include <vector>

#include "gui/opengl/GLSeam.h"
#include "tests/gl/GLSeamScope.h"

namespace OrvelTest {

struct GLVertex {
  double x, y, z;
  double r, g, b, a;  // the colour in force
};

struct GLPrimitive {
  Orvel::GUI::OpenGL::EGLPrimitive kind;
  Orvel::GUI::OpenGL::EGLPolygonMode mode;
  std::vector<GLVertex> vertices;
};

// What was sent, grouped into primitives.
struct GLLog {
  // Vertices sent inside primitives of this kind.
  std::size_t Count(Orvel::GUI::OpenGL::EGLPrimitive kind) const {
    std::size_t n = 0;
    for (const GLPrimitive& p : primitives)
      if (p.kind == kind) n += p.vertices.size();
    return n;
  }
  std::vector<GLVertex> All(Orvel::GUI::OpenGL::EGLPrimitive kind) const {
    std::vector<GLVertex> all;
    for (const GLPrimitive& p : primitives)
      if (p.kind == kind) all.insert(all.end(), p.vertices.begin(), p.vertices.end());
    return all;
  }

  std::vector<GLPrimitive> primitives;
  int clears = 0;
  // Pushes minus pops: 0 when they balance, negative when pops outnumber pushes.
  int depth = 0;
};

// Installed for the calling thread while it lives.
class CGLRecorder : public Orvel::GUI::OpenGL::IGL {
 public:
  CGLRecorder() : mScope(this) {}

  void Clear() override { ++log.clears; }
  void PolygonMode(Orvel::GUI::OpenGL::EGLPolygonMode mode) override { mMode = mode; }
  void Begin(Orvel::GUI::OpenGL::EGLPrimitive kind) override { log.primitives.push_back({kind, mMode, {}}); }
  void End() override {}
  void Color(double r, double g, double b, double a) override { mColor = {0, 0, 0, r, g, b, a}; }
  void Vertex(double x, double y, double z) override {
    GLVertex v = mColor;
    v.x = x;
    v.y = y;
    v.z = z;
    // A vertex before the first Begin is dropped. End closes nothing, so one sent after it still
    // joins the last primitive.
    if (!log.primitives.empty()) log.primitives.back().vertices.push_back(v);
  }
  void PushMatrix() override { ++log.depth; }
  void PopMatrix() override { --log.depth; }
  void LoadIdentity() override {}
  void Translate(float, float, float) override {}
  void MultMatrix(const Orvel::GUI::OpenGL::CMatrix4f&) override {}
  void Scale(float, float, float) override {}

  GLLog log;

 private:
  CGLSeamScope mScope;
  Orvel::GUI::OpenGL::EGLPolygonMode mMode = Orvel::GUI::OpenGL::EGLPolygonMode::kFill;
  GLVertex mColor{0, 0, 0, 1, 1, 1, 1};
};

}  // namespace OrvelTest
