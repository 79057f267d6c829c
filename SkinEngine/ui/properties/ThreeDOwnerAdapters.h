/*
 * Each class turns one owner interface into direct calls on a referenced object, so property code
 * can reach the object without knowing its type. A read or write goes from the interface to the
 * adapter and straight on to the object in the same call. No adapter keeps a value of its own, so
 * a read gives what the object reports at that moment. Values pass on without range checks, and
 * change events are the object's own providers, handed out by reference.
 */
#pragma once
// 3D objects and the 3D viewer as owners of their published properties. The viewer names its ratios
// scales and its transform translations and rotations (in degrees), brackets every mouse manipulation
// with its view capture, and has the OpenGL texts from its view base. The wrappers call through an
// adapter: keep it as long as its owner.
#include "SkinEngine/properties/PropertyOwners.h"
#include "gui/opengl/C3DColorSurface.h"
#include "gui/opengl/C3DXYZCurves.h"
#include "gui/opengl/COpenGLWidget.h"
#include "gui/opengl/I3DObject.h"

namespace Orvel::AppEngine::Properties {

// Visibility and opacity have no change event here, so code that shows them must read them again
// to notice a change made elsewhere.
class C3DObjectOwnerAdapter final : public I3DObjectOwner {
 public:
  explicit C3DObjectOwnerAdapter(GUI::OpenGL::I3DObject& object) : mObject(object) {}
  C3DObjectOwnerAdapter(const C3DObjectOwnerAdapter&) = delete;
  C3DObjectOwnerAdapter& operator=(const C3DObjectOwnerAdapter&) = delete;

  bool IsVisible() const override { return mObject.IsVisible(); }
  void SetVisible(bool visible) override { mObject.SetVisible(visible); }
  float GetOpacity() const override { return mObject.GetOpacity(); }
  void SetOpacity(float opacity) override { mObject.SetOpacity(opacity); }

 private:
  // A reference, not ownership: destroying the adapter leaves the object alone. It also lets the
  // const getters call the object's methods whether or not those are const, since the adapter's
  // constness does not reach through a reference.
  GUI::OpenGL::I3DObject& mObject;
};

// Covers the count alone; visibility and opacity belong to the I3DObjectOwner interface. A zero or
// negative count is passed on as given, so any limit has to come from the curves themselves.
class C3DCurvesOwnerAdapter final : public I3DCurvesOwner {
 public:
  explicit C3DCurvesOwnerAdapter(DataModel::GUIWidgets::C3DXYZCurves& curves) : mCurves(curves) {}
  C3DCurvesOwnerAdapter(const C3DCurvesOwnerAdapter&) = delete;
  C3DCurvesOwnerAdapter& operator=(const C3DCurvesOwnerAdapter&) = delete;

  int GetPositionsCount() const override { return mCurves.GetPositionsCount(); }
  void SetPositionsCount(int count) override { mCurves.SetPositionsCount(count); }

 private:
  DataModel::GUIWidgets::C3DXYZCurves& mCurves;
};

// A style outside the known ones reaches the surface unchecked (it then fills its cells); the enumeration's
// underlying type is int, so every int is one of its values.
class C3DSurfaceOwnerAdapter final : public I3DSurfaceOwner {
 public:
  explicit C3DSurfaceOwnerAdapter(DataModel::GUIWidgets::C3DColorSurface& surface) : mSurface(surface) {}
  C3DSurfaceOwnerAdapter(const C3DSurfaceOwnerAdapter&) = delete;
  C3DSurfaceOwnerAdapter& operator=(const C3DSurfaceOwnerAdapter&) = delete;

  int GetDrawStyle() const override { return mSurface.GetDrawStyle(); }
  void SetDrawStyle(int style) override {
    // The cast is required because C++ does not convert an int to an enumeration by itself. It
    // changes the type only and checks nothing.
    mSurface.SetDrawStyle(static_cast<DataModel::GUIWidgets::E3DDrawStyle>(style));
  }

