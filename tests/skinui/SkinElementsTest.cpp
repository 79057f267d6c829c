// The graph, grid, scale, ruler and 3D element builders over small skins: what each attribute does to the widget,
// what is published, what is refused, and hostile values.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "graphics/resources/CResourcesManager.h"
#include "gui/light/CLightWidgets.h"
#include "gui/light/CTextLightWidget.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/opengl/C3DObjectBase.h"
#include "gui/opengl/C3DXYZCurves.h"
#include "gui/opengl/CGUI3DObjectViewer.h"
#include "gui/text/CTextEditBoxBase.h"
#include "tests/images/PngFixtures.h"
#include "tests/skinui/SkinUIFixture.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/CountedCommand.h"
#include "widgets/CGUIImageGroupBox.h"
#include "widgets/CGUIStringViewer.h"
#include "widgets/graphs/CGUICurveOverTimeColorMap.h"
#include "widgets/graphs/CXYCurvesViewer.h"
#include "widgets/graphs/GraphWidgets.h"

namespace OrvelTest {
namespace {

using namespace Orvel::DataModel::GUIWidgets;
namespace SkinObject = Orvel::AppEngine::SkinObject;
using Orvel::Graphics::CRGBColor;
using Orvel::GUI::OpenGL::C3DObjectBase;
using Orvel::GUI::OpenGL::CGUI3DObjectViewer;

// Parses short skin texts and reads the outcome from the fake skin UI: the widgets built, the
// objects in the model, the names published and the messages logged. Parse and ParseRequesting
// both empty the model first through Forget, but the widgets of earlier parses stay. Tests that
// loop over cases therefore take the last widget of a type, while tests with one parse pick it by
// index. Message counts run since the last clearing of the log, so a test that counts after an
// earlier parse clears it first.
class SkinElementsTest : public SkinUITest {
 protected:
  Orvel::AppEngine::CSkinModel& Model() { return window.GetFakeSkinUI().GetModel(); }

  // Every skin starts with the objects its elements bind: an unknown id fails the link phase.
  static constexpr const char* kModel =
      R"(<PARAM id="p" min="-24" max="24"/><STRING id="s"/><FORMULA_CURVE id="c" formula="x"/>)"
      R"(<FORMULA_SURFACE id="sf" formula="x*y"/>)";
  // Hides the base's Parse, so that a body always meets a fresh model with p, s, c and sf in front
  // of it.
  bool Parse(const std::string& body) {
    Forget();
    return Reported(SkinUITest::Parse(kModel + body));
  }
  // Each skin gets an empty model; the widgets of earlier ones stay, back on the "not found" objects.
  void Forget() {
    // The widgets let go of their objects before the model is cleared; the other way round they
    // would stay bound to objects that are gone.
    window.GetFakeSkinUI().Disconnect();
    Model().Clear();
  }
  // The log goes with a failed parse into the test's output.
  bool Reported(bool result) {
    if (!result) {
      for (const std::string& text : Texts()) std::printf("  log: %s\n", text.c_str());
    }
    return result;
  }

  // Parses the body with the names requested as if the skin referred to them.
  bool ParseRequesting(const std::string& body, std::initializer_list<const char*> names) {
    const std::string path = Write(kModel + body);
    Forget();
    factory->ResetState();
    // The requests go in after this first pass and before Parse, which builds the elements and
    // publishes what was asked for. A refused first pass returns at once, without printing the
    // log.
    if (!factory->PreParse(path.c_str())) return false;
    for (const char* name : names) Model().GetExposure().Request(name);
    return Reported(factory->Parse(path.c_str()));
  }

