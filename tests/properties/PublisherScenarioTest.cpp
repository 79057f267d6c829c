// What happens around the published properties: requests, ids, refused names, ranges from attributes, the
// owners' own events and what is left once the model lets go.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FakeOwners.h"
#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/properties/ControlProperties.h"
#include "SkinEngine/properties/LayoutProperties.h"
#include "SkinEngine/properties/ThreeDProperties.h"
#include "SkinEngine/properties/WindowWidgetProperties.h"
#include "core/attributes/CNamedAttributes.h"
#include "datamodel/objects/CCaptureParam.h"

namespace PropertiesTest {
namespace {

using Orvel::AppEngine::CSkinModel;
using Orvel::AppEngine::FindSkinModelObject;
namespace SkinObject = Orvel::AppEngine::SkinObject;

// Each test asks the model's exposure for names, publishes a fake through a publisher, then looks
// the results up in the model. The request has to come before the publish call, because a property
// that nobody asked for gets no wrapper. The fakes stand in for the real owners and expose their
// events, so a test can count who is still listening.
class Publisher : public testing::Test {
 protected:
  // Finds a writable parameter. The result is null when the name was not published, and also when
  // it was published read-only, which the pushed test relies on.
  SkinObject::Param* Param(const char* name) {
    return FindSkinModelObject<SkinObject::Param>(&model.GetObjects(), name, false);
  }
  // Lookup for read-only parameters such as b.pushed, which Param does not find.
  const SkinObject::ConstParam* ConstParam(const char* name) {
    return FindSkinModelObject<SkinObject::ConstParam>(&model.GetObjects(), name, false);
  }
  const SkinObject::ConstString* String(const char* name) {
    return FindSkinModelObject<SkinObject::ConstString>(&model.GetObjects(), name, false);
  }
  // Passes the same fake as both cell owners and then as the group. The && matters: when the
  // cell's part is refused, the group's part is not attempted. The publisher ends with this call,
  // while the properties it added stay in the model for the tests to look up.
  bool PublishCell(const char* id, FakeCell& cell, const Orvel::Containers::IConstNamedAttributes* attributes) {
    CPropertyPublisher publisher(model, id, attributes);
    return PublishCellProperties(publisher, {cell, cell}) && PublishGroupProperties(publisher, cell);
  }

