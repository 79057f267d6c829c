/*
 * Turns element attributes into bounded values and prepares light widgets for their container. The
 * readers fall back to a default when the text gives no usable value, while a side that is too
 * long is cut to the limit and reported through WarnAdjusted. AttachLight sets a starting size and
 * then passes the widget on to the context's attribute builder.
 */
#include "SkinEngine/ui/SkinElementSupport.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/properties/ControlOwnerAdapters.h"
#include "SkinEngine/properties/ControlProperties.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/string/CCharString.h"
#include "datamodel/controls/CParamViewerConfig.h"
#include "datamodel/controls/ICurveViewer.h"
#include "datamodel/objects/ScaleFunctions.h"
#include "gui/light/ILightWidget.h"

namespace Orvel::AppEngine::SkinElements {

namespace Utils = Containers::NamedAttributesUtils;

// The default is returned as given, so a caller must pass a finite one to be sure of a finite
// result.
double ReadReal(const Attributes& attributes, const char* name, double defaultValue) {
  const double value = Utils::GetDouble(attributes, name, defaultValue);
  return std::isfinite(value) ? value : defaultValue;
}

int ReadInt(const Attributes& attributes, const char* name, int defaultValue) {
  return Utils::GetInt(attributes, name, defaultValue);
}

bool Is(const Attributes& attributes, const char* name, const char* text) {
  return Utils::IsEqual(attributes, name, text);
}

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255. Bits above the lowest
// 24 are ignored.
Graphics::CRGBColor Unpack(std::uint32_t packed) {
  return Graphics::CRGBColor{static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>(packed >> 8 & 0xFF),
                             static_cast<std::uint8_t>(packed >> 16 & 0xFF)};
}

Graphics::CRGBColor ReadColor(const Attributes& attributes, const char* name, std::uint32_t defaultPacked) {
  const Graphics::CRGBColor fallback = Unpack(defaultPacked);
  const unsigned char rgb[3] = {fallback.red, fallback.green, fallback.blue};
  return Unpack(Utils::GetColor(attributes, name, rgb));
}

namespace {

// Whole numbers as integers ("1000000000", not "1e+09"), whatever the locale.
std::string Number(double value) {
  char text[32];
  // The magnitude test keeps the cast to long long in range. NaN and infinity fail it and take the
  // floating-point branch.
  const bool whole = std::fabs(value) < 1e15 && value == std::floor(value);
  const auto written = whole ? std::to_chars(text, text + sizeof text, static_cast<long long>(value))
                             : std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminator, so the end pointer sets the length.
  return std::string(text, written.ptr);
}

}  // namespace

// Without a log nothing is built or reported; the caller has to apply the kept value itself.
void WarnAdjusted(CSkinBuildContext& context, const char* attribute, double given, double kept) {
  Core::IMessageLog* log = context.GetMessageLog();
  if (log == nullptr) return;
  const char* element = context.GetParser() != nullptr ? context.GetParser()->GetCurrentElementName() : nullptr;
  const std::string text = std::string(element != nullptr ? element : "") + ", '" + attribute + "' : " + Number(given) +
                           " is out of range, " + Number(kept) + " is used.";
  log->AddMessage(Core::kMessageWarning, text.c_str());
}

int ReadSide(CSkinBuildContext& context, const Attributes& attributes, const char* name) {
  const int value = ReadInt(attributes, name, -1);
  // Only the upper end is bounded: 40000 becomes 32767 with a warning, while -1 and other negative
  // values pass through for the caller to interpret.
  if (value <= kMaxSide) return value;
  WarnAdjusted(context, name, value, kMaxSide);
  return kMaxSide;
}

// The pointer comes straight from the attributes and is not a copy.
const char* GetId(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  return id != nullptr && *id != '\0' ? id : nullptr;
}

bool AttachLight(CSkinBuildContext& context, GUI::ILightWidget* widget, const Attributes& attributes, bool mouseDefault,
                 Core::C2DSize size, bool autoWidth, bool autoHeight) {
  // The size the cell will give it, until the layout runs.
  const Core::C2DSize current = widget->GetSize();
  // An automatic side keeps the widget's current length. A 30 by 20 widget given 100 by 50 with
  // autoWidth starts at 30 by 50; with both sides automatic its size is not touched.
  if (!autoWidth || !autoHeight) {
    widget->SetSize(Core::C2DSize(autoWidth ? current.width : size.width, autoHeight ? current.height : size.height));
  }
  return context.Attributes().AttachWidget(widget, attributes, mouseDefault, size, autoWidth, autoHeight, true);
}

}  // namespace Orvel::AppEngine::SkinElements
