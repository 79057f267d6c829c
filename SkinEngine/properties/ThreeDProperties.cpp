/*
 * Publishes the parameters of 3D objects, curves, surfaces and the 3D viewer from constant row
 * tables, through the CPropertyPublisher the caller supplies. A refused row turns the result
 * false, but the rows after it are still tried. The viewer takes several passes over one
 * publisher: ratios, then the view transform, then the OpenGL texts. The transform names are cut
 * out of the publisher's growing name list by position, so the order of those passes matters.
 */
#include "SkinEngine/properties/ThreeDProperties.h"
#include "SkinEngine/properties/PropertyTableShorthands.h"

namespace Orvel::AppEngine::Properties {

namespace {

using V = I3DViewerOwner;

// Opacity has neither texts nor a format, so Describe sets no text converter for it.
constexpr TPropertyRow<I3DObjectOwner> kObjectRows[] = {
    {{"opacity", nullptr, 2, {0}, {1}, nullptr, 0, nullptr, true, 0, kWritable},
     [](I3DObjectOwner& o) { return Make::Writable(&o, &I3DObjectOwner::GetOpacity, &I3DObjectOwner::SetOpacity); }},
    {{"visible", nullptr, 0, {0}, {1}, "false;true", 0, nullptr, true, 0, kWritable},
     [](I3DObjectOwner& o) { return Make::Writable(&o, &I3DObjectOwner::IsVisible, &I3DObjectOwner::SetVisible); }},
};

constexpr TPropertyRow<I3DCurvesOwner> kCurvesRows[] = {
    {{"positions_count", nullptr, 1, {0}, {kIntMax}, nullptr, 0, nullptr, true, 0, kWritable},
     [](I3DCurvesOwner& o) {
       return Make::Writable(&o, &I3DCurvesOwner::GetPositionsCount, &I3DCurvesOwner::SetPositionsCount);
     }},
};

// The texts start at value 1, so 1 reads wireframe and 2 reads solid. Starting at 0 would label 1
// as solid and leave 2 without a text.
constexpr TPropertyRow<I3DSurfaceOwner> kSurfaceRows[] = {
    {{"draw_style", nullptr, 1, {1}, {2}, "wireframe;solid", 1, nullptr, true, 0, kWritable},
     [](I3DSurfaceOwner& o) {
       return Make::Writable(&o, &I3DSurfaceOwner::GetDrawStyle, &I3DSurfaceOwner::SetDrawStyle);
     }},
};

// The ratios only invalidate the view: every write announces itself.
constexpr TPropertyRow<V> kRatioRows[] = {
    {{"x_ratio", nullptr, 2, {0}, {1}, nullptr, 0, nullptr, true, 0, kWritable},
     [](V& o) { return Make::Writable(&o, &V::GetXRatio, &V::SetXRatio); }},
    {{"y_ratio", nullptr, 2, {0}, {1}, nullptr, 0, nullptr, true, 0, kWritable},
     [](V& o) { return Make::Writable(&o, &V::GetYRatio, &V::SetYRatio); }},
    {{"z_ratio", nullptr, 2, {0}, {1}, nullptr, 0, nullptr, true, 0, kWritable},
     [](V& o) { return Make::Writable(&o, &V::GetZRatio, &V::SetZRatio); }},
};

// Each component relays its own change and the viewer's drag gesture.
constexpr TPropertyRow<V> kTransformRows[] = {
    {{"transform.rx", nullptr, 2, {-180}, {180}, nullptr, 0, nullptr, true, 0, kWritable},
     [](V& o) {
       // The word has its own dot, so the id "view" without a prefix gives "view.transform.rx". No
       // capture methods are passed: the parameter relays the viewer's gesture but has no call to
       // begin one.
       return Make::Writable(&o, &V::GetRx, &V::SetRx, &o.GetRxChangedEvent(), &o.GetCaptureBegunEvent(),
                             &o.GetCaptureEndedEvent());
     }},
    {{"transform.ry", nullptr, 2, {-180}, {180}, nullptr, 0, nullptr, true, 0, kWritable},
     [](V& o) {
       // The components share the begun and ended events, so one drag brackets each published
       // component, even those it does not move.
       return Make::Writable(&o, &V::GetRy, &V::SetRy, &o.GetRyChangedEvent(), &o.GetCaptureBegunEvent(),
                             &o.GetCaptureEndedEvent());
     }},
    {{"transform.rz", nullptr, 2, {-180}, {180}, nullptr, 0, nullptr, true, 0, kWritable},
     [](V& o) {
       return Make::Writable(&o, &V::GetRz, &V::SetRz, &o.GetRzChangedEvent(), &o.GetCaptureBegunEvent(),
                             &o.GetCaptureEndedEvent());
     }},
    {{"transform.tx", nullptr, 2, {-10}, {10}, nullptr, 0, nullptr, true, 0, kWritable},
     [](V& o) {
       return Make::Writable(&o, &V::GetTx, &V::SetTx, &o.GetTxChangedEvent(), &o.GetCaptureBegunEvent(),
                             &o.GetCaptureEndedEvent());
     }},
    {{"transform.ty", nullptr, 2, {-10}, {10}, nullptr, 0, nullptr, true, 0, kWritable},
     [](V& o) {
       return Make::Writable(&o, &V::GetTy, &V::SetTy, &o.GetTyChangedEvent(), &o.GetCaptureBegunEvent(),
                             &o.GetCaptureEndedEvent());
     }},
    {{"transform.tz", nullptr, 2, {-20}, {0}, nullptr, 0, nullptr, true, 0, kWritable},
     [](V& o) {
       // The range is one-sided: 0 is the maximum here, while it is the middle for tx and ty.
       return Make::Writable(&o, &V::GetTz, &V::SetTz, &o.GetTzChangedEvent(), &o.GetCaptureBegunEvent(),
                             &o.GetCaptureEndedEvent());
     }},
};

// Rows hold getters, not texts, because the texts are empty until the view exists and must be read
// later.
constexpr TStringRow<V> kStringRows[] = {
    {"vendor", &V::GetVendor},
    {"renderer", &V::GetRenderer},
    {"version", &V::GetVersion},
};

// With kGoOn a refused opacity makes the result false, yet visible is still published.
constexpr auto kObjectTable = MakeTable(kIdDotWord, kGoOn, kObjectRows);
constexpr auto kCurvesTable = MakeTable(kIdDotWord, kGoOn, kCurvesRows);
constexpr auto kSurfaceTable = MakeTable(kIdDotWord, kGoOn, kSurfaceRows);
constexpr auto kRatioTable = MakeTable(kIdDotWord, kGoOn, kRatioRows);
constexpr auto kTransformTable = MakeTable(kIdDotWord, kGoOn, kTransformRows);

}  // namespace

bool Publish3DObjectProperties(CPropertyPublisher& publisher, I3DObjectOwner& object) {
  return publisher.Publish(kObjectTable, object);
}

// I3DCurvesOwner does not derive from I3DObjectOwner, so opacity and visible need their own call
// to Publish3DObjectProperties.
bool Publish3DCurvesProperties(CPropertyPublisher& publisher, I3DCurvesOwner& curves) {
  return publisher.Publish(kCurvesTable, curves);
}

bool Publish3DSurfaceProperties(CPropertyPublisher& publisher, I3DSurfaceOwner& surface) {
  return publisher.Publish(kSurfaceTable, surface);
}

// Transform names are appended to persistentNames, whose earlier content is kept; null is accepted
// and skips that step.
bool Publish3DViewerProperties(CPropertyPublisher& publisher, I3DViewerOwner& viewer, bool persistentViewpoint,
                               std::vector<std::string>* persistentNames) {
  bool result = publisher.Publish(kRatioTable, viewer);
  // Marks where the transform names will begin. With 2 names already published and 3 ratios added,
  // the mark is 5; six transforms then fill indices 5 to 10.
  const size_t before = publisher.GetPublishedNames().size();
  // Publish stands left of && so that it runs even after a refused ratio; the other way round, a
  // false result would skip the transforms.
  result = publisher.Publish(kTransformTable, viewer) && result;
  if (persistentViewpoint && persistentNames != nullptr) {
    const std::vector<std::string>& names = publisher.GetPublishedNames();
    // Register lists a name only after the model accepted it, so refused or unrequested components
    // are absent here, and the range is empty if none was published.
    persistentNames->insert(persistentNames->end(), names.begin() + static_cast<std::ptrdiff_t>(before), names.end());
  }
  // PublishStrings does not add to the published names, so these texts never count as persistent.
  result = publisher.PublishStrings(kStringRows, static_cast<int>(std::size(kStringRows)), viewer) && result;
  return result;
}

}  // namespace Orvel::AppEngine::Properties
