#pragma once
// The image meter: a read-only light widget showing a parameter as one frame of a film strip, with a strip for
// the enabled and one for the disabled meter. Clicks and the wheel pass to whatever lies below it. GUI thread
// only.
#include "datamodel/controls/CParamViewer.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CGUIImageParamMeterGraphics.h"
#include "widgets/CInactiveWidgetState.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIImageParamMeter : public GUI::CLightWidget {
 public:
  // The parameter must outlive the meter or be replaced through the viewer first.
  explicit CGUIImageParamMeter(const Objects::IConstCaptureParam& param);
  ~CGUIImageParamMeter() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }

  Controls::CParamViewer& GetParamViewer() { return mViewer; }
  CInactiveWidgetState& GetInactiveState() { return mInactiveState; }
  CGUIImageParamMeterGraphics& GetMeterGraphics() { return mGraphics; }

 private:
  Controls::CParamViewer mViewer;
  CInactiveWidgetState mInactiveState;
  CGUIImageParamMeterGraphics mGraphics;
};

}  // namespace Orvel::DataModel::GUIWidgets
