/*
 * Describes widget state as constant tables and publishes it through a CPropertyPublisher. Each
 * row pairs a property's name, range and access with a function that builds a wrapper around an
 * owner's getter, setter and events. MakeTable joins the rows with a name form, and each
 * publishing function hands one table and one owner to the publisher and returns its answer.
 * Wrappers keep the owner's address, so the owner must outlive whatever was published from it.
 */
#include "SkinEngine/properties/ControlProperties.h"
#include "SkinEngine/properties/PropertyTableShorthands.h"

namespace Orvel::AppEngine::Properties {

namespace {

// The count is the configuration's own: -1 for a continuous travel, else 1 and more.
constexpr TPropertyRow<IViewerConfigOwner> kConfigRows[] = {
    {{"positions_count", nullptr, 1, {-1}, {kIntMax}, nullptr, 0, nullptr, true, 0, kWritable},
     [](IViewerConfigOwner& o) {
       // Unlike zoom and offset, this wrapper gets no change event, so it has none to pass on when
       // the count changes by another route.
       return Make::Writable(&o, &IViewerConfigOwner::GetStepsCount, &IViewerConfigOwner::SetStepsCount);
     }},
    {{"zoom", nullptr, 2, {1}, {10, "max_zoom", true}, nullptr, 0, nullptr, true, 0, kWritable},
     [](IViewerConfigOwner& o) {
       // The event's address is taken when the wrapper is built, so the owner must keep answering
       // with the same living event. With a "max_zoom" of 4 the range is 1 to 4.
       return Make::Writable(&o, &IViewerConfigOwner::GetZoom, &IViewerConfigOwner::SetZoom, &o.GetZoomChangedEvent());
     }},
    {{"offset", nullptr, 2, {0}, {1}, nullptr, 0, nullptr, true, 0, kWritable},
     [](IViewerConfigOwner& o) {
       return Make::Writable(&o, &IViewerConfigOwner::GetZoomPosition, &IViewerConfigOwner::SetZoomPosition,
                             &o.GetZoomPositionChangedEvent());
     }},
};

// The order of the texts follows the bool: IsVertical false is 0 and reads "horizontal", true is 1
// and reads "vertical". Swapping them would invert what a skin sees.
constexpr TPropertyRow<ICurveViewerOwner> kCurveViewerRows[] = {
    {{"orientation", nullptr, 0, {0}, {1}, "horizontal;vertical", 0, nullptr, true, 0, kWritable},
     [](ICurveViewerOwner& o) {
       return Make::Writable(&o, &ICurveViewerOwner::IsVertical, &ICurveViewerOwner::SetVertical);
     }},
};

constexpr TPropertyRow<IParamViewerOwner> kMeterRows[] = {
    {{".value", nullptr, 2, {0}, {1}, nullptr, 0, nullptr, true, 0, kReadOnly},
     [](IParamViewerOwner& o) {
       // The two capture events let a skin follow an edit gesture on the metered parameter, but no
       // functions to begin or end one are passed, in line with the read-only row.
       return Make::ReadOnly(&o, &IParamViewerOwner::GetPosition, &o.GetPositionChangedEvent(),
                             &o.GetSourceCaptureBegunEvent(), &o.GetSourceCaptureEndedEvent());
     }},
};

// Real like the meter's position: the position a control carries is continuous.
constexpr TPropertyRow<IParamControlOwner> kControlRows[] = {
    {{"value", nullptr, 2, {0}, {1}, nullptr, 0, nullptr, true, 0, kWritable},
     [](IParamControlOwner& o) {
       using C = IParamControlOwner;
       // The gesture is wired both ways: the two events report one begun or ended on the control,
       // and the last two functions let the wrapper begin and end one itself. SetPosition may be
       // ignored by a disabled control, so a written value is not certain to be read back.
       return Make::Writable<C, double, double>(&o, &C::GetPosition, &C::SetPosition, &o.GetPositionChangedEvent(),
                                                &o.GetSourceCaptureBegunEvent(), &o.GetSourceCaptureEndedEvent(),
                                                &C::BeginSourceCapture, &C::EndSourceCapture);
     }},
};

// The three distances are independent integers from 0 upwards, each with its own getter and setter
// and without a change event.
constexpr TPropertyRow<IScratchPadOwner> kScratchPadRows[] = {
    {{"x_pixel_range", nullptr, 1, {0}, {kIntMax}, nullptr, 0, nullptr, true, 0, kWritable},
     [](IScratchPadOwner& o) {
       return Make::Writable(&o, &IScratchPadOwner::GetXPixelRange, &IScratchPadOwner::SetXPixelRange);
     }},
    {{"y_pixel_range", nullptr, 1, {0}, {kIntMax}, nullptr, 0, nullptr, true, 0, kWritable},
     [](IScratchPadOwner& o) {
       return Make::Writable(&o, &IScratchPadOwner::GetYPixelRange, &IScratchPadOwner::SetYPixelRange);
     }},
    {{"z_pixel_range", nullptr, 1, {0}, {kIntMax}, nullptr, 0, nullptr, true, 0, kWritable},
     [](IScratchPadOwner& o) {
       return Make::Writable(&o, &IScratchPadOwner::GetZPixelRange, &IScratchPadOwner::SetZPixelRange);
     }},
};

// A writable wrapper the skin may only read and observe.
constexpr TPropertyRow<IPushableStateOwner> kPushedRows[] = {
    {{"pushed", "Pushed", 0, {0}, {1}, "up;down", 0, nullptr, true, 0, kReadOnly},
     [](IPushableStateOwner& o) {
       // The restriction lies in the row's kReadOnly and not in the wrapper, which carries
       // SetPushed. Changing the flag alone would open the state to writing.
       return Make::Writable(&o, &IPushableStateOwner::IsPushed, &IPushableStateOwner::SetPushed,
                             &o.GetStateChangedEvent());
     }},
};

constexpr TPropertyRow<ILoopButtonOwner> kLoopRows[] = {
    {{"loop", "Loop", 0, {0}, {1}, "false;true", 0, nullptr, true, 0, kWritable},
     [](ILoopButtonOwner& o) { return Make::Writable(&o, &ILoopButtonOwner::GetLoop, &ILoopButtonOwner::SetLoop); }},
};

// kGoOn keeps the rows after a refused name in play: if "zoom" is refused, "offset" is still
// published and the answer is false.
constexpr auto kConfigTable = MakeTable(kIdDotWord, kGoOn, kConfigRows);
constexpr auto kCurveViewerTable = MakeTable(kIdDotWord, kGoOn, kCurveViewerRows);
// The meter's word brings its own leading dot, hence the name form that adds none. For an id
// "level" the name is "level.value"; the dotted form would double the dot.
constexpr auto kMeterTable = MakeTable(ENameForm::kIdWord, kGoOn, kMeterRows);
constexpr auto kControlTable = MakeTable(kIdDotWord, kGoOn, kControlRows);
constexpr auto kScratchPadTable = MakeTable(kIdDotWord, kGoOn, kScratchPadRows);
constexpr auto kPushedTable = MakeTable(kIdDotWord, kGoOn, kPushedRows);
constexpr auto kLoopTable = MakeTable(kIdDotWord, kGoOn, kLoopRows);

}  // namespace

bool PublishViewerConfigProperties(CPropertyPublisher& publisher, IViewerConfigOwner& config) {
  return publisher.Publish(kConfigTable, config);
}

bool PublishCurveViewerProperties(CPropertyPublisher& publisher, ICurveViewerOwner& viewer) {
  return publisher.Publish(kCurveViewerTable, viewer);
}

bool PublishMeterProperties(CPropertyPublisher& publisher, IParamViewerOwner& viewer) {
  return publisher.Publish(kMeterTable, viewer);
}

bool PublishParamControlProperties(CPropertyPublisher& publisher, IParamControlOwner& control) {
  return publisher.Publish(kControlTable, control);
}

bool PublishScratchPadProperties(CPropertyPublisher& publisher, IScratchPadOwner& pad) {
  return publisher.Publish(kScratchPadTable, pad);
}

// Pushed state and loop flag have separate tables and owner types, so a button without a loop flag
// can publish the first alone.
bool PublishPushedProperty(CPropertyPublisher& publisher, IPushableStateOwner& state) {
  return publisher.Publish(kPushedTable, state);
}

bool PublishLoopProperty(CPropertyPublisher& publisher, ILoopButtonOwner& button) {
  return publisher.Publish(kLoopTable, button);
}

}  // namespace Orvel::AppEngine::Properties
