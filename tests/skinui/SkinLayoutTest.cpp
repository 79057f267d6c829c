// Layout elements and the cells of widgets: what each reads, where it places its cell and what it publishes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "core/attributes/CNamedAttributes.h"
#include "datamodel/objects/IParamValueToText.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "gui/layout/CGroupLayoutCell.h"
#include "gui/layout/CLayoutOptions.h"
#include "gui/layout/CTableLayoutCell.h"
#include "gui/light/CLightWidgetLayoutCell.h"
#include "gui/light/CLightWidgets.h"
#include "tests/skinui/SkinUIFixture.h"

namespace OrvelTest {
namespace {

using namespace Orvel::AppEngine;
using namespace Orvel::Layout;  // NOLINT(google-build-using-namespace): a test file
using Orvel::Containers::CNamedAttributes;
using Orvel::Core::C2DSize;

// Calls the skin's elements handler directly, with attribute lists built by LayoutAttrs in place
// of parsed skin text. The fixture makes a root row the current layout group; a group or widget
// cell started by a test is then the current one until its End call or PopElementStyle. A table
// row is the exception, as it goes into the open table without becoming a group. Published values
// are looked up by name in the skin model, and the tests request those names before they start the
// element. The model disconnects before the cells behind its published values are removed.
CNamedAttributes LayoutAttrs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CNamedAttributes attributes;
  for (const auto& [name, value] : pairs) attributes.SetValue(name, value);
  return attributes;
}

// The handler working under a root row of 400 x 300, as a skin's root would give it.
class SkinLayout : public SkinUITest {
 protected:
  SkinLayout() {
    // With automatic sizes off, the root keeps its 400 x 300 whatever a test places in it, so the
    // results depend only on the attributes under test.
    root.SetAutoWidth(false);
    root.SetAutoHeight(false);
    top.AddCell(&root, CLayoutOptions(), 0);
    CSkinUIElementsHandler::CHandlerState state = CSkinUIElementsHandler::CHandlerState::MakeDefault();
    state.layoutGroup = &top;
    // The restored state names top as its layout group; pushing root afterwards makes root the
    // group that the tests' elements go into.
    Handler().RestoreState(state);
    // Under the state's root, which would register every cell placed in it with the skin.
    Handler().GetContext().PushLayoutGroup(&root);
  }
  ~SkinLayout() override {
    // The published wrappers let go of their cells before the cells go.
    window.GetFakeSkinUI().GetModel().Disconnect();
    // The handler still has root as its current group, so it is cleared before root is emptied.
    // Root then leaves top explicitly: it is declared after top and therefore destroyed first, and
    // top must not be left holding it.
    Handler().Clear();
    root.RemoveAllCells();
    top.RemoveCell(&root, false);
  }
  // Gives null when the current group is of another type than Cell, so a test that asks for a
  // derived type checks the pointer before using it.
  template <class Cell = CBaseGroupLayoutCell>
  Cell* Current() {
    return dynamic_cast<Cell*>(Handler().GetContext().GetCurrentLayoutGroup());
  }
  // Finds the read-only side of a published value. Null means that nothing was published under the
  // name, which a test may also expect.
  SkinObject::ConstParam* Published(const char* name) {
    return FindSkinModelObject<SkinObject::ConstParam>(&window.GetSkinUI().GetSkinModel().GetObjects(), name, false);
  }
  // Tells the model that the skin refers to this name. Call it before the element is started,
  // since a value nobody asked for is not published.
  void Request(const char* name) { window.GetSkinUI().GetSkinModel().GetExposure().Request(name); }
  // Sizes shared between cells, such as a 50% width, are read only after this call has laid out
  // the whole tree from top.
  void Lay() {
    top.EnableLayout(true);
    top.SetPosition({0, 0});
  }
  int Depth() { return StackDepth(); }

