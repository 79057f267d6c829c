#pragma once
// The image slider: a light widget on one writable parameter drawn as a track with a fill and a thumb. It
// behaves like the knob (drag, wheel, keys, resets, fine-edit dialog) and a click on the track jumps there; the
// drag distance over the whole range is the track's length between its margins. GUI thread only.
#include "core/commands/TCommand.h"
#include "datamodel/controls/CParamControl.h"
#include "gui/light/CLightWidget.h"
#include "widgets/CParamKnobKeyboardControl.h"
#include "widgets/CParamSliderMouseTarget.h"
#include "widgets/CPushableWidgetState.h"
#include "widgets/CSkinParamLinearSliderGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

class CSkinLinearParamSlider : public GUI::CLightWidget {
 public:
  // The parameter must outlive the slider or be replaced through the control first.
  explicit CSkinLinearParamSlider(Objects::ICaptureParam& param);
  ~CSkinLinearParamSlider() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mKeyboardControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mMouseControl; }

  // The track's direction and the drag's axis.
  void SetHorizontal(bool horizontal);
  // A drag range and key step divisor of its own, until the track's size next changes.
  void SetPixelRange(int pixels);
  // The pixel range becomes the track's length between its margins.
  virtual void OnTrackSizeChanged();

  Controls::CParamControl& GetParamControl() { return mParamControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CSkinParamLinearSliderGraphics& GetSliderGraphics() { return mGraphics; }
  CParamSliderMouseTarget& GetMouseControl() { return mMouseControl; }
  CParamKnobKeyboardControl& GetKeyboardControl() { return mKeyboardControl; }

 private:
  Controls::CParamControl mParamControl;
  CPushableWidgetState mState;
  CSkinParamLinearSliderGraphics mGraphics;
  CParamSliderMouseTarget mMouseControl;
  CParamKnobKeyboardControl mKeyboardControl;
  Core::TCommand<CSkinLinearParamSlider> mTrackSizeCommand{this, &CSkinLinearParamSlider::OnTrackSizeChanged};
};

}  // namespace Orvel::DataModel::GUIWidgets
