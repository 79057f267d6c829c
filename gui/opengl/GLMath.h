#pragma once
// The camera arithmetic of the OpenGL views, free of any GL call: 4 x 4 matrices in OpenGL's
// column-major order (element [column * 4 + row]), axis rotations as glRotate makes them, the
// perspective and the projection to and from window coordinates as GLU does them.
#include <array>

namespace Orvel::GUI::OpenGL {

using CMatrix4f = std::array<float, 16>;
using CMatrix4d = std::array<double, 16>;

struct CVector3f {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct CVector3d {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct CEulerAngles {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

CMatrix4f IdentityMatrix();
// a · b (b applied first, as glMultMatrix does).
CMatrix4f Multiply(const CMatrix4f& a, const CMatrix4f& b);
// The right-handed rotation by degrees about the axis (normalised here; a zero axis gives the identity).
CMatrix4f AxisRotation(float degrees, float x, float y, float z);
// The view's rotation Rx(-x) · Ry(-y) · Rz(-z) for angles in radians.
CMatrix4f RotationMatrix(const CEulerAngles& radians);
// The angles that rebuild m through RotationMatrix; at the poles (m[8] = ±1) z is 0.
CEulerAngles AnglesFromMatrix(const CMatrix4f& m);

// gluPerspective: vertical field of view in degrees.
CMatrix4d PerspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);
// gluProject and gluUnProject with the identity as model matrix; viewport is (x, y, width, height).
// False for a point at infinity or a singular projection.
bool ProjectPoint(const CVector3d& object, const CMatrix4d& projection, const std::array<int, 4>& viewport,
                  CVector3d* window);
bool UnProjectPoint(const CVector3d& window, const CMatrix4d& projection, const std::array<int, 4>& viewport,
                    CVector3d* object);

}  // namespace Orvel::GUI::OpenGL
