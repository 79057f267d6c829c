/*
 * Connects element names to handlers through one table and registers a parser start command for
 * each row. When the parser meets such an element, its handler lists the attributes that can hold
 * object ids, and the factory reads the ids from them. The 3D view differs: it composes names from
 * its own id and requests them from the exposure directly. Handlers keep no state between
 * elements, so each element is treated on its own.
 */
#include "SkinEngine/ui/CSkinPreParseDeclarations.h"

#include <iterator>
#include <string>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/commands/TCommand.h"

namespace Orvel::AppEngine {

namespace SkinPreParse {

using D = CSkinPreParseDeclarations;
using StartCommand = Core::TArgReturnCommand<D, bool, const Containers::IConstNamedAttributes&>;

// Elements that use the same attribute names share a handler. A new widget element that refers to
// model objects needs a row here, otherwise this pass declares nothing for it.
const D::ElementRow kElements[] = {
    {"TEXT", &D::PreParseStringId},
    {"TEXT_FIELD", &D::PreParseStringId},
    {"TEXT_EDIT_BOX", &D::PreParseStringId},
    {"TOOLTIP", &D::PreParseStringId},
    {"IMAGE_PARAM_BUTTON", &D::PreParseParamId},
    {"IMAGE_PARAM_TOGGLE_SWITCH", &D::PreParseParamId},
    {"INVISIBLE_PARAM_TOGGLE_SWITCH", &D::PreParseParamId},
    {"IMAGE_PARAM_SLIDER", &D::PreParseParamId},
    {"IMAGE_PARAM_METER", &D::PreParseParamId},
    {"IMAGE_PARAM_LINEAR_METER", &D::PreParseParamId},
    {"IMAGE_PARAM_KNOB", &D::PreParseParamId},
    {"IMAGE_PARAM_MENU_BUTTON", &D::PreParseParamId},
    {"INVISIBLE_PARAM_MENU_BUTTON", &D::PreParseParamId},
    {"PARAM_TEXT", &D::PreParseParamId},
    {"PARAM_TEXT_EDIT_BOX", &D::PreParseParamId},
    {"INVISIBLE_PARAM_BUTTON", &D::PreParseParamId},
    {"PARAM_TEXT_CONTROL", &D::PreParseParamId},
    {"PARAM_TOOLTIP", &D::PreParseParamId},
    {"XYZ_PARAM_SCRATCH_PAD", &D::PreParseXYZParamIds},
    {"XYZ_IMAGE_PARAM_JOYSTICK", &D::PreParseXYZParamIds},
    {"XY_PARAM_PAD", &D::PreParseXYZParamIds},
    {"XY_ZOOM_SELECT_PAD", &D::PreParseZoomPadIds},
    {"COLOR_SCALE", &D::PreParseParamInfoId},
    {"RULER", &D::PreParseParamInfoId},
    {"GRID", &D::PreParseXYZParamInfoIds},
    {"GRID_3D", &D::PreParseXYZParamInfoIds},
    {"CURVE_GRAPH", &D::PreParseCurveId},
    {"XY_CURVES_GRAPH", &D::PreParseXYCurveIds},
    {"CURVE_GRID", &D::PreParseCurveId},
    {"CURVE_XSCALE", &D::PreParseCurveId},
    {"CURVE_YSCALE", &D::PreParseCurveId},
    {"CURVE_OVER_TIME_COLOR_MAP", &D::PreParseCurveId},
    {"SURFACE_COLORMAP_2DPLOT", &D::PreParseSurfaceId},
    {"COLOR_SURFACE_3D", &D::PreParseSurfaceId},
    {"IMAGE_ACTION_BUTTON", &D::PreParseActionIds},
    {"INVISIBLE_ACTION_BUTTON", &D::PreParseActionIds},
    {"MENU_ITEM", &D::PreParseMenuItemIds},
    {"XY_CURVES_3D", &D::PreParseXYCurveIds},
    {"VIEW_3D", &D::PreParseView3D},
};

}  // namespace SkinPreParse

const CSkinPreParseDeclarations::ElementRow* CSkinPreParseDeclarations::GetElementTable(int& count) {
  // The count is taken from the array itself, so adding or removing a row needs no other change.
  count = static_cast<int>(std::size(SkinPreParse::kElements));
  return SkinPreParse::kElements;
}

void CSkinPreParseDeclarations::RegisterElements(CSkinParser& parser) {
  int count = 0;
  const ElementRow* rows = GetElementTable(count);
  // Each command keeps a pointer to this object and the row's member function, so this object must
  // outlive the parser's use of the commands.
  for (int i = 0; i < count; ++i)
    parser.AddStartElementHandler(rows[i].element, new SkinPreParse::StartCommand(this, rows[i].start));
}

// The name is that of the attribute, not of the object: for param_id="gain" the caller passes
// "param_id" and the factory finds "gain".
void CSkinPreParseDeclarations::Declare(const Attributes& attributes, const char* name) {
  mModelFactory.RequestObjectFromAttribute(attributes, name);
}

// prefixes: the letters joined with "_" to the base name, in order ("xyz" declares x_, y_ and z_).
void CSkinPreParseDeclarations::DeclarePrefixed(const Attributes& attributes, const char* base, const char* prefixes) {
  // Base "curve_id" with prefixes "xy" declares x_curve_id and then y_curve_id; an empty prefix
  // string declares nothing.
  for (const char* p = prefixes; *p != '\0'; ++p) {
    // The letter is turned into a string first, since adding a char to a literal would move a
    // pointer instead of joining text.
    const std::string name = std::string(1, *p) + "_" + base;
    Declare(attributes, name.c_str());
  }
}

bool CSkinPreParseDeclarations::PreParseStringId(const Attributes& attributes) {
  Declare(attributes, "string_id");
  return true;
}

bool CSkinPreParseDeclarations::PreParseParamId(const Attributes& attributes) {
  Declare(attributes, "param_id");
  return true;
}

// Also serves elements with only two axes, such as XY_PARAM_PAD; a z_param_id that is not there
// simply declares nothing.
bool CSkinPreParseDeclarations::PreParseXYZParamIds(const Attributes& attributes) {
  DeclarePrefixed(attributes, "param_id", "xyz");
  return true;
}

bool CSkinPreParseDeclarations::PreParseZoomPadIds(const Attributes& attributes) {
  // Two axes with three attributes each: the plain parameter, the zoom and the offset.
  for (const char* name :
       {"x_param_id", "y_param_id", "x_zoom_param_id", "y_zoom_param_id", "x_offset_param_id", "y_offset_param_id"}) {
    Declare(attributes, name);
  }
  return true;
}

// Reads a different attribute from PreParseParamId, so a param_id on a RULER or COLOR_SCALE is not
// declared here.
bool CSkinPreParseDeclarations::PreParseParamInfoId(const Attributes& attributes) {
  Declare(attributes, "param_info_id");
  return true;
}

bool CSkinPreParseDeclarations::PreParseXYZParamInfoIds(const Attributes& attributes) {
  DeclarePrefixed(attributes, "param_info_id", "xyz");
  return true;
}

bool CSkinPreParseDeclarations::PreParseCurveId(const Attributes& attributes) {
  Declare(attributes, "curve_id");
  return true;
}

// Stops at two axes, for XY_CURVES_3D as well: a z_curve_id would not be declared.
bool CSkinPreParseDeclarations::PreParseXYCurveIds(const Attributes& attributes) {
  DeclarePrefixed(attributes, "curve_id", "xy");
  return true;
}

bool CSkinPreParseDeclarations::PreParseSurfaceId(const Attributes& attributes) {
  Declare(attributes, "surface_id");
  return true;
}

// Both attribute names are offered, so an element may use either one or both.
bool CSkinPreParseDeclarations::PreParseActionIds(const Attributes& attributes) {
  Declare(attributes, "action_id");
  Declare(attributes, "action");
  return true;
}

// The action and checked parameter are looked up by id when the menu item is linked, so they are
// declared here. The item's "name" is display text and is left out.
bool CSkinPreParseDeclarations::PreParseMenuItemIds(const Attributes& attributes) {
  Declare(attributes, "action_id");
  Declare(attributes, "action");
  Declare(attributes, "checked_param_id");
  return true;
}

bool CSkinPreParseDeclarations::PreParseView3D(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  // The null test must come first, as the id is dereferenced here and made into a string below.
  // Without an id, or with any persistent_viewpoint other than "true", nothing is requested and
  // the element still succeeds.
  if (id == nullptr || *id == '\0' ||
      !Containers::NamedAttributesUtils::IsEqual(attributes, "persistent_viewpoint", "true")) {
    return true;
  }
  for (const char* suffix :
       {".transform.tx", ".transform.ty", ".transform.tz", ".transform.rx", ".transform.ry", ".transform.rz"}) {
    // For id "view" the first name is "view.transform.tx" and the last "view.transform.rz". No
    // attribute holds these names, so Declare cannot be used and the exposure is asked directly.
    const std::string name = std::string(id) + suffix;
    mModelFactory.GetExposure().Request(name.c_str());
  }
  return true;
}

}  // namespace Orvel::AppEngine
