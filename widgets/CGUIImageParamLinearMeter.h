#pragma once
// The image linear meter: a read-only light widget showing a parameter as a track with a fill and a thumb, in
// an enabled and a disabled look. Clicks and the wheel pass to whatever lies below it. GUI thread only.
#include "datamodel/controls/CParamViewer.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CGUIImageParamLinearMeterGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIImageParamLinearMeter : public GUI::CLightWidget {
 public:
  // The parameter must outlive the meter or be replaced through the viewer first.
  explicit CGUIImageParamLinearMeter(const Objects::IConstCaptureParam& param);
  ~CGUIImageParamLinearMeter() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }

  Controls::CParamViewer& GetParamViewer() { return mViewer; }
  CGUIImageParamLinearMeterGraphics& GetMeterGraphics() { return mGraphics; }

 private:
  Controls::CParamViewer mViewer;
  CGUIImageParamLinearMeterGraphics mGraphics;
};

}  // namespace Orvel::DataModel::GUIWidgets