  // The light widgets the skins built, in order: the roots of the native views that host them first (the skin's
  // root is native), then those placed inside other light widgets.
  std::vector<Orvel::GUI::ILightWidget*> Widgets() {
    std::vector<Orvel::GUI::ILightWidget*> widgets;
    for (Orvel::GUI::IChildCreate* native : window.GetFakeSkinUI().nativeWidgets) {
      // Native widgets that are not adapters, such as edit boxes and 3D viewers, are left out;
      // View and LastBox look for those.
      if (auto* adapter = dynamic_cast<Orvel::GUI::CLightWidgetAdapter*>(native)) {
        widgets.push_back(adapter->GetLightWidget());
      }
    }
    for (const auto& light : window.GetFakeSkinUI().GetLightWidgets()) widgets.push_back(light.get());
    return widgets;
  }
  // The widgets of one type, in order.
  template <class Widget>
  std::vector<Widget*> All() {
    std::vector<Widget*> found;
    for (Orvel::GUI::ILightWidget* widget : Widgets()) {
      // The cast also accepts classes derived from the one asked for.
      if (auto* typed = dynamic_cast<Widget*>(widget)) found.push_back(typed);
    }
    return found;
  }
  // The index counts from the first parse of the test, not from the latest one, and an index past
  // the end gives null.
  template <class Widget>
  Widget* Light(size_t index = 0) {
    const std::vector<Widget*> found = All<Widget>();
    return index < found.size() ? found[index] : nullptr;
  }
  // This is the newest widget as long as the cases put theirs at the top level: a widget nested in
  // another light widget is listed after every natively hosted one, whatever its age.
  template <class Widget>
  Widget* Last() {
    const std::vector<Widget*> found = All<Widget>();
    return found.empty() ? nullptr : found.back();
  }
  // Gives the first viewer built in the test, so a later parse with another viewer does not change
  // the answer.
  CGUI3DObjectViewer* View() {
    for (Orvel::GUI::IChildCreate* native : window.GetFakeSkinUI().nativeWidgets) {
      if (auto* view = dynamic_cast<CGUI3DObjectViewer*>(native)) return view;
    }
    return nullptr;
  }
  // Looks at the newest native widget alone and gives null when that is something other than an
  // edit box.
  Orvel::GUI::Widgets::CTextEditBoxBase* LastBox() {
    const auto& widgets = window.GetFakeSkinUI().nativeWidgets;
    return widgets.empty() ? nullptr : dynamic_cast<Orvel::GUI::Widgets::CTextEditBoxBase*>(widgets.back());
  }
  // A name the model does not hold gives null, which is how the tests show that something was not
  // published.
  SkinObject::Param* Param(const char* name) {
    return Orvel::AppEngine::FindSkinModelObject<SkinObject::Param>(&Model().GetObjects(), name, false);
  }
  const SkinObject::ConstParam* ConstParam(const char* name) {
    return Orvel::AppEngine::FindSkinModelObject<SkinObject::ConstParam>(&Model().GetObjects(), name, false);
  }
  int Warnings() const {
    int n = 0;
    for (int i = 0; i < log.GetEntryCount(); ++i) n += log.GetEntry(i).type == Orvel::Core::kMessageWarning ? 1 : 0;
    return n;
  }
  // Every container element that was opened must also have been closed, after a failed parse as
  // well as a good one.
  bool StacksEmpty() { return StackDepth() == 0; }
};

// The colour expected where a skin names none, or names one without its "#".
constexpr CRGBColor kBlack{0, 0, 0};

// ---- graphs

TEST_F(SkinElementsTest, GraphStylesAndColoursFollowTheExactWords) {
  struct Case {
    const char* body;
    int style;
    CRGBColor color;
  };
  // The second case breaks both rules at once: a capital in the style and a missing "#" each leave
  // the default. In the first, #FF8000 reads as 255, 128, 0.
  const Case cases[] = {
      {R"(<CURVE_GRAPH curve_id="c" graph_style="bargraph" color="#FF8000"/>)",
       CCurveGraphics::kBarGraph,
       {255, 128, 0}},
      {R"(<CURVE_GRAPH curve_id="c" graph_style="Bargraph" color="FF8000"/>)", CCurveGraphics::kCurve, kBlack},
      {R"(<CURVE_GRAPH curve_id="c"/>)", CCurveGraphics::kCurve, kBlack},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Parse(c.body)) << c.body;
    // The graphs of the earlier cases are still listed, so the last one belongs to this case.
    auto* graph = Last<CGUICurveViewer>();
    ASSERT_NE(graph, nullptr) << c.body;
    EXPECT_EQ(graph->GetDrawer().GetGraphStyle(), c.style) << c.body;
    EXPECT_EQ(graph->GetDrawer().GetColor(), c.color) << c.body;
    EXPECT_TRUE(graph->GetDrawer().IsAntiAlias()) << c.body;
  }
  // The fallback differs from CURVE_GRAPH: an absent or misspelt style gives dots here, not a
  // curve.
  const struct {
    const char* body;
    int style;
  } xyCases[] = {{R"(<XY_CURVES_GRAPH x_curve_id="c" y_curve_id="c" graph_style="curve"/>)", CXYCurvesGraphics::kCurve},
                 {R"(<XY_CURVES_GRAPH x_curve_id="c" y_curve_id="c" graph_style="Curve"/>)", CXYCurvesGraphics::kDots},
                 {R"(<XY_CURVES_GRAPH x_curve_id="c" y_curve_id="c"/>)", CXYCurvesGraphics::kDots}};
  for (const auto& c : xyCases) {
    ASSERT_TRUE(Parse(c.body)) << c.body;
    auto* graph = Last<CXYCurvesViewer>();
    ASSERT_NE(graph, nullptr) << c.body;
    EXPECT_EQ(graph->GetDrawer().GetGraphStyle(), c.style) << c.body;
    EXPECT_EQ(graph->GetDrawer().GetPositionsCount(), 1024) << c.body;
  }
}

TEST_F(SkinElementsTest, WithoutWidthTheGraphDrawerStartsEmpty) {
  ASSERT_TRUE(Parse(R"(<CURVE_GRAPH curve_id="c" height="40" anti_alias="false"/>)"));
  auto* graph = Light<CGUICurveViewer>();
  ASSERT_NE(graph, nullptr);
  // The missing width stays 0 in the drawer, although the height beside it is taken over.
  EXPECT_EQ(graph->GetDrawer().GetSize().width, 0);
  EXPECT_EQ(graph->GetDrawer().GetSize().height, 40);
  EXPECT_FALSE(graph->GetDrawer().IsAntiAlias());
}

TEST_F(SkinElementsTest, PausedSwitchOfTheHistoryMap) {
  ASSERT_TRUE(ParseRequesting(R"(<CURVE_OVER_TIME_COLOR_MAP curve_id="c" id="m"/>)", {"m.paused"}));
  auto* map = Light<CGUICurveOverTimeColorMap>();
  ASSERT_NE(map, nullptr);
  SkinObject::Param* paused = Param("m.paused");
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(paused->GetValue(), 0.0);
  paused->SetValue(1.0);
  EXPECT_TRUE(map->GetDrawer().IsPaused());
  EXPECT_EQ(paused->GetValue(), 1.0);
  // Writing 1 a second time leaves the map paused: the parameter holds a state and does not
  // toggle.
  paused->SetValue(1.0);
  EXPECT_TRUE(map->GetDrawer().IsPaused());
  paused->SetValue(0.0);
  EXPECT_FALSE(map->GetDrawer().IsPaused());
  // Without an id nothing is published, even when the name is asked for.
  ASSERT_TRUE(ParseRequesting(R"(<CURVE_OVER_TIME_COLOR_MAP curve_id="c" paused="true"/>)", {".paused", "paused"}));
  EXPECT_EQ(Param(".paused"), nullptr);
}

TEST_F(SkinElementsTest, ARefusedAxisPublicationFailsTheHistoryMap) {
  // The map's "y_" axis publishes m.y_zoom, a name the skin's model already holds.
  EXPECT_FALSE(
      ParseRequesting(R"(<PARAM id="m.y_zoom"/><CURVE_OVER_TIME_COLOR_MAP curve_id="c" id="m"/>)", {"m.y_zoom"}));
  // The same arrangement with the x name parses, so the map claims no m.x_zoom and the skin may
  // use that name itself.
  EXPECT_TRUE(
      ParseRequesting(R"(<PARAM id="m.x_zoom"/><CURVE_OVER_TIME_COLOR_MAP curve_id="c" id="m"/>)", {"m.x_zoom"}));
}

TEST_F(SkinElementsTest, ExtraPixelsFollowTheZoom) {
  ASSERT_TRUE(ParseRequesting(R"(<CURVE_GRAPH curve_id="c" id="g" width="100" height="50" x_zoom="3"/>)",
                              {"g.x_extra_pixels", "g.y_extra_pixels", "g.anti_alias"}));
  ASSERT_NE(ConstParam("g.x_extra_pixels"), nullptr);
  // The extra pixels are what the zoom adds to the visible size: 100 * 3 - 100 = 200 across.
  // Without a y_zoom nothing is added to the height, which gives 0.
  EXPECT_EQ(ConstParam("g.x_extra_pixels")->GetValue(), 200.0);
  EXPECT_EQ(ConstParam("g.y_extra_pixels")->GetValue(), 0.0);
  ASSERT_NE(Param("g.anti_alias"), nullptr);
  // The published parameter works in both directions: writing it reaches the drawer of the widget
  // that was built.
  Param("g.anti_alias")->SetValue(0.0);
  EXPECT_FALSE(Light<CGUICurveViewer>()->GetDrawer().IsAntiAlias());
}

// ---- grids, scales, rulers

TEST_F(SkinElementsTest, GridAxesAndItsOneWarning) {
  const std::string warning = "GRID, not connected to any parameter information (x or y)";
  // The empty id is still looked up (and reported when the model links).
  Parse(R"(<GRID x_param_info_id=""/>)");
  auto* grid = Light<CGUIGrid>();
  ASSERT_NE(grid, nullptr);
  // Naming the x attribute is enough to turn its lines on and to keep the warning away, even with
  // an empty id.
  EXPECT_TRUE(grid->GetDrawer().IsXLinesVisible());
  EXPECT_FALSE(grid->GetDrawer().IsYLinesVisible());
  EXPECT_EQ(Count(warning), 0);

  // The first parse leaves messages of its own, so the log starts empty for the counts below.
  log.Clear();
  ASSERT_TRUE(Parse(R"(<GRID/>)"));
  EXPECT_EQ(Count(warning), 1);
  // One warning in total shows that nothing else was reported besides the text counted above.
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(SkinElementsTest, SubdivisionColourFallsBackToTheGridColourThenTheTextColour) {
  struct Case {
    const char* body;
    CRGBColor color;
    CRGBColor subdiv;
  };
  // A subdivision colour of its own wins, as 0, 0, 255 in the third case; without one it repeats
  // the grid's 16, 32, 48, read from #102030. With neither, both are black.
  const Case cases[] = {
      {R"(<GRID x_param_info_id="p.info"/>)", kBlack, kBlack},
      {R"(<GRID x_param_info_id="p.info" color="#102030"/>)", {16, 32, 48}, {16, 32, 48}},
      {R"(<GRID x_param_info_id="p.info" color="#102030" subdiv_color="#0000FF"/>)", {16, 32, 48}, {0, 0, 255}},
      {R"(<CURVE_GRID curve_id="c" color="#102030"/>)", {16, 32, 48}, {16, 32, 48}},
  };
  for (const Case& c : cases) {
    Parse(c.body);
    CGridGraphics* drawer = nullptr;
    if (auto* grid = Last<CGUIGrid>()) drawer = &grid->GetDrawer();
    // This lookup has to come second: in the last case the plain grids of the earlier cases are
    // still listed, and the curve grid must replace the one found above.
    if (auto* grid = Last<CGUICurveGridViewer>()) drawer = &grid->GetDrawer();
    ASSERT_NE(drawer, nullptr) << c.body;
    EXPECT_EQ(drawer->GetColor(), c.color) << c.body;
    EXPECT_EQ(drawer->GetSubdivColor(), c.subdiv) << c.body;
  }
}

TEST_F(SkinElementsTest, RulerReadsTheMarginAndAlignmentOfItsOrientation) {
  struct Case {
    const char* body;
    int margin;
    bool centred;
  };
  // A vertical ruler reads v_margin and text_v_align, a horizontal one h_margin and text_h_align,
  // and the attributes of the other direction are ignored. The plain margin steps in when the
  // ruler's own is absent: the second case has h_margin 7 and margin 5, and being vertical it gets
  // 5.
  const Case cases[] = {
      {R"(<RULER param_info_id="p.info" orientation="vertical" h_margin="7" v_margin="3" text_h_align="center"/>)", 3,
       false},
      {R"(<RULER param_info_id="p.info" orientation="vertical" h_margin="7" margin="5" text_v_align="center"/>)", 5,
       true},
      {R"(<RULER param_info_id="p.info" h_margin="7" v_margin="3" text_v_align="center"/>)", 7, false},
      {R"(<RULER param_info_id="p.info" margin="2" text_h_align="center"/>)", 2, true},
      {R"(<RULER param_info_id="p.info" text_h_align="Center"/>)", 0, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Parse(c.body)) << c.body;
    auto* ruler = Last<CGUIRuler>();
    ASSERT_NE(ruler, nullptr) << c.body;
    EXPECT_EQ(ruler->GetDrawer().GetMargin(), c.margin) << c.body;
    EXPECT_EQ(ruler->GetDrawer().IsCenteredText(), c.centred) << c.body;
  }
}

TEST_F(SkinElementsTest, RulerHeightIsGivenOrTheLabels) {
  ASSERT_TRUE(
      Parse(R"(<RULER param_info_id="p.info" width="120"/><RULER param_info_id="p.info" width="120" height="30"/>)"));
  auto* fitted = Light<CGUIRuler>(0);
  auto* given = Light<CGUIRuler>(1);
  ASSERT_NE(fitted, nullptr);
  ASSERT_NE(given, nullptr);
  // The fitted height depends on the font, so it is only required to be above 0, while the given
  // height is compared exactly.
  EXPECT_GT(fitted->GetDrawer().GetSize().height, 0);
  EXPECT_EQ(fitted->GetDrawer().GetSize().width, 120);
  EXPECT_EQ(given->GetDrawer().GetSize().height, 30);
}

TEST_F(SkinElementsTest, CurveScalesCentreOnlyOnTheExactWord) {
  ASSERT_TRUE(Parse(
      R"(<CURVE_XSCALE curve_id="c" text_h_align="Center" h_margin="4"/><CURVE_XSCALE curve_id="c" text_h_align="center"/>)"
      R"(<CURVE_YSCALE curve_id="c" text_h_align="center" v_margin="6"/>)"));
  EXPECT_FALSE(Light<CGUIXCurveRuler>(0)->GetDrawer().IsCenteredText());
  EXPECT_EQ(Light<CGUIXCurveRuler>(0)->GetDrawer().GetMargin(), 4);
  EXPECT_TRUE(Light<CGUIXCurveRuler>(1)->GetDrawer().IsCenteredText());
  // The vertical scale does not read text_h_align, so even the exact word leaves its text
  // uncentred.
  EXPECT_FALSE(Light<CGUIYCurveRuler>(0)->GetDrawer().IsCenteredText());
  EXPECT_EQ(Light<CGUIYCurveRuler>(0)->GetDrawer().GetMargin(), 6);
}

TEST_F(SkinElementsTest, ColourScaleDefaultsToBlackToWhite) {
  ASSERT_TRUE(Parse(
      R"(<COLOR_SCALE param_info_id="p.info" width="64" height="8"/><COLOR_SCALE param_info_id="p.info" low_color="#FF0000" high_color="00FF00"/>)"));
  // Position 0.0 of the range is the low colour and 1.0 the high one, so two reads cover both
  // attributes.
  const CColorScaleGraphics& plain = Light<CGUIColorScaleViewer>(0)->GetDrawer();
  EXPECT_EQ(plain.GetColorRange().GetColorBytes(0.0), kBlack);
  EXPECT_EQ(plain.GetColorRange().GetColorBytes(1.0), (CRGBColor{255, 255, 255}));
  // "00FF00" lacks its "#": white stays.
  const CColorScaleGraphics& red = Light<CGUIColorScaleViewer>(1)->GetDrawer();
  EXPECT_EQ(red.GetColorRange().GetColorBytes(0.0), (CRGBColor{255, 0, 0}));
  EXPECT_EQ(red.GetColorRange().GetColorBytes(1.0), (CRGBColor{255, 255, 255}));
  EXPECT_EQ(red.GetVertical(), 0);
}

// ---- 3D

TEST_F(SkinElementsTest, ViewWithoutIdPublishesNothing) {
  ASSERT_TRUE(ParseRequesting(R"(<VIEW_3D persistent_viewpoint="true"/>)", {".transform.rx", "transform.rx"}));
  ASSERT_NE(View(), nullptr);
  // An empty id would turn the prefix into a bare dot, so the name is looked up with the dot and
  // without it.
  EXPECT_EQ(Param(".transform.rx"), nullptr);
  EXPECT_EQ(Param("transform.rx"), nullptr);
  EXPECT_EQ(Model().GetPersistentObjects().Find(".transform.rx"), nullptr);
  EXPECT_TRUE(StacksEmpty());
}

TEST_F(SkinElementsTest, ViewpointReadsInDegreesAndRedrawsOnlyOnChange) {
  ASSERT_TRUE(ParseRequesting(R"(<VIEW_3D id="v" transform.rx="90" x_ratio="2" persistent_viewpoint="true"/>)",
                              {"v.transform.tz", "v.x_ratio"}));
  CGUI3DObjectViewer* view = View();
  ASSERT_NE(view, nullptr);
  // This name was not among the requested ones; persistent_viewpoint="true" alone brings the
  // viewpoint parameters into the model.
  ASSERT_NE(Param("v.transform.rx"), nullptr);
  EXPECT_NEAR(Param("v.transform.rx")->GetValue(), 90.0, 1e-4);
  // The skin sets no transform.tz, so this is the viewer's own starting value.
  EXPECT_NEAR(Param("v.transform.tz")->GetValue(), -2.0, 1e-6);
  EXPECT_EQ(Param("v.x_ratio")->GetValue(), 2.0);
  EXPECT_NE(Model().GetPersistentObjects().Find("v.transform.rz"), nullptr);
  // Persistence covers the viewpoint and not the axis ratio, though both are published.
  EXPECT_EQ(Model().GetPersistentObjects().Find("v.x_ratio"), nullptr);
  int runs = 0;
  int deletions = 0;
  CCountedCommand changed(&runs, &deletions);
  view->GetTranslationZChangedEvent().AddListener(&changed);
  Param("v.transform.tz")->SetValue(-5.0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(view->GetTranslationZ(), -5.0f);
  // Writing the value it already has raises no event, so the count stays at 1.
  Param("v.transform.tz")->SetValue(-5.0);
  EXPECT_EQ(runs, 1);
  // The command is a local while the viewer lives on in the fixture, so it has to leave the event
  // before the test returns.
  view->GetTranslationZChangedEvent().RemoveAllListener(&changed);
}

TEST_F(SkinElementsTest, ThreeDElementsOutsideTheirPlaceFail) {
  // The outer viewer is accepted, the inner one refused, and the grid inside the refused one is
  // reported as well: both messages come from a single parse.
  EXPECT_FALSE(Parse(
      R"(<VIEW_3D><VIEW_3D><GRID_3D x_param_info_id="p.info" y_param_info_id="p.info" z_param_info_id="p.info"/></VIEW_3D></VIEW_3D>)"));
  EXPECT_EQ(Count("Cannot instantiate a 3D viewer within another"), 1);
  EXPECT_EQ(Count("Cannot create 3D Object outside of a 3D Viewer"), 1);
  EXPECT_TRUE(StacksEmpty());
  log.Clear();
  EXPECT_FALSE(Parse(R"(<GRID_3D x_param_info_id="p.info" y_param_info_id="p.info" z_param_info_id="p.info"/>)"));
  EXPECT_EQ(Count("Cannot create 3D Object outside of a 3D Viewer"), 1);
  // Two viewers side by side are accepted, because the first is closed before the second opens.
  EXPECT_TRUE(Parse(R"(<VIEW_3D/><VIEW_3D/>)"));
  EXPECT_TRUE(StacksEmpty());
}

TEST_F(SkinElementsTest, NestedObjectsBecomeChildrenAndOpacityIsReadAsWritten) {
  ASSERT_TRUE(ParseRequesting(
      R"(<VIEW_3D><GRID_3D x_param_info_id="p.info" y_param_info_id="p.info" z_param_info_id="p.info" id="g" opacity="50%"><COLOR_SURFACE_3D surface_id="sf" id="s" draw_style="wireframe"/></GRID_3D>)"
      R"(<XY_CURVES_3D x_curve_id="c" y_curve_id="c" id="c" opacity="1.5"/></VIEW_3D>)",
      {"g.opacity", "s.draw_style", "c.positions_count", "c.opacity"}));
  CGUI3DObjectViewer* view = View();
  ASSERT_NE(view, nullptr);
  // The grid and the curves are the root's two children; the surface written inside the grid is
  // counted as the grid's child below.
  ASSERT_EQ(view->GetRoot().GetChildCount(), 2);
  auto* grid = dynamic_cast<C3DObjectBase*>(view->GetRoot().GetChild(0));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetChildCount(), 1);
  // The number is taken as it stands: "50%" gives 50 and not 0.5, and 1.5 below is not cut down to
  // 1.
  EXPECT_EQ(Param("g.opacity")->GetValue(), 50.0);
  EXPECT_FLOAT_EQ(static_cast<float>(Param("c.opacity")->GetValue()), 1.5f);
  EXPECT_EQ(Param("s.draw_style")->GetValue(), 1.0);
  EXPECT_EQ(Param("c.positions_count")->GetValue(), 1024.0);
  EXPECT_TRUE(StacksEmpty());
}

// ---- texts and edit boxes

TEST_F(SkinElementsTest, TextShowsItsValueUnlessAStringIsNamed) {
  // An empty string_id counts as none, so the value is shown. A named string builds a string
  // viewer instead, and the value beside it goes unused.
  ASSERT_TRUE(Parse(R"(<TEXT string_id="" value="Hello"/><TEXT/><TEXT string_id="s" value="ignored"/>)"));
  auto* plain = Light<Orvel::GUI::LightWidgets::CTextLightWidget>(0);
  ASSERT_NE(plain, nullptr);
  EXPECT_STREQ(plain->GetText().GetValue(), "Hello");
  ASSERT_NE(Light<Orvel::GUI::LightWidgets::CTextLightWidget>(1), nullptr);
  EXPECT_STREQ(Light<Orvel::GUI::LightWidgets::CTextLightWidget>(1)->GetText().GetValue(), "");
  EXPECT_NE(Light<CGUIStringViewer>(0), nullptr);
}

TEST_F(SkinElementsTest, OnlyATextWithAWidthWraps) {
  // Both texts ask for word_break, and the width alone makes the difference.
  ASSERT_TRUE(Parse(R"(<TEXT value="one two three" word_break="true"/>)"
                    R"(<TEXT value="one two three" word_break="true" width="80"/>)"));
  // Word breaking is one bit among the alignment flags, so it is masked out before the test.
  const auto wraps = [](Orvel::GUI::LightWidgets::CTextLightWidget* text) {
    return (text->GetTextDrawer().GetTextAlignment().flags & Orvel::Graphics::CTextFormat::kWordBreak) != 0;
  };
  auto* free = Light<Orvel::GUI::LightWidgets::CTextLightWidget>(0);
  auto* boxed = Light<Orvel::GUI::LightWidgets::CTextLightWidget>(1);
  ASSERT_NE(free, nullptr);
  ASSERT_NE(boxed, nullptr);
  EXPECT_FALSE(wraps(free));
  EXPECT_TRUE(wraps(boxed));
}

TEST_F(SkinElementsTest, ATextWithAWidthTakesTheWrappedHeight) {
  ASSERT_TRUE(Parse(R"(<TEXT value="one two three four five six" word_break="true"/>)"
                    R"(<TEXT value="one two three four five six" word_break="true" width="80"/>)"
                    R"(<TEXT value="one two three four five six" word_break="true" width="80" height="12"/>)"));
  auto* free = Light<Orvel::GUI::LightWidgets::CTextLightWidget>(0);
  auto* boxed = Light<Orvel::GUI::LightWidgets::CTextLightWidget>(1);
  auto* fixed = Light<Orvel::GUI::LightWidgets::CTextLightWidget>(2);
  ASSERT_NE(free, nullptr);
  ASSERT_NE(boxed, nullptr);
  ASSERT_NE(fixed, nullptr);
  // The unwrapped text has to be wider than 80, or the wrapped one would fit on a single line and
  // the height check below would prove nothing.
  EXPECT_GT(free->GetSize().width, 80);
  EXPECT_EQ(boxed->GetSize().width, 80);
  EXPECT_GE(boxed->GetSize().height, 2 * free->GetSize().height) << "wrapped at 80 px";
  EXPECT_EQ(fixed->GetSize(), Orvel::Core::C2DSize(80, 12)) << "a given height stays";
}

TEST_F(SkinElementsTest, AMultilineTextWithoutWordBreakTakesItsOwnLines) {
  // The line breaks are written as character references, because an XML parser turns a literal
  // newline inside an attribute into a space.
  ASSERT_TRUE(Parse(R"(<TEXT value="three"/><TEXT value="one&#10;two&#10;three" multiline="true"/>)"
                    R"(<TEXT value="three" multiline="true"/>)"));
  auto* line = Light<Orvel::GUI::LightWidgets::CTextLightWidget>(0);
  auto* lines = Light<Orvel::GUI::LightWidgets::CTextLightWidget>(1);
  auto* word = Light<Orvel::GUI::LightWidgets::CTextLightWidget>(2);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(lines, nullptr);
  ASSERT_NE(word, nullptr);
  EXPECT_GT(line->GetSize().width, 0);
  // "three" is the widest of the three lines, so the text of one line with that word gives the
  // expected width.
  EXPECT_EQ(lines->GetSize().width, line->GetSize().width) << "as wide as its widest line";
  // Three lines may fall up to 2 pixels short of three times the height of one text.
  EXPECT_GE(lines->GetSize().height, 3 * line->GetSize().height - 2);
  EXPECT_EQ(word->GetSize(), line->GetSize()) << "one word on one line";
}

TEST_F(SkinElementsTest, AnUnknownFontFaceDrawsInTheDefaultFace) {
  ASSERT_TRUE(Parse(R"(<TEXT value="Hello there"/><TEXT value="Hello there" font_face="No Such Face At All"/>)"));
  auto* plain = Light<Orvel::GUI::LightWidgets::CTextLightWidget>(0);
  auto* unknown = Light<Orvel::GUI::LightWidgets::CTextLightWidget>(1);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(unknown, nullptr);
  // A width above 0 makes sure that the equality below does not compare two empty sizes.
  EXPECT_GT(plain->GetSize().width, 0);
  EXPECT_EQ(unknown->GetSize(), plain->GetSize());
}

TEST_F(SkinElementsTest, TextFieldIsAnEditSource) {
  ASSERT_TRUE(Parse(R"(<TEXT_FIELD string_id="s"/>)"));
  EXPECT_NE(Light<CGUIStringEditableViewer>(), nullptr);
  // The field has to register itself with the skin UI as a source of edits, and exactly once.
  EXPECT_EQ(window.GetFakeSkinUI().editSources.size(), 1u);
}

TEST_F(SkinElementsTest, EditBoxSizeBorderAndBackgrounds) {
  struct Case {
    const char* body;
    int width, height;
    bool bordered;
    CRGBColor background, editing;
  };
  const CRGBColor white{255, 255, 255};
  // The defaults are 100 by 20, bordered and white. Only the exact word "false" removes the
  // border, so "no" keeps it. The editing colour follows the background unless it has its own, and
  // giving the editing colour alone, as in the last case, leaves the background white.
  const Case cases[] = {
      {R"(<TEXT_EDIT_BOX string_id="s"/>)", 100, 20, true, white, white},
      {R"(<TEXT_EDIT_BOX string_id="s" show_edges="no" width="60"/>)", 60, 20, true, white, white},
      {R"(<TEXT_EDIT_BOX string_id="s" show_edges="false" background_color="#010203"/>)",
       100,
       20,
       false,
       {1, 2, 3},
       {1, 2, 3}},
      {R"(<PARAM_TEXT_EDIT_BOX param_id="p" background_color="#010203" background_edit_color="#0A0B0C" height="24"/>)",
       100,
       24,
       true,
       {1, 2, 3},
       {10, 11, 12}},
      {R"(<PARAM_TEXT_EDIT_BOX param_id="p" background_edit_color="#0A0B0C"/>)", 100, 20, true, white, {10, 11, 12}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Parse(c.body)) << c.body;
    auto* box = LastBox();
    ASSERT_NE(box, nullptr) << c.body;
    EXPECT_EQ(box->GetSize().width, c.width) << c.body;
    EXPECT_EQ(box->GetSize().height, c.height) << c.body;
    EXPECT_EQ(box->IsBordered(), c.bordered) << c.body;
    EXPECT_EQ(box->GetBackgroundColor(), c.background) << c.body;
    EXPECT_EQ(box->GetEditBackgroundColor(), c.editing) << c.body;
    // The boxes do not change their value while text is being typed.
    EXPECT_FALSE(box->IsChangeOnType()) << c.body;
  }
}

TEST_F(SkinElementsTest, ManyTextSiblingsCostLinearly) {
  const auto cost = [this](int count) {
    // This body goes to the factory directly and not through Parse, so it needs the model objects
    // in front itself.
    std::string body = kModel;
    for (int i = 0; i < count; ++i) body += R"(<TEXT value="label"/>)";
    const std::string path = Write(body);
    Forget();
    factory->ResetState();
    // Counting starts after the file is written and the old model emptied, so the parse alone is
    // measured.
    AllocScope scope;
    // The lambda returns a value, which rules out the ASSERT forms; they need a function returning
    // void.
    EXPECT_TRUE(factory->Parse(path.c_str()));
    return std::pair<double, double>(static_cast<double>(scope.Allocations()),
                                     static_cast<double>(scope.PeakLiveBytes()));
  };
  const auto [smallCount, smallPeak] = cost(5000);
  const auto [largeCount, largePeak] = cost(10000);
  // Twice the texts, twice the work and memory (with room for the fixed part), never the square.
  EXPECT_LT(largeCount, 2.3 * smallCount);
  // Doubling the texts should come out near 2. The lower limit shows that the counter really sees
  // the work done per text, and not mainly a fixed part.
  EXPECT_GT(largeCount, 1.5 * smallCount);
  EXPECT_LT(largePeak, 2.3 * smallPeak);
  // The widgets of the first run are still listed, so both runs add up: 5000 + 10000.
  EXPECT_EQ(All<Orvel::GUI::LightWidgets::CTextLightWidget>().size(), 15000u);
}

// ---- images

TEST_F(SkinElementsTest, ImageDrawModesSizesAndAMissingFile) {
  PngSpec spec;
  spec.width = 12;
  spec.height = 7;
  spec.pixel = {10, 200, 10};
  ASSERT_TRUE(WritePng(folder + "/tile.png", spec));
  struct Case {
    const char* body;
    int mode;
    int width, height;
  };
  using Orvel::Graphics::CImageGraphics;
  // Stretch wins when repeat is set too. The size compared is that of the picture itself, so it
  // stays 12 by 7 even where the element is given a width of 40 or a height of 30.
  const Case cases[] = {
      {R"(<IMAGE image="tile.png"/>)", CImageGraphics::kNormal, 12, 7},
      {R"(<IMAGE image="tile.png" repeat="true"/>)", CImageGraphics::kTiled, 12, 7},
      {R"(<IMAGE image="tile.png" repeat="true" stretch="true" height="30"/>)", CImageGraphics::kStretched, 12, 7},
      {R"(<IMAGE image="tile.png" stretch="true" width="40"/>)", CImageGraphics::kStretched, 12, 7},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Parse(c.body)) << c.body;
    auto* image = Last<Orvel::GUI::LightWidgets::CBitmapLightWidget>();
    ASSERT_NE(image, nullptr) << c.body;
    EXPECT_EQ(image->GetImageGraphics().GetDrawMode(), c.mode) << c.body;
    EXPECT_EQ(image->GetImageGraphics().GetImageSize().width, c.width) << c.body;
    EXPECT_EQ(image->GetImageGraphics().GetImageSize().height, c.height) << c.body;
  }
  log.Clear();
  // A missing picture: one warning, an empty image that still takes its place.
  EXPECT_TRUE(Parse(R"(<IMAGE image="nowhere.png"/>)"));
  // The log was cleared just before, so this one warning belongs to the missing file, and the
  // parse still succeeds.
  EXPECT_EQ(Warnings(), 1);
  ASSERT_NE(Last<Orvel::GUI::LightWidgets::CBitmapLightWidget>(), nullptr);
  EXPECT_EQ(Last<Orvel::GUI::LightWidgets::CBitmapLightWidget>()->GetImageGraphics().GetSize().width, 0);

  ASSERT_TRUE(Parse(R"(<IMAGE_GROUP_BOX image_top_left="tile.png" image_top="tile.png" stretch="true"/>)"
                    R"(<IMAGE_GROUP_BOX image_center="tile.png" width="50" height="40"/>)"));
  // The two boxes of this parse are the last of their type, so the first of the pair is second
  // from the end.
  auto* stretched = Light<CGUIImageGroupBox>(All<CGUIImageGroupBox>().size() - 2);
  auto* sized = Last<CGUIImageGroupBox>();
  ASSERT_NE(stretched, nullptr);
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(stretched->GetDrawer().GetDrawMode(), CImageGraphics::kStretched);
  // Without stretch the parts of the frame are tiled, although this skin asks for no repeat.
  EXPECT_EQ(sized->GetDrawer().GetDrawMode(), CImageGraphics::kTiled);
  EXPECT_EQ(sized->GetSize().width, 50);
  EXPECT_EQ(sized->GetSize().height, 40);
  std::remove((folder + "/tile.png").c_str());
  // The resources manager is shared by the whole process, so the picture is let go here and does
  // not stay for later tests.
  Orvel::GUI::CResourcesManager::GetInstance().Release(true);
}

// ---- hostile skins

TEST_F(SkinElementsTest, HostileNumbersAreBoundedOrDefaulted) {
  ASSERT_TRUE(Parse(R"(<CURVE_GRAPH curve_id="c" sample_rate="nan"/><CURVE_GRAPH curve_id="c" sample_rate="1e9"/>)"
                    R"(<CURVE_GRAPH curve_id="c" sample_rate="-1"/><CURVE_GRAPH curve_id="c" sample_rate="inf"/>)"));
  // What is not finite, nan or inf, falls back to 1; finite numbers are kept as written, even 1e9
  // or -1.
  EXPECT_EQ(Light<CGUICurveViewer>(0)->GetDrawer().GetSampleRate(), 1.0f);
  EXPECT_EQ(Light<CGUICurveViewer>(1)->GetDrawer().GetSampleRate(), 1e9f);
  EXPECT_EQ(Light<CGUICurveViewer>(2)->GetDrawer().GetSampleRate(), -1.0f);
  EXPECT_EQ(Light<CGUICurveViewer>(3)->GetDrawer().GetSampleRate(), 1.0f);

  log.Clear();
  ASSERT_TRUE(
      ParseRequesting(R"(<XY_CURVES_GRAPH x_curve_id="c" y_curve_id="c" id="xy" positions_count="2147483647"/>)",
                      {"xy.positions_count"}));
  auto* xy = Last<CXYCurvesViewer>();
  // The largest int is cut to 65536 and reported with both numbers.
  EXPECT_EQ(xy->GetDrawer().GetPositionsCount(), CXYCurvesGraphics::kMaxPositionsCount);
  EXPECT_EQ(Count("XY_CURVES_GRAPH, 'positions_count' : 2147483647 is out of range, 65536 is used."), 1);
  // The published parameter is a second way to the same count, and it has to meet the same limit.
  Param("xy.positions_count")->SetValue(2147483647.0);
  EXPECT_EQ(xy->GetDrawer().GetPositionsCount(), CXYCurvesGraphics::kMaxPositionsCount);

  log.Clear();
  // Most of these values just have to get through the parse. The unknown element inside the viewer
  // does not make it fail either.
  EXPECT_TRUE(Parse(
      R"(<GRID x_param_info_id="p.info" x_subdiv_count="1000000000" y_subdiv_count="1e9"/>)"
      R"(<CURVE_OVER_TIME_COLOR_MAP curve_id="c" duration_ms="-1"/><CURVE_OVER_TIME_COLOR_MAP curve_id="c" duration_ms="1e12"/>)"
      R"(<VIEW_3D width="1000000000" height="20"><UNKNOWN_THING/><GRID_3D x_param_info_id="p.info" y_param_info_id="p.info" z_param_info_id="p.info" x_zoom="nan"/></VIEW_3D>)"));
  EXPECT_EQ(Count("VIEW_3D, 'width' : 1000000000 is out of range, 32767 is used."), 1);
  ASSERT_NE(View(), nullptr);
  // The limit named in the message is also the size the viewer really gets.
  EXPECT_EQ(View()->GetSize().width, 32767);
  EXPECT_TRUE(StacksEmpty());
}

TEST_F(SkinElementsTest, ObjectsNestedToTheParsersLimitUnwind) {
  std::string body = "<VIEW_3D>";
  // The tags are closed in equal number below, so the text is well formed and the depth of 1100 is
  // what makes the parse fail.
  for (int i = 0; i < 1100; ++i) body += "<GRID_3D>";
  for (int i = 0; i < 1100; ++i) body += "</GRID_3D>";
  body += "</VIEW_3D>";
  EXPECT_FALSE(Parse(body));
  // One message for 1100 levels: the depth is reported once, not again for each level beyond the
  // limit.
  EXPECT_EQ(Count("GRID_3D: elements nested too deep"), 1);
  // The window resets the handler after every parse; nothing the unfinished ends left stays behind.
  factory->ResetState();
  EXPECT_TRUE(StacksEmpty());
}

}  // namespace
}  // namespace OrvelTest
