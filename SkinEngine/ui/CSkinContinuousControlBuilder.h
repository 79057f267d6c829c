#pragma once
// Knobs, sliders, pads, joysticks, parameter texts and the action buttons.
#include "SkinEngine/ui/CSkinElementBuilder.h"

namespace Orvel::AppEngine {

class CSkinContinuousControlBuilder final : public CSkinElementBuilder {
 public:
  using CSkinElementBuilder::CSkinElementBuilder;

  // Built as the parameter controls are: on the "not found" objects, bound by id, then attached.
  bool CreateImageParamKnob(const Attributes& attributes);
  bool CreateImageParamSlider(const Attributes& attributes);
  bool CreateParamText(const Attributes& attributes);
  bool CreateParamTextControl(const Attributes& attributes);
  bool CreateXYParamPad(const Attributes& attributes);
  bool CreateXYZoomSelectPad(const Attributes& attributes);
  bool CreateXYZImageParamJoystick(const Attributes& attributes);
  bool CreateXYZParamScratchPad(const Attributes& attributes);
  bool CreateImageActionButton(const Attributes& attributes);
  bool CreateInvisibleActionButton(const Attributes& attributes);
};

}  // namespace Orvel::AppEngine
