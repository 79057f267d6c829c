/*
 * Turns the drawing calls of IGL into the matching immediate-mode OpenGL calls and decides, per
 * thread, who receives them. Drawing code asks GetGL for its target; a thread with nothing
 * installed gets the stateless gRealGL, which threads share, so the calls land in the context
 * current on the calling thread.
 */
#include "gui/opengl/GLSeam.h"

#include <GL/gl.h>

namespace Orvel::GUI::OpenGL {

namespace {

class CRealGL final : public IGL {
 public:
  void Clear() override { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
  void PolygonMode(EGLPolygonMode mode) override {
    glPolygonMode(GL_FRONT_AND_BACK,
                  mode == EGLPolygonMode::kPoint ? GL_POINT : (mode == EGLPolygonMode::kLine ? GL_LINE : GL_FILL));
  }
  void Begin(EGLPrimitive primitive) override {
    glBegin(primitive == EGLPrimitive::kLines ? GL_LINES
                                              : (primitive == EGLPrimitive::kTriangles ? GL_TRIANGLES : GL_QUADS));
  }
  void End() override { glEnd(); }
  void Color(double red, double green, double blue, double alpha) override { glColor4d(red, green, blue, alpha); }
  void Vertex(double x, double y, double z) override { glVertex3d(x, y, z); }
  void PushMatrix() override {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
  }
  void PopMatrix() override {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
  // Acts on whichever matrix mode is current, as do the three transforms below; PushMatrix and
  // PopMatrix select the model-view mode first.
  void LoadIdentity() override { glLoadIdentity(); }
  void Translate(float x, float y, float z) override { glTranslatef(x, y, z); }
  void MultMatrix(const CMatrix4f& m) override { glMultMatrixf(m.data()); }
  void Scale(float x, float y, float z) override { glScalef(x, y, z); }
};

CRealGL gRealGL;

}  // namespace

thread_local IGL* tInstalledGL = nullptr;

IGL& GetGL() {
  return tInstalledGL ? *tInstalledGL : gRealGL;
}

}  // namespace Orvel::GUI::OpenGL
