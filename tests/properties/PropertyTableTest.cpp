// Every published property of every kind of skin element, checked against a table written from what the skin
// language promises (names, descriptions, registration, what a write reaches and announces), not from the
// publisher's own tables.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FakeOwners.h"
#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/properties/ControlProperties.h"
#include "SkinEngine/properties/DrawerProperties.h"
#include "SkinEngine/properties/LayoutProperties.h"
#include "SkinEngine/properties/ThreeDProperties.h"
#include "SkinEngine/properties/WindowWidgetProperties.h"
#include "datamodel/objects/IParamValueToText.h"

namespace PropertiesTest {
namespace {

using Orvel::AppEngine::CSkinModel;
using Orvel::AppEngine::FindSkinModelObject;
namespace SkinObject = Orvel::AppEngine::SkinObject;

// Marks read-only rows as having no write. In a writable row it is a real NaN write: c.reflow and
// g.visible expect the owner to receive 0, that is false.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kIntMax = 2147483647;

// One row per property, giving what a skin should see and what a write should do. Written values
// are converted to the owner's type on the way: 7.9 reaches an int owner as 7 and -2.5 as -2,
// while 0.3 reaches a bool owner as true, recorded as 1.
struct Expected {
  const char* name;
  // Equal to the full id in rows such as w.focus, and a separate display name in others, such as
  // "H Margin" for c.h_margin.
  const char* infoName;
  int type;
  // The range describes the property but does not limit writes: c.h_margin declares -100 to 100,
  // yet -500 is expected to arrive as -500. The default need not match the fake's state either, as
  // c.h_offset expects 0 while the fake starts with an X offset of 3.
  double min, max, defaultValue;
  // Two values and their texts; a null text is not checked.
  double value1;
  // Values outside the known choices can be listed too, such as 3 for c.layout_type, which must
  // read "Out Of Bounds".
  const char* text1;
  double value2;
  const char* text2;
  // False also demands that the property cannot be found as a writable Param.
  bool writable;
  // Written through the model's parameter (kNone: nothing written), what the owner then received, and how many
  // value-changed notifications the parameter gave.
  double write, ownerArgument;
  // Writing the current value gives 0 where the owner's own event is what counts, as for w.opacity
  // with 0.5 over 0.5. It gives 1 where the owner has no event for that property, as for
  // window.opacity with 0.8 over 0.8.
  int notifications;
};

// Ids: "w" widget, "c" group cell, "o" cell options, "v" widget cell, "k" viewer axis (prefix "x_"), "cv" curve
// viewer, "m" meter, "n" knob, "p" scratch pad, "b" button, "d" grid drawer, "xy" x/y curves drawer, "h" history
// colour map, "g" 3D object, "g3" 3D curves, "s" 3D surface, "view" 3D viewer.
const Expected kExpected[] = {
    {"window.opacity", "Window Opacity", 2, 0, 1, 0.8, 0.5, "0.50", 1, "1.00", true, 0.8, 0.8, 1},
    {"window.loaded", "Window Loaded", 0, 0, 1, 0, 0, "Not loaded", 1, "Loaded", false, kNone, kNone, 0},
    {"w.mouse_over", "w.mouse_over", 0, 0, 1, 0, 0, nullptr, 0, nullptr, false, kNone, kNone, 0},
    {"w.focus", "w.focus", 0, 0, 1, 0, 0, nullptr, 0, nullptr, true, 0.5, 1, 1},
    {"w.opacity", "w.opacity", 2, 0, 1, 0.5, 0, nullptr, 0, nullptr, true, 0.5, 0.5, 0},

    {"c.h_margin", "H Margin", 1, -100, 100, 2, 5, "5", 0, nullptr, true, -500, -500, 1},
    {"c.v_margin", "V Margin", 1, -100, 100, 3, 0, nullptr, 0, nullptr, true, 7.9, 7, 1},
    {"c.internal_h_align", "Internal H-Align", 1, 0, 2, 1, 2, "right", 3, "Out Of Bounds", true, 1.9, 1, 1},
    {"c.internal_v_align", "Internal V-Align", 1, 0, 2, 2, 0, "top", 2, "bottom", true, 2, 2, 1},
    {"c.display", "Display", 0, 0, 1, 1, 0, "false", 1, "true", true, 0.3, 1, 1},
    {"c.width", "Width", 1, 0, kIntMax, 100, 150, "150", 0, nullptr, true, 150.7, 150, 1},
    {"c.height", "Height", 1, 0, kIntMax, 50, 0, nullptr, 0, nullptr, true, 50, 50, 0},
    {"c.h_position", "H Position", 1, 0, kIntMax, 11, 0, nullptr, 0, nullptr, false, kNone, kNone, 0},
    {"c.v_position", "V Position", 1, 0, kIntMax, 12, 0, nullptr, 0, nullptr, false, kNone, kNone, 0},
    {"c.h_offset", "Horizontal Offset", 1, 0, kIntMax, 0, 0, nullptr, 0, nullptr, true, 5, 5, 1},
    {"c.v_offset", "Vertical Offset", 1, 0, kIntMax, 0, 0, nullptr, 0, nullptr, true, -2.5, 3, 1},
    {"c.layout_type", "Layout", 1, 0, 2, 1, 0, "horizontal", 3, "Out Of Bounds", true, 3, 3, 1},
    {"c.spacing", "Spacing", 1, -100, 100, 4, 0, nullptr, 0, nullptr, true, 12, 12, 1},
    {"c.reflow", "Reflow", 0, 0, 1, 0, 0, "Off", 1, "On", true, kNone, 0, 1},

    {"o.h_align", "H Align", 1, 0, 2, 0, 2, "right", 1, "center", true, -0.5, 0, 1},
    {"o.v_align", "V Align", 1, 0, 2, 1, 0, "top", 2, "bottom", true, 1, 1, 1},
    {"o.flex", "Flex", 2, 0, 100, 0, 12, "12", 0, nullptr, true, 12.7, static_cast<double>(12.7f), 1},
    {"v.visible", "v.visible", 0, 0, 1, 1, 0, "Hide", 1, "Show", true, 0, 0, 1},

    {"k.x_positions_count", "k.x_positions_count", 1, -1, kIntMax, -1, 0, nullptr, 0, nullptr, true, 2.9, 2, 1},
    {"k.x_zoom", "k.x_zoom", 2, 1, 10, 1, 0, nullptr, 0, nullptr, true, 0.5, 0.5, 1},
    {"k.x_offset", "k.x_offset", 2, 0, 1, 0.25, 0, nullptr, 0, nullptr, true, 0.25, 0.25, 0},
    {"cv.orientation", "cv.orientation", 0, 0, 1, 0, 0, "horizontal", 1, "vertical", true, 0.3, 1, 1},
    {"m.value", "m.value", 2, 0, 1, 0.6, 0, nullptr, 0, nullptr, false, kNone, kNone, 0},
    {"n.value", "n.value", 2, 0, 1, 0.6, 0, nullptr, 0, nullptr, true, 1.5, 1.5, 1},
    {"p.x_pixel_range", "p.x_pixel_range", 1, 0, kIntMax, 10, 0, nullptr, 0, nullptr, true, 12.7, 12, 1},
    {"p.z_pixel_range", "p.z_pixel_range", 1, 0, kIntMax, 30, 0, nullptr, 0, nullptr, true, 1e12, INT_MIN, 1},
    {"b.pushed", "Pushed", 0, 0, 1, 0, 0, "up", 1, "down", false, kNone, kNone, 0},
    {"b.loop", "Loop", 0, 0, 1, 1, 0, "false", 1, "true", true, 1, 1, 1},

    {"d.x_extra_pixels", "d.x_extra_pixels", 1, 0, kIntMax, 400, 0, nullptr, 0, nullptr, false, kNone, kNone, 0},
    {"d.y_extra_pixels", "d.y_extra_pixels", 1, 0, kIntMax, 150.5, 0, nullptr, 0, nullptr, false, kNone, kNone, 0},
    {"xy.anti_alias", "xy.anti_alias", 0, 0, 1, 0, 0, "Off", 1, "On", true, 0.4, 1, 1},
    {"xy.graph_style", "xy.graph_style", 1, 0, 1, 1, 0, "Dots", 1, "Curve", true, 2, 2, 1},
    {"xy.positions_count", "xy.positions_count", 1, 0, kIntMax, 1024, 0, nullptr, 0, nullptr, true, -2.5, -2, 1},
    {"h.paused", "h.paused", 0, 0, 1, 0, 0, "running", 1, "paused", true, 1, 1, 1},

    {"g.opacity", "g.opacity", 2, 0, 1, 1, 0, nullptr, 0, nullptr, true, 0.25, 0.25, 1},
    {"g.visible", "g.visible", 0, 0, 1, 1, 0, "false", 1, "true", true, kNone, 0, 1},
    {"g3.positions_count", "g3.positions_count", 1, 0, kIntMax, 1024, 0, nullptr, 0, nullptr, true, 3.9, 3, 1},
    {"s.draw_style", "s.draw_style", 1, 1, 2, 2, 1, "wireframe", 2, "solid", true, 1.9, 1, 1},
    {"view.x_ratio", "view.x_ratio", 2, 0, 1, 1, 0, nullptr, 0, nullptr, true, 1, 1, 1},
    {"view.transform.rx", "view.transform.rx", 2, -180, 180, 0, 0, nullptr, 0, nullptr, true, 90, 90, 1},
    {"view.transform.tx", "view.transform.tx", 2, -10, 10, 0, 0, nullptr, 0, nullptr, true, 0, 0, 0},
    {"view.transform.tz", "view.transform.tz", 2, -20, 0, -2, 0, nullptr, 0, nullptr, true, 50, 50, 1},
};

// A skin model whose skin asked for the given names, and one owner of each kind.
struct Skin {
  // All fakes are bound to the same recorder, so the test needs no knowledge of which owner a
  // property belongs to.
  Skin()
      : window(rec),
        widget(rec),
        cell(rec),
        options(rec),
        config(rec),
        control(rec),
        button(rec),
        drawer(rec),
        xyDrawer(rec),
        object(rec),
        viewer(rec),
        model(nullptr, nullptr, nullptr) {}

