/*
 * Shows a scene through a perspective camera whose translation, rotation and scale are kept as
 * fields and can be changed by setters or the mouse. InitGL sets up the fixed state and the
 * projection, Render applies the camera and calls DrawScene, which a subclass can replace. Left
 * drags turn the scene or pan it, the wheel moves it in depth, and a right click restores the
 * default view. Angles are held in radians and pass through the public setters and getters in
 * degrees.
 */
#include "gui/opengl/COpenGLWidget.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "gui/opengl/GLSeam.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI::OpenGL {

using Core::C2DPoint;
using Core::C2DSize;

namespace {

// Shorter ball vectors and axes count as zero.
constexpr float kEpsilon = 4.37114e-5f;

float ToRadians(float degrees) {
  return static_cast<float>(degrees * (std::numbers::pi / 180.0));
}

float ToDegrees(float radians) {
  return static_cast<float>(180.0f * radians) * static_cast<float>(1.0 / std::numbers::pi);
}

// False when either value is not a number, so the setters ignore such input.
bool Differs(float a, float b) {
  return a < b || a > b;
}

// A point of the view on the unit ball around the centre (kx, ky), or (0, 0, 0).
CVector3f OnBall(const C2DPoint& q, float kx, float ky, int width, int height) {
  // With width 201 and the centre at x 100, a pointer at x 200 gives 1, the ball's right edge.
  // Pointer y grows downwards, hence the factor -2. Width and height must be above 1, which
  // OnMouseDrag checks.
  CVector3f v;
  v.x = (static_cast<float>(q.x) - kx) * 2.0f / static_cast<float>(width - 1);
  v.y = (static_cast<float>(q.y) - ky) * -2.0f / static_cast<float>(height - 1);
  const float rest = 1.0f - v.x * v.x - v.y * v.y;
  // A point outside the ball's outline gets depth 0 and is pulled back to the rim by the division
  // below: (1, 1) becomes about (0.71, 0.71, 0).
  v.z = rest > 0.0f ? std::sqrt(rest) : 0.0f;
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Written as a negation so that a length that is not a number also ends here.
  if (!(length > kEpsilon)) return {};
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

COpenGLWidget::COpenGLWidget() : mMouseTarget(this) {}

COpenGLWidget::~COpenGLWidget() = default;

// The field is stored before the event goes out, so a listener reads the new value. An equal value
// causes neither a repaint nor an event, which stops listeners that set the same value back from
// looping.
void COpenGLWidget::SetValue(float& field, float value, int eventIndex) {
  if (!Differs(value, field)) return;
  field = value;
  Invalidate();
  mEvents[eventIndex].Notify();
}

void COpenGLWidget::SetRotation(float& field, float degrees, int eventIndex) {
  SetValue(field, ToRadians(degrees), eventIndex);
}

// Scale has no event; a change just repaints.
void COpenGLWidget::SetScale(float& field, float value) {
  if (!Differs(value, field)) return;
  field = value;
  Invalidate();
}

void COpenGLWidget::SetTranslationX(float value) {
  SetValue(mTranslation.x, value, kTranslationX);
}

void COpenGLWidget::SetTranslationY(float value) {
  SetValue(mTranslation.y, value, kTranslationY);
}

void COpenGLWidget::SetTranslationZ(float value) {
  SetValue(mTranslation.z, value, kTranslationZ);
}

float COpenGLWidget::GetRotationX() const {
  return ToDegrees(mRotation.x);
}

float COpenGLWidget::GetRotationY() const {
  return ToDegrees(mRotation.y);
}

float COpenGLWidget::GetRotationZ() const {
  return ToDegrees(mRotation.z);
}

void COpenGLWidget::SetRotationX(float degrees) {
  SetRotation(mRotation.x, degrees, kRotationX);
}

void COpenGLWidget::SetRotationY(float degrees) {
  SetRotation(mRotation.y, degrees, kRotationY);
}

void COpenGLWidget::SetRotationZ(float degrees) {
  SetRotation(mRotation.z, degrees, kRotationZ);
}

void COpenGLWidget::SetScaleX(float value) {
  SetScale(mScale.x, value);
}

void COpenGLWidget::SetScaleY(float value) {
  SetScale(mScale.y, value);
}

void COpenGLWidget::SetScaleZ(float value) {
  SetScale(mScale.z, value);
}

// The default setters leave the current view alone; their values take effect at the next
// ResetView.
void COpenGLWidget::SetDefaultRotationX(float degrees) {
  mDefaultRotation.x = ToRadians(degrees);
}

void COpenGLWidget::SetDefaultRotationY(float degrees) {
  mDefaultRotation.y = ToRadians(degrees);
}

void COpenGLWidget::SetDefaultRotationZ(float degrees) {
  mDefaultRotation.z = ToRadians(degrees);
}

// Scale is kept. The events go out after both fields are set, and also for values that did not
// change.
void COpenGLWidget::ResetView() {
  mRotation = mDefaultRotation;
  mTranslation = mDefaultTranslation;
  Invalidate();
  for (Core::CEventProvider& event : mEvents) event.Notify();
}

// Used for drawing as well as by Pan and Turn, so pointer positions are mapped through the same
// camera that drew the picture. A 400 x 200 view has an aspect of 2.
CMatrix4d COpenGLWidget::GetProjection(const C2DSize& size) {
  const float aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
  return PerspectiveMatrix(45.0, aspect, 0.1f, 100.0);
}

void COpenGLWidget::InitGL() {
  const C2DSize size = GetSize();
  glViewport(0, 0, size.width, size.height);
  glMatrixMode(GL_PROJECTION);
  const CMatrix4d projection = GetProjection(size);
  glLoadMatrixd(projection.data());
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  // The model-view matrix stays selected after this, as Render's matrix calls act on the current
  // one.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  // 1.0 is the farthest depth, so anything in range passes against a cleared buffer; LEQUAL also
  // lets later geometry at the same depth through.
  glDepthFunc(GL_LEQUAL);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glEnable(GL_BLEND);
  // Makes the alpha in the objects' colours act as opacity.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_POINT_SMOOTH);
  glEnable(GL_POLYGON_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glEnable(0x809D);  // GL_MULTISAMPLE
}

void COpenGLWidget::Render() {
  IGL& gl = GetGL();
  gl.Clear();
  gl.PushMatrix();
  gl.LoadIdentity();
  // The matrix call made last acts on a vertex first: scale, then rotation about the scene's
  // origin, then translation. Unrotated, with scale 2 and translation z -5, the point (1, 0, 0)
  // lands at (2, 0, -5). In another order panning would follow the turned axes.
  gl.Translate(mTranslation.x, mTranslation.y, mTranslation.z);
  gl.MultMatrix(RotationMatrix(mRotation));
  gl.Scale(mScale.x, mScale.y, mScale.z);
  DrawScene();
  gl.PopMatrix();
}

// A built-in sample scene, drawn unless a subclass overrides it.
void COpenGLWidget::DrawScene() {
  IGL& gl = GetGL();
  // Pyramid: four faces, colours per vertex.
  gl.PushMatrix();
  gl.Translate(-1.5f, 0.0f, 0.0f);
  gl.Begin(EGLPrimitive::kTriangles);
  const double apex[3] = {0.0, 1.0, 0.0};
  const double base[4][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}};
  for (int face = 0; face < 4; ++face) {
    const double* a = base[face];
    // The remainder closes the pyramid: face 3 runs from corner 3 back to corner 0.
    const double* b = base[(face + 1) % 4];
    gl.Color(1, 0, 0, 1);
    gl.Vertex(apex[0], apex[1], apex[2]);
    // Green and blue swap on odd faces so that a corner has the same colour in both faces meeting
    // there; corner 1 is blue in faces 0 and 1.
    gl.Color(0, face % 2 ? 0 : 1, face % 2 ? 1 : 0, 1);
    gl.Vertex(a[0], a[1], a[2]);
    gl.Color(0, face % 2 ? 1 : 0, face % 2 ? 0 : 1, 1);
    gl.Vertex(b[0], b[1], b[2]);
  }
  gl.End();
  gl.PopMatrix();
  // Cube: one colour per face.
  gl.PushMatrix();
  gl.Translate(1.5f, 0.0f, 0.0f);
  gl.Begin(EGLPrimitive::kQuads);
  struct Face {
    double color[3];
    double corners[4][3];
  };
  static const Face kFaces[6] = {
      {{0, 1, 0}, {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}},
      {{1, 0.5, 0}, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}}},
      {{1, 0, 0}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},
      {{1, 1, 0}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
      {{0, 0, 1}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},
      {{1, 0, 1}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},
  };
  for (const Face& face : kFaces) {
    gl.Color(face.color[0], face.color[1], face.color[2], 1);
    for (const auto& c : face.corners) gl.Vertex(c[0], c[1], c[2]);
  }
  gl.End();
  gl.PopMatrix();
}

// From z -5 a delta of 1 gives -5.3, or -5.03 when fine. The result is held between -10 and 0, and
// at a limit SetValue sees no difference and stays quiet.
void COpenGLWidget::Wheel(int delta, bool fine) {
  const float step = fine ? 0.03f : 0.3f;
  float z = mTranslation.z - static_cast<float>(delta) * step;
  if (z <= -10.0f) z = -10.0f;
  if (z >= 0.0f) z = 0.0f;
  SetTranslationZ(z);
}

// Moves the scene by the distance between the two pointer positions on the plane through its
// origin, so the motion follows the pointer at any depth.
void COpenGLWidget::Pan(const C2DPoint& from, const C2DPoint& to) {
  const C2DSize size = GetSize();
  const CMatrix4d projection = GetProjection(size);
  const std::array<int, 4> viewport = {0, 0, size.width, size.height};
  const float tz = mTranslation.z;
  // The point under the pointer on the plane z = translation z (the pointer's y as it comes).
  auto onPlane = [&](const C2DPoint& p) {
    CVector3d result{0.0, 0.0, tz};
    CVector3d nearPoint;
    CVector3d farPoint;
    if (!UnProjectPoint({static_cast<double>(p.x), static_cast<double>(p.y), 0.0}, projection, viewport, &nearPoint) ||
        !UnProjectPoint({static_cast<double>(p.x), static_cast<double>(p.y), 1.0}, projection, viewport, &farPoint))
      return result;
    if (nearPoint.z != farPoint.z) {
      // The fraction of the way from the near to the far point at which the ray meets the plane:
      // with near z -0.1, far z -100 and tz -10.09 it is 9.99 / 99.9 = 0.1.
      const double t = (nearPoint.z - tz) / (nearPoint.z - farPoint.z);
      result.x = nearPoint.x + t * (farPoint.x - nearPoint.x);
      result.y = nearPoint.y + t * (farPoint.y - nearPoint.y);
    }
    return result;
  };
  const CVector3d last = onPlane(from);
  const CVector3d now = onPlane(to);
  SetTranslationX(static_cast<float>(mTranslation.x + (now.x - last.x)));
  // The difference is reversed against x because the pointer's y grows downwards: dragging down
  // must lower the scene.
  SetTranslationY(static_cast<float>(mTranslation.y + (last.y - now.y)));
}

// Turns the scene as if the pointer held a ball around its projected origin. Both pointer
// positions are put on the ball; their cross product is the axis and their dot product the cosine
// of the angle. Dragging from the centre (0, 0, 1) to the right edge (1, 0, 0) gives 90 degrees
// about (0, 1, 0).
void COpenGLWidget::Turn(const C2DPoint& from, const C2DPoint& to) {
  const C2DSize size = GetSize();
  const std::array<int, 4> viewport = {0, 0, size.width, size.height};
  CVector3d centre;
  if (!ProjectPoint({mTranslation.x, mTranslation.y, mTranslation.z}, GetProjection(size), viewport, &centre)) return;
  const auto kx = static_cast<float>(centre.x);
  const auto ky = static_cast<float>(size.height - centre.y);
  const CVector3f a = OnBall(from, kx, ky, size.width, size.height);
  const CVector3f b = OnBall(to, kx, ky, size.width, size.height);
  float d = a.x * b.x + a.y * b.y + a.z * b.z;
  // Rounding can push the dot product of two unit vectors just past 1, where acos returns no
  // number.
  d = d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
  const float angle = static_cast<float>(std::acos(d) * 180.0f) * static_cast<float>(1.0 / std::numbers::pi);
  const CVector3f axis{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  // No usable axis: the points coincide, lie opposite each other, or one was the zero vector.
  if (!(length > kEpsilon)) return;
  // The drag is combined with the current rotation as matrices and then split into angles again,
  // since adding angles does not combine turns about different axes. The drag angle is in degrees,
  // mRotation in radians.
  const CMatrix4f turned =
      Multiply(AxisRotation(angle, axis.x / length, axis.y / length, axis.z / length), RotationMatrix(mRotation));
  mRotation = AnglesFromMatrix(turned);
  Invalidate();
  mEvents[kRotationX].Notify();
  mEvents[kRotationY].Notify();
  mEvents[kRotationZ].Notify();
}

IMouseTarget& COpenGLWidget::CMouseTarget::Native() {
  // The qualified name calls CWidget's version directly, bypassing any override.
  return *mOwner->CWidget::GetMouseTarget();
}

void COpenGLWidget::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event) {
  // Stays open for the whole drag; OnLeftButtonUp must end it.
  mOwner->mViewCapture.BeginCapture();
  mLastPoint = event.GetPosition();
  mDragging = true;
}

void COpenGLWidget::CMouseTarget::OnLeftButtonUp(const IMouseEvent& event) {
  mDragging = false;
  mOwner->mViewCapture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnRightButtonDown(const IMouseEvent& event) {
  mOwner->mViewCapture.BeginCapture();
  mOwner->ResetView();
  mOwner->mViewCapture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseDrag(const IMouseEvent& event) {
  // Ignores drags that did not begin with a left press here, when mLastPoint would be stale.
  if (!mDragging) return;
  const C2DPoint point = event.GetPosition();
  const C2DSize size = mOwner->GetSize();
  // The ball mapping divides by width - 1 and height - 1, the projection by the height.
  if (size.width > 1 && size.height > 1) {
    const bool pan = event.IsModifierDown(ModifierIndex::kControl) ||
                     (event.IsButtonDown(MouseButton::kLeft) && event.IsButtonDown(MouseButton::kRight));
    if (pan) {
      mOwner->Pan(mLastPoint, point);
    } else {
      mOwner->Turn(mLastPoint, point);
    }
  }
  // Updated even when the view was too small to act, so the next drag covers just its own
  // movement.
  mLastPoint = point;
}

void COpenGLWidget::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
  mOwner->mViewCapture.BeginCapture();
  mOwner->Wheel(event.GetDelta(), event.IsModifierDown(ModifierIndex::kShift));
  mOwner->mViewCapture.EndCapture();
}

}  // namespace Orvel::GUI::OpenGL
