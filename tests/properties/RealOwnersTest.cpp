// The published properties over the real owners, through their adapters: a write reaches the owner, and
// the owner's own events (or the wrapper's, where there is none) announce it. Each model is declared after
// its owners, so it lets go of them while they still live.
#include <gtest/gtest.h>

#include <memory>

#include "OwnersSupport.h"
#include "SkinEngine/properties/ControlOwnerAdapters.h"
#include "SkinEngine/properties/ControlProperties.h"
#include "SkinEngine/properties/DrawerOwnerAdapters.h"
#include "SkinEngine/properties/DrawerProperties.h"
#include "SkinEngine/properties/LayoutProperties.h"
#include "SkinEngine/properties/ThreeDProperties.h"
#include "SkinEngine/properties/WindowWidgetProperties.h"
#include "SkinEngine/ui/properties/LayoutOwnerAdapters.h"
#include "SkinEngine/ui/properties/ThreeDOwnerAdapters.h"
#include "SkinEngine/ui/properties/WidgetOwnerAdapter.h"
#include "datamodel/controls/CCurveViewer.h"
#include "datamodel/controls/CParamViewer.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureParam.h"
#include "gui/light/CLightWidgetLayoutCell.h"
#include "gui/opengl/CGUI3DObjectViewer.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/lightwidgets/LightFixtures.h"
#include "widgets/graphs/CGUICurveOverTimeColorMapDrawer.h"
#include "widgets/graphs/GraphWidgets.h"

