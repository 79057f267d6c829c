// How parameter widgets map values to positions, and the live states they publish in the skin's model.
#include <memory>
#include <string>

#include "SkinEngine/properties/ControlOwnerAdapters.h"
#include "SkinEngine/properties/ControlProperties.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "SkinEngine/ui/properties/PushableOwnerAdapter.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "datamodel/controls/CParamControl.h"
#include "datamodel/controls/ICurveViewer.h"
#include "datamodel/objects/ScaleFunctions.h"
#include "widgets/CPushableWidgetState.h"

namespace Orvel::AppEngine {

namespace SkinUIParamGroups {

namespace Attr = Containers::NamedAttributesUtils;

// Builds the full attribute name. The prefix "x_" and the word "zoom" give "x_zoom", and a null
// prefix leaves the word as it is.
std::string Name(const char* prefix, const char* word) {
  return std::string(prefix != nullptr ? prefix : "") + word;
}

// The model keeps an owner adapter from the first publication over it until the skin's objects are destroyed;
// the wrappers are disconnected from it before that.
template <class Adapter>
class TAdapterKeeper : public Core::IDisconnect {
 public:
  explicit TAdapterKeeper(std::unique_ptr<Adapter> adapter) : mAdapter(std::move(adapter)) {}
  // Nothing is cut here. The keeper exists to own the adapter, which is destroyed together with
  // it.
  void Disconnect() override {}