  // Has to come before PublishAll, since publication registers just the names already asked for.
  void Request(const char* name) { model.GetExposure().Request(name); }

  // Every builder's publication, each element under its own id; true when all were registered.
  bool PublishAll() {
    using P = CPropertyPublisher;
    // In the lines below the publishing call stands left of "&& ok", so a failed builder does not
    // stop the later ones. Where two calls share a line, the second is skipped if the first fails.
    bool ok = true;
    // Without an element id the names stand alone, as in "window.opacity"; the other publishers
    // put their id and a dot in front.
    P skin(model, nullptr);
    ok = PublishWindowProperties(skin, window) && ok;
    P w(model, "w");
    ok = PublishWidgetProperties(w, widget) && ok;
    P c(model, "c");
    // Cell and group properties go under the same id, and the one fake fills both cell roles as
    // well as the group role.
    ok = PublishCellProperties(c, {cell, cell}) && PublishGroupProperties(c, cell) && ok;
    P o(model, "o");
    ok = PublishLayoutOptionsProperties(o, options) && ok;
    P v(model, "v");
    ok = PublishWidgetCellProperties(v, options) && ok;
    // The last argument goes between the dot and the property name, turning zoom into "k.x_zoom".
    P k(model, "k", nullptr, "x_");
    ok = PublishViewerConfigProperties(k, config) && ok;
    P cv(model, "cv");
    ok = PublishCurveViewerProperties(cv, config) && ok;
    P m(model, "m");
    // Meter and knob share one control, but m.value is expected to be read-only and n.value
    // writable.
    ok = PublishMeterProperties(m, control) && ok;
    P n(model, "n");
    ok = PublishParamControlProperties(n, control) && ok;
    P p(model, "p");
    ok = PublishScratchPadProperties(p, button) && ok;
    P b(model, "b");
    ok = PublishPushedProperty(b, button) && PublishLoopProperty(b, button) && ok;
    P d(model, "d");
    // Only the first owner is given here, which is enough for the extra pixel properties expected
    // under "d".
    ok = PublishDrawerProperties(d, {drawer}) && ok;
    P xy(model, "xy");
    ok = PublishDrawerProperties(xy, {xyDrawer, &xyDrawer, &xyDrawer}) && ok;
    P h(model, "h");
    // Skips the second and third owners with null to reach the fourth, the one behind "h.paused".
    ok = PublishDrawerProperties(h, {xyDrawer, nullptr, nullptr, &xyDrawer}) && ok;
    P g(model, "g");
    ok = Publish3DObjectProperties(g, object) && ok;
    P g3(model, "g3");
    ok = Publish3DCurvesProperties(g3, object) && ok;
    P s(model, "s");
    ok = Publish3DSurfaceProperties(s, object) && ok;
    P view(model, "view");
    ok = Publish3DViewerProperties(view, viewer, false, nullptr) && ok;
    return ok;
  }