namespace PropertiesTest {
namespace {

using namespace Orvel::AppEngine::Properties;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Core::C2DVector;
using OrvelTest::EventCounter;
namespace Align = Orvel::Core::Align;
namespace Controls = Orvel::DataModel::Controls;
namespace Objects = Orvel::DataModel::Objects;
namespace GUIWidgets = Orvel::DataModel::GUIWidgets;
namespace Layout = Orvel::Layout;
namespace OpenGL = Orvel::GUI::OpenGL;

// Follows three widget properties through one adapter: the pointer flag is read-only, while focus
// and opacity are also written. The tree and the adapter are declared before the model and so
// outlive it.
TEST(RealOwners, AWidgetsPointerFocusAndOpacityComeFromTheWidget) {
  OrvelTest::CHostedTree tree;
  auto* child = new OrvelTest::CTestWidget("child", C2DRectangle(10, 10, 20, 20));
  tree.root->AddChild(child, 1);
  CWidgetOwnerAdapter owner(*child);
  CSkinModel model{nullptr, nullptr, nullptr};
  Request(model, {"w.mouse_over", "w.focus", "w.opacity"});
  CPropertyPublisher publisher(model, "w");
  ASSERT_TRUE(PublishWidgetProperties(publisher, owner));
  const SkinObject::ConstParam* over = ConstParam(model, "w.mouse_over");
  SkinObject::Param* focus = Param(model, "w.focus");
  SkinObject::Param* opacity = Param(model, "w.opacity");
  ASSERT_TRUE(over && focus && opacity);
  // Attached after publishing, because the events belong to the published parameters. Being
  // declared after the model, the counters are also destroyed before it.
  EventCounter overChanges(over->GetValueChangedEvent());
  EventCounter focusChanges(focus->GetValueChangedEvent());
  EventCounter opacityChanges(opacity->GetValueChangedEvent());

  // The point 15, 15 lies inside the child's rectangle, so the tree's mouse handling marks the
  // child as hovered and the parameter reports it once.
  tree.mouse.OnMouseMove(OrvelTest::CFakeMouseEvent(C2DPoint(15, 15)));
  EXPECT_EQ(over->GetValue(), 1.0);
  EXPECT_EQ(overChanges.Count(), 1);
  // Focus is a flag, so 0.5 counts as on. The value is read back from the widget, which is why it
  // returns 1 and not the 0.5 that was written.
  focus->SetValue(0.5);
  EXPECT_TRUE(child->HasFocus());
  EXPECT_EQ(focus->GetValue(), 1.0);
  EXPECT_EQ(focusChanges.Count(), 1);
  // The widget clamps its opacity and announces only a change.
  EXPECT_EQ(opacity->GetInfo().GetDefault(), 1.0);
  // 0.25 has an exact float form, so the comparison with the widget's float needs no tolerance.
  // The second write changes nothing and stays silent.
  opacity->SetValue(0.25);
  opacity->SetValue(0.25);
  EXPECT_EQ(child->GetOpacity(), 0.25f);
  EXPECT_EQ(opacityChanges.Count(), 1);
  // Out of range on purpose: 7 ends up as 1, the upper limit.
  opacity->SetValue(7);
  EXPECT_EQ(child->GetOpacity(), 1.0f);

  // Disconnected by hand, ahead of the model's destructor, so that the widget's listener counts
  // can be checked while the widget is still alive.
  model.Disconnect();
  EXPECT_EQ(Listeners(*child->GetOpacityEvent()), 0);
  EXPECT_EQ(Listeners(*child->GetMouseOverEvent()), 0);
}

// One widget cell in a row group, published through three adapters for the cell and one for the
// group. It shows which writes go through an event of the owner's, announced when something
// changes, and which are announced by the wrapper on every write.
TEST(RealOwners, WritesToACellItsGroupItsOptionsAndItsWidgetRedoTheLayout) {
  auto widget = std::make_unique<OrvelTest::CTestWidget>("w", C2DRectangle(0, 0, 40, 20));
  Layout::CGroupLayoutCell root(0, 0, 0, 0, 0, Layout::kRow);
  auto* cell = new Orvel::GUI::CLightWidgetLayoutCell(widget.get(), 0, 0, 0, Layout::kRow);
  // Top left alignment makes the positions below easy to predict: with the group at 0, 0 the
  // widget sits exactly at the cell's offset.
  Layout::CLayoutOptions topLeft;
  topLeft.SetHAlign(Align::kLeft);
  topLeft.SetVAlign(Align::kTop);
  // The options adapter wraps the object returned here and not the local topLeft, because the
  // returned options are the ones the group lays the cell out with.
  Layout::ILayoutOptions* options = root.AddCell(cell, topLeft, 1);
  ASSERT_NE(options, nullptr);
  root.EnableLayout(true);
  root.SetPosition({0, 0});
  CCellOwnerAdapter cellOwner(*cell);
  CGroupOwnerAdapter groupOwner(root);
  COptionsOwnerAdapter optionsOwner(*options);
  TWidgetCellOwnerAdapter<Orvel::GUI::CLightWidgetLayoutCell> widgetCellOwner(*cell);
  CSkinModel model{nullptr, nullptr, nullptr};
  Request(model, {"c.width", "c.h_offset", "c.display", "c.flex", "c.visible", "r.layout_type"});
  {
    // One publisher serves all three calls, so the cell, options and widget properties share the
    // id c. It can go out of scope at once, since the properties stay in the model.
    CPropertyPublisher publisher(model, "c");
    ASSERT_TRUE(PublishCellProperties(publisher, cellOwner.GetOwners()));
    ASSERT_TRUE(PublishLayoutOptionsProperties(publisher, optionsOwner));
    ASSERT_TRUE(PublishWidgetCellProperties(publisher, widgetCellOwner));
  }
  CPropertyPublisher groupPublisher(model, "r");
  ASSERT_TRUE(PublishGroupProperties(groupPublisher, groupOwner));

  // The width is pinned: the cell's size event announces it once, and the group grows with it.
  EventCounter widthChanges(Param(model, "c.width")->GetValueChangedEvent());
  // 150.7 is cut to 150, so the next write of 150 finds the width unchanged. Two writes therefore
  // give one announcement.
  Param(model, "c.width")->SetValue(150.7);
  Param(model, "c.width")->SetValue(150);
  EXPECT_EQ(cell->GetSize(), C2DSize(150, 20));
  EXPECT_EQ(root.GetSize(), C2DSize(150, 20));
  EXPECT_EQ(widthChanges.Count(), 1);
  // The widget now asks for 60 pixels. Without the pin, laying out again would let the cell follow
  // it.
  widget->fill.SetSize({60, 20});
  cell->Relayout();
  EXPECT_EQ(cell->GetSize().width, 150) << "the layout no longer changes a pinned width";

  // No event of the cell's for the offset: every write is announced.
  EventCounter offsetChanges(Param(model, "c.h_offset")->GetValueChangedEvent());
  Param(model, "c.h_offset")->SetValue(5);
  Param(model, "c.h_offset")->SetValue(5);
  // Only the horizontal part was written. The widget's position is checked too, because a stored
  // offset that did not redo the layout would leave the widget at 0, 0.
  EXPECT_EQ(cell->GetOffset(), C2DVector(5, 0));
  EXPECT_EQ(widget->GetPosition(), C2DPoint(5, 0));
  EXPECT_EQ(offsetChanges.Count(), 2);

  // The cell's own display flag, and the widget's visible flag under it.
  Param(model, "c.display")->SetValue(0);
  EXPECT_FALSE(cell->GetDisplay());
  EXPECT_FALSE(widget->IsVisible());
  // The flag is stored and reads back as 1 while the cell is not displayed, although the widget
  // itself stays hidden.
  Param(model, "c.visible")->SetValue(1);
  EXPECT_EQ(Param(model, "c.visible")->GetValue(), 1.0);
  EXPECT_FALSE(widget->IsVisible()) << "a cell that is not displayed keeps its widget hidden";
  // 0.3 counts as on. The widget appears without another write to c.visible, so the flag set
  // earlier was kept while the cell was hidden.
  Param(model, "c.display")->SetValue(0.3);
  EXPECT_TRUE(widget->IsVisible());
  // The opposite case: the cell is displayed, and the visible flag alone hides the widget.
  Param(model, "c.visible")->SetValue(0);
  EXPECT_FALSE(widget->IsVisible());

  // The options announce a change of their own once; the parameter every write.
  EventCounter optionsChanges(options->GetChangedEvent());
  EventCounter flexChanges(Param(model, "c.flex")->GetValueChangedEvent());
  Param(model, "c.flex")->SetValue(12.7);
  Param(model, "c.flex")->SetValue(12.7);
  EXPECT_EQ(options->GetFlex(), 12.7f);
  // The options store a float, and 12.7 has no exact float form. The value read back is that float
  // widened to double, so the expected value goes through the same cast.
  EXPECT_EQ(Param(model, "c.flex")->GetValue(), static_cast<double>(12.7f));
  EXPECT_EQ(optionsChanges.Count(), 1);
  EXPECT_EQ(flexChanges.Count(), 2);

  // A fractional value still selects a whole layout type.
  Param(model, "r.layout_type")->SetValue(1.9);
  EXPECT_EQ(root.GetLayoutType(), Layout::kColumn);
  Param(model, "r.layout_type")->SetValue(3);
  // Compared as a number: 3 reaches the group as it was written.
  EXPECT_EQ(static_cast<int>(root.GetLayoutType()), 3);

  model.Disconnect();
  EXPECT_EQ(Listeners(cell->GetSizeChangedEvent()), 0);
}

// A knob, a meter and a curve viewer are published into one model under the ids k, m and g. The
// knob's control and the meter share one parameter, so the test can tell what travels through that
// parameter from what stays with the control.
TEST(RealOwners, AKnobsConfigurationPositionAndGestureGoThroughItsControl) {
  Objects::CCaptureParam param;
  param.GetInfo().SetType(Objects::kParamTypeReal);
  // With a maximum of 10 and a value of 5 the parameter sits halfway, which is the 0.5 that the
  // position's default is checked against below.
  param.GetInfo().SetMax(10);
  param.SetValue(5);
  Controls::CParamControl control(param);
  Controls::CParamViewer meter(param);
  Objects::CCaptureCurve curve;
  Controls::CCurveViewer curveViewer(curve);
  CViewerConfigOwnerAdapter configOwner(control);
  CParamControlOwnerAdapter controlOwner(control);
  CParamViewerOwnerAdapter meterOwner(meter);
  CCurveViewerOwnerAdapter curveOwner(curveViewer);
  CSkinModel model{nullptr, nullptr, nullptr};
  Request(model, {"k.zoom", "k.positions_count", "k.value", "m.value", "g.orientation"});
  {
    // The zoom and the value come from two different adapters over the same control, yet share the
    // id k because one publisher handles both.
    CPropertyPublisher publisher(model, "k");
    ASSERT_TRUE(PublishViewerConfigProperties(publisher, configOwner));
    ASSERT_TRUE(PublishParamControlProperties(publisher, controlOwner));
  }
  CPropertyPublisher meterPublisher(model, "m");
  ASSERT_TRUE(PublishMeterProperties(meterPublisher, meterOwner));
  CPropertyPublisher curvePublisher(model, "g");
  ASSERT_TRUE(PublishCurveViewerProperties(curvePublisher, curveOwner));
  SkinObject::Param* value = Param(model, "k.value");
  const SkinObject::ConstParam* meterValue = ConstParam(model, "m.value");
  ASSERT_TRUE(value && meterValue);
  // The default is the control's position at the time of publishing, 5 out of 10.
  EXPECT_EQ(value->GetInfo().GetDefault(), 0.5);

  // The control clamps the position and sets its parameter; the meter on the same parameter follows.
  EventCounter valueChanges(value->GetValueChangedEvent());
  EventCounter meterChanges(meterValue->GetValueChangedEvent());
  // A position runs from 0 to 1, so 1.5 is clamped to 1 and the parameter goes to its maximum of
  // 10. Knob and meter each announce that once.
  value->SetValue(1.5);
  EXPECT_EQ(param.GetValue(), 10.0);
  EXPECT_EQ(value->GetValue(), 1.0);
  EXPECT_EQ(meterValue->GetValue(), 1.0);
  EXPECT_EQ(valueChanges.Count(), 1);
  EXPECT_EQ(meterChanges.Count(), 1);
  // From here on the control refuses position writes, so the 0 must not reach the parameter, which
  // keeps its 10. The steps that follow run with the control still disabled.
  control.SetEnabled(false);
  value->SetValue(0);
  EXPECT_EQ(param.GetValue(), 10.0) << "a disabled control writes nothing";

  // The gesture runs the control's bracket, once; a gesture on the parameter itself shows on both.
  EventCounter begun(value->GetCaptureBegunEvent());
  EventCounter ended(value->GetCaptureEndedEvent());
  EventCounter meterBegun(meterValue->GetCaptureBegunEvent());
  value->BeginCapture();
  value->BeginCapture();
  // Checked on the control itself: the published value does not keep a capture state of its own
  // but opens the control's.
  EXPECT_TRUE(control.GetParamCapture().IsCaptured());
  value->EndCapture();
  EXPECT_EQ(begun.Count(), 1);
  EXPECT_EQ(ended.Count(), 1);
  param.BeginCapture();
  EXPECT_EQ(begun.Count(), 2);
  // The meter has counted one begin after two gestures. The knob's gesture stayed with the
  // control, and only the one made on the shared parameter reached the meter.
  EXPECT_EQ(meterBegun.Count(), 1);
  EXPECT_TRUE(meterValue->IsCaptured());
  // Closes the gesture opened on the parameter, so nothing is captured when the model lets go.
  param.EndCapture();

  EventCounter zoomChanges(Param(model, "k.zoom")->GetValueChangedEvent());
  Param(model, "k.zoom")->SetValue(2.5);
  EXPECT_EQ(control.GetZoom(), 2.5);
  EXPECT_EQ(zoomChanges.Count(), 1);
  Param(model, "k.zoom")->SetValue(1);
  Param(model, "k.zoom")->SetValue(0.5);  // stays 1, still reported
  EXPECT_EQ(control.GetZoom(), 1);
  // Three writes, three announcements: 2.5, then 1, then the 0.5 that left the zoom at 1. The zoom
  // is reported on a write even when the owner keeps its old value.
  EXPECT_EQ(zoomChanges.Count(), 3);
  Param(model, "k.positions_count")->SetValue(2.9);
  // The count is whole, so 2.9 becomes 2, cut and not rounded.
  EXPECT_EQ(control.GetStepsCount(), 2);
  // Orientation is a flag here: 0.3 counts as on and turns the viewer vertical.
  Param(model, "g.orientation")->SetValue(0.3);
  EXPECT_TRUE(curveViewer.IsVertical());

  model.Disconnect();
  EXPECT_EQ(Listeners(control.GetPositionChangedEvent()), 0);
  // The meter has its own capture object, separate from the control's, so its listeners are
  // checked as well.
  EXPECT_EQ(Listeners(meter.GetParamCapture().GetCaptureBegunEvent()), 0);
}

// Extra pixels are how far the zoomed content exceeds the drawer: size * (zoom - 1). They
// therefore change with the viewer's zoom and with the drawer's size, and the test moves both.
TEST(RealOwners, AColourMapsExtraPixelsFollowItsZoomAndSizeAndItsPauseIsWritten) {
  Objects::CCaptureCurve curve;
  Controls::CCurveViewer viewer(curve);
  GUIWidgets::CGUICurveOverTimeColorMapDrawer drawer(viewer);
  drawer.SetSize({200, 301});
  TExtraPixelsOwnerAdapter<GUIWidgets::CGUICurveOverTimeColorMapDrawer> extraOwner(drawer);
  TPausableDrawerOwnerAdapter<GUIWidgets::CGUICurveOverTimeColorMapDrawer> pausedOwner(drawer);
  CSkinModel model{nullptr, nullptr, nullptr};
  Request(model, {"map.x_extra_pixels", "map.y_extra_pixels", "map.paused"});
  CPropertyPublisher publisher(model, "map");
  // The slots are positional: extra pixels first, the pausable owner last. The two optional owners
  // between them are not used here and are passed as null.
  ASSERT_TRUE(PublishDrawerProperties(publisher, {extraOwner, nullptr, nullptr, &pausedOwner}));
  const SkinObject::ConstParam* x = ConstParam(model, "map.x_extra_pixels");
  const SkinObject::ConstParam* y = ConstParam(model, "map.y_extra_pixels");
  ASSERT_TRUE(x && y);
  // Nothing has been zoomed yet, so the content fits the drawer and there is nothing extra.
  EXPECT_EQ(x->GetValue(), 0.0);
  EventCounter xChanges(x->GetValueChangedEvent());
  EventCounter yChanges(y->GetValueChangedEvent());
  viewer.GetXConfig().SetZoom(3);
  viewer.GetYConfig().SetZoom(1.5);
  // 200 * (3 - 1) = 400 across and 301 * (1.5 - 1) = 150.5 down. The odd height shows that the
  // result keeps its fraction.
  EXPECT_EQ(x->GetValue(), 400.0);
  EXPECT_EQ(y->GetValue(), 150.5);
  // Both axes share one event of the drawer's, so the vertical zoom is announced on x too,
  // although x did not change. Take also resets the count, which is why the resize below is
  // counted from zero.
  EXPECT_EQ(xChanges.Take(), 2);
  drawer.SetSize({100, 301});
  // The zoom is still 3, so halving the width halves the result: 100 * 2 = 200.
  EXPECT_EQ(x->GetValue(), 200.0);
  EXPECT_EQ(xChanges.Count(), 1);

  SkinObject::Param* paused = Param(model, "map.paused");
  paused->SetValue(1);
  EXPECT_TRUE(drawer.IsPaused());
  paused->SetValue(0);
  EXPECT_FALSE(drawer.IsPaused());

  model.Disconnect();
  EXPECT_EQ(Listeners(drawer.GetExtraPixelsChangedEvent()), 0);
}

// The same adapter templates over two other drawers, a curve graph's and a grid's, each reached
// through the widget that holds it. Here the sizes are set on the drawers directly, as no layout
// does it.
TEST(RealOwners, ACurveGraphPublishesItsExtraPixelsAndAntiAliasingAndAGridItsExtraPixels) {
  Objects::CCaptureCurve curve;
  GUIWidgets::CGUICurveViewer graph(curve);
  GUIWidgets::CCurveGraphics& drawer = graph.GetDrawer();
  drawer.SetSize({300, 100});
  TExtraPixelsOwnerAdapter<GUIWidgets::CCurveGraphics> extraOwner(drawer);
  TAntiAliasOwnerAdapter<GUIWidgets::CCurveGraphics> antiAliasOwner(drawer);
  GUIWidgets::CGUICurveGridViewer grid(curve);
  grid.GetDrawer().SetSize({200, 50});
  TExtraPixelsOwnerAdapter<GUIWidgets::CGridGraphics> gridOwner(grid.GetDrawer());
  CSkinModel model{nullptr, nullptr, nullptr};
  Request(model, {"g.x_extra_pixels", "g.anti_alias", "grid.y_extra_pixels"});
  {
    CPropertyPublisher publisher(model, "g");
    // The second slot carries the anti-aliasing owner. The slots after it are left out and stay
    // empty.
    ASSERT_TRUE(PublishDrawerProperties(publisher, {extraOwner, &antiAliasOwner}));
  }
  CPropertyPublisher gridPublisher(model, "grid");
  // With the extra pixels alone, the grid gets no anti-aliasing or pause property.
  ASSERT_TRUE(PublishDrawerProperties(gridPublisher, {gridOwner}));

  const SkinObject::ConstParam* x = ConstParam(model, "g.x_extra_pixels");
  SkinObject::Param* antiAlias = Param(model, "g.anti_alias");
  const SkinObject::ConstParam* gridY = ConstParam(model, "grid.y_extra_pixels");
  ASSERT_TRUE(x && antiAlias && gridY);
  EventCounter xChanges(x->GetValueChangedEvent());
  graph.GetViewer().GetXConfig().SetZoom(2);
  // 300 * (2 - 1) = 300.
  EXPECT_EQ(x->GetValue(), 300.0);
  EXPECT_EQ(xChanges.Count(), 1);
  // The grid has a viewer of its own, so its zoom is set separately from the graph's: 50 * (3 - 1)
  // = 100.
  grid.GetViewer().GetYConfig().SetZoom(3);
  EXPECT_EQ(gridY->GetValue(), 100.0);
  EXPECT_EQ(antiAlias->GetValue(), 0.0);
  antiAlias->SetValue(1);
  EXPECT_TRUE(drawer.GetAntiAlias());
  antiAlias->SetValue(0);
  EXPECT_FALSE(drawer.IsAntiAlias());
  model.Disconnect();
  EXPECT_EQ(Listeners(drawer.GetExtraPixelsChangedEvent()), 0);
}

// The scene is a root object holding a colour surface and a set of curves. The viewer, the surface
// and the curves are published under separate ids, and each write is checked on the object behind
// the adapter.
TEST(RealOwners, TheViewersTransformRatiosAndObjectsAreDrivenThroughTheViewer) {
  Objects::CCaptureSurface surface;
  Objects::CCaptureCurve xCurve, yCurve;
  // The raw pointers are kept because the adapters and the checks below need the concrete surface
  // and curves, which the viewer knows only through the root.
  auto* root = new OpenGL::C3DCompositeObject();
  auto* colorSurface = new GUIWidgets::C3DColorSurface(surface);
  auto* curves = new GUIWidgets::C3DXYZCurves(xCurve, yCurve);
  root->AddObject(colorSurface);
  root->AddObject(curves);
  OpenGL::CGUI3DObjectViewer viewer(root);
  C3DViewerOwnerAdapter viewerOwner(viewer);
  C3DObjectOwnerAdapter surfaceObject(*colorSurface);
  C3DSurfaceOwnerAdapter surfaceOwner(*colorSurface);
  C3DCurvesOwnerAdapter curvesOwner(*curves);
  CSkinModel model{nullptr, nullptr, nullptr};
  // The wildcard asks for everything the viewer offers, including its OpenGL texts, while the
  // objects are asked for name by name.
  Request(model, {"v.*", "s.visible", "s.draw_style", "xyz.positions_count"});
  {
    CPropertyPublisher publisher(model, "v");
    ASSERT_TRUE(Publish3DViewerProperties(publisher, viewerOwner, false, nullptr));
  }
  {
    CPropertyPublisher publisher(model, "s");
    // Two builders fill the id s: the first gives what a 3D object has in general, such as
    // visible, the second what belongs to a surface, such as draw_style.
    ASSERT_TRUE(Publish3DObjectProperties(publisher, surfaceObject));
    ASSERT_TRUE(Publish3DSurfaceProperties(publisher, surfaceOwner));
  }
  CPropertyPublisher curvesPublisher(model, "xyz");
  ASSERT_TRUE(Publish3DCurvesProperties(curvesPublisher, curvesOwner));

  SkinObject::Param* rx = Param(model, "v.transform.rx");
  SkinObject::Param* tz = Param(model, "v.transform.tz");
  ASSERT_TRUE(rx && tz);
  EventCounter rxChanges(rx->GetValueChangedEvent());
  rx->SetValue(90);
  // The viewer's getter reports degrees as well. The comparison allows a small error for the
  // conversions on the way.
  EXPECT_NEAR(viewer.GetRotationX(), 90, 1e-4);
  EXPECT_NEAR(rx->GetValue(), 90, 1e-4);
  EXPECT_EQ(rxChanges.Count(), 1);
  EXPECT_EQ(tz->GetValue(), viewer.GetTranslationZ());

  // A drag in the viewer: one begun and one ended from every transform parameter.
  EventCounter rxBegun(rx->GetCaptureBegunEvent());
  EventCounter tzEnded(tz->GetCaptureEndedEvent());
  // The viewer has one capture for the whole view, so rx and tz both follow it although neither
  // was written.
  viewer.GetViewCapture().BeginCapture();
  EXPECT_TRUE(rx->IsCaptured());
  viewer.GetViewCapture().EndCapture();
  EXPECT_EQ(rxBegun.Count(), 1);
  EXPECT_EQ(tzEnded.Count(), 1);

  // The ratios have no event: every write announces itself.
  EventCounter ratioChanges(Param(model, "v.x_ratio")->GetValueChangedEvent());
  Param(model, "v.x_ratio")->SetValue(0.5);
  // The same value again, and still a second announcement. 0.5 is exact as a float, so the
  // viewer's scale can be compared directly.
  Param(model, "v.x_ratio")->SetValue(0.5);
  EXPECT_EQ(viewer.GetScaleX(), 0.5f);
  EXPECT_EQ(ratioChanges.Count(), 2);

  Param(model, "s.visible")->SetValue(0);
  EXPECT_FALSE(colorSurface->IsVisible());
  Param(model, "s.draw_style")->SetValue(1.9);
  EXPECT_EQ(colorSurface->GetDrawStyle(), GUIWidgets::k3DDrawWireframe);
  // 3.9 positions become 3, the fraction being cut and not rounded.
  Param(model, "xyz.positions_count")->SetValue(3.9);
  EXPECT_EQ(curves->GetPositionsCount(), 3);

  // No view yet: no OpenGL texts.
  ASSERT_NE(String(model, "v.vendor"), nullptr);
  EXPECT_STREQ(String(model, "v.vendor")->GetValue(), "");

  model.Disconnect();
  // The wrappers listened to two kinds of event, the value's own and the shared capture's, and the
  // model has to leave both.
  EXPECT_EQ(Listeners(viewer.GetRotationXChangedEvent()), 0);
  EXPECT_EQ(Listeners(viewer.GetViewCapture().GetCaptureBegunEvent()), 0);
}

}  // namespace
}  // namespace PropertiesTest
