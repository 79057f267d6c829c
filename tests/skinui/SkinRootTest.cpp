// The skin's root element: what it tells the window, its background and size, its two forms and what it
// publishes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "datamodel/actions/CAction.h"
#include "graphics/resources/CResourcesManager.h"
#include "gui/layout/CWidgetLayoutCell.h"
#include "gui/native/CWidget.h"
#include "tests/images/PngFixtures.h"
#include "tests/skinui/SkinUIFixture.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/CountedCommand.h"

namespace OrvelTest {
namespace {

using namespace Orvel::AppEngine;

// Builds a skin around a given root element and remembers which form the root took. The tests then
// look at the fake window, the fake skin UI and the model to see what the root left there.
class SkinRoot : public SkinUITest {
 protected:
  ~SkinRoot() override {
    for (const std::string& name : mPictures) std::remove((folder + "/" + name).c_str());
    // The resources manager is shared by the whole process, and two tests use the name bg.png, so
    // what it holds is released with the fixture.
    Orvel::GUI::CResourcesManager::GetInstance().Release(true);
  }
  bool ParseRoot(const std::string& attributes, const std::string& body = "") {
    // The form is told by counting: light widgets from earlier parses may still be in the list, so
    // only growth during this parse means the root was light. A test may therefore parse many
    // times and read lightForm after each.
    const size_t before = window.GetFakeSkinUI().GetLightWidgets().size();
    const bool result = Parse("<SKIN " + attributes + ">" + body + "</SKIN>", true);
    lightForm = window.GetFakeSkinUI().GetLightWidgets().size() > before;
    return result;
  }
  Orvel::GUI::CWidgetLayoutCell* RootCell() {
    // Null when nothing has been built or the state's group is of another type, which is why
    // SizedCell checks it first.
    return dynamic_cast<Orvel::GUI::CWidgetLayoutCell*>(Handler().GetState().layoutGroup);
  }
  // The cell the skin's size rules apply to: the root's own in the native form, its light host's otherwise.
  Orvel::Layout::CBaseGroupLayoutCell* SizedCell() {
    auto* root = RootCell();
    if (root == nullptr) return nullptr;
    if (!lightForm) return root;
    return dynamic_cast<Orvel::Layout::CBaseGroupLayoutCell*>(Handler().GetContext().GetCurrentLayoutGroup());
  }
  void Picture(const std::string& name, int width, int height) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.pixel = {10, 200, 10};
    // The size is what matters to the tests; the single colour is arbitrary. The name is recorded
    // only after a successful write, so the destructor removes just the files that were made.
    ASSERT_TRUE(WritePng(folder + "/" + name, spec));
    mPictures.push_back(name);
  }
  ISkinModel& Model() { return window.GetSkinUI().GetSkinModel(); }

  // Describes the latest ParseRoot only, and SizedCell depends on it, so parse before asking for
  // the cell.
  bool lightForm = false;

