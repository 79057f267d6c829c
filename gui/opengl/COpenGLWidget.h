#pragma once
// The OpenGL view with a camera: a translation, three rotation angles and a per-axis scale under a
// 45° perspective. Dragging turns the scene like a trackball, Control-drag (or a drag with both
// buttons) moves it, the wheel brings it nearer or farther and a right click returns to the default
// view point. Each of the six translation and rotation values has a change event, and every mouse
// manipulation is bracketed by the view capture. GUI thread only.
#include "core/events/CEventProvider.h"
#include "datamodel/capture/CCapture.h"
#include "gui/opengl/COpenGLWidgetBase.h"
#include "gui/opengl/GLMath.h"
#include "gui/targets/IInputTargets.h"

namespace Orvel::GUI::OpenGL {

class COpenGLWidget : public COpenGLWidgetBase {
 public:
  // The camera's mouse rules; what it leaves alone goes to the widget's default handling.
  class CMouseTarget final : public IMouseTarget {
   public:
    explicit CMouseTarget(COpenGLWidget* owner) : mOwner(owner) {}

    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnLeftClick(const IMouseEvent& event) override { Native().OnLeftClick(event); }
    void OnLeftDoubleClick(const IMouseEvent& event) override { Native().OnLeftDoubleClick(event); }
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnRightButtonUp(const IMouseEvent& event) override { Native().OnRightButtonUp(event); }
    void OnRightClick(const IMouseEvent& event) override { Native().OnRightClick(event); }
    void OnRightDoubleClick(const IMouseEvent& event) override { Native().OnRightDoubleClick(event); }
    void OnMouseEnter(const IMouseEvent& event) override { Native().OnMouseEnter(event); }
    void OnMouseMove(const IMouseEvent& event) override { Native().OnMouseMove(event); }
    void OnMouseHover(const IMouseEvent& event) override { Native().OnMouseHover(event); }
    void OnMouseLeave(const IEvent& event) override { Native().OnMouseLeave(event); }
    void OnMouseDrag(const IMouseEvent& event) override;
    void OnMouseWheel(const IMouseWheelEvent& event) override;

    bool IsDragging() const { return mDragging; }

   private:
    IMouseTarget& Native();

    bool mDragging = false;
    Core::C2DPoint mLastPoint;
    COpenGLWidget* mOwner;
  };

  COpenGLWidget();
  ~COpenGLWidget() override;

  float GetTranslationX() const { return mTranslation.x; }
  float GetTranslationY() const { return mTranslation.y; }
  float GetTranslationZ() const { return mTranslation.z; }
  // Stored, repainted and notified only when the value differs (a NaN is never stored).
  void SetTranslationX(float value);
  void SetTranslationY(float value);
  void SetTranslationZ(float value);
  // Degrees.
  float GetRotationX() const;
  float GetRotationY() const;
  float GetRotationZ() const;
  void SetRotationX(float degrees);
  void SetRotationY(float degrees);
  void SetRotationZ(float degrees);
  float GetScaleX() const { return mScale.x; }
  float GetScaleY() const { return mScale.y; }
  float GetScaleZ() const { return mScale.z; }
  // Repaints when different; no event.
  void SetScaleX(float value);
  void SetScaleY(float value);
  void SetScaleZ(float value);
  // Take effect at the next ResetView (rotations in degrees).
  void SetDefaultTranslationX(float value) { mDefaultTranslation.x = value; }
  void SetDefaultTranslationY(float value) { mDefaultTranslation.y = value; }
  void SetDefaultTranslationZ(float value) { mDefaultTranslation.z = value; }
  void SetDefaultRotationX(float degrees);
  void SetDefaultRotationY(float degrees);
  void SetDefaultRotationZ(float degrees);
  // Back to the defaults; repaints and notifies all six events, changed or not.
  void ResetView();

  Core::IEventProvider& GetTranslationXChangedEvent() { return mEvents[0]; }
  Core::IEventProvider& GetTranslationYChangedEvent() { return mEvents[1]; }
  Core::IEventProvider& GetTranslationZChangedEvent() { return mEvents[2]; }
  Core::IEventProvider& GetRotationXChangedEvent() { return mEvents[3]; }
  Core::IEventProvider& GetRotationYChangedEvent() { return mEvents[4]; }
  Core::IEventProvider& GetRotationZChangedEvent() { return mEvents[5]; }
  Core::ICapture& GetViewCapture() { return mViewCapture; }

  IMouseTarget* GetMouseTarget() override { return &mMouseTarget; }

  // The projection of a view of this size, as InitGL sets it up.
  static CMatrix4d GetProjection(const Core::C2DSize& size);

 protected:
  void InitGL() override;
  void Render() override;
  // A placeholder scene: a pyramid left of the centre and a cube right of it.
  virtual void DrawScene();

 private:
  enum EAxisEvent { kTranslationX, kTranslationY, kTranslationZ, kRotationX, kRotationY, kRotationZ };

  void SetValue(float& field, float value, int eventIndex);
  void SetRotation(float& field, float degrees, int eventIndex);
  void SetScale(float& field, float value);
  void Pan(const Core::C2DPoint& from, const Core::C2DPoint& to);
  void Turn(const Core::C2DPoint& from, const Core::C2DPoint& to);
  void Wheel(int delta, bool fine);

  CVector3f mTranslation;
  CVector3f mDefaultTranslation;
  CVector3f mScale{1.0f, 1.0f, 1.0f};
  CEulerAngles mRotation;
  CEulerAngles mDefaultRotation;
  CMouseTarget mMouseTarget;
  Core::CEventProvider mEvents[6];
  Core::CCapture mViewCapture;
};

}  // namespace Orvel::GUI::OpenGL
