/*
 * Builds, combines and inverts the 4 x 4 matrices behind the view's camera, and maps points
 * between object and window coordinates. Matrices are stored by columns as OpenGL expects, so row
 * r of column c is element c * 4 + r. RotationMatrix and AnglesFromMatrix are counterparts and
 * work in radians, while AxisRotation and PerspectiveMatrix take degrees. ProjectPoint applies a
 * projection and UnProjectPoint undoes it through the inverse. The functions share no state.
 */
#include "gui/opengl/GLMath.h"

#include <cmath>
#include <numbers>

namespace Orvel::GUI::OpenGL {

namespace {

// The inverse of a 4 x 4 matrix by cofactors; false when it is singular.
bool Invert(const CMatrix4d& m, CMatrix4d* out) {
  // Built in a local, so *out keeps its value when the matrix turns out singular.
  CMatrix4d inv{};
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  // The first column of m times the first row of the cofactor result gives the determinant. For a
  // diagonal of 2, 2, 2, 1, inv[0] is 4 and det is 8, so the division below yields 0.5.
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // The finite check also turns away a matrix with NaN or overflowing entries, which a comparison
  // with zero would let through.
  if (det == 0.0 || !std::isfinite(det)) return false;
  for (double& v : inv) v /= det;
  *out = inv;
  return true;
}

// Multiplies the matrix by a column vector. Elements 12 to 14 are the translation: an identity
// with m[12] = 5 moves x = 1, w = 1 to 6.
std::array<double, 4> Transform(const CMatrix4d& m, const std::array<double, 4>& v) {
  std::array<double, 4> r{};
  for (int row = 0; row < 4; ++row) r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
  return r;
}

}  // namespace

CMatrix4f IdentityMatrix() {
  CMatrix4f m{};
  m[0] = m[5] = m[10] = m[15] = 1.0f;
  return m;
}

// Returns a * b, so a column vector is transformed by b first and then by a; swapping the
// arguments changes the result.
CMatrix4f Multiply(const CMatrix4f& a, const CMatrix4f& b) {
  CMatrix4f r{};
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
      r[column * 4 + row] = sum;
    }
  return r;
}

// Rotation about an axis through the origin, with the same layout and direction as glRotate: 90
// degrees about z gives m[1] = 1 and m[4] = -1, turning the x axis onto y.
CMatrix4f AxisRotation(float degrees, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // Written as a negated comparison so that a NaN length also ends in the identity, as a zero axis
  // does.
  if (!(length > 0.0f)) return IdentityMatrix();
  x /= length;
  y /= length;
  z /= length;
  const double radians = degrees * std::numbers::pi / 180.0;
  const auto c = static_cast<float>(std::cos(radians));
  const auto s = static_cast<float>(std::sin(radians));
  const float t = 1.0f - c;
  CMatrix4f m = IdentityMatrix();
  m[0] = x * x * t + c;
  m[1] = y * x * t + z * s;
  m[2] = x * z * t - y * s;
  m[4] = x * y * t - z * s;
  m[5] = y * y * t + c;
  m[6] = y * z * t + x * s;
  m[8] = x * z * t + y * s;
  m[9] = y * z * t - x * s;
  m[10] = z * z * t + c;
  return m;
}

// Applies z first, then y, then x. Positive angles turn the opposite way to AxisRotation: with
// only z set to a quarter turn, m[4] is 1 and m[1] is -1. AnglesFromMatrix relies on exactly these
// terms, so the two must change together.
CMatrix4f RotationMatrix(const CEulerAngles& a) {
  const float cx = std::cos(a.x);
  const float sx = std::sin(a.x);
  const float cy = std::cos(a.y);
  const float sy = std::sin(a.y);
  const float cz = std::cos(a.z);
  const float sz = std::sin(a.z);
  CMatrix4f m = IdentityMatrix();
  // Row by row, stored by columns.
  m[0] = cy * cz;
  m[4] = cy * sz;
  m[8] = -sy;
  m[1] = sx * sy * cz - cx * sz;
  m[5] = sx * sy * sz + cx * cz;
  m[9] = sx * cy;
  m[2] = cx * sy * cz + sx * sz;
  m[6] = cx * sy * sz - sx * cz;
  m[10] = cx * cy;
  return m;
}