 private:
  DataModel::GUIWidgets::C3DColorSurface& mSurface;
};

// The six translation and rotation values each have a change event of their own, while the three
// ratios have none. A listener that follows the whole transform therefore has to register with six
// providers.
class C3DViewerOwnerAdapter final : public I3DViewerOwner {
 public:
  explicit C3DViewerOwnerAdapter(GUI::OpenGL::COpenGLWidget& viewer) : mViewer(viewer) {}
  C3DViewerOwnerAdapter(const C3DViewerOwnerAdapter&) = delete;
  C3DViewerOwnerAdapter& operator=(const C3DViewerOwnerAdapter&) = delete;

  // Ratio and scale are the same number under two names: writing 2 through SetXRatio calls
  // SetScaleX(2), with no conversion in either direction.
  float GetXRatio() const override { return mViewer.GetScaleX(); }
  void SetXRatio(float ratio) override { mViewer.SetScaleX(ratio); }
  float GetYRatio() const override { return mViewer.GetScaleY(); }
  void SetYRatio(float ratio) override { mViewer.SetScaleY(ratio); }
  float GetZRatio() const override { return mViewer.GetScaleZ(); }
  void SetZRatio(float ratio) override { mViewer.SetScaleZ(ratio); }
  float GetTx() const override { return mViewer.GetTranslationX(); }
  void SetTx(float value) override { mViewer.SetTranslationX(value); }
  // Each axis has its own provider, so keep the letter the same in the getter, setter and event
  // when editing. A mixed-up axis would still compile, because the signatures match.
  IEventProvider& GetTxChangedEvent() override { return mViewer.GetTranslationXChangedEvent(); }
  float GetTy() const override { return mViewer.GetTranslationY(); }
  void SetTy(float value) override { mViewer.SetTranslationY(value); }
  IEventProvider& GetTyChangedEvent() override { return mViewer.GetTranslationYChangedEvent(); }
  float GetTz() const override { return mViewer.GetTranslationZ(); }
  void SetTz(float value) override { mViewer.SetTranslationZ(value); }
  IEventProvider& GetTzChangedEvent() override { return mViewer.GetTranslationZChangedEvent(); }
  float GetRx() const override { return mViewer.GetRotationX(); }
  void SetRx(float degrees) override { mViewer.SetRotationX(degrees); }
  IEventProvider& GetRxChangedEvent() override { return mViewer.GetRotationXChangedEvent(); }
  float GetRy() const override { return mViewer.GetRotationY(); }
  void SetRy(float degrees) override { mViewer.SetRotationY(degrees); }
  IEventProvider& GetRyChangedEvent() override { return mViewer.GetRotationYChangedEvent(); }
  float GetRz() const override { return mViewer.GetRotationZ(); }
  void SetRz(float degrees) override { mViewer.SetRotationZ(degrees); }
  IEventProvider& GetRzChangedEvent() override { return mViewer.GetRotationZChangedEvent(); }
  // The two capture events come from the viewer's capture object rather than from the viewer
  // itself. They let a listener treat the value changes between them as one manipulation.
  IEventProvider& GetCaptureBegunEvent() override { return mViewer.GetViewCapture().GetCaptureBegunEvent(); }
  IEventProvider& GetCaptureEndedEvent() override { return mViewer.GetViewCapture().GetCaptureEndedEvent(); }
  // The text pointers are handed through without a copy or a null check, so callers deal with
  // whatever the viewer returns and must not free it.
  const char* GetVendor() const override { return mViewer.GetGLVendor(); }
  const char* GetRenderer() const override { return mViewer.GetGLRenderer(); }
  const char* GetVersion() const override { return mViewer.GetGLVersion(); }

 private:
  GUI::OpenGL::COpenGLWidget& mViewer;
};

}  // namespace Orvel::AppEngine::Properties
