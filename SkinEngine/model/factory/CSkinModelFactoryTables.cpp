// The element vocabulary of the two passes. Each row binds an element name to a start member and, optionally, an
// end member; the parser keeps one handler per name, so the order of rows has no effect. New vocabulary is added
// as rows here, with its members declared in CSkinModelFactory.h.
#include "SkinEngine/model/factory/CSkinModelFactory.h"

namespace Orvel::AppEngine {

namespace {

using F = CSkinModelFactory;

// clang-format off
constexpr F::HandlerRow kParseHandlers[] = {
    {"MODEL", &F::StartModelElement, &F::EndModelElement},
    {"PARAM", &F::CreateParam, nullptr},
    {"FORMULA_PARAM", &F::CreateFormulaParam, nullptr},
    {"CURVE", &F::CreateCurve, nullptr},
    {"FORMULA_CURVE", &F::CreateFormulaCurve, nullptr},
    {"CURVE_VALUE_PARAM", &F::CreateCurveValueParam, nullptr},
    {"FORMULA_SURFACE", &F::CreateFormulaSurface, nullptr},
    {"SURFACE_VALUE_PARAM", &F::CreateSurfaceValueParam, nullptr},
    {"STRING", &F::CreateString, nullptr},
    {"PROPERTY", &F::CreateProperty, nullptr},
    {"ACTION", &F::CreateAction, nullptr},
    {"FUNCTION_INVOKE_ACTION", &F::CreateFunctionInvokeAction, nullptr},
    {"PARAM_LINK", &F::CreateParamLink, nullptr},
    {"PARAM_TO_STRING_LINK", &F::CreateParamToStringLink, nullptr},
    {"CURVE_LINK", &F::CreateCurveLink, nullptr},
    {"STRING_LINK", &F::CreateStringLink, nullptr},
    {"PROPERTY_LINK", &F::CreatePropertyLink, nullptr},
    {"PARAM_CONNECTION", &F::CreateParamConnection, nullptr},
    {"PARAM_MULTI_LINK", &F::CreateParamMultiLink, nullptr},
    {"CURVE_MULTI_LINK", &F::CreateCurveMultiLink, nullptr},
    {"STRING_MULTI_LINK", &F::CreateStringMultiLink, nullptr},
    {"PARAM_ANIMATOR", &F::CreateParamAnimator, nullptr},
    {"PARAM_ANIMATED_LINK", &F::CreateParamAnimatedLink, nullptr},
    {"CURVE_FROM_PARAM_OVER_TIME", &F::CreateCurveFromParamOverTime, nullptr},
    {"SURFACE_FROM_CURVE_OVER_TIME", &F::CreateSurfaceFromCurveOverTime, nullptr},
    {"PERSISTENT_PARAMS", &F::AddPersistentIds, nullptr},
    {"PERSISTENT_OBJECTS", &F::AddPersistentIds, nullptr},
    {"EXPOSED_OBJECTS", &F::AddExposedIds, nullptr},
};

// MODEL has no handler in this pass.
constexpr F::HandlerRow kPreParseHandlers[] = {
    {"PARAM_LINK", &F::PreParseLink, nullptr},
    {"PARAM_TO_STRING_LINK", &F::PreParseLink, nullptr},
    {"CURVE_LINK", &F::PreParseLink, nullptr},
    {"STRING_LINK", &F::PreParseLink, nullptr},
    {"PARAM_ANIMATED_LINK", &F::PreParseLink, nullptr},
    {"PROPERTY_LINK", &F::PreParseLink, nullptr},
    {"PARAM_MULTI_LINK", &F::PreParseMultiLink, nullptr},
    {"CURVE_MULTI_LINK", &F::PreParseMultiLink, nullptr},
    {"STRING_MULTI_LINK", &F::PreParseMultiLink, nullptr},
    {"PARAM_CONNECTION", &F::PreParseConnection, nullptr},
    {"PARAM", &F::PreParseObject, nullptr},
    {"CURVE", &F::PreParseObject, nullptr},
    {"STRING", &F::PreParseObject, nullptr},
    {"PROPERTY", &F::PreParseObject, nullptr},
    {"FUNCTION_INVOKE_ACTION", &F::PreParseFunctionInvokeAction, nullptr},
    {"ACTION", &F::PreParseAction, nullptr},
    {"PARAM_ANIMATOR", &F::PreParseParamSource, nullptr},
    {"CURVE_FROM_PARAM_OVER_TIME", &F::PreParseParamSource, nullptr},
    {"CURVE_VALUE_PARAM", &F::PreParseCurveValueParam, nullptr},
    {"SURFACE_FROM_CURVE_OVER_TIME", &F::PreParseCurveSource, nullptr},
    {"SURFACE_VALUE_PARAM", &F::PreParseSurfaceValueParam, nullptr},
    {"FORMULA_PARAM", &F::PreParseFormulaParam, nullptr},
    {"FORMULA_CURVE", &F::PreParseFormulaCurve, nullptr},
    {"FORMULA_SURFACE", &F::PreParseFormulaSurface, nullptr},
    {"PERSISTENT_PARAMS", &F::PreParseIdLists, nullptr},
    {"PERSISTENT_OBJECTS", &F::PreParseIdLists, nullptr},
    {"EXPOSED_OBJECTS", &F::PreParseIdLists, nullptr},
};
// clang-format on

template <std::size_t N>
constexpr int Count(const F::HandlerRow (&)[N]) {
  // The length comes from the array's type, so it follows the table when rows are added or
  // removed. Passing a plain pointer would not compile. For the tables above it gives 28 and 27;
  // the difference is the MODEL row.
  return static_cast<int>(N);
}

}  // namespace

// Installs the creating pass, whose members build objects and queue link commands. It relies on
// the requests gathered by the pre-parse: a Create method that finds no request for its id skips
// the object and still reports success. A name listed in this table alone would be created without
// its references having been requested, so the objects it depends on might be left out.
void CSkinModelFactory::RegisterParseHandlers() {
  // The table has static storage, so its rows stay valid for as long as the program runs.
  RegisterHandlers(kParseHandlers, Count(kParseHandlers));
}

// Installs the requesting pass, which has to be run over the elements before the creating one. It
// covers the same names apart from MODEL. Several elements share a member where their requests
// take the same form, as the six single links do with PreParseLink; a new element can reuse such a
// member or bring its own.
void CSkinModelFactory::RegisterPreParseHandlers() {
  // This table has no end members, so its work is done when an element starts. MODEL is the one
  // name that needs an end member, and it appears in the other table.
  RegisterHandlers(kPreParseHandlers, Count(kPreParseHandlers));
}

}  // namespace Orvel::AppEngine
