#include "SkinEngine/ui/SkinElementSupport.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/properties/ControlOwnerAdapters.h"
#include "SkinEngine/properties/ControlProperties.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/string/CCharString.h"
#include "datamodel/controls/CParamViewerConfig.h"
#include "datamodel/controls/ICurveViewer.h"
#include "datamodel/objects/ScaleFunctions.h"
#include "gui/light/ILightWidget.h"

namespace Orvel::AppEngine::SkinElements {

namespace Utils = Containers::NamedAttributesUtils;

std::string Name(const char* prefix, const char* name) {
  return std::string(prefix != nullptr ? prefix : "") + name;
}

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

Graphics::CRGBColor Unpack(std::uint32_t packed) {
  return Graphics::CRGBColor{static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>(packed >> 8 & 0xFF),
                             static_cast<std::uint8_t>(packed >> 16 & 0xFF)};
}

Graphics::CRGBColor ReadColor(const Attributes& attributes, const char* name, std::uint32_t defaultPacked) {
  const Graphics::CRGBColor fallback = Unpack(defaultPacked);
  const unsigned char rgb[3] = {fallback.red, fallback.green, fallback.blue};
  return Unpack(Utils::GetColor(attributes, name, rgb));
}

int ReadPenStyle(const Attributes& attributes, const char* name) {
  static constexpr const char* kStyles[] = {"dash", "dot", "dash_dot", "dash_dot_dot"};
  for (int i = 0; i < 4; ++i) {
    if (Is(attributes, name, kStyles[i])) return i + 1;
  }
  return 0;
}

namespace {

// Whole numbers as integers ("1000000000", not "1e+09"), whatever the locale.
std::string Number(double value) {
  char text[32];
  const bool whole = std::fabs(value) < 1e15 && value == std::floor(value);
  const auto written = whole ? std::to_chars(text, text + sizeof text, static_cast<long long>(value))
                             : std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

}  // namespace

void WarnAdjusted(CSkinUIElementsHandler& handler, const char* attribute, double given, double kept) {
  Core::IMessageLog* log = handler.GetMessageLog();
  if (log == nullptr) return;
  const char* element = handler.GetParser() != nullptr ? handler.GetParser()->GetCurrentElementName() : nullptr;
  const std::string text = std::string(element != nullptr ? element : "") + ", '" + attribute + "' : " + Number(given) +
                           " is out of range, " + Number(kept) + " is used.";
  log->AddMessage(Core::kMessageWarning, text.c_str());
}

int ReadSide(CSkinUIElementsHandler& handler, const Attributes& attributes, const char* name) {
  const int value = ReadInt(attributes, name, -1);
  if (value <= kMaxSide) return value;
  WarnAdjusted(handler, name, value, kMaxSide);
  return kMaxSide;
}

const char* GetId(const Attributes& attributes) {
  const char* id = attributes.GetValue("id");
  return id != nullptr && *id != '\0' ? id : nullptr;
}

namespace {

// Owns what the publications of a group call through, until the skin disconnects (after the model cut its
// wrappers).
template <class T>
class TKeepUntilDisconnect final : public Core::ICommand {
 public:
  explicit TKeepUntilDisconnect(std::unique_ptr<T> object) : mObject(std::move(object)) {}
  void Execute() override {}

 private:
  std::unique_ptr<T> mObject;
};

template <class T>
T& Keep(CSkinUIElementsHandler& handler, std::unique_ptr<T> object) {
  T& kept = *object;
  handler.GetSkinUI()->AddDisconnectCommand(new TKeepUntilDisconnect<T>(std::move(object)));
  return kept;
}

}  // namespace

bool ApplyViewerConfig(CSkinUIElementsHandler& handler, DataModel::Controls::CParamViewerConfig& config,
                       const Attributes& attributes, const std::string& prefix) {
  const auto name = [&prefix](const char* word) { return prefix + word; };
  const int steps = ReadInt(attributes, name("positions_count").c_str(), -1);
  if (steps != -1) config.SetStepsCount(steps);
  config.SetScaleKind(DataModel::Objects::GetScaleFromKeyword(attributes.GetValue(name("response_curve").c_str())));
  handler.GetModelFactory().SetupReverseParam(config, attributes, prefix.c_str());
  config.SetZoom(ReadReal(attributes, name("zoom").c_str(), 1.0));
  config.SetZoomPosition(ReadReal(attributes, name("offset").c_str(), 0.0));
  config.EnablePositionsZoom(Is(attributes, name("enable_positions_zoom").c_str(), "true"));
  config.SetPositionsZoomBaseFactor(ReadInt(attributes, name("positions_zoom_base_factor").c_str(), 1));
  config.SetMaxPositionsZoom(ReadInt(attributes, name("max_positions_zoom").c_str(), -1));
  config.SetLogScale(Is(attributes, name("scale").c_str(), "log"));
  config.SetUseParameterCurve(!Is(attributes, name("use_parameter_curve").c_str(), "false"));
  const char* id = GetId(attributes);
  if (id == nullptr) return true;
  auto& owner = Keep(handler, std::make_unique<Properties::CViewerConfigOwnerAdapter>(config));
  Properties::CPropertyPublisher publisher(handler.GetSkinUI()->GetSkinModel(), id, &attributes, prefix.c_str());
  return Properties::PublishViewerConfigProperties(publisher, owner);
}

bool ApplyCurveViewer(CSkinUIElementsHandler& handler, DataModel::Controls::ICurveViewer& viewer,
                      const Attributes& attributes, const std::string& prefix) {
  bool result = ApplyViewerConfig(handler, viewer.GetXConfig(), attributes, prefix + "x_");
  result = ApplyViewerConfig(handler, viewer.GetYConfig(), attributes, prefix + "y_") && result;
  if (Is(attributes, (prefix + "orientation").c_str(), "vertical")) viewer.SetVertical(true);
  const char* id = GetId(attributes);
  if (id == nullptr) return result;
  auto& owner = Keep(handler, std::make_unique<Properties::CCurveViewerOwnerAdapter>(viewer));
  Properties::CPropertyPublisher publisher(handler.GetSkinUI()->GetSkinModel(), id, &attributes, prefix.c_str());
  return Properties::PublishCurveViewerProperties(publisher, owner) && result;
}

bool ApplySurfaceViewer(CSkinUIElementsHandler& handler, DataModel::Controls::ISurfaceViewer& viewer,
                        const Attributes& attributes) {
  bool result = ApplyViewerConfig(handler, viewer.GetXConfig(), attributes, "x_");
  result = ApplyViewerConfig(handler, viewer.GetYConfig(), attributes, "y_") && result;
  return ApplyViewerConfig(handler, viewer.GetZConfig(), attributes, "z_") && result;
}

bool AttachLight(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget, const Attributes& attributes,
                 bool mouseDefault, Core::C2DSize size, bool /*autoWidth*/, bool /*autoHeight*/) {
  widget->SetSize(Core::C2DSize(size.width > 0 ? size.width : 0, size.height > 0 ? size.height : 0));
  const bool mouse =
      mouseDefault ? !Is(attributes, "mouse_sensitive", "false") : Is(attributes, "mouse_sensitive", "true");
  widget->SetAcceptsMouse(mouse);
  if (GUI::ILightWidget* parent = handler.GetCurrentLightParent()) parent->AddChild(widget, 0);
  if (ISkinUI* skinUI = handler.GetSkinUI()) skinUI->AddLightWidget(widget);
  handler.PushLayoutGroup(handler.GetCurrentLayoutGroup());
  handler.PushContainer(nullptr, widget);
  return true;
}

}  // namespace Orvel::AppEngine::SkinElements