 private:
  std::vector<std::string> mPictures;
};

TEST_F(SkinRoot, BareRootHasTheDefaults) {
  // 7 is none of the modes the priority texts lead to (0, 1 and 2), so finding it again proves
  // that the parse left the mode alone.
  window.GetSkinUI().SetRefreshMode(7);
  ASSERT_TRUE(ParseRoot(""));
  EXPECT_FALSE(window.showInfo);
  EXPECT_TRUE(window.showWarnings);
  EXPECT_EQ(window.rightClickAction, nullptr);
  EXPECT_EQ(window.engineVersion, "1.9.2");
  EXPECT_EQ(window.name, "");
  EXPECT_EQ(window.GetSkinUI().GetRefreshMode(), 7) << "no priority given: unchanged";
  EXPECT_TRUE(lightForm) << "the light form draws the background";
  auto* sized = SizedCell();
  ASSERT_NE(sized, nullptr);
  EXPECT_TRUE(sized->IsAutoWidth());
  EXPECT_TRUE(sized->IsAutoHeight());
  EXPECT_FLOAT_EQ(window.GetOpacity(), 1.0f);
  EXPECT_TRUE(RootCell()->IsLayoutEnabled()) << "switched on by the build pass";
}

// The flags take "true" and "false" only: "yes" and "no" leave the defaults, info off and warnings
// on. The priority is case sensitive: "high" gives 2, while "High" is not recognised and gives 0,
// which differs from leaving the attribute out.
TEST_F(SkinRoot, TextsFlagsAndPriority) {
  struct Case {
    std::string attributes;
    bool info, warnings;
    int mode;
  } cases[] = {
      {"show_info=\"true\" show_warnings=\"false\" refresh_priority=\"normal\"", true, false, 1},
      {"show_info=\"yes\" show_warnings=\"no\" refresh_priority=\"high\"", false, true, 2},
      {"refresh_priority=\"High\"", false, true, 0},
  };
  for (const Case& c : cases) {
    // Set again for each case, so that a mode left over from the case before cannot pass for a
    // result.
    window.GetSkinUI().SetRefreshMode(7);
    ASSERT_TRUE(ParseRoot(c.attributes)) << c.attributes;
    EXPECT_EQ(window.showInfo, c.info) << c.attributes;
    EXPECT_EQ(window.showWarnings, c.warnings) << c.attributes;
    EXPECT_EQ(window.GetSkinUI().GetRefreshMode(), c.mode) << c.attributes;
  }
  ASSERT_TRUE(ParseRoot("name=\"N\" author=\"A\" comment=\"C\" language_version=\"1.1\""));
  EXPECT_EQ(window.name + window.author + window.comment + window.languageVersion, "NAC1.1");
}

// Numbers and percents are clamped to the range 0 to 1: "150%" is 1.5 and becomes 1, "-2" and
// "-inf" become 0. Text without a usable number, such as "abc", "%", "nan" or nothing, gives full
// opacity.
TEST_F(SkinRoot, OpacityIsANumberOrAPercentWithinOne) {
  struct Case {
    const char* text;
    float opacity;
  } cases[] = {{"50%", 0.5f}, {"150%", 1},     {"-2", 0}, {"nan", 1}, {"%", 1},
               {"abc", 1},    {"0.25", 0.25f}, {"", 1},   {"-inf", 0}};
  // The parameter is published on request, so the request has to come before the parse that should
  // create it.
  Handler().GetModelFactory().GetExposure().Request("window.opacity");
  for (const Case& c : cases) {
    ASSERT_TRUE(ParseRoot(std::string("window.opacity=\"") + c.text + "\"")) << c.text;
    EXPECT_FLOAT_EQ(window.GetOpacity(), c.opacity) << c.text;
    const auto* published = FindSkinModelObject<SkinObject::Param>(&Model().GetObjects(), "window.opacity", false);
    ASSERT_NE(published, nullptr) << c.text;
    EXPECT_FLOAT_EQ(static_cast<float>(published->GetValue()), c.opacity) << c.text;
    EXPECT_STREQ(published->GetInfo().GetName(), "Window Opacity");
    // The model is emptied after each case, so the next lookup finds the parameter published by
    // its own parse.
    window.GetFakeSkinUI().GetModel().Disconnect();
    window.GetFakeSkinUI().GetModel().Clear();
  }
  EXPECT_EQ(FindSkinModelObject<SkinObject::ConstParam>(&Model().GetObjects(), "window.loaded", false), nullptr);

  Handler().GetModelFactory().GetExposure().Request("window.loaded");
  ASSERT_TRUE(ParseRoot(""));
  const auto* loaded = FindSkinModelObject<SkinObject::ConstParam>(&Model().GetObjects(), "window.loaded", false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->GetInfo().GetName(), "Window Loaded");
  EXPECT_EQ(loaded->GetValue(), 0) << "the stand-in window never opens";
  // The same id is found as a ConstParam but not as a Param: the object's type is what keeps a
  // skin from writing to it.
  EXPECT_EQ(FindSkinModelObject<SkinObject::Param>(&Model().GetObjects(), "window.loaded", false), nullptr)
      << "read-only";
  window.GetFakeSkinUI().GetModel().Disconnect();
}

// Either light_mode "false" or system_widget "true" is enough for the native form. A negative or
// unreadable size counts as not given and stays automatic, and a size that is too large is cut to
// 32767 with a warning.
TEST_F(SkinRoot, FormsAndSizes) {
  struct Case {
    std::string attributes;
    bool light, autoWidth, autoHeight;
    int width;
  } cases[] = {
      {"light_mode=\"false\" system_widget=\"true\"", false, true, true, 0},
      {"system_widget=\"true\" width=\"300\"", false, false, true, 300},
      {"light_mode=\"true\" height=\"-5\" width=\"abc\"", true, true, true, 0},
      {"light_mode=\"false\" width=\"100000\"", false, false, true, 32767},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ParseRoot(c.attributes)) << c.attributes;
    EXPECT_EQ(lightForm, c.light) << c.attributes;
    auto* sized = SizedCell();
    ASSERT_NE(sized, nullptr) << c.attributes;
    EXPECT_EQ(sized->IsAutoWidth(), c.autoWidth) << c.attributes;
    EXPECT_EQ(sized->IsAutoHeight(), c.autoHeight) << c.attributes;
    // The fixed width means something only when the width is not automatic.
    if (!c.autoWidth) {
      EXPECT_EQ(sized->GetFixedSize().width, c.width) << c.attributes;
    }
  }
  // The log is not cleared between the cases, so a count of one also shows that the other three
  // did not warn.
  EXPECT_EQ(Count("SKIN, 'width' is larger than 32767: 32767 is used."), 1);
}

