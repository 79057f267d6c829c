/*
 * Stands in for the owners behind skin elements with plain objects whose state is public, so a
 * property test can inspect or preset it without real widgets or drawers. Each fake keeps a
 * reference to a Recorder supplied by its creator. A setter hands its argument, or one component
 * of it, to that recorder and also stores the value, in some cases through Change, which notifies
 * listeners on a real difference. Fakes may share one recorder, which then shows just the latest
 * setter call. Assigning a field directly records nothing and fires nothing, so a test doing that
 * must notify the event itself.
 */
#pragma once
// Owners that keep their values, record the last argument any setter received, and fire their change events
// only when a value changes (as the real owners do).
#include <cmath>
#include <limits>
#include <string>

#include "SkinEngine/properties/PropertyOwners.h"
#include "core/commands/ICommand.h"
#include "core/events/CEventProvider.h"

namespace PropertiesTest {

using namespace Orvel::AppEngine::Properties;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DSize;
using Orvel::Core::C2DVector;
using Orvel::Core::CEventProvider;
using Orvel::Core::IEventProvider;
namespace Align = Orvel::Core::Align;

// The last value any owner was handed, as a double.
struct Recorder {
  // Stays NaN until a setter runs, so a write of 0 can be told from no write at all.
  double argument = std::numeric_limits<double>::quiet_NaN();
  // Adds up the setter calls of all fakes sharing this recorder and is not reset here; a test
  // expecting 1 needs a fresh recorder.
  int calls = 0;
  template <class T>
  void operator()(T value) {
    // The cast lets one recorder take bool, int, float and enum arguments: true becomes 1, and
    // 12.7f becomes about 12.6999998, not 12.7.
    argument = static_cast<double>(value);
    ++calls;
  }
};

// Added to an event as a listener, it counts notifications, because the provider runs Execute for
// them.
class Counter : public Orvel::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// The common tail of setters that announce changes. The value is stored before Notify, so a
// listener that calls the getter already sees the new state. Both T arguments must have exactly
// the same type, or template deduction fails. A null event means store silently.
template <class T>
void Change(T& stored, T value, CEventProvider* event) {
  // NaN compares unequal even to itself, so writing NaN to a floating-point field notifies each
  // time.
  if (stored == value) return;
  stored = value;
  if (event != nullptr) event->Notify();
}

// Offers an event for loading but none for opacity, so a notification about a written opacity
// cannot originate here.
class FakeWindow : public ISkinWindowOwner {
 public:
  explicit FakeWindow(Recorder& r) : rec(r) {}
  double GetOpacity() const override { return opacity; }
  // The comma operator runs left to right: the argument is recorded first, then stored, with no
  // range check.
  void SetOpacity(double v) override { rec(v), opacity = v; }
  bool IsLoaded() const override { return loaded; }
  IEventProvider& GetLoadedEvent() override { return loadedEvent; }
  Recorder& rec;
  double opacity = 0.8;
  bool loaded = false;
  // No method fires this; after flipping loaded, a test notifies it by hand.
  CEventProvider loadedEvent;
};

// Focus and opacity announce their own changes through Change. Mouse-over has no setter, so a test
// sets the field and notifies mouseOverEvent itself.
class FakeWidget : public IWidgetOwner {
 public:
  explicit FakeWidget(Recorder& r) : rec(r) {}
  bool IsMouseOver() const override { return mouseOver; }
  IEventProvider& GetMouseOverEvent() override { return mouseOverEvent; }
  bool HasFocus() const override { return focus; }
  void SetFocus(bool v) override { rec(v), Change(focus, v, &focusEvent); }
  IEventProvider& GetFocusEvent() override { return focusEvent; }
  float GetOpacity() const override { return opacity; }
  // The call is recorded even when nothing changes: writing 0.5 over the initial 0.5 raises the
  // call count but fires no event.
  void SetOpacity(float v) override { rec(v), Change(opacity, v, &opacityEvent); }
  IEventProvider& GetOpacityEvent() override { return opacityEvent; }
  Recorder& rec;
  bool mouseOver = true;
  bool focus = false;
  float opacity = 0.5f;
  CEventProvider mouseOverEvent, focusEvent, opacityEvent;
};

// Plays layout cell, group cell and layout group with one set of fields, so the same object can be
// passed for each role. Only position and size have events; margins, alignments, offset, spacing
// and the rest are stored silently.
class FakeCell : public ILayoutCellOwner, public IGroupCellOwner, public ILayoutGroupOwner {
 public:
  explicit FakeCell(Recorder& r) : rec(r) {}
  bool IsDisplayed() const override { return displayed; }
  void SetDisplay(bool v) override { rec(v), displayed = v; }
  C2DPoint GetPosition() const override { return position; }
  IEventProvider& GetPositionChangedEvent() override { return positionEvent; }
  C2DSize GetSize() const override { return size; }
  IEventProvider& GetSizeChangedEvent() override { return sizeEvent; }
  // Takes the width alone and keeps the current height, whatever height the argument carries. From
  // 100 x 50, a width of 150 gives 150 x 50 and one size event. The flag is set even when the
  // width was already the same.
  void SetFixedWidth(const C2DSize& s) override {
    rec(s.GetWidth()), fixedWidth = true;
    Change(size, C2DSize(s.GetWidth(), size.GetHeight()), &sizeEvent);
  }
  // Mirror of SetFixedWidth: the argument's width is ignored. Fixing the height at 50 when it is
  // 50 sets the flag and fires nothing.
  void SetFixedHeight(const C2DSize& s) override {
    rec(s.GetHeight()), fixedHeight = true;
    Change(size, C2DSize(size.GetWidth(), s.GetHeight()), &sizeEvent);
  }
  C2DVector GetOffset() const override { return offset; }
  // Only X is recorded. A caller that changes just Y and keeps X therefore leaves 3, the initial
  // X, in the recorder; Y has to be read from the offset field.
  void SetOffset(const C2DVector& v) override { rec(v.GetX()), offset = v; }
  int GetHMargin() const override { return hMargin; }
  void SetHMargin(int v) override { rec(v), hMargin = v; }
  int GetVMargin() const override { return vMargin; }
  void SetVMargin(int v) override { rec(v), vMargin = v; }
  Align::EHAlign GetInternalHAlign() const override { return hAlign; }
  void SetInternalHAlign(Align::EHAlign v) override { rec(v), hAlign = v; }
  Align::EVAlign GetInternalVAlign() const override { return vAlign; }
  void SetInternalVAlign(Align::EVAlign v) override { rec(v), vAlign = v; }
  int GetLayoutType() const override { return layoutType; }
  void SetLayoutType(int v) override { rec(v), layoutType = v; }
  int GetSpacing() const override { return spacing; }
  void SetSpacing(int v) override { rec(v), spacing = v; }
  bool GetReflow() const override { return reflow; }
  void SetReflow(bool v) override { rec(v), reflow = v; }
  // The layout moves the cell.
  void MoveTo(C2DPoint p) { Change(position, p, &positionEvent); }
  Recorder& rec;
  bool displayed = true;
  C2DPoint position{11, 12};
  C2DSize size{100, 50};
  bool fixedWidth = false, fixedHeight = false;
  C2DVector offset{3, 4};
  int hMargin = 2, vMargin = 3;
  Align::EHAlign hAlign = Align::kHCenter;
  Align::EVAlign vAlign = Align::kBottom;
  int layoutType = 1, spacing = 4;
  bool reflow = false;
  CEventProvider positionEvent, sizeEvent;
};

// Serves layout options and widget cell from one object. Alignments and flex share a single event,
// so a listener on it cannot tell which of the three changed; visibility fires none.
class FakeOptions : public ILayoutOptionsOwner, public IWidgetCellOwner {
 public:
  explicit FakeOptions(Recorder& r) : rec(r) {}
  Align::EHAlign GetHAlign() const override { return hAlign; }
  void SetHAlign(Align::EHAlign v) override { rec(v), Change(hAlign, v, &changed); }
  Align::EVAlign GetVAlign() const override { return vAlign; }
  void SetVAlign(Align::EVAlign v) override { rec(v), Change(vAlign, v, &changed); }
  float GetFlex() const override { return flex; }
  void SetFlex(float v) override { rec(v), Change(flex, v, &changed); }
  bool IsWidgetVisible() const override { return visible; }
  void SetWidgetVisible(bool v) override { rec(v), visible = v; }
  Recorder& rec;
  Align::EHAlign hAlign = Align::kLeft;
  Align::EVAlign vAlign = Align::kVCenter;
  float flex = 0.0f;
  bool visible = true;
  // The options' own event: never relayed by the parameters.
  CEventProvider changed;
};

// Serves as viewer configuration and as curve viewer. Zoom and zoom position have an event each,
// while step count and orientation are stored without one.
class FakeConfig : public IViewerConfigOwner, public ICurveViewerOwner {
 public:
  explicit FakeConfig(Recorder& r) : rec(r) {}
  double GetZoom() const override { return zoom; }
  // Stores at least 1; any other factor than the current one reports a change, also when it stays.
  void SetZoom(double v) override {
    rec(v);
    // Compares the factor as it came in, before the floor of 1 is applied. From a zoom of 1,
    // writing 0.5 passes this test, stores 1 again and still notifies; writing 1 returns here.
    if (v == zoom) return;
    zoom = v < 1 ? 1 : v;
    zoomEvent.Notify();
  }
  IEventProvider& GetZoomChangedEvent() override { return zoomEvent; }
  double GetZoomPosition() const override { return zoomPosition; }
  void SetZoomPosition(double v) override { rec(v), Change(zoomPosition, v, &zoomPositionEvent); }
  IEventProvider& GetZoomPositionChangedEvent() override { return zoomPositionEvent; }
  int GetStepsCount() const override { return steps; }
  void SetStepsCount(int v) override { rec(v), steps = v; }
  bool IsVertical() const override { return vertical; }
  void SetVertical(bool v) override { rec(v), vertical = v; }
  Recorder& rec;
  double zoom = 1, zoomPosition = 0.25;
  int steps = -1;
  bool vertical = false;
  CEventProvider zoomEvent, zoomPositionEvent;
};

class FakeControl : public IParamControlOwner {
 public:
  explicit FakeControl(Recorder& r) : rec(r) {}
  double GetPosition() const override { return position; }
  IEventProvider& GetPositionChangedEvent() override { return positionEvent; }
  IEventProvider& GetSourceCaptureBegunEvent() override { return begun; }
  IEventProvider& GetSourceCaptureEndedEvent() override { return ended; }
  void SetPosition(double v) override {
    rec(v);
    // Clamps to 0..1 before comparing, the reverse of FakeConfig::SetZoom. From 0.6, writing 1.5
    // stores 1 and fires once; a second 1.5 clamps to the stored 1 and fires nothing. The recorder
    // keeps the unclamped 1.5.
    Change(position, v < 0 ? 0.0 : (v > 1 ? 1.0 : v), &positionEvent);
  }
  void BeginSourceCapture() override {
    // Repeated begins fire once, as there is no nesting count. The flag is set before the event,
    // so a listener that calls back in does not fire it again.
    if (!capturing) capturing = true, begun.Notify();
  }
  void EndSourceCapture() override {
    // An end without a running capture does nothing, and one end closes the capture however many
    // begins came before.
    if (capturing) capturing = false, ended.Notify();
  }
  Recorder& rec;
  double position = 0.6;
  bool capturing = false;
  CEventProvider positionEvent, begun, ended;
};

// Combines scratch pad, pushable state and loop button. Pushed is the only state here with an
// event; pixel ranges and loop change silently.
class FakeButton : public IScratchPadOwner, public IPushableStateOwner, public ILoopButtonOwner {
 public:
  explicit FakeButton(Recorder& r) : rec(r) {}
  int GetXPixelRange() const override { return ranges[0]; }
  void SetXPixelRange(int v) override { rec(v), ranges[0] = v; }
  int GetYPixelRange() const override { return ranges[1]; }
  void SetYPixelRange(int v) override { rec(v), ranges[1] = v; }
  int GetZPixelRange() const override { return ranges[2]; }
  void SetZPixelRange(int v) override { rec(v), ranges[2] = v; }
  bool IsPushed() const override { return pushed; }
  void SetPushed(bool v) override { rec(v), Change(pushed, v, &stateEvent); }
  IEventProvider& GetStateChangedEvent() override { return stateEvent; }
  bool GetLoop() const override { return loop; }
  void SetLoop(bool v) override { rec(v), loop = v; }
  Recorder& rec;
  int ranges[3] = {10, 20, 30};
  bool pushed = false, loop = true;
  CEventProvider stateEvent;
};

// Covers the drawer roles in one object, so a test picks a role by the interface it passes on. The
// setters fire no events.
class FakeDrawer : public IExtraPixelsOwner,
                   public IAntiAliasOwner,
                   public IXYCurvesOwner,
                   public IPausableDrawerOwner {
 public:
  explicit FakeDrawer(Recorder& r) : rec(r) {}
  // Derived from zoom and size instead of stored: (3 - 1) * 200 gives 400 here, and (1.5 - 1) *
  // 301 gives 150.5 for Y, which is deliberately left unrounded by the double return type.
  double GetXExtraPixels() const override { return (xZoom - 1) * width; }
  double GetYExtraPixels() const override { return (yZoom - 1) * height; }
  IEventProvider& GetExtraPixelsChangedEvent() override { return extraEvent; }
  bool IsAntiAliased() const override { return antiAlias; }
  void SetAntiAliased(bool v) override { rec(v), antiAlias = v; }
  int GetGraphStyle() const override { return style; }
  void SetGraphStyle(int v) override { rec(v), style = v; }
  int GetPositionsCount() const override { return count; }
  void SetPositionsCount(int v) override { rec(v), count = v; }
  bool IsPaused() const override { return paused; }
  void SetPaused(bool v) override { rec(v), paused = v; }
  Recorder& rec;
  double xZoom = 3, yZoom = 1.5;
  int width = 200, height = 301;
  bool antiAlias = false;
  int style = 1, count = 1024;
  bool paused = false;
  // Changing a zoom or size field alters the extra pixels without firing this; the test has to
  // notify it.
  CEventProvider extraEvent;
};

// Shared by the object, curves and surface roles. It has no events at all, so a change made here
// is visible only through the getters or the recorder.
class Fake3D : public I3DObjectOwner, public I3DCurvesOwner, public I3DSurfaceOwner {
 public:
  explicit Fake3D(Recorder& r) : rec(r) {}
  bool IsVisible() const override { return visible; }
  void SetVisible(bool v) override { rec(v), visible = v; }
  float GetOpacity() const override { return opacity; }
  void SetOpacity(float v) override { rec(v), opacity = v; }
  int GetPositionsCount() const override { return count; }
  void SetPositionsCount(int v) override { rec(v), count = v; }
  int GetDrawStyle() const override { return style; }
  void SetDrawStyle(int v) override { rec(v), style = v; }
  Recorder& rec;
  bool visible = true;
  float opacity = 1;
  int count = 1024, style = 2;
};

// Keeps its rotations in radians, as the OpenGL viewer does.
class FakeViewer : public I3DViewerOwner {
 public:
  explicit FakeViewer(Recorder& r) : rec(r) {}
  float GetXRatio() const override { return ratio[0]; }
  // Ratios have no event, unlike translations and rotations, and are stored unchecked.
  void SetXRatio(float v) override { rec(v), ratio[0] = v; }
  float GetYRatio() const override { return ratio[1]; }
  void SetYRatio(float v) override { rec(v), ratio[1] = v; }
  float GetZRatio() const override { return ratio[2]; }
  void SetZRatio(float v) override { rec(v), ratio[2] = v; }
  float GetTx() const override { return t[0]; }
  // Slots 0 to 2 of events belong to the translations and 3 to 5 to the rotations; setter and
  // event getter must use the same slot.
  void SetTx(float v) override { rec(v), Change(t[0], v, &events[0]); }
  IEventProvider& GetTxChangedEvent() override { return events[0]; }
  float GetTy() const override { return t[1]; }
  void SetTy(float v) override { rec(v), Change(t[1], v, &events[1]); }
  IEventProvider& GetTyChangedEvent() override { return events[1]; }
  float GetTz() const override { return t[2]; }
  void SetTz(float v) override { rec(v), Change(t[2], v, &events[2]); }
  IEventProvider& GetTzChangedEvent() override { return events[2]; }
  float GetRx() const override { return Degrees(r[0]); }
  // The recorder gets the degrees passed in, while the comparison and the stored value are in
  // radians: 90 is recorded as 90 and kept as about 1.5708.
  void SetRx(float v) override { rec(v), Change(r[0], Radians(v), &events[3]); }
  IEventProvider& GetRxChangedEvent() override { return events[3]; }
  float GetRy() const override { return Degrees(r[1]); }
  void SetRy(float v) override { rec(v), Change(r[1], Radians(v), &events[4]); }
  IEventProvider& GetRyChangedEvent() override { return events[4]; }
  float GetRz() const override { return Degrees(r[2]); }
  void SetRz(float v) override { rec(v), Change(r[2], Radians(v), &events[5]); }
  IEventProvider& GetRzChangedEvent() override { return events[5]; }
  IEventProvider& GetCaptureBegunEvent() override { return begun; }
  IEventProvider& GetCaptureEndedEvent() override { return ended; }
  // The pointer stays valid only until the string is modified or the fake is destroyed.
  const char* GetVendor() const override { return vendor.c_str(); }
  const char* GetRenderer() const override { return renderer.c_str(); }
  const char* GetVersion() const override { return version.c_str(); }

  // Multiplies in double and narrows to float afterwards, so an angle read back through Degrees
  // can differ from the written one by rounding.
  static float Radians(float degrees) { return static_cast<float>(degrees * 0.017453292519943295); }
  static float Degrees(float radians) { return static_cast<float>(radians * 180 * 0.3183098861837907); }

  Recorder& rec;
  float ratio[3] = {1, 1, 1};
  float t[3] = {0, 0, -2};
  float r[3] = {0, 0, 0};
  std::string vendor, renderer, version;
  // No method fires begun or ended; capture is simulated by notifying them from the test.
  CEventProvider events[6], begun, ended;
};

}  // namespace PropertiesTest