  // Declared ahead of the fakes because they are constructed from it, and members are initialised
  // in declaration order.
  Recorder rec;
  FakeCell cell{rec};
  FakeConfig config{rec};
  FakeWidget widget{rec};
  FakeWindow window{rec};
  FakeViewer viewer{rec};
  FakeControl control{rec};
  FakeButton button{rec};
  // A parameter that holds a name first.
  Orvel::DataModel::Objects::CCaptureParam taken;
  // Goes first, disconnecting its wrappers while the owners are still there.
  CSkinModel model{nullptr, nullptr, nullptr};
};

TEST_F(Publisher, WidthIsPinnedAndAnnouncedOnceThenWritingItAgainIsSilent) {
  model.GetExposure().Request("c.width");
  ASSERT_TRUE(PublishCell("c", cell, nullptr));
  SkinObject::Param* width = Param("c.width");
  ASSERT_NE(width, nullptr);
  Counter changes;
  width->GetValueChangedEvent().AddListener(&changes);
  // The width is whole pixels, so 150.7 is cut to 150. The write also pins the width and leaves
  // the height of 50 unpinned.
  width->SetValue(150.7);
  EXPECT_EQ(cell.size, C2DSize(150, 50));
  EXPECT_TRUE(cell.fixedWidth);
  EXPECT_FALSE(cell.fixedHeight);
  EXPECT_EQ(changes.count, 1);
  // The cell is already 150 wide after the cut, so this write changes nothing and the count stays
  // at 1.
  width->SetValue(150);
  EXPECT_EQ(changes.count, 1);
  // The counter is a local and the parameter lives on in the fixture's model, so it has to be
  // taken off before the test body ends.
  width->GetValueChangedEvent().RemoveAllListener(&changes);
}

TEST_F(Publisher, OffsetWrittenTwiceIsAnnouncedTwiceAndPositionFollowsTheLayout) {
  model.GetExposure().Request("c.h_offset");
  model.GetExposure().Request("c.h_position");
  ASSERT_TRUE(PublishCell("c", cell, nullptr));
  Counter offsetChanges, positionChanges;
  Param("c.h_offset")->GetValueChangedEvent().AddListener(&offsetChanges);
  ConstParam("c.h_position")->GetValueChangedEvent().AddListener(&positionChanges);
  // The second write brings no new value but is still announced, unlike the width. The vertical
  // part of the offset stays at 4.
  Param("c.h_offset")->SetValue(5);
  Param("c.h_offset")->SetValue(5);
  EXPECT_EQ(cell.offset, C2DVector(5, 4));
  EXPECT_EQ(offsetChanges.count, 2);
  EXPECT_DOUBLE_EQ(Param("c.h_offset")->GetValue(), 5);
  // Moves the cell from the owner's side, with no parameter written. The read-only position picks
  // up 40 from the cell's own event.
  cell.MoveTo({40, 12});
  EXPECT_EQ(positionChanges.count, 1);
  EXPECT_DOUBLE_EQ(ConstParam("c.h_position")->GetValue(), 40);
  Param("c.h_offset")->GetValueChangedEvent().RemoveAllListener(&offsetChanges);
  ConstParam("c.h_position")->GetValueChangedEvent().RemoveAllListener(&positionChanges);
}

TEST_F(Publisher, RangesComeFromTheElementsAttributesWithTheirPrefix) {
  Orvel::Containers::CNamedAttributes attributes;
  attributes.SetValue("min_spacing", "-5");
  // Text that does not parse leaves the fallback maximum of 100, while the valid min_spacing
  // beside it still applies: the two bounds are read independently.
  attributes.SetValue("max_spacing", "not a number");
  attributes.SetValue("max_h_margin", "30");
  attributes.SetValue("x_max_zoom", "16.5");
  // A decoy without a prefix: neither of the prefixed publishers below may pick up 99.
  attributes.SetValue("max_zoom", "99");
  attributes.SetValue("min_v_margin", "-99999999999");
  attributes.SetValue("y_max_zoom", "inf");
  for (const char* name : {"c.spacing", "c.h_margin", "c.v_margin", "k.x_zoom", "k.y_zoom"}) {
    model.GetExposure().Request(name);
  }
  ASSERT_TRUE(PublishCell("c", cell, &attributes));
  // The prefix goes into both names: "x_" gives the property k.x_zoom and reads its limit from
  // x_max_zoom. Two publishers can therefore share the id k without their names colliding.
  CPropertyPublisher k(model, "k", &attributes, "x_");
  ASSERT_TRUE(PublishViewerConfigProperties(k, config));
  CPropertyPublisher y(model, "k", &attributes, "y_");
  ASSERT_TRUE(PublishViewerConfigProperties(y, config));
  EXPECT_DOUBLE_EQ(ConstParam("c.spacing")->GetInfo().GetMin(), -5);
  EXPECT_DOUBLE_EQ(ConstParam("c.spacing")->GetInfo().GetMax(), 100);
  EXPECT_DOUBLE_EQ(ConstParam("c.h_margin")->GetInfo().GetMin(), -100);
  EXPECT_DOUBLE_EQ(ConstParam("c.h_margin")->GetInfo().GetMax(), 30);
  EXPECT_DOUBLE_EQ(ConstParam("k.x_zoom")->GetInfo().GetMax(), 16.5);
  // Numbers that do not fit, or are not finite, keep the fallback.
  EXPECT_DOUBLE_EQ(ConstParam("c.v_margin")->GetInfo().GetMin(), -100);
  // The y_ publisher finds "inf", drops it and falls back to 10, not to the unprefixed 99.
  EXPECT_DOUBLE_EQ(ConstParam("k.y_zoom")->GetInfo().GetMax(), 10);
}

TEST_F(Publisher, OnlyACompanionRequestedStillBuildsTheProperty) {
  model.GetExposure().Request("c.width.max");
  ASSERT_TRUE(PublishCell("c", cell, nullptr));
  EXPECT_EQ(ConstParam("c.width"), nullptr) << "only the companion was asked for";
  ASSERT_NE(ConstParam("c.width.max"), nullptr);
  // The largest 32-bit signed integer, so the width has no tighter upper limit when no attribute
  // sets one.
  EXPECT_DOUBLE_EQ(ConstParam("c.width.max")->GetValue(), 2147483647);
  EXPECT_EQ(cell.sizeEvent.GetListenerCount(), 1) << "the wrapper exists and follows the cell";
  EXPECT_EQ(cell.positionEvent.GetListenerCount(), 0) << "position was not asked for";
}

TEST_F(Publisher, WithoutAnIdOnlyTheWindowsFixedNamesArePublished) {
  model.GetExposure().Request("*");
  // A null id and an empty one are treated alike: nothing is published, even though "*" asks for
  // everything, and the call still reports success.
  for (const char* id : {static_cast<const char*>(nullptr), ""}) {
    CPropertyPublisher publisher(model, id);
    EXPECT_TRUE(PublishWidgetProperties(publisher, widget));
    EXPECT_TRUE(publisher.GetPublishedNames().empty());
  }
  // Having no published names is not enough: the widget's events must not have gained listeners
  // either.
  EXPECT_EQ(widget.focusEvent.GetListenerCount() + widget.opacityEvent.GetListenerCount() +
                widget.mouseOverEvent.GetListenerCount(),
            0);
  CPropertyPublisher skin(model, nullptr);
  EXPECT_TRUE(PublishWindowProperties(skin, window));
  // The window's names do not depend on the id. The comparison also fixes the order in which they
  // are published.
  EXPECT_EQ(skin.GetPublishedNames(), (std::vector<std::string>{"window.opacity", "window.loaded"}));
}

TEST_F(Publisher, NamesNotAskedForGetNoWrapper) {
  // Asking for a companion builds the wrapper for its property. The published list then holds the
  // property's own name, w.focus, and not the companion's.
  model.GetExposure().Request("w.focus.info");
  CPropertyPublisher publisher(model, "w");
  EXPECT_TRUE(PublishWidgetProperties(publisher, widget));
  EXPECT_EQ(publisher.GetPublishedNames(), std::vector<std::string>{"w.focus"});
  EXPECT_EQ(widget.focusEvent.GetListenerCount(), 1);
  EXPECT_EQ(widget.opacityEvent.GetListenerCount() + widget.mouseOverEvent.GetListenerCount(), 0);
}

// The refused wrapper stays the model's until the model goes; the owner goes first here, as a widget tree may.
TEST_F(Publisher, ARefusedNameStopsTheLayoutBuilderAndCutsTheWrapperLoose) {
  // Held by pointer so that the test can destroy the cell before the fixture destroys the model.
  auto dying = std::make_unique<FakeCell>(rec);
  // Occupies the name before publishing, so that the cell's own width is refused.
  ASSERT_TRUE(model.AddParam("c.width", &taken, 1, 0));
  model.GetExposure().Request("c.*");
  EXPECT_FALSE(PublishCell("c", *dying, nullptr));
  // Together these checks pin the publishing order: display, then width, where the builder stops,
  // then height. What was published before the refusal is not rolled back.
  EXPECT_NE(Param("c.display"), nullptr) << "published before the refusal";
  EXPECT_EQ(Param("c.width"), &taken);
  EXPECT_EQ(ConstParam("c.height"), nullptr) << "nothing after the refusal";
  EXPECT_EQ(ConstParam("c.layout_type"), nullptr) << "the group's part needs the cell's";
  EXPECT_EQ(dying->sizeEvent.GetListenerCount(), 0);
  // The model still holds the refused wrapper here and is destroyed later, so that wrapper must
  // not reach for the cell again.
  dying.reset();
}

TEST_F(Publisher, ARefusedNameOnThe3DViewerFailsItButTheRestIsPublished) {
  auto dying = std::make_unique<FakeViewer>(rec);
  ASSERT_TRUE(model.AddParam("view.transform.rx", &taken, 1, 0));
  model.GetExposure().Request("view.*");
  std::vector<std::string> persistent;
  CPropertyPublisher publisher(model, "view");
  // Unlike the cell's builder, this one carries on after a refusal and reports it through the
  // result. The list receives the accepted transform names, so rx is absent from it.
  EXPECT_FALSE(Publish3DViewerProperties(publisher, *dying, true, &persistent));
  EXPECT_EQ(persistent, (std::vector<std::string>{"view.transform.ry", "view.transform.rz", "view.transform.tx",
                                                  "view.transform.ty", "view.transform.tz"}));
  EXPECT_NE(Param("view.transform.tz"), nullptr);
  EXPECT_NE(String("view.vendor"), nullptr);
  EXPECT_EQ(dying->events[3].GetListenerCount(), 0) << "the refused rotation listens to nothing";
  // Six transform parameters less the refused one leave five following the viewer's gesture.
  EXPECT_EQ(dying->begun.GetListenerCount(), 5);
  // The accepted wrappers still listen to the viewer, so the model has to let go before the viewer
  // is destroyed.
  model.Disconnect();
  EXPECT_EQ(dying->begun.GetListenerCount(), 0);
  dying.reset();
}

TEST_F(Publisher, RotationTravelsInDegreesAndIsKeptInRadians) {
  model.GetExposure().Request("view.transform.rx");
  CPropertyPublisher publisher(model, "view");
  ASSERT_TRUE(Publish3DViewerProperties(publisher, viewer, false, nullptr));
  Param("view.transform.rx")->SetValue(90);
  // 90 degrees is pi / 2, about 1.5708. The tolerance covers the rounded constant and the
  // conversion back to degrees.
  EXPECT_NEAR(viewer.r[0], 1.5708, 1e-4);
  EXPECT_NEAR(Param("view.transform.rx")->GetValue(), 90, 1e-4);
}

TEST_F(Publisher, ViewerTextsAreEmptyUntilTheViewExistsAndTheirDefaultAfterwards) {
  model.GetExposure().Request("view.vendor");
  model.GetExposure().Request("view.version");
  CPropertyPublisher publisher(model, "view");
  ASSERT_TRUE(Publish3DViewerProperties(publisher, viewer, false, nullptr));
  EXPECT_EQ(String("view.renderer"), nullptr);
  const SkinObject::ConstString* vendor = String("view.vendor");
  ASSERT_NE(vendor, nullptr);
  EXPECT_STREQ(vendor->GetValue(), "");
  EXPECT_STREQ(vendor->GetInfo().GetName(), "view.vendor");
  // Set without any event: the text is read from the viewer on each call, so the next read sees
  // it.
  viewer.vendor = "Vendor A";
  EXPECT_STREQ(vendor->GetValue(), "Vendor A");
  model.Disconnect();
  // The viewer still has its vendor text, but a disconnected wrapper returns its empty default.
  EXPECT_STREQ(vendor->GetValue(), "");
}

TEST_F(Publisher, AKnobsValueRunsTheControlsGestureOnce) {
  model.GetExposure().Request("n.value");
  CPropertyPublisher publisher(model, "n");
  ASSERT_TRUE(PublishParamControlProperties(publisher, control));
  SkinObject::Param* value = Param("n.value");
  Counter begun, ended;
  value->GetCaptureBegunEvent().AddListener(&begun);
  value->GetCaptureEndedEvent().AddListener(&ended);
  value->BeginCapture();
  // A nested begin is not announced again, and the single EndCapture below closes the gesture.
  value->BeginCapture();
  EXPECT_TRUE(control.capturing);
  EXPECT_TRUE(value->IsCaptured());
  value->EndCapture();
  EXPECT_EQ(begun.count, 1);
  EXPECT_EQ(ended.count, 1);
  EXPECT_FALSE(value->IsCaptured());
  value->GetCaptureBegunEvent().RemoveAllListener(&begun);
  value->GetCaptureEndedEvent().RemoveAllListener(&ended);
}

TEST_F(Publisher, OnceTheModelLetsGoAMeterReadsItsPositionAtBuildTime) {
  model.GetExposure().Request("m.value");
  CPropertyPublisher publisher(model, "m");
  ASSERT_TRUE(PublishMeterProperties(publisher, control));
  control.SetPosition(0.9);
  EXPECT_DOUBLE_EQ(ConstParam("m.value")->GetValue(), 0.9);
  model.Disconnect();
  control.SetPosition(0.1);
  // Neither the live 0.1 nor the last value read, 0.9: once disconnected, the parameter returns
  // 0.6, the position the control had when it was published.
  EXPECT_DOUBLE_EQ(ConstParam("m.value")->GetValue(), 0.6);
  EXPECT_EQ(control.positionEvent.GetListenerCount(), 0);
}

TEST_F(Publisher, PushedIsReadOnlyAndFollowsEveryStateChange) {
  model.GetExposure().Request("b.pushed");
  CPropertyPublisher publisher(model, "b");
  ASSERT_TRUE(PublishPushedProperty(publisher, button));
  EXPECT_EQ(Param("b.pushed"), nullptr);
  Counter changes;
  ConstParam("b.pushed")->GetValueChangedEvent().AddListener(&changes);
  // The state event fires without the button being pushed. The parameter passes the event on
  // without comparing values, so listeners hear a change while the value is still 0.
  button.stateEvent.Notify();  // the mouse went over it
  EXPECT_EQ(changes.count, 1);
  EXPECT_DOUBLE_EQ(ConstParam("b.pushed")->GetValue(), 0);
  ConstParam("b.pushed")->GetValueChangedEvent().RemoveAllListener(&changes);
}

}  // namespace
}  // namespace PropertiesTest