TEST_F(SkinRoot, ATiledBackgroundLeavesTheWidthFlexible) {
  Picture("bg.png", 64, 32);
  ASSERT_TRUE(ParseRoot("light_mode=\"false\" background_image=\"bg.png\" repeat=\"true\""));
  EXPECT_TRUE(SizedCell()->IsAutoWidth());
  // The same picture without repeat: its 64 pixels now fix the width.
  ASSERT_TRUE(ParseRoot("light_mode=\"false\" background_image=\"bg.png\""));
  EXPECT_FALSE(SizedCell()->IsAutoWidth());
  EXPECT_EQ(SizedCell()->GetFixedSize().width, 64);
  // Cleared so that the count below covers only the parse with the missing picture.
  log.Clear();
  ASSERT_TRUE(ParseRoot("light_mode=\"false\" background_image=\"missing.png\""));
  EXPECT_TRUE(SizedCell()->IsAutoWidth()) << "no picture: the colour, which fills any size";
  int warned = 0;
  for (const std::string& text : Texts()) warned += text.find("missing.png") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warned, 1) << "one warning naming the file";
}

TEST_F(SkinRoot, ABackgroundImageSizesTheRootUnlessItIsTiled) {
  Picture("bg.png", 64, 32);
  const struct {
    const char* draw;
    bool flexible;
  } cases[] = {
      {"", false},
      {"repeat=\"true\"", true},
      {"stretch=\"true\"", false},
      {"repeat=\"true\" stretch=\"true\"", false},  // stretched, not tiled
  };
  for (const char* form : {"", "light_mode=\"false\""}) {
    for (const auto& c : cases) {
      const std::string attributes = std::string(form) + " background_image=\"bg.png\" " + c.draw;
      // The fake UI keeps native widgets from earlier parses, so the count before this parse is
      // the index of the first widget it adds, which in the light form is the root's host.
      const std::size_t natives = window.GetFakeSkinUI().nativeWidgets.size();
      ASSERT_TRUE(ParseRoot(attributes)) << attributes;
      if (lightForm) {
        // The light host's cell holds the size; the layout gives it to the host.
        ASSERT_GT(window.GetFakeSkinUI().nativeWidgets.size(), natives);
        auto* host = dynamic_cast<Orvel::GUI::CWidget*>(window.GetFakeSkinUI().nativeWidgets[natives]);
        ASSERT_NE(host, nullptr);
        if (!c.flexible) {
          EXPECT_EQ(host->GetSize(), Orvel::Core::C2DSize(64, 32)) << attributes;
        }
        continue;
      }
      auto* sized = SizedCell();
      ASSERT_NE(sized, nullptr) << attributes;
      EXPECT_EQ(sized->IsAutoWidth(), c.flexible) << attributes;
      EXPECT_EQ(sized->IsAutoHeight(), c.flexible) << attributes;
      if (!c.flexible) {
        EXPECT_EQ(sized->GetFixedSize(), Orvel::Core::C2DSize(64, 32)) << attributes;
      }
    }
  }
}

