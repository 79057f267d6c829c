// Where a built widget goes (a light container, or a native view of its own) and the attributes every widget
// shares: cursor, visibility, focus, buffering, enabling, opacity and the published pointer, focus and opacity.
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/properties/WindowWidgetProperties.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/CSkinLayoutBuilder.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "SkinEngine/ui/properties/WidgetOwnerAdapter.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "gui/cursors/CCursor.h"
#include "gui/layout/CWidgetLayoutCell.h"
#include "gui/light/CLightWidgetLayoutCell.h"
#include "gui/light/ILightWidget.h"
#include "gui/native/CLightWidgetAdapter.h"

namespace Orvel::AppEngine {

namespace SkinUIAttach {

namespace Attr = Containers::NamedAttributesUtils;

// Keeps a widget's owner adapter for the wrappers published over it; they are cut from it before the model
// destroys what it owns.
class CWidgetOwnerKeeper : public Core::IDisconnect {
 public:
  // Takes over the adapter; the caller's pointer is empty afterwards, so anything still needed
  // from the adapter must be read before.
  explicit CWidgetOwnerKeeper(std::unique_ptr<Properties::CWidgetOwnerAdapter> owner) : mOwner(std::move(owner)) {}
  // Deliberately empty: the adapter goes with the keeper's destruction, not at disconnect, so
  // wrappers can still reach it in between.
  void Disconnect() override {}

 private:
  std::unique_ptr<Properties::CWidgetOwnerAdapter> mOwner;
};

// Present and not exactly "false".
bool IsOnWhenPresent(const Containers::IConstNamedAttributes& attributes, const char* name, bool& on) {
  const char* value = attributes.GetValue(name);
  // An absent attribute leaves "on" untouched, and the false tells the caller to keep the widget's
  // present setting.
  if (value == nullptr) return false;
  // The comparison is case-sensitive and knows no other negative word, so "", "0" and "False" all
  // switch the setting on.
  on = std::strcmp(value, "false") != 0;
  return true;
}

// The part both groups open with: cursor, visibility, focus on pointer over.
void ApplyPresentation(const CSkinBuildContext& context, GUI::IWidgetBase& widget,
                       const Containers::IConstNamedAttributes& attributes) {
  if (const std::unique_ptr<GUI::CCursor> cursor{context.TextStyle().ReadCursorAttribute(attributes)})
    widget.SetCursor(cursor.get());
  // Shared by both reads below; it is used only after IsOnWhenPresent returned true, so the first
  // value can't leak into the second.
  bool on = false;
  if (IsOnWhenPresent(attributes, "visible", on)) widget.Show(on);
  if (IsOnWhenPresent(attributes, "auto_focus", on)) widget.SetFocusOnMouseOver(on);
}

// "enabled" and "opacity".
bool ApplyState(CSkinBuildContext& context, GUI::IWidgetBase& widget,
                const Containers::IConstNamedAttributes& attributes) {
  // A failure here is only remembered; opacity is still applied and the caller gets the result at
  // the end.
  const bool enabled = context.GetModelFactory().SetupEnableParam(widget, attributes, nullptr);
  const char* opacity = attributes.GetValue("opacity");
  // An empty text is skipped because ReadOpacity would turn it into 1 and overwrite the opacity
  // the widget already has.
  if (opacity != nullptr && *opacity != '\0') widget.SetOpacity(CSkinAttributeBuilder::ReadOpacity(opacity));
  return enabled;
}

// Publishes the widget's properties under its "id". An element without an id, or with an empty
// one, has nothing to publish and counts as success.
bool Publish(CSkinBuildContext& context, GUI::IWidgetBase& widget,
             const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (id == nullptr || *id == '\0') return true;
  ISkinModel& model = context.GetModelFactory().GetModel();
  Properties::CPropertyPublisher publisher(model, id, &attributes);
  // The published wrappers work through this adapter, so it has to outlive the function once a
  // single name was published.
  auto owner = std::make_unique<Properties::CWidgetOwnerAdapter>(widget);
  const bool result = Properties::PublishWidgetProperties(publisher, *owner);
  // Tests the published names, not the result: when a later name is refused, the earlier wrappers
  // exist and still need the adapter. With no names, the adapter is simply destroyed on return.
  if (!publisher.GetPublishedNames().empty()) model.AddDisconnectable(new CWidgetOwnerKeeper(std::move(owner)), 1);
  return result;
}

}  // namespace SkinUIAttach

float CSkinAttributeBuilder::ReadOpacity(const char* text) {
  if (text == nullptr) return 1.0f;
  const bool percent = std::strchr(text, '%') != nullptr;
  // The longest number at the start ("50%" reads 50), whatever the process locale; none gives the default.
  const char* first = *text == '+' ? text + 1 : text;
  // from_chars leaves the value alone when it finds no number, so the default must be in the
  // text's own unit: 100 for a percentage, which the scaling below brings to 1.
  double value = percent ? 100.0 : 1.0;
  // from_chars takes no leading plus, hence the skip above, and no leading blank either: " 0.5"
  // keeps the default.
  std::from_chars(first, first + std::strlen(first), value);
  if (percent) value *= 0.01;
  // NaN fails both comparisons of the clamp and would pass through it, so it is caught first.
  if (std::isnan(value)) return 1.0f;
  return static_cast<float>(value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value));
}