  CGroupLayoutCell top{400, 300, 0, 0, 0, kRow};
  CGroupLayoutCell root{400, 300, 0, 0, 0, kRow};
};

// Alignment is held as 0, 1 or 2: left, centre, right across and top, centre, bottom down. A ratio
// of -1 means none was given, and a flex of 0 is the default.
TEST_F(SkinLayout, OptionsReadAlignmentPositionRatiosAndFlex) {
  struct Case {
    CNamedAttributes attributes;
    int hAlign, vAlign;
    float width, height, flex;
  };
  // Names match by exact case, so "Top" stays centred at 1. Only a value with a percent sign is a
  // ratio: "12.5%" gives 0.125, while "50" leaves -1. Text that is no number, "nan" included,
  // leaves the default for ratios and flex alike.
  const Case cases[] = {
      {LayoutAttrs({}), 1, 1, -1, -1, 0},
      {LayoutAttrs({{"h_align", "left"}, {"v_align", "bottom"}, {"flex", "2.5"}}), 0, 2, -1, -1, 2.5f},
      {LayoutAttrs({{"h_align", "right"}, {"v_align", "top"}}), 2, 0, -1, -1, 0},
      {LayoutAttrs({{"h_align", "middle"}, {"v_align", "Top"}, {"flex", "nan"}}), 1, 1, -1, -1, 0},
      {LayoutAttrs({{"h_align", "center"}, {"width", "50%"}, {"height", "50"}}), 1, 1, 0.5f, -1, 0},
      {LayoutAttrs({{"width", "%"}, {"height", "abc%"}, {"flex", "abc"}}), 1, 1, -1, -1, 0},
      {LayoutAttrs({{"width", "12.5%"}, {"height", "nan%"}}), 1, 1, 0.125f, -1, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CLayoutOptions options;
    // The call succeeds even when a value cannot be read; the bad value only leaves its own option
    // at the default.
    EXPECT_TRUE(Handler().ApplyLayoutOptionsAttributes(options, cases[i].attributes)) << i;
    EXPECT_EQ(options.GetHAlign(), cases[i].hAlign) << i;
    EXPECT_EQ(options.GetVAlign(), cases[i].vAlign) << i;
    EXPECT_FLOAT_EQ(options.GetWidth(), cases[i].width) << i;
    EXPECT_FLOAT_EQ(options.GetHeight(), cases[i].height) << i;
    EXPECT_FLOAT_EQ(options.GetFlex(), cases[i].flex) << i;
  }
  CLayoutOptions positioned;
  // Unlike a ratio, a position that cannot be read comes out as 0 and not as -1.
  Handler().ApplyLayoutOptionsAttributes(positioned, LayoutAttrs({{"h_position", "7"}, {"v_position", "abc"}}));
  EXPECT_TRUE(positioned.IsHPositionSet());
  EXPECT_EQ(positioned.GetHPosition(), 7);
  EXPECT_EQ(positioned.GetVPosition(), 0);
}

TEST_F(SkinLayout, GroupsTakeTheirTypeSizeAndMargins) {
  struct Case {
    const char* element;
    CNamedAttributes attributes;
    int type;
    bool autoWidth, autoHeight;
    int width, hMargin, vMargin;
  };
  // A general margin sets both directions and a specific one overrides it: margin 4 with h_margin
  // 0 gives 0 and 4. Widths of -5 or "abc" leave the size automatic. 100000 is cut to 32767, but
  // "1e9" is read as the whole number 1, because reading stops at the "e".
  const Case cases[] = {
      {"ROW", LayoutAttrs({{"width", "200"}}), kRow, false, true, 200, 0, 0},
      {"COLUMN", LayoutAttrs({{"height", "30"}, {"margin", "4"}, {"h_margin", "0"}}), kColumn, true, false, -1, 0, 4},
      {"LAYER_STACK", LayoutAttrs({{"width", "-5"}, {"height", "abc"}}), kStack, true, true, -1, 0, 0},
      {"CELL", LayoutAttrs({}), kColumn, true, true, -1, 0, 0},
      {"CELL", LayoutAttrs({{"layout_type", "row"}}), kRow, true, true, -1, 0, 0},
      {"CELL", LayoutAttrs({{"layout_type", "Row"}}), kColumn, true, true, -1, 0, 0},
      {"CELL", LayoutAttrs({{"layout_type", "layer_stack"}, {"width", "100000"}}), kStack, false, true, 32767, 0, 0},
      {"ROW", LayoutAttrs({{"width", "1e9"}}), kRow, false, true, 1, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string element = c.element;
    bool started = false;
    if (element == "ROW") started = Handler().StartRow(c.attributes);
    if (element == "COLUMN") started = Handler().StartColumn(c.attributes);
    if (element == "LAYER_STACK") started = Handler().StartLayerStack(c.attributes);
    if (element == "CELL") started = Handler().StartCell(c.attributes);
    EXPECT_TRUE(started) << c.element;
    auto* group = Current<CGroupLayoutCell>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetLayoutType(), c.type) << c.element;
    EXPECT_EQ(group->IsAutoWidth(), c.autoWidth) << c.element;
    EXPECT_EQ(group->IsAutoHeight(), c.autoHeight) << c.element;
    // An automatic group has no fixed width to compare, so the -1 in those cases is only a filler.
    if (!c.autoWidth) {
      EXPECT_EQ(group->GetFixedSize().width, c.width) << c.element;
    }
    EXPECT_EQ(group->GetHMargin(), c.hMargin) << c.element;
    EXPECT_EQ(group->GetVMargin(), c.vMargin) << c.element;
    // Ending the element makes root current again, so each case starts from the same level.
    Handler().EndLayoutElement();
    EXPECT_EQ(Handler().GetContext().GetCurrentLayoutGroup(), &root);
  }
  // Exactly one case is cut to the limit, the 100000. The "1e9" case was read as 1 and so must not
  // add a second warning.
  int warned = 0;
  for (const std::string& text : Texts())
    warned += text.find("'width' is larger than 32767: 32767 is used.") != std::string::npos;
  EXPECT_EQ(warned, 1);
}

// A row 200 wide takes its height from its content; a 50% child takes half of it, a "50" child keeps its own.
TEST_F(SkinLayout, RatiosShareTheRowAndSizesDoNot) {
  ASSERT_TRUE(Handler().StartRow(LayoutAttrs({{"width", "200"}})));
  // The pointer is taken while the row is current, because ending the element makes its parent
  // current again. The cell itself stays in the tree.
  auto* row = Current();
  ASSERT_TRUE(Handler().StartColumn(LayoutAttrs({{"width", "50%"}, {"height", "20"}})));
  auto* half = Current();
  Handler().EndLayoutElement();
  ASSERT_TRUE(Handler().StartColumn(LayoutAttrs({{"width", "50"}, {"height", "35"}})));
  auto* fixed = Current();
  Handler().EndLayoutElement();
  Handler().EndLayoutElement();
  Lay();
  EXPECT_EQ(row->GetSize().width, 200);
  // The height is that of the taller child, 35 against 20.
  EXPECT_EQ(row->GetSize().height, 35);
  EXPECT_EQ(half->GetSize().width, 100);
  EXPECT_EQ(fixed->GetSize().width, 50);
}

TEST_F(SkinLayout, TableRowsNeedATableAndReadRatioOrHeight) {
  const int depth = Depth();
  // A row outside a table is refused with a message. Its end call still comes, and it must not pop
  // anything that the failed start did not push.
  EXPECT_FALSE(Handler().StartTableRow(LayoutAttrs({})));
  EXPECT_EQ(Count("Cannot TABLE_ROW element outside a TABLE element."), 1);
  Handler().EndTableRow();
  EXPECT_EQ(Depth(), depth);

  ASSERT_TRUE(Handler().StartTable(LayoutAttrs({{"spacing", "3"}, {"v_spacing", "5"}})));
  auto* table = Current<CTableLayoutCell>();
  ASSERT_NE(table, nullptr);
  // A ratio or height of -1 means that it was not given. "30%" fills only the ratio, "40" only the
  // fixed height, and "abc" neither.
  struct Case {
    CNamedAttributes attributes;
    float ratio;
    int height;
    float flex;
  };
  const Case cases[] = {
      {LayoutAttrs({{"height", "30%"}}), 0.3f, -1, 0},
      {LayoutAttrs({{"height", "40"}, {"flex", "1"}}), -1, 40, 1},
      {LayoutAttrs({{"height", "abc"}}), -1, -1, 0},
      {LayoutAttrs({}), -1, -1, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Handler().StartTableRow(c.attributes));
    // The row just started is the one after which the table would insert next, which is how the
    // test reaches it without its being a current group.
    auto* row = dynamic_cast<CTableLayoutCell::CRow*>(table->GetInsertAfterRow());
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->values.heightRatio, c.ratio);
    EXPECT_EQ(row->values.fixedHeight, c.height);
    EXPECT_FLOAT_EQ(row->values.flex, c.flex);
    Handler().EndTableRow();
    EXPECT_EQ(Handler().GetContext().GetCurrentLayoutGroup(), table) << "a row is no group";
  }
  EXPECT_EQ(table->GetRowCount(), 4);
  Handler().EndTable();
  EXPECT_EQ(Depth(), depth);
}

TEST_F(SkinLayout, IdentifiedGroupsPublishWhatTheSkinAsksFor) {
  for (const char* name : {"g.spacing", "g.internal_h_align", "g.flex", "g.width", "g.display", "t.h_margin"})
    Request(name);
  // The id joins with the attribute's name to form the published name, so spacing of "g" is found
  // as "g.spacing".
  ASSERT_TRUE(Handler().StartRow(LayoutAttrs({{"id", "g"}, {"spacing", "6"}, {"flex", "3"}, {"display", "false"}})));
  auto* group = Current<CGroupLayoutCell>();
  Handler().EndLayoutElement();
  ASSERT_TRUE(Handler().StartTable(LayoutAttrs({{"id", "t"}, {"min_h_margin", "-7"}})));
  Handler().EndTable();

  const auto* spacing = Published("g.spacing");
  ASSERT_NE(spacing, nullptr);
  EXPECT_EQ(spacing->GetValue(), 6);
  // With no limits in the attributes, the published spacing ranges from -100 to 100. The table
  // below sets min_h_margin, which replaces the lower end of its own range with -7.
  EXPECT_EQ(spacing->GetInfo().GetMin(), -100);
  EXPECT_EQ(spacing->GetInfo().GetMax(), 100);
  const auto* align = Published("g.internal_h_align");
  ASSERT_NE(align, nullptr);
  EXPECT_STREQ(align->GetInfo().GetName(), "Internal H-Align");
  ASSERT_NE(Published("g.flex"), nullptr);
  EXPECT_EQ(Published("g.flex")->GetValue(), 3);
  ASSERT_NE(Published("g.display"), nullptr);
  EXPECT_EQ(Published("g.display")->GetValue(), 0);
  EXPECT_FALSE(group->GetDisplay());
  ASSERT_NE(Published("t.h_margin"), nullptr);
  EXPECT_EQ(Published("t.h_margin")->GetInfo().GetMin(), -7);
  EXPECT_EQ(Published("g.v_margin"), nullptr) << "only what was asked for";
}

// Gives the cell tests a real widget to hold without building one from a skin element.
class CPlainLightWidget : public Orvel::GUI::LightWidgets::CGraphicsLightWidget {
 public:
  CPlainLightWidget() : CGraphicsLightWidget(new Orvel::Graphics::CColorDrawer({1, 2, 3}, true), 1) {}
};

TEST_F(SkinLayout, WidgetCellsTakeLayoutMarginsAndTheSkinsSize) {
  struct Case {
    CNamedAttributes attributes;
    bool autoWidth, autoHeight, applySize;
    int type, hMargin, vMargin;
    bool sized;
  };
  // The size is applied only if applySize is set and at least one direction is not automatic. The
  // first case is automatic both ways and the last has applySize off, so neither is 30 x 40; the
  // third, automatic in width or height but not both, still is.
  const Case cases[] = {
      {LayoutAttrs({{"layout_type", "Row"}}), true, true, true, kColumn, 0, 0, false},
      {LayoutAttrs({{"layout_type", "row"}, {"margin", "4"}, {"h_margin", "0"}}), false, false, true, kRow, 0, 4, true},
      {LayoutAttrs({{"layout_type", "layer_stack"}}), false, true, true, kStack, 0, 0, true},
      {LayoutAttrs({}), false, false, false, kColumn, 0, 0, false},
  };
  for (const Case& c : cases) {
    CPlainLightWidget widget;
    auto* cell = Handler().CreateLightWidgetLayoutCell(&widget, c.attributes, C2DSize(30, 40), c.autoWidth,
                                                       c.autoHeight, c.applySize);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Handler().GetContext().GetCurrentLayoutGroup(), cell) << "pushed for the nested elements";
    EXPECT_EQ(cell->GetLayoutType(), c.type);
    EXPECT_EQ(cell->GetHMargin(), c.hMargin);
    EXPECT_EQ(cell->GetVMargin(), c.vMargin);
    EXPECT_EQ(cell->IsAutoWidth(), c.autoWidth);
    EXPECT_EQ(cell->GetFixedSize() == C2DSize(30, 40), c.sized);
    // The widget lives for one round of the loop, so its cell is popped and removed from root
    // before the widget is destroyed.
    Handler().PopElementStyle();
    root.RemoveAllCells();
  }
}