// In both forms the root is a widget: the common attributes reach it and its properties are published under
// its id, so the skin can refer to them.
TEST_F(SkinRoot, TheRootTakesTheCommonWidgetAttributesAndPublishesItsProperties) {
  const struct {
    const char* form;
    bool light;
  } cases[] = {{"", true}, {"light_mode=\"false\"", false}, {"system_widget=\"true\"", false}};
  int n = 0;
  for (const auto& c : cases) {
    // A new id for each case: the model is only disconnected at the end of a round, not cleared,
    // and a parameter left by an earlier root must not answer for this one.
    const std::string id = "panel" + std::to_string(n++);
    // Focus and opacity are requested by name here, while mouse_over is asked for by the
    // PARAM_TEXT inside the skin. The test covers both ways of getting a property published.
    Handler().GetModelFactory().GetExposure().Request((id + ".focus").c_str());
    Handler().GetModelFactory().GetExposure().Request((id + ".opacity").c_str());
    const std::size_t natives = window.GetFakeSkinUI().nativeWidgets.size();
    log.Clear();
    ASSERT_TRUE(ParseRoot(
        std::string(c.form) + " id=\"" + id + "\" visible=\"false\" auto_focus=\"true\" offscreen_type=\"none\"",
        "<PARAM_TEXT param_id=\"" + id + ".mouse_over\"/>"))
        << c.form << ::testing::PrintToString(Texts());
    EXPECT_EQ(lightForm, c.light) << c.form;
    // In the native form the skin window itself is the root widget; in the light form it is the
    // host made for the light root, so the attributes are checked there.
    Orvel::GUI::CWidget* root = &window;
    if (c.light) {
      ASSERT_GT(window.GetFakeSkinUI().nativeWidgets.size(), natives);
      root = dynamic_cast<Orvel::GUI::CWidget*>(window.GetFakeSkinUI().nativeWidgets[natives]);
      ASSERT_NE(root, nullptr);
    }
    EXPECT_FALSE(root->IsVisible()) << c.form;
    EXPECT_TRUE(root->IsFocusOnMouseOver()) << c.form;
    EXPECT_EQ(root->GetBufferMode(), 0) << c.form;

    const auto& objects = Model().GetObjects();
    const auto* over = FindSkinModelObject<SkinObject::ConstParam>(&objects, (id + ".mouse_over").c_str(), false);
    ASSERT_NE(over, nullptr) << c.form;
    EXPECT_EQ(over->GetValue(), 0) << c.form;
    EXPECT_NE(FindSkinModelObject<SkinObject::Param>(&objects, (id + ".focus").c_str(), false), nullptr) << c.form;
    auto* opacity = FindSkinModelObject<SkinObject::Param>(&objects, (id + ".opacity").c_str(), false);
    ASSERT_NE(opacity, nullptr) << c.form;
    // Writing to the parameter has to reach the widget, which shows that the published property is
    // connected and not just a copy.
    opacity->SetValue(0.25);
    EXPECT_FLOAT_EQ(root->GetOpacity(), 0.25f) << c.form;
    // In the native form visible="false" hid the window that all the cases share, so it is shown
    // again for the next one.
    window.Show(true);
    window.GetFakeSkinUI().GetModel().Disconnect();
  }
}

