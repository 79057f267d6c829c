#pragma once
// The zoom-selection pad laid over a graph: a rubber-band rectangle dragged over the part to enlarge sets,
// on release, a zoom factor and zoom position per axis in four parameters, each change one edit gesture
// from the press to the release. A reset-modifier click or a right click puts the four back to their
// defaults. Like the XY pad it also reports the pointer through an x and a y parameter. GUI thread only.
#include "core/commands/TCommand.h"
#include "datamodel/controls/CParamControl.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CMouseCoordinatesMouseControl.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIXYZoomSelector;

// The selection's one-pixel outline at its place on the pad; hits everywhere, draws nothing else.
class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase {
 public:
  CGUIXYZoomSelectorGraphics();
  ~CGUIXYZoomSelectorGraphics() override;
  CGUIXYZoomSelectorGraphics(const CGUIXYZoomSelectorGraphics&) = delete;
  CGUIXYZoomSelectorGraphics& operator=(const CGUIXYZoomSelectorGraphics&) = delete;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool IsTransparent() const override { return true; }

  // Damages the old and the new rectangle when either its place or its size changed. Negative sizes are 0.
  void SetRectangle(const Core::C2DRectangle& rectangle);
  Core::C2DRectangle GetRectangle() const { return {mOrigin, mRectangle.GetSize()}; }
  Graphics::C2DRectangleGraphics& GetRectangleGraphics() { return mRectangle; }

 private:
  void OnRectangleArea(const Core::C2DRectangle& area);

  Graphics::C2DRectangleGraphics mRectangle;
  Core::TArgCommand<CGUIXYZoomSelectorGraphics, const Core::C2DRectangle&> mAreaForwarder{
      this, &CGUIXYZoomSelectorGraphics::OnRectangleArea};
  Core::C2DPoint mOrigin;
};

class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl {
 public:
  // Neither is owned; next may be null, the selector must outlive the control.
  CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* next, CGUIXYZoomSelector* selector);

  // A modifier index of KeyCodes.h: Alt (the default) or Control.
  void SetResetModifier(int key) { mResetModifier = key; }
  int GetResetModifier() const { return mResetModifier; }
  bool IsSelecting() const { return mSelecting; }

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;
  void OnMouseDrag(const GUI::IMouseEvent& event) override;

 private:
  void CaptureZoom();
  void ReleaseZoom();
  void ResetZoom();
  // The new zoom and zoom position of both axes from the selection.
  void ApplySelection(const Core::C2DRectangle& selection);

  CGUIXYZoomSelector* mSelector;
  Core::C2DPoint mStart;
  bool mSelecting = false;
  int mResetModifier = 0;
};

class CGUIXYZoomSelector : public GUI::CLightWidget {
 public:
  // The parameters must outlive the selector or be replaced through the controls first.
  CGUIXYZoomSelector(Objects::ICaptureParam& x, Objects::ICaptureParam& y, Objects::ICaptureParam& xZoom,
                     Objects::ICaptureParam& xOffset, Objects::ICaptureParam& yZoom, Objects::ICaptureParam& yOffset);
  ~CGUIXYZoomSelector() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mMouseControl; }

  Controls::CParamControl& GetXControl() { return mXControl; }
  Controls::CParamControl& GetYControl() { return mYControl; }
  Controls::CParamControl& GetXZoomControl() { return mXZoomControl; }
  Controls::CParamControl& GetYZoomControl() { return mYZoomControl; }
  Controls::CParamControl& GetXOffsetControl() { return mXOffsetControl; }
  Controls::CParamControl& GetYOffsetControl() { return mYOffsetControl; }
  CGUIXYZoomSelectorGraphics& GetSelectorGraphics() { return mGraphics; }
  CGUIXYZoomSelectorMouseControl& GetMouseControl() { return mMouseControl; }

 private:
  Controls::CParamControl mXControl;
  Controls::CParamControl mYControl;
  Controls::CParamControl mXZoomControl;
  Controls::CParamControl mYZoomControl;
  Controls::CParamControl mXOffsetControl;
  Controls::CParamControl mYOffsetControl;
  CGUIXYZoomSelectorGraphics mGraphics;
  CGUIXYZoomSelectorMouseControl mMouseControl;
};

// The rectangle covering both corners, inclusive (equal corners give 1 x 1), whichever way they lie.
Core::C2DRectangle RectangleFromCorners(const Core::C2DPoint& a, const Core::C2DPoint& b);

}  // namespace Orvel::DataModel::GUIWidgets
