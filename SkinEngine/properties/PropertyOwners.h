#pragma once
// What the skin's elements offer for publication: one small interface per kind of owner, holding only the
// operations its published properties read, write and listen to. The windows, widgets, layout cells, viewers,
// drawers and 3D objects implement them (directly or through an adapter); the publisher knows nothing else of
// them. Event getters answer providers that live as long as the owner.
#include "core/events/IEventProvider.h"
#include "core/geometry/Align.h"
#include "core/geometry/C2DPoint.h"
#include "core/geometry/C2DSize.h"

namespace Orvel::AppEngine::Properties {

using Core::IEventProvider;

// The skin window: its opacity (any value passes) and whether its skin is open.
class ISkinWindowOwner {
 public:
  virtual double GetOpacity() const = 0;
  virtual void SetOpacity(double opacity) = 0;
  virtual bool IsLoaded() const = 0;
  virtual IEventProvider& GetLoadedEvent() = 0;
  virtual ~ISkinWindowOwner() = default;
};

// Any widget, and the skin window through the same step.
class IWidgetOwner {
 public:
  virtual bool IsMouseOver() const = 0;
  virtual IEventProvider& GetMouseOverEvent() = 0;
  virtual bool HasFocus() const = 0;
  virtual void SetFocus(bool focus) = 0;
  virtual IEventProvider& GetFocusEvent() = 0;
  virtual float GetOpacity() const = 0;
  virtual void SetOpacity(float opacity) = 0;
  virtual IEventProvider& GetOpacityEvent() = 0;
  virtual ~IWidgetOwner() = default;
};

// Every layout cell. SetFixedWidth and SetFixedHeight use only their own member and pin that dimension.
class ILayoutCellOwner {
 public:
  virtual bool IsDisplayed() const = 0;
  virtual void SetDisplay(bool display) = 0;
  virtual Core::C2DPoint GetPosition() const = 0;
  virtual IEventProvider& GetPositionChangedEvent() = 0;
  virtual Core::C2DSize GetSize() const = 0;
  virtual IEventProvider& GetSizeChangedEvent() = 0;
  virtual void SetFixedWidth(const Core::C2DSize& size) = 0;
  virtual void SetFixedHeight(const Core::C2DSize& size) = 0;
  virtual Core::C2DVector GetOffset() const = 0;
  virtual void SetOffset(const Core::C2DVector& offset) = 0;
  virtual ~ILayoutCellOwner() = default;
};

// A cell that arranges children: margins and the alignment of its content.
class IGroupCellOwner {
 public:
  virtual int GetHMargin() const = 0;
  virtual void SetHMargin(int margin) = 0;
  virtual int GetVMargin() const = 0;
  virtual void SetVMargin(int margin) = 0;
  virtual Core::Align::EHAlign GetInternalHAlign() const = 0;
  virtual void SetInternalHAlign(Core::Align::EHAlign align) = 0;
  virtual Core::Align::EVAlign GetInternalVAlign() const = 0;
  virtual void SetInternalVAlign(Core::Align::EVAlign align) = 0;
  virtual ~IGroupCellOwner() = default;
};

// Row, column and layer-stack groups. Layout types: 0 row, 1 column, 2 layer stack.
class ILayoutGroupOwner {
 public:
  virtual int GetLayoutType() const = 0;
  virtual void SetLayoutType(int type) = 0;
  virtual int GetSpacing() const = 0;
  virtual void SetSpacing(int spacing) = 0;
  virtual bool GetReflow() const = 0;
  virtual void SetReflow(bool reflow) = 0;
  virtual ~ILayoutGroupOwner() = default;
};

// How a cell sits in its group.
class ILayoutOptionsOwner {
 public:
  virtual Core::Align::EHAlign GetHAlign() const = 0;
  virtual void SetHAlign(Core::Align::EHAlign align) = 0;
  virtual Core::Align::EVAlign GetVAlign() const = 0;
  virtual void SetVAlign(Core::Align::EVAlign align) = 0;
  virtual float GetFlex() const = 0;
  virtual void SetFlex(float flex) = 0;
  virtual ~ILayoutOptionsOwner() = default;
};

// The cell of a native or light widget: the stored visible flag, not whether the widget is on screen.
class IWidgetCellOwner {
 public:
  virtual bool IsWidgetVisible() const = 0;
  virtual void SetWidgetVisible(bool visible) = 0;
  virtual ~IWidgetCellOwner() = default;
};

// One axis configuration of a viewer: zoom factor, zoom position and number of positions.
class IViewerConfigOwner {
 public:
  virtual double GetZoom() const = 0;
  virtual void SetZoom(double zoom) = 0;
  virtual IEventProvider& GetZoomChangedEvent() = 0;
  virtual double GetZoomPosition() const = 0;
  virtual void SetZoomPosition(double position) = 0;
  virtual IEventProvider& GetZoomPositionChangedEvent() = 0;
  virtual int GetStepsCount() const = 0;
  virtual void SetStepsCount(int count) = 0;
  virtual ~IViewerConfigOwner() = default;
};

class ICurveViewerOwner {
 public:
  virtual bool IsVertical() const = 0;
  virtual void SetVertical(bool vertical) = 0;
  virtual ~ICurveViewerOwner() = default;
};

// A meter's viewer: the normalised position and the edit-gesture bracket of its parameter.
class IParamViewerOwner {
 public:
  virtual double GetPosition() const = 0;
  virtual IEventProvider& GetPositionChangedEvent() = 0;
  virtual IEventProvider& GetSourceCaptureBegunEvent() = 0;
  virtual IEventProvider& GetSourceCaptureEndedEvent() = 0;
  virtual ~IParamViewerOwner() = default;
};

// A knob's, slider's or pad axis's control.
class IParamControlOwner : public IParamViewerOwner {
 public:
  virtual void SetPosition(double position) = 0;
  virtual void BeginSourceCapture() = 0;
  virtual void EndSourceCapture() = 0;
};

// A scratch pad's drag distances in pixels, per axis.
class IScratchPadOwner {
 public:
  virtual int GetXPixelRange() const = 0;
  virtual void SetXPixelRange(int range) = 0;
  virtual int GetYPixelRange() const = 0;
  virtual void SetYPixelRange(int range) = 0;
  virtual int GetZPixelRange() const = 0;
  virtual void SetZPixelRange(int range) = 0;
  virtual ~IScratchPadOwner() = default;
};

// The state of a button-like widget; the event fires on every change of the state number.
class IPushableStateOwner {
 public:
  virtual bool IsPushed() const = 0;
  virtual void SetPushed(bool pushed) = 0;
  virtual IEventProvider& GetStateChangedEvent() = 0;
  virtual ~IPushableStateOwner() = default;
};

class ILoopButtonOwner {
 public:
  virtual bool GetLoop() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual ~ILoopButtonOwner() = default;
};

// Every curve, grid and colour-map drawer: how far a zoomed axis reaches beyond the drawer.
class IExtraPixelsOwner {
 public:
  virtual double GetXExtraPixels() const = 0;
  virtual double GetYExtraPixels() const = 0;
  virtual IEventProvider& GetExtraPixelsChangedEvent() = 0;
  virtual ~IExtraPixelsOwner() = default;
};

class IAntiAliasOwner {
 public:
  virtual bool IsAntiAliased() const = 0;
  virtual void SetAntiAliased(bool on) = 0;
  virtual ~IAntiAliasOwner() = default;
};

// The x/y curves drawer: graph style (0 dots, 1 curve) and plotted positions.
class IXYCurvesOwner {
 public:
  virtual int GetGraphStyle() const = 0;
  virtual void SetGraphStyle(int style) = 0;
  virtual int GetPositionsCount() const = 0;
  virtual void SetPositionsCount(int count) = 0;
  virtual ~IXYCurvesOwner() = default;
};

class IPausableDrawerOwner {
 public:
  virtual bool IsPaused() const = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual ~IPausableDrawerOwner() = default;
};

// Every 3D object.
class I3DObjectOwner {
 public:
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual float GetOpacity() const = 0;
  virtual void SetOpacity(float opacity) = 0;
  virtual ~I3DObjectOwner() = default;
};

class I3DCurvesOwner {
 public:
  virtual int GetPositionsCount() const = 0;
  virtual void SetPositionsCount(int count) = 0;
  virtual ~I3DCurvesOwner() = default;
};

// Draw styles: 1 wireframe, 2 solid.
class I3DSurfaceOwner {
 public:
  virtual int GetDrawStyle() const = 0;
  virtual void SetDrawStyle(int style) = 0;
  virtual ~I3DSurfaceOwner() = default;
};

// The 3D viewer: scale ratios, the view transform (rotations in degrees), its edit gesture and the OpenGL texts,
// which are empty until its view exists.
class I3DViewerOwner {
 public:
  virtual float GetXRatio() const = 0;
  virtual void SetXRatio(float ratio) = 0;
  virtual float GetYRatio() const = 0;
  virtual void SetYRatio(float ratio) = 0;
  virtual float GetZRatio() const = 0;
  virtual void SetZRatio(float ratio) = 0;
  virtual float GetTx() const = 0;
  virtual void SetTx(float value) = 0;
  virtual IEventProvider& GetTxChangedEvent() = 0;
  virtual float GetTy() const = 0;
  virtual void SetTy(float value) = 0;
  virtual IEventProvider& GetTyChangedEvent() = 0;
  virtual float GetTz() const = 0;
  virtual void SetTz(float value) = 0;
  virtual IEventProvider& GetTzChangedEvent() = 0;
  virtual float GetRx() const = 0;
  virtual void SetRx(float degrees) = 0;
  virtual IEventProvider& GetRxChangedEvent() = 0;
  virtual float GetRy() const = 0;
  virtual void SetRy(float degrees) = 0;
  virtual IEventProvider& GetRyChangedEvent() = 0;
  virtual float GetRz() const = 0;
  virtual void SetRz(float degrees) = 0;
  virtual IEventProvider& GetRzChangedEvent() = 0;
  virtual IEventProvider& GetCaptureBegunEvent() = 0;
  virtual IEventProvider& GetCaptureEndedEvent() = 0;
  virtual const char* GetVendor() const = 0;
  virtual const char* GetRenderer() const = 0;
  virtual const char* GetVersion() const = 0;
  virtual ~I3DViewerOwner() = default;
};

}  // namespace Orvel::AppEngine::Properties
