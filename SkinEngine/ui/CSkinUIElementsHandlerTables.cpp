// The UI vocabulary of skins: the parse-pass table in registration order (the pre-parse declarations are
// CSkinPreParseDeclarations').
#include <iterator>

#include "SkinEngine/ui/CSkinUIElementsHandler.h"

namespace Orvel::AppEngine {

namespace SkinUITables {

using H = CSkinUIElementsHandler;

// Each row gives an element name, the member function for its start and the one for its end;
// LOAD_FONT is the only row without an end function. The compiler cannot catch a wrong pair,
// because all end functions fit the same pointer type, so check the third entry as carefully as
// the second when copying a row. COLUMN, ROW, CELL and LAYER_STACK share one end function and most
// widgets share another, while TABLE, TABLE_ROW, POPUP_MENU, VIEW_3D, COLLECTION and FOREACH each
// have their own. The handlers are named from namespace scope, so they must stay accessible
// outside the class.
const H::ElementRow kElements[] = {
    {"LOAD_FONT", &H::LoadFont, nullptr},
    {"COLUMN", &H::StartColumn, &H::EndLayoutElement},
    {"ROW", &H::StartRow, &H::EndLayoutElement},
    {"CELL", &H::StartCell, &H::EndLayoutElement},
    {"LAYER_STACK", &H::StartLayerStack, &H::EndLayoutElement},
    {"TABLE", &H::StartTable, &H::EndTable},
    {"TABLE_ROW", &H::StartTableRow, &H::EndTableRow},
    {"IMAGE_GROUP_BOX", &H::CreateImageGroupBox, &H::EndWidgetElement},
    {"TEXT", &H::CreateText, &H::EndWidgetElement},
    {"TEXT_FIELD", &H::CreateTextField, &H::EndWidgetElement},
    {"TEXT_EDIT_BOX", &H::CreateTextEditBox, &H::EndWidgetElement},
    {"IMAGE", &H::CreateImage, &H::EndWidgetElement},
    {"IMAGE_PARAM_BUTTON", &H::CreateImageParamButton, &H::EndWidgetElement},
    {"IMAGE_PARAM_TOGGLE_SWITCH", &H::CreateImageParamToggleSwitch, &H::EndWidgetElement},
    {"INVISIBLE_PARAM_TOGGLE_SWITCH", &H::CreateInvisibleParamToggleSwitch, &H::EndWidgetElement},
    {"IMAGE_PARAM_SLIDER", &H::CreateImageParamSlider, &H::EndWidgetElement},
    {"IMAGE_PARAM_METER", &H::CreateImageParamMeter, &H::EndWidgetElement},
    {"IMAGE_PARAM_LINEAR_METER", &H::CreateImageParamLinearMeter, &H::EndWidgetElement},
    {"IMAGE_PARAM_KNOB", &H::CreateImageParamKnob, &H::EndWidgetElement},
    {"IMAGE_PARAM_MENU_BUTTON", &H::CreateImageParamMenuButton, &H::EndWidgetElement},
    {"INVISIBLE_PARAM_MENU_BUTTON", &H::CreateInvisibleParamMenuButton, &H::EndWidgetElement},
    {"XYZ_PARAM_SCRATCH_PAD", &H::CreateXYZParamScratchPad, &H::EndWidgetElement},
    {"XYZ_IMAGE_PARAM_JOYSTICK", &H::CreateXYZImageParamJoystick, &H::EndWidgetElement},
    {"XY_PARAM_PAD", &H::CreateXYParamPad, &H::EndWidgetElement},
    {"XY_ZOOM_SELECT_PAD", &H::CreateXYZoomSelectPad, &H::EndWidgetElement},
    {"PARAM_TEXT", &H::CreateParamText, &H::EndWidgetElement},
    {"PARAM_TEXT_EDIT_BOX", &H::CreateParamTextEditBox, &H::EndWidgetElement},
    {"INVISIBLE_PARAM_BUTTON", &H::CreateInvisibleParamButton, &H::EndWidgetElement},
    {"PARAM_TEXT_CONTROL", &H::CreateParamTextControl, &H::EndWidgetElement},
    {"PARAM_TOOLTIP", &H::StartParamTooltip, &H::EndReturnTrue},
    {"TOOLTIP", &H::StartTooltip, &H::EndReturnTrue},
    {"RULER", &H::CreateRuler, &H::EndWidgetElement},
    {"COLOR_SCALE", &H::CreateColorScale, &H::EndWidgetElement},
    {"GRID", &H::CreateGrid, &H::EndWidgetElement},
    {"CURVE_GRAPH", &H::CreateCurveGraph, &H::EndWidgetElement},
    {"XY_CURVES_GRAPH", &H::CreateXYCurvesGraph, &H::EndWidgetElement},
    {"CURVE_GRID", &H::CreateCurveGrid, &H::EndWidgetElement},
    {"CURVE_XSCALE", &H::CreateCurveXScale, &H::EndWidgetElement},
    {"CURVE_YSCALE", &H::CreateCurveYScale, &H::EndWidgetElement},
    {"CURVE_OVER_TIME_COLOR_MAP", &H::CreateCurveOverTimeColorMap, &H::EndWidgetElement},
    {"SURFACE_COLORMAP_2DPLOT", &H::CreateSurfaceColorMap2DPlot, &H::EndWidgetElement},
    {"IMAGE_ACTION_BUTTON", &H::CreateImageActionButton, &H::EndWidgetElement},
    {"INVISIBLE_ACTION_BUTTON", &H::CreateInvisibleActionButton, &H::EndWidgetElement},
    {"POPUP_MENU", &H::StartPopupMenu, &H::EndPopupMenu},
    {"MENU_ITEM", &H::StartMenuItem, &H::EndReturnTrue},
    {"VIEW_3D", &H::CreateView3D, &H::EndView3D},
    {"XY_CURVES_3D", &H::CreateXYCurves3D, &H::End3DObject},
    {"COLOR_SURFACE_3D", &H::CreateColorSurface3D, &H::End3DObject},
    {"GRID_3D", &H::CreateGrid3D, &H::End3DObject},
    {"COLLECTION", &H::StartCollection, &H::EndCollection},
    {"FOREACH", &H::StartForEach, &H::EndForEach},
};

}  // namespace SkinUITables

// Hands out the table as a pointer to its first row and, through the reference, the number of
// rows; valid indices run from 0 to count - 1. There is no terminating row, so a caller has to use
// the count to know where to stop.
const CSkinUIElementsHandler::ElementRow* CSkinUIElementsHandler::GetElementTable(int& count) {
  // The count comes from the array's type at compile time, so adding or removing a row needs no
  // second edit. This works only because the array itself is visible here; a plain pointer would
  // not carry its length.
  count = static_cast<int>(std::size(SkinUITables::kElements));
  // The rows have static storage: the pointer stays valid after the call and the caller must not
  // free it.
  return SkinUITables::kElements;
}

}  // namespace Orvel::AppEngine
