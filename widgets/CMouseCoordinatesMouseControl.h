#pragma once
// The XY pad's mouse: while the pointer moves over the area, the x parameter follows it from the left
// column (0) to the right one (1) and the y parameter from the bottom row (0) to the top one (1). No edit
// gesture is opened. GUI thread only.
#include "core/geometry/I2DSize.h"
#include "datamodel/controls/IParamViewer.h"
#include "gui/targets/CInputTargets.h"

namespace Orvel::DataModel::GUIWidgets {

class CMouseCoordinatesMouseControl : public GUI::CMouseTarget {
 public:
  // None of the pointers is owned; next may be null, the others must outlive the control.
  CMouseCoordinatesMouseControl(GUI::IMouseTarget* next, Graphics::IConst2DSize* size, Controls::IParamControl* x,
                                Controls::IParamControl* y);
  CMouseCoordinatesMouseControl(const CMouseCoordinatesMouseControl&) = delete;
  CMouseCoordinatesMouseControl& operator=(const CMouseCoordinatesMouseControl&) = delete;
  ~CMouseCoordinatesMouseControl() override = default;

  void OnMouseMove(const GUI::IMouseEvent& event) override;

 protected:
  Graphics::IConst2DSize* GetSizeSource() const { return mSize; }
  Controls::IParamControl* GetXControl() const { return mX; }
  Controls::IParamControl* GetYControl() const { return mY; }

 private:
  Graphics::IConst2DSize* mSize;
  Controls::IParamControl* mX;
  Controls::IParamControl* mY;
};

}  // namespace Orvel::DataModel::GUIWidgets
