/*
 * Publishes a drawer's properties from four constant tables, one for each kind of owner. The extra
 * pixels go out for every drawer, the other tables only when their owner is present, and the
 * results are joined into one answer.
 */
#include "SkinEngine/properties/DrawerProperties.h"
#include "SkinEngine/properties/PropertyTableShorthands.h"

namespace Orvel::AppEngine::Properties {

namespace {

// Declared integer, although a fractional zoom gives fractional values.
constexpr TPropertyRow<IExtraPixelsOwner> kExtraPixelsRows[] = {
    {{".x_extra_pixels", nullptr, 1, {0}, {kIntMax}, nullptr, 0, nullptr, true, 0, kReadOnly},
     [](IExtraPixelsOwner& o) {
       // Both extra-pixel rows share one event, so a change on either axis notifies the observers
       // of both.
       return Make::ReadOnly(&o, &IExtraPixelsOwner::GetXExtraPixels, &o.GetExtraPixelsChangedEvent());
     }},
    {{".y_extra_pixels", nullptr, 1, {0}, {kIntMax}, nullptr, 0, nullptr, true, 0, kReadOnly},
     [](IExtraPixelsOwner& o) {
       return Make::ReadOnly(&o, &IExtraPixelsOwner::GetYExtraPixels, &o.GetExtraPixelsChangedEvent());
     }},
};

constexpr TPropertyRow<IAntiAliasOwner> kAntiAliasRows[] = {
    {{".anti_alias", nullptr, 0, {0}, {1}, "Off;On", 0, nullptr, true, 0, kWritable},
     [](IAntiAliasOwner& o) {
       return Make::Writable(&o, &IAntiAliasOwner::IsAntiAliased, &IAntiAliasOwner::SetAntiAliased);
     }},
};

constexpr TPropertyRow<IXYCurvesOwner> kXYCurvesRows[] = {
    {{".graph_style", nullptr, 1, {0}, {1}, "Dots;Curve", 0, nullptr, true, 0, kWritable},
     [](IXYCurvesOwner& o) {
       // The style travels as an int that indexes the texts: 0 is "Dots", 1 is "Curve".
       return Make::Writable(&o, &IXYCurvesOwner::GetGraphStyle, &IXYCurvesOwner::SetGraphStyle);
     }},
    {{".positions_count", nullptr, 1, {0}, {kIntMax}, nullptr, 0, nullptr, true, 0, kWritable},
     [](IXYCurvesOwner& o) {
       return Make::Writable(&o, &IXYCurvesOwner::GetPositionsCount, &IXYCurvesOwner::SetPositionsCount);
     }},
};

constexpr TPropertyRow<IPausableDrawerOwner> kPausedRows[] = {
    {{".paused", nullptr, 0, {0}, {1}, "running;paused", 0, nullptr, true, 0, kWritable},
     [](IPausableDrawerOwner& o) {
       return Make::Writable(&o, &IPausableDrawerOwner::IsPaused, &IPausableDrawerOwner::SetPaused);
     }},
};

// The words in these tables start with their own dot, so the name form must not add another.
constexpr auto kExtraPixelsTable = MakeTable(kIdWord, kGoOn, kExtraPixelsRows);
constexpr auto kAntiAliasTable = MakeTable(kIdWord, kGoOn, kAntiAliasRows);
constexpr auto kXYCurvesTable = MakeTable(kIdWord, kGoOn, kXYCurvesRows);
constexpr auto kPausedTable = MakeTable(kIdWord, kGoOn, kPausedRows);

}  // namespace

// The struct is passed by value, but it holds only a reference and pointers; the owners themselves
// must outlive the published wrappers.
bool PublishDrawerProperties(CPropertyPublisher& publisher, DrawerOwners owners) {
  bool result = publisher.Publish(kExtraPixelsTable, owners.extraPixels);
  // Publish stands left of && so that it runs even after an earlier refusal. If ".anti_alias" is
  // refused, result turns false, the curves and the pause are still published, and result stays
  // false. With the operands swapped they would be skipped.
  if (owners.antiAlias != nullptr) result = publisher.Publish(kAntiAliasTable, *owners.antiAlias) && result;
  if (owners.xyCurves != nullptr) result = publisher.Publish(kXYCurvesTable, *owners.xyCurves) && result;
  if (owners.pausable != nullptr) result = publisher.Publish(kPausedTable, *owners.pausable) && result;
  return result;
}

}  // namespace Orvel::AppEngine::Properties