// Recovers angles that rebuild the same rotation, not necessarily the ones it was made from: y
// always comes back within a quarter turn of zero. A y of 120 degrees alone returns as 60, with x
// and z each half a turn.
CEulerAngles AnglesFromMatrix(const CMatrix4f& m) {
  CEulerAngles a;
  if (m[8] >= 1.0f || m[8] <= -1.0f) {
    // Gimbal lock: only x + z or x - z is defined; z is taken as 0 and x rebuilds the second row.
    const float pole = m[8] >= 1.0f ? 1.0f : -1.0f;
    // m[8] is -sin(y), so +1 means y is minus a quarter turn. The range test above also catches
    // values that rounding has pushed just past 1, for which asin would give NaN.
    a.y = static_cast<float>(-pole * std::numbers::pi / 2.0);
    // At m[8] = 1, m[1] is -sin(x + z) and m[5] is cos(x + z), so this gives the sum; at -1 it
    // gives x - z.
    a.x = std::atan2(-pole * m[1], m[5]);
    a.z = 0.0f;
    return a;
  }
  a.y = -std::asin(m[8]);
  const float b = std::cos(a.y) >= 0.0f ? 1.0f : -1.0f;
  // m[9] and m[10] are sin(x) and cos(x), both times cos(y). atan2 cancels a positive common
  // factor, and b corrects the sign should rounding make cos(y) negative.
  a.x = std::atan2(b * m[9], b * m[10]);
  a.z = std::atan2(b * m[4], b * m[0]);
  return a;
}

// The caller must keep aspect nonzero and zNear different from zFar, as both end up in divisors.
CMatrix4d PerspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar) {
  CMatrix4d m{};
  // Dividing by 360 instead of 180 gives half the angle in radians; 45 degrees yields f of about
  // 2.414.
  const double f = 1.0 / std::tan(fovyDegrees * std::numbers::pi / 360.0);
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (zFar + zNear) / (zNear - zFar);
  // Makes w equal to -z, so the later division shrinks distant points. With zNear 1 and zFar 3, z
  // = -1 ends at depth -1 and z = -3 at depth 1.
  m[11] = -1.0;
  m[14] = 2.0 * zFar * zNear / (zNear - zFar);
  return m;
}

bool ProjectPoint(const CVector3d& object, const CMatrix4d& projection, const std::array<int, 4>& viewport,
                  CVector3d* window) {
  std::array<double, 4> v = Transform(projection, {object.x, object.y, object.z, 1.0});
  // Only a w of exactly zero is refused, leaving *window as it was; a point behind the eye has a
  // negative w and still gets a result.
  if (v[3] == 0.0) return false;
  for (int i = 0; i < 3; ++i) v[i] /= v[3];
  // Maps -1..1 onto the viewport given as x, y, width, height: with {0, 0, 200, 100}, a centred
  // point lands at (100, 50). Depth becomes 0..1.
  window->x = viewport[0] + viewport[2] * (v[0] + 1.0) / 2.0;
  window->y = viewport[1] + viewport[3] * (v[1] + 1.0) / 2.0;
  window->z = (v[2] + 1.0) / 2.0;
  return true;
}

bool UnProjectPoint(const CVector3d& window, const CMatrix4d& projection, const std::array<int, 4>& viewport,
                    CVector3d* object) {
  CMatrix4d inverse{};
  // An empty viewport is refused here, before its width and height serve as divisors below.
  if (!Invert(projection, &inverse) || viewport[2] == 0 || viewport[3] == 0) return false;
  // The reverse of ProjectPoint's mapping: in a viewport 200 wide starting at 0, window x 150
  // becomes 0.5.
  const std::array<double, 4> in = {(window.x - viewport[0]) / viewport[2] * 2.0 - 1.0,
                                    (window.y - viewport[1]) / viewport[3] * 2.0 - 1.0, window.z * 2.0 - 1.0, 1.0};
  const std::array<double, 4> v = Transform(inverse, in);
  if (v[3] == 0.0) return false;
  // The inverse leaves a w other than 1 in general, so dividing by it is what restores the
  // object's coordinates.
  object->x = v[0] / v[3];
  object->y = v[1] / v[3];
  object->z = v[2] / v[3];
  return true;
}

}  // namespace Orvel::GUI::OpenGL
