#pragma once
// Image and invisible parameter buttons, toggle switches, menu buttons and meters.
#include "SkinEngine/ui/CSkinElementBuilder.h"

namespace Orvel::AppEngine {

class CSkinControlBuilder final : public CSkinElementBuilder {
 public:
  using CSkinElementBuilder::CSkinElementBuilder;

  // Each builds its widget on the model's "not found" objects, binds it by id, applies its groups and images and
  // attaches it; the answer is the AND of those steps.
  bool CreateImageParamButton(const Attributes& attributes);
  bool CreateImageParamToggleSwitch(const Attributes& attributes);
  bool CreateImageParamMenuButton(const Attributes& attributes);
  bool CreateImageParamMeter(const Attributes& attributes);
  bool CreateImageParamLinearMeter(const Attributes& attributes);
  bool CreateInvisibleParamButton(const Attributes& attributes);
  bool CreateInvisibleParamToggleSwitch(const Attributes& attributes);
  bool CreateInvisibleParamMenuButton(const Attributes& attributes);
  // The smallest size holding the track and the thumb at both ends of its travel.
  static Core::C2DSize ComputeLinearMeterSize(const DataModel::GUIWidgets::CLinearMeterGraphicsBase& graphics);
  static Core::C2DSize ComputeLinearSliderSize(const DataModel::GUIWidgets::CLinearMeterGraphicsBase& graphics);
};

}  // namespace Orvel::AppEngine