bool CSkinAttributeBuilder::ApplyWidgetAttributes(GUI::CWidget& widget, const Attributes& attributes) {
  using SkinUIAttach::Attr::IsEqual;
  SkinUIAttach::ApplyPresentation(mContext, widget, attributes);
  int mode = 2;
  if (IsEqual(attributes, "offscreen_type", "card")) {
    mode = 1;
  } else if (IsEqual(attributes, "offscreen_type", "none")) {
    mode = 0;
  }
  // Runs after "offscreen_type" and overrides it: "card" with "buffered" set to "false" goes from
  // 1 to 0. Either attribute is enough, and a "true" leaves the chosen mode alone.
  for (const char* name : {"anti_flicker", "buffered"}) {
    if (attributes.GetValue(name) != nullptr && !IsEqual(attributes, name, "true")) mode = 0;
  }
  widget.SetBufferMode(mode);
  if (mSkinUI != nullptr && mSkinUI->GetRefreshMode() > 1) widget.SetAsyncRedraw(true);
  const bool state = SkinUIAttach::ApplyState(mContext, widget, attributes);
  // Publish stands on the left so that it runs even when the state failed; swapping the operands
  // would drop the publications.
  return SkinUIAttach::Publish(mContext, widget, attributes) && state;
}

bool CSkinAttributeBuilder::ApplyLightWidgetAttributes(GUI::ILightWidget& widget, const Attributes& attributes) {
  SkinUIAttach::ApplyPresentation(mContext, widget, attributes);
  const bool state = SkinUIAttach::ApplyState(mContext, widget, attributes);
  // "buffered" wins whenever it is present: set to "false", it hides an "anti_flicker" of "true".
  // The native version differs, as there either attribute can turn buffering off.
  const char* buffered = attributes.GetValue("buffered");
  if (buffered == nullptr) buffered = attributes.GetValue("anti_flicker");
  if (buffered != nullptr && std::strcmp(buffered, "true") == 0) widget.SetBuffered(true);
  return SkinUIAttach::Publish(mContext, widget, attributes) && state;
}

bool CSkinAttributeBuilder::AttachAdapter(GUI::CLightWidgetAdapter* adapter, const Attributes& attributes,
                                          const Core::C2DSize& size, bool autoWidth, bool autoHeight, bool applySize) {
  GUI::CWidgetLayoutCell* cell =
      mContext.Layout().CreateWidgetLayoutCell(adapter, attributes, size, autoWidth, autoHeight, applySize);
  // Must come before PushContainer below, while the current light parent is still the one
  // surrounding the adapter.
  if (cell != nullptr) cell->SetContainer(mContext.GetCurrentLightParent());
  mContext.AddOpenWidgetCommand(adapter);
  // The wrapped widget becomes the light parent, so nested elements can be light again inside this
  // native view.
  mContext.PushContainer(adapter, adapter->GetLightWidget());
  // A missing cell only changes the answer; the container has been pushed regardless, which keeps
  // the pop at the element's end balanced.
  return cell != nullptr;
}

bool CSkinAttributeBuilder::AttachWidget(GUI::ILightWidget* widget, const Attributes& attributes, bool mouseDefault,
                                         const Core::C2DSize& size, bool autoWidth, bool autoHeight, bool applySize) {
  using SkinUIAttach::Attr::IsEqual;
  if (widget == nullptr) {
    // Nothing to place; the element's end still finds a group and a container of its own to pop.
    mContext.PushLayoutGroup(mContext.GetCurrentLayoutGroup());
    // Pushes the current parents a second time, so nested elements land in the surrounding
    // container.
    mContext.PushContainer(mContext.GetCurrentNativeParent(), mContext.GetCurrentLightParent());
    return false;
  }
  GUI::ILightWidget* container = mContext.GetCurrentLightParent();
  bool result = false;
  // All three conditions are needed for light placement; an element with no light container around
  // it gets an adapter even in light mode.
  if (container != nullptr && mContext.GetState().lightMode && !IsEqual(attributes, "system_widget", "true")) {
    const bool applied = ApplyLightWidgetAttributes(*widget, attributes);
    GUI::CLightWidgetLayoutCell* cell =
        mContext.Layout().CreateLightWidgetLayoutCell(widget, attributes, size, autoWidth, autoHeight, applySize);
    container->AddChild(widget, 1);
    if (mSkinUI != nullptr) mSkinUI->AddLightWidget(widget);
    mContext.PushContainer(nullptr, widget);
    // Both steps have already run; a false result reports a failure but does not take the widget
    // out of its container.
    result = applied && cell != nullptr;
  } else {
    auto* adapter = new GUI::CLightWidgetAdapter(widget, 1);
    if (mSkinUI != nullptr) mSkinUI->AddNativeWidget(adapter);
    // Cursor, visibility, opacity and the publications go to the adapter here, not to the widget
    // inside it.
    const bool applied = ApplyWidgetAttributes(*adapter, attributes);
    // Kept apart from the call above so that failed attributes can't short-circuit the attachment
    // and its container push.
    const bool attached = AttachAdapter(adapter, attributes, size, autoWidth, autoHeight, applySize);
    result = applied && attached;
  }
  // On the widget itself, also inside an adapter.
  widget->SetAcceptsMouse(mouseDefault ? !IsEqual(attributes, "mouse_sensitive", "false")
                                       : IsEqual(attributes, "mouse_sensitive", "true"));
  return result;
}

}  // namespace Orvel::AppEngine
