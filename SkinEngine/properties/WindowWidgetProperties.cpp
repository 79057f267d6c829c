/*
 * Each row pairs the fixed description of one parameter with a captureless function that binds it
 * to an owner's getter, setter or event. The rows therefore hold no object, and one constexpr
 * table serves every owner of its type. The two publishing functions hand a table and the owner to
 * the publisher and return its answer unchanged.
 */
#include "SkinEngine/properties/WindowWidgetProperties.h"
#include "SkinEngine/properties/PropertyTableShorthands.h"

namespace Orvel::AppEngine::Properties {

namespace {

constexpr TPropertyRow<ISkinWindowOwner> kWindowRows[] = {
    {{"window.opacity", "Window Opacity", 2, {0}, {1}, nullptr, 0, "%.2f", true, 0, kWritable},
     [](ISkinWindowOwner& o) {
       // Bound without a change event, unlike the widget's opacity below, which passes one.
       return Make::Writable(&o, &ISkinWindowOwner::GetOpacity, &ISkinWindowOwner::SetOpacity);
     }},
    {{"window.loaded", "Window Loaded", 0, {0}, {1}, "Not loaded;Loaded", 0, nullptr, false, 0, kReadOnly},
     [](ISkinWindowOwner& o) { return Make::ReadOnly(&o, &ISkinWindowOwner::IsLoaded, &o.GetLoadedEvent()); }},
};

constexpr TPropertyRow<IWidgetOwner> kWidgetRows[] = {
    {{"mouse_over", nullptr, 0, {0}, {1}, nullptr, 0, nullptr, false, 0, kReadOnly},
     [](IWidgetOwner& o) { return Make::ReadOnly(&o, &IWidgetOwner::IsMouseOver, &o.GetMouseOverEvent()); }},
    {{"focus", nullptr, 0, {0}, {1}, nullptr, 0, nullptr, false, 0, kWritable},
     [](IWidgetOwner& o) {
       return Make::Writable(&o, &IWidgetOwner::HasFocus, &IWidgetOwner::SetFocus, &o.GetFocusEvent());
     }},
    {{"opacity", nullptr, 2, {0}, {1}, nullptr, 0, nullptr, true, 0, kWritable},
     [](IWidgetOwner& o) {
       return Make::Writable(&o, &IWidgetOwner::GetOpacity, &IWidgetOwner::SetOpacity, &o.GetOpacityEvent());
     }},
};

// A refusal is the element's failure; the builder stops there.
constexpr auto kWindowTable = MakeTable(ENameForm::kFixed, EFailurePolicy::kStop, kWindowRows);
// These rows hold only the word after the dot, the id coming from the widget: "opacity" on a
// widget with the id "knob" is published as "knob.opacity".
constexpr auto kWidgetTable = MakeTable(ENameForm::kIdDotWord, EFailurePolicy::kStop, kWidgetRows);

}  // namespace

bool PublishWindowProperties(CPropertyPublisher& publisher, ISkinWindowOwner& window) {
  return publisher.Publish(kWindowTable, window);
}

bool PublishWidgetProperties(CPropertyPublisher& publisher, IWidgetOwner& widget) {
  return publisher.Publish(kWidgetTable, widget);
}

}  // namespace Orvel::AppEngine::Properties