  // Returns the ids of everything registered in the model, so a test can also notice objects that
  // should not be there. The iterator comes back as a raw pointer that the unique_ptr takes over,
  // and the ids are copied into strings that outlive it.
  std::vector<std::string> Ids() const {
    std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> ids(model.GetObjects().GetIdIterator());
    std::vector<std::string> result;
    for (ids->First(); !ids->IsDone(); ids->Next()) result.emplace_back(ids->Current());
    return result;
  }

  // Finds writable properties as well as read-only ones, which is why the test can use it for
  // every row.
  const SkinObject::ConstParam* ConstParam(const char* name) {
    return FindSkinModelObject<SkinObject::ConstParam>(&model.GetObjects(), name, false);
  }
  // Gives null for a property that exists but is read-only.
  SkinObject::Param* Param(const char* name) {
    return FindSkinModelObject<SkinObject::Param>(&model.GetObjects(), name, false);
  }

  // Declared ahead of the fakes that refer to it, so it is constructed before them and destroyed
  // after them.
  Recorder rec;
  FakeWindow window;
  FakeWidget widget;
  FakeCell cell;
  FakeOptions options;
  FakeConfig config;
  FakeControl control;
  FakeButton button;
  FakeDrawer drawer;
  // A second drawer for "xy" and "h", so that "d" has an object of its own.
  FakeDrawer xyDrawer;
  Fake3D object;
  FakeViewer viewer;
  // Goes first, disconnecting its wrappers while the owners are still there.
  CSkinModel model;
};

// A missing converter yields "(none)", which matches no text in the table, so the check fails with
// a readable message instead of dereferencing null.
std::string Text(const SkinObject::ConstParam& param, double value) {
  const auto* converter = param.GetInfo().GetValueToText();
  return converter != nullptr ? Orvel::DataModel::Objects::ValueToString(*converter, value) : "(none)";
}

// NaN needs its own branch, because it equals nothing and an ordinary comparison with it would
// fail even when NaN is expected.
void ExpectSame(double expected, double actual, const char* what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what;
  } else {
    // Tolerates four units in the last place of a double, far less than the error of a float. That
    // is why the o.flex row expects 12.7f widened to double: plain 12.7 would not match.
    EXPECT_DOUBLE_EQ(expected, actual) << what;
  }
}

class PublishedProperty : public testing::TestWithParam<Expected> {};

// Runs once per row with a new Skin, so fakes start from their initial values and the recorder
// from zero calls. It requests one name, publishes everything, checks the description and, for
// writable rows, writes once and looks at both ends: what the owner received and what listeners
// were told.
TEST_P(PublishedProperty, DescriptionRegistrationAndWrite) {
  const Expected& e = GetParam();
  Skin skin;
  skin.Request(e.name);
  EXPECT_TRUE(skin.PublishAll());
  // Nothing else was asked for, so nothing else is there.
  EXPECT_EQ(skin.Ids(), std::vector<std::string>{e.name});

  const SkinObject::ConstParam* param = skin.ConstParam(e.name);
  // Stops this row at once, since the lines below dereference the pointer.
  ASSERT_NE(param, nullptr);
  const auto& info = param->GetInfo();
  EXPECT_STREQ(info.GetName(), e.infoName);
  EXPECT_EQ(info.GetType(), e.type);
  EXPECT_DOUBLE_EQ(info.GetMin(), e.min);
  EXPECT_DOUBLE_EQ(info.GetMax(), e.max);
  EXPECT_DOUBLE_EQ(info.GetDefault(), e.defaultValue);
  if (e.text1 != nullptr) {
    EXPECT_EQ(Text(*param, e.value1), e.text1);
  }
  if (e.text2 != nullptr) {
    EXPECT_EQ(Text(*param, e.value2), e.text2);
  }
  SkinObject::Param* writable = skin.Param(e.name);
  EXPECT_EQ(writable != nullptr, e.writable);
  // Read-only rows end here; their write columns are not used.
  if (writable == nullptr) return;

  Counter changes;
  // Attached after publishing, so only notifications caused by the write below are counted.
  writable->GetValueChangedEvent().AddListener(&changes);
  writable->SetValue(e.write);
  ExpectSame(e.ownerArgument, skin.rec.argument, "owner argument");
  // Exactly one call proves two things: publishing invoked no setter, and the write reached the
  // owner once without an echo.
  EXPECT_EQ(skin.rec.calls, 1);
  EXPECT_EQ(changes.count, e.notifications);
  // The counter is a local destroyed before the skin, so it must not stay registered with the
  // parameter.
  writable->GetValueChangedEvent().RemoveAllListener(&changes);
}

INSTANTIATE_TEST_SUITE_P(OwnerTables, PublishedProperty, testing::ValuesIn(kExpected),
                         [](const testing::TestParamInfo<Expected>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "view.transform.rx" becomes "view_transform_rx". Names must also be
                           // unique: two ids differing only in a dot versus an underscore would
                           // clash.
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (ch == '.') ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace PropertiesTest