TEST_F(SkinRoot, RightClickActionIsBoundAtLinkAndDroppedOnDisconnect) {
  int runs = 0, deleted = 0;
  Orvel::DataModel::Objects::CAction menu(new CCountedCommand(&runs, &deleted), 1);
  window.GetFakeSkinUI().GetModel().AddAction("menu", static_cast<Orvel::DataModel::Objects::IConstAction*>(&menu), 0);
  ASSERT_TRUE(ParseRoot("right_click_action=\"menu\""));
  EXPECT_EQ(window.rightClickAction, &menu);
  window.GetFakeSkinUI().Disconnect();
  EXPECT_EQ(window.rightClickAction, nullptr);

  // An empty name is not the same as no attribute: it binds the model's "not found" action, where
  // a bare root leaves null.
  ASSERT_TRUE(ParseRoot("right_click_action=\"\""));
  EXPECT_EQ(window.rightClickAction, &Model().GetActionNotFound());
  window.GetFakeSkinUI().Disconnect();
  EXPECT_EQ(window.rightClickAction, nullptr);

  // An unknown name is reported once and binds nothing. The parse result is left unchecked here.
  ParseRoot("right_click_action=\"ghost\"");
  EXPECT_EQ(Count("ghost: Unknown identifier (object does not exist)."), 1);
  EXPECT_EQ(window.rightClickAction, nullptr);
  // The action is a local of this test while the model belongs to the fixture, so the model has to
  // let go of it before the test returns.
  window.GetFakeSkinUI().GetModel().Clear();
}

// Elements inside the root are placed in its cell, in the root's light container.
TEST_F(SkinRoot, ChildrenBuildUnderTheRoot) {
  ASSERT_TRUE(ParseRoot("width=\"200\"", "<ROW width=\"50%\"/><COLUMN/>"));
  // Zero means that each element opened during the parse was closed again, so nothing is left to
  // catch the next skin's elements.
  EXPECT_EQ(StackDepth(), 0);
  ASSERT_TRUE(ParseRoot("", "<ROW><ROW><COLUMN/></ROW></ROW>"));
  EXPECT_EQ(StackDepth(), 0);
}

// The limit lies at 1024 levels: 1000 rows must parse and 1100 must be refused cleanly, not
// overflow the stack.
TEST_F(SkinRoot, RowsNestedToTheParsersLimitAndBeyond) {
  for (const int depth : {1000, 1100}) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      open += "<ROW margin=\"1\">";
      close += "</ROW>";
    }
    const bool parsed = ParseRoot("", open + "<COLUMN/>" + close);
    EXPECT_EQ(parsed, depth < 1024) << depth;
    // A refused parse stops halfway, with rows still open, so the state is reset before the depth
    // is checked.
    factory->ResetState();
    EXPECT_EQ(StackDepth(), 0) << depth;
  }
}

// Sibling rows cost the same each: ten times as many take about ten times the allocations and memory.
TEST_F(SkinRoot, SiblingRowsCostLinearly) {
  struct Cost {
    std::size_t allocations, peak;
  };
  auto measure = [&](int count) {
    std::string body;
    for (int i = 0; i < count; ++i) body += "<ROW width=\"2\" height=\"2\"/>";
    // The text is built, written and the factory reset before the scope opens, so that only the
    // parse itself is counted.
    const std::string path = Write("<SKIN>" + body + "</SKIN>", true);
    factory->ResetState();
    AllocScope scope;
    EXPECT_TRUE(factory->Parse(path.c_str()));
    return Cost{scope.Allocations(), scope.PeakLiveBytes()};
  };
  const Cost small = measure(1000);
  const Cost large = measure(10000);
  // Ten times the rows may cost up to twelve times as much, which leaves room for fixed costs and
  // growing containers. Quadratic growth would come near a hundred times and fail.
  EXPECT_LT(large.allocations, small.allocations * 12);
  EXPECT_LT(large.peak, small.peak * 12);
  EXPECT_GT(large.allocations, small.allocations * 8) << "each row is built";
}

}  // namespace
}  // namespace OrvelTest
