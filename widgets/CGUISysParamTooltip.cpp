/*
 * Both tooltips keep their viewer in the TRefHolder base, listed ahead of CTooltipBase, so the
 * viewer exists before the tooltip base receives it and outlives it.
 */
#include "widgets/CGUISysParamTooltip.h"

namespace Orvel::DataModel::GUIWidgets {

CGUISysParamTooltip::CGUISysParamTooltip(const Objects::IConstCaptureParam& param, unsigned /*unused*/)
    : TRefHolder(param), CTooltipBase(GetHeld()) {}

CGUISysParamTooltip::~CGUISysParamTooltip() = default;

CGUISysStringTooltip::CGUISysStringTooltip(const Objects::IConstCaptureString& string, unsigned /*unused*/)
    : TRefHolder(string), CTooltipBase(GetHeld()) {}

CGUISysStringTooltip::~CGUISysStringTooltip() = default;

}  // namespace Orvel::DataModel::GUIWidgets