TEST_F(SkinLayout, VisibleOfAWidgetCellHidesIt) {
  Request("w.visible");
  CPlainLightWidget widget;
  auto* cell =
      Handler().CreateLightWidgetLayoutCell(&widget, LayoutAttrs({{"id", "w"}}), C2DSize(10, 10), true, true, true);
  ASSERT_NE(cell, nullptr);
  // Looked up as a writable parameter, since the test changes it: writing 0 must hide the cell,
  // and reading must then give the cell's new state.
  auto* visible =
      FindSkinModelObject<SkinObject::Param>(&window.GetSkinUI().GetSkinModel().GetObjects(), "w.visible", false);
  ASSERT_NE(visible, nullptr);
  EXPECT_EQ(visible->GetValue(), 1);
  visible->SetValue(0);
  EXPECT_FALSE(cell->IsVisible());
  EXPECT_EQ(visible->GetValue(), 0);
  const auto* text = visible->GetInfo().GetValueToText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Orvel::DataModel::Objects::ValueToString(*text, 0), "Hide");
  Handler().PopElementStyle();
  // The widget is a local and is gone before the fixture's destructor runs, so the same teardown
  // is done here first: the published value lets go of the cell, then the cell is removed.
  window.GetFakeSkinUI().GetModel().Disconnect();
  root.RemoveAllCells();
}

}  // namespace
}  // namespace OrvelTest