 private:
  std::unique_ptr<Adapter> mAdapter;
};

// Publishes through a new adapter over target, which the model keeps when something was made over it.
template <class Adapter, class Target, class Publish>
bool PublishOver(ISkinModel& model, Target& target, const Containers::IConstNamedAttributes& attributes,
                 const char* prefix, Publish publish) {
  // The id is read without the prefix, so several groups of one element publish under the same id
  // and differ by their prefix. An element without an id has nothing to publish, and that counts
  // as success.
  const char* id = attributes.GetValue("id");
  if (id == nullptr || *id == '\0') return true;
  Properties::CPropertyPublisher publisher(model, id, &attributes, prefix);
  // Made on the heap so that its address stays the same when ownership moves to the keeper; the
  // wrappers published over it depend on that.
  auto adapter = std::make_unique<Adapter>(target);
  // The result does not decide whether the adapter is kept. A publication that failed halfway may
  // have left some names in the model, and those still need it. With no name published, the
  // adapter is destroyed on return.
  const bool result = publish(publisher, *adapter);
  // Refused wrappers were cut from the adapter already.
  if (!publisher.GetPublishedNames().empty())
    model.AddDisconnectable(new TAdapterKeeper<Adapter>(std::move(adapter)), 1);
  return result;
}

}  // namespace SkinUIParamGroups

// Reads one group of mapping attributes under the prefix, then publishes the live properties over
// the configuration. Except for the step count, an absent attribute does not keep the earlier
// setting but writes its default, so calling this again on a configuration resets what the
// attributes leave out.
bool CSkinAttributeBuilder::ApplyViewerConfigAttributes(DataModel::Controls::IParamViewerConfig& config,
                                                        const Attributes& attributes, const char* prefix) {
  using SkinUIParamGroups::Name;
  namespace Attr = SkinUIParamGroups::Attr;
  // Here -1 stands for an absent attribute, and the configuration then keeps its own count. A
  // written "-1" has the same effect.
  const int steps = Attr::GetInt(attributes, Name(prefix, "positions_count").c_str(), -1);
  if (steps != -1) config.SetStepsCount(steps);
  config.SetScaleKind(
      DataModel::Objects::GetScaleFromKeyword(attributes.GetValue(Name(prefix, "response_curve").c_str())));
  bool result = mModelFactory.SetupReverseParam(config, attributes, prefix);
  // The configuration ignores a zoom or offset that is not a finite number.
  config.SetZoom(Attr::GetDouble(attributes, Name(prefix, "zoom").c_str(), 1.0));
  config.SetZoomPosition(Attr::GetDouble(attributes, Name(prefix, "offset").c_str(), 0.0));
  // This is off unless the attribute is "true", whereas the parameter curve further down is on
  // unless its attribute is "false".
  config.EnablePositionsZoom(Attr::IsEqual(attributes, Name(prefix, "enable_positions_zoom").c_str(), "true"));
  config.SetPositionsZoomBaseFactor(Attr::GetInt(attributes, Name(prefix, "positions_zoom_base_factor").c_str(), 1));
  // Unlike the step count, the -1 of an absent attribute is passed on to the configuration.
  config.SetMaxPositionsZoom(Attr::GetInt(attributes, Name(prefix, "max_positions_zoom").c_str(), -1));
  config.SetLogScale(Attr::IsEqual(attributes, Name(prefix, "scale").c_str(), "log"));
  config.SetUseParameterCurve(!Attr::IsEqual(attributes, Name(prefix, "use_parameter_curve").c_str(), "false"));
  // Publishing stands on the left of the && so that it runs even when the reverse parameter
  // failed; the earlier failure still ends up in the result. It comes after the setters, so the
  // properties are made over a configuration that already has its attribute values.
  result = SkinUIParamGroups::PublishOver<Properties::CViewerConfigOwnerAdapter>(
               mModelFactory.GetModel(), config, attributes, prefix,
               [](Properties::CPropertyPublisher& publisher, Properties::IViewerConfigOwner& owner) {
                 return Properties::PublishViewerConfigProperties(publisher, owner);
               }) &&
           result;
  return result;
}

// Sets up both axes, then the viewer itself. The axis prefixes are appended to the given one, so
// "a_" leads to names such as "a_x_zoom" and "a_y_zoom".
bool CSkinAttributeBuilder::ApplyCurveViewerAttributes(DataModel::Controls::ICurveViewer& viewer,
                                                       const Attributes& attributes, const char* prefix) {
  using SkinUIParamGroups::Name;
  bool result = ApplyViewerConfigAttributes(viewer.GetXConfig(), attributes, Name(prefix, "x_").c_str());
  // The call comes first in the && so that a failure on the x axis does not leave the y axis
  // without its settings.
  result = ApplyViewerConfigAttributes(viewer.GetYConfig(), attributes, Name(prefix, "y_").c_str()) && result;
  // Any other value, or none, leaves the orientation the viewer already has.
  if (SkinUIParamGroups::Attr::IsEqual(attributes, Name(prefix, "orientation").c_str(), "vertical")) {
    viewer.SetVertical(true);
  }
  // The viewer's own properties use the plain prefix, without "x_" or "y_", which keeps them apart
  // from those of the axes.
  result = SkinUIParamGroups::PublishOver<Properties::CCurveViewerOwnerAdapter>(
               mModelFactory.GetModel(), viewer, attributes, prefix,
               [](Properties::CPropertyPublisher& publisher, Properties::ICurveViewerOwner& owner) {
                 return Properties::PublishCurveViewerProperties(publisher, owner);
               }) &&
           result;
  return result;
}

// Only the three axes are set up and published; nothing is published for the surface viewer
// itself. All three are applied even if one fails.
bool CSkinAttributeBuilder::ApplySurfaceViewerAttributes(DataModel::Controls::ISurfaceViewer& viewer,
                                                         const Attributes& attributes, const char* prefix) {
  using SkinUIParamGroups::Name;
  bool result = ApplyViewerConfigAttributes(viewer.GetXConfig(), attributes, Name(prefix, "x_").c_str());
  result = ApplyViewerConfigAttributes(viewer.GetYConfig(), attributes, Name(prefix, "y_").c_str()) && result;
  result = ApplyViewerConfigAttributes(viewer.GetZConfig(), attributes, Name(prefix, "z_").c_str()) && result;
  return result;
}

bool CSkinAttributeBuilder::ApplyMeterAttributes(DataModel::Controls::IParamViewer& viewer,
                                                 const Attributes& attributes) {
  // The viewer serves as its own configuration. Both results are stored before they are combined,
  // so the meter's value is published even if the configuration failed.
  const bool config = ApplyViewerConfigAttributes(viewer, attributes, nullptr);
  const bool value = SkinUIParamGroups::PublishOver<Properties::CParamViewerOwnerAdapter>(
      mModelFactory.GetModel(), viewer, attributes, nullptr,
      [](Properties::CPropertyPublisher& publisher, Properties::IParamViewerOwner& owner) {
        return Properties::PublishMeterProperties(publisher, owner);
      });
  return config && value;
}

// Publishes the control's value without touching its configuration, so it can also be used alone.
// It succeeds with nothing done when the element has no id.
bool CSkinAttributeBuilder::PublishControlValue(DataModel::Controls::CParamControl& control,
                                                const Attributes& attributes, const char* prefix) {
  return SkinUIParamGroups::PublishOver<Properties::CParamControlOwnerAdapter>(
      mModelFactory.GetModel(), control, attributes, prefix,
      [](Properties::CPropertyPublisher& publisher, Properties::IParamControlOwner& owner) {
        return Properties::PublishParamControlProperties(publisher, owner);
      });
}

bool CSkinAttributeBuilder::ApplyControlAttributes(DataModel::Controls::CParamControl& control,
                                                   const Attributes& attributes, const char* prefix) {
  using SkinUIParamGroups::Name;
  const bool config = ApplyViewerConfigAttributes(control, attributes, prefix);
  const int ratio = SkinUIParamGroups::Attr::GetInt(attributes, Name(prefix, "fine_ratio").c_str(), 10);
  // An absent ratio gives 10, and anything below 1 is raised to 1: both 0 and -5 become 1.
  control.SetFineRatio(ratio < 1 ? 1 : ratio);
  const bool value = PublishControlValue(control, attributes, prefix);
  // The skin's update bracket follows the control's edits.
  if (mSkinUI != nullptr) mSkinUI->AddEditSource(&control);
  return config && value;
}

// Uses no prefix, so an element has one pushed state under its id. Without an id nothing is
// published and the result is still true.
bool CSkinAttributeBuilder::PublishPushed(DataModel::GUIWidgets::CPushableWidgetState& state,
                                          const Attributes& attributes) {
  return SkinUIParamGroups::PublishOver<Properties::CPushableStateOwnerAdapter>(
      mModelFactory.GetModel(), state, attributes, nullptr,
      [](Properties::CPropertyPublisher& publisher, Properties::IPushableStateOwner& owner) {
        return Properties::PublishPushedProperty(publisher, owner);
      });
}

}  // namespace Orvel::AppEngine
