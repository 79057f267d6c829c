#pragma once
// What the graph, text, image, edit-box and 3D element builders share: attribute reads that never let a NaN, an
// infinity or an oversized number through, the warning for a value brought into range, and the steps that bind a
// widget to the model and put it into the current container.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "SkinEngine/model/InterfaceIds.h"
#include "SkinEngine/model/TConnectCommand.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "core/geometry/C2DSize.h"
#include "graphics/bitmaps/CRGBColor.h"

namespace Orvel::DataModel::Controls {
class CParamViewerConfig;
class ICurveViewer;
class ISurfaceViewer;
}  // namespace Orvel::DataModel::Controls

namespace Orvel::AppEngine::SkinElements {

using Attributes = Containers::IConstNamedAttributes;

// Longest side a skin may give a widget, in pixels.
constexpr int kMaxSide = 32767;

// A finite number, else the default (missing, not a number, NaN or infinite).
double ReadReal(const Attributes& attributes, const char* name, double defaultValue);
// A decimal int, else the default (missing, not a number, out of the int range).
int ReadInt(const Attributes& attributes, const char* name, int defaultValue);
// The value equals the text exactly.
bool Is(const Attributes& attributes, const char* name, const char* text);
// "#RRGGBB", else the default (packed R | G << 8 | B << 16).
Graphics::CRGBColor ReadColor(const Attributes& attributes, const char* name, std::uint32_t defaultPacked);
Graphics::CRGBColor Unpack(std::uint32_t packed);

// Logs "<element>, '<attribute>' : <given> is out of range, <kept> is used." as a warning.
void WarnAdjusted(CSkinBuildContext& context, const char* attribute, double given, double kept);
// "width" or "height" (default -1). A value above kMaxSide is brought to it with a warning.
int ReadSide(CSkinBuildContext& context, const Attributes& attributes, const char* name);
// Sets the value through set, reads it back through get and warns when the widget changed it.
template <class Set, class Get>
void SetChecked(CSkinBuildContext& context, const char* attribute, int value, Set set, Get get) {
  set(value);
  const int kept = get();
  if (kept != value) WarnAdjusted(context, attribute, value, kept);
}

// The element's id; null when missing or empty.
const char* GetId(const Attributes& attributes);

// The value display attributes of a value-to-text converter; always succeeds.
template <class Converter>
bool ApplyValueDisplay(CSkinBuildContext& context, Converter& converter, const Attributes& attributes) {
  context.GetModelFactory().ReadValueFormatAttributes(converter, attributes);
  return true;
}

// Starts the widget at the size its cell will give it, then attaches it (AttachWidget with the size applied).
bool AttachLight(CSkinBuildContext& context, GUI::ILightWidget* widget, const Attributes& attributes, bool mouseDefault,
                 Core::C2DSize size, bool autoWidth, bool autoHeight);

}  // namespace Orvel::AppEngine::SkinElements
