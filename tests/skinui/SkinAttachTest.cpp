// Where widgets go (light container or a native view of their own), the attributes every widget shares, and
// their published pointer, focus and opacity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "core/attributes/CNamedAttributes.h"
#include "datamodel/objects/CCaptureParam.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "gui/light/CLightWidget.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "tests/skinui/SkinAttrFixture.h"

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CSkinAttributeBuilder;
using Orvel::Containers::CNamedAttributes;

// Takes a vector so that the case tables below can store their pairs and turn them into attributes
// later.
CNamedAttributes Named(const std::vector<std::pair<const char*, const char*>>& pairs) {
  CNamedAttributes attributes;
  for (const auto& [name, value] : pairs) attributes.SetValue(name, value);
  return attributes;
}

class CBareLight : public Orvel::GUI::CLightWidget {
 public:
  // The drawing is a member, so the returned pointer is valid only as long as the widget.
  Orvel::Graphics::I2DGraphics* GetGraphics() override { return &mFill; }

 private:
  Orvel::Graphics::CColorDrawer mFill{Orvel::Graphics::CRGBColor{40, 40, 40}, true};
};

class SkinAttachTest : public SkinAttrTest {
 protected:
  // The member initialiser has already made the container when this body runs. The skin takes it
  // over, so the fixture does not delete it.
  SkinAttachTest() { window.GetFakeSkinUI().AddLightWidget(container); }

  // Attaches a new widget as a builder would, and ends its element at once.
  bool Attach(const CNamedAttributes& attributes, bool control, Orvel::GUI::ILightWidget*& widget) {
    widget = new CBareLight;
    Handler().PushTextStyle(attributes);
    const bool result = Handler().AttachWidget(widget, attributes, control, {30, 20}, false, false, true);
    // The parent has to be read here, between attaching and ending the element, because ending it
    // restores the previous one.
    attached = Handler().GetContext().GetCurrentLightParent();
    Handler().EndWidgetElement();
    return result;
  }

  CBareLight* container = new CBareLight;  // the skin's
  Orvel::GUI::ILightWidget* attached = nullptr;
};

TEST_F(SkinAttachTest, LightModeSkinsKeepWidgetsLightUnlessTheyAskForASystemWidget) {
  struct Case {
    bool lightMode;
    bool withContainer;
    const char* systemWidget;
    bool wantLight;
  };
  // A widget stays light only if the skin is in light mode, a light container is open and
  // system_widget is not exactly "true". "True" with a capital does not count, so the second case
  // is native and the third is light.
  const Case cases[] = {
      {true, true, nullptr, true},   {true, true, "true", false},   {true, true, "True", true},
      {false, true, nullptr, false}, {true, false, nullptr, false},
  };
  for (const Case& c : cases) {
    Handler().GetState().lightMode = c.lightMode;
    if (c.withContainer) Handler().GetContext().PushContainer(nullptr, container);
    // The list of native widgets keeps growing over the cases, so each one compares with the size
    // it found.
    const size_t natives = window.GetFakeSkinUI().nativeWidgets.size();
    CNamedAttributes attributes = Named({});
    if (c.systemWidget != nullptr) attributes.SetValue("system_widget", c.systemWidget);
    Orvel::GUI::ILightWidget* widget = nullptr;
    EXPECT_TRUE(Attach(attributes, true, widget));
    if (c.withContainer) Handler().PopContainer();
    // Zero shows that the text style, the widget's own entry and the container were each taken off
    // again.
    EXPECT_EQ(StackDepth(), 0);
    if (c.wantLight) {
      EXPECT_EQ(widget->GetParent(), container);
      EXPECT_EQ(attached, widget) << "the container of nested elements";
      EXPECT_EQ(window.GetFakeSkinUI().GetLightWidgets().back().get(), widget);
      EXPECT_EQ(window.GetFakeSkinUI().nativeWidgets.size(), natives);
    } else {
      // Must stop the test on failure, since the next line takes the last entry to be the widget
      // just added.
      ASSERT_EQ(window.GetFakeSkinUI().nativeWidgets.size(), natives + 1);
      auto* adapter = dynamic_cast<Orvel::GUI::CLightWidgetAdapter*>(window.GetFakeSkinUI().nativeWidgets.back());
      ASSERT_NE(adapter, nullptr);
      EXPECT_EQ(adapter->GetLightWidget(), widget);
      EXPECT_EQ(attached, widget) << "nested elements go into the adapter's tree";
      // The element says nothing about buffering, so this is the default mode, the same as in the
      // first row of the buffer mode table.
      EXPECT_EQ(adapter->GetBufferMode(), 2);
    }
  }
}

TEST_F(SkinAttachTest, NoWidgetFailsAndKeepsTheElementBalanced) {
  Handler().GetContext().PushContainer(nullptr, container);
  Handler().PushTextStyle(Named({}));
  // Even a failed attach must leave the stacks as EndWidgetElement expects them. Otherwise the end
  // would take off an entry of the enclosing element, and the container would no longer be the
  // current parent.
  EXPECT_FALSE(Handler().AttachWidget(nullptr, Named({}), true, {1, 1}, true, true, false));
  Handler().EndWidgetElement();
  EXPECT_EQ(Handler().GetContext().GetCurrentLightParent(), container);
  Handler().PopContainer();
  EXPECT_EQ(StackDepth(), 0);
}

TEST_F(SkinAttachTest, ControlsTakeTheMouseUnlessRefusedAndViewersOnlyWhenAsked) {
  struct Case {
    bool control;
    const char* value;
    bool want;
  };
  // Each kind has its own default, and one exact word changes it: a control takes the mouse unless
  // told "false", so "no" has no effect; a viewer takes it only when told "true", so "yes" has
  // none.
  const Case cases[] = {{true, nullptr, true},   {true, "false", false}, {true, "no", true},
                        {false, nullptr, false}, {false, "true", true},  {false, "yes", false}};
  // The whole table runs with both values of system_widget, as the mouse rule must not depend on
  // it.
  for (const bool system : {false, true}) {
    for (const Case& c : cases) {
      Handler().GetContext().PushContainer(nullptr, container);
      CNamedAttributes attributes = Named({{"system_widget", system ? "true" : "false"}});
      if (c.value != nullptr) attributes.SetValue("mouse_sensitive", c.value);
      Orvel::GUI::ILightWidget* widget = nullptr;
      Attach(attributes, c.control, widget);
      Handler().PopContainer();
      EXPECT_EQ(widget->AcceptsMouse(), c.want) << c.control << " " << (c.value ? c.value : "-") << " " << system;
    }
  }
}

TEST_F(SkinAttachTest, BufferModeAndOpacityFollowTheirAttributes) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> attributes;
    int mode;
  };
  // With no attributes the mode is 2, and "card" and "none" select 1 and 0. Turning buffering off
  // wins over the type, so "card" with buffered "false" gives 0. An anti_flicker value other than
  // "true" also turns it off: "yes" gives 0, not the default 2.
  const Case cases[] = {
      {{}, 2},
      {{{"offscreen_type", "card"}}, 1},
      {{{"offscreen_type", "none"}}, 0},
      {{{"offscreen_type", "card"}, {"buffered", "false"}}, 0},
      {{{"offscreen_type", "card"}, {"anti_flicker", "true"}, {"buffered", "true"}}, 1},
      {{{"anti_flicker", "yes"}}, 0},
  };
  for (const Case& c : cases) {
    Orvel::GUI::CLightWidgetAdapter adapter(new CBareLight, 1);
    // Starting from 0 means that an expected 1 or 2 can only come from the call below.
    adapter.SetBufferMode(0);
    EXPECT_TRUE(Handler().ApplyWidgetAttributes(adapter, Named(c.attributes)));
    EXPECT_EQ(adapter.GetBufferMode(), c.mode);
    EXPECT_FALSE(adapter.IsAsyncRedraw());
  }
  // Set before the attributes are applied, because the adapter's asynchronous redraw is decided
  // during that call; the table above ran without it and expected none.
  window.GetFakeSkinUI().SetRefreshMode(2);
  Orvel::GUI::CLightWidgetAdapter adapter(new CBareLight, 1);
  Handler().ApplyWidgetAttributes(adapter, Named({{"opacity", "50%"}, {"visible", "False"}, {"enabled", "false"}}));
  EXPECT_TRUE(adapter.IsAsyncRedraw()) << "high refresh";
  EXPECT_FLOAT_EQ(adapter.GetOpacity(), 0.5f);
  EXPECT_TRUE(adapter.IsVisible()) << "only \"false\" hides";
  EXPECT_FALSE(adapter.IsEnabled());

  // A percentage is divided by 100 and the result is kept within 0 and 1: "50%" gives 0.5 and
  // "150%" gives 1. Text without a number, nan and overflowing values give full opacity, while
  // negative infinity ends at 0.
  const std::pair<const char*, float> opacities[] = {
      {"50%", 0.5f},   {"%", 1.0f},   {"1.7", 1.0f},  {"-3", 0.0f},   {"nan", 1.0f}, {"1e999", 1.0f}, {"-inf", 0.0f},
      {"0.25", 0.25f}, {"abc", 1.0f}, {"+0.5", 0.5f}, {"150%", 1.0f}, {"inf", 1.0f}, {"-inf%", 0.0f}};
  for (const auto& [text, want] : opacities) EXPECT_FLOAT_EQ(CSkinAttributeBuilder::ReadOpacity(text), want) << text;
}

TEST_F(SkinAttachTest, LightWidgetsAreBufferedOnlyWhenAsked) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> attributes;
    bool buffered;
  };
  // Unlike adapters, light widgets start unbuffered. Either attribute turns buffering on, but an
  // explicit buffered "false" wins over anti_flicker "true".
  const Case cases[] = {{{}, false},
                        {{{"buffered", "true"}}, true},
                        {{{"anti_flicker", "true"}}, true},
                        {{{"anti_flicker", "true"}, {"buffered", "false"}}, false},
                        {{{"visible", "false"}, {"auto_focus", "yes"}}, false}};
  for (const Case& c : cases) {
    CBareLight widget;
    EXPECT_TRUE(Handler().ApplyLightWidgetAttributes(widget, Named(c.attributes)));
    EXPECT_EQ(widget.IsBuffered(), c.buffered);
  }
  CBareLight widget;
  Handler().ApplyLightWidgetAttributes(widget, Named({{"visible", "false"}, {"auto_focus", "yes"}}));
  EXPECT_FALSE(widget.IsVisible());
  // "yes" is enough for auto_focus, although mouse_sensitive on a viewer does not accept it.
  EXPECT_TRUE(widget.IsFocusOnMouseOver());
}

TEST_F(SkinAttachTest, ARefusedPointerNameStopsThePublicationsOfTheWidget) {
  auto& model = window.GetFakeSkinUI().GetModel();
  // All six names are requested alike, so a missing "w.focus" below cannot be explained by nobody
  // having asked for it.
  Request({"w.mouse_over", "w.focus", "w.opacity", "v.mouse_over", "v.focus", "v.opacity"});
  // Occupies the name beforehand, so the widget's own pointer parameter is refused when it tries
  // to publish it.
  ASSERT_TRUE(model.AddParam("w.mouse_over", new Orvel::DataModel::Objects::CCaptureParam, 1, 1));
  const auto& dictionary = Handler().GetModelFactory().GetLookupDictionary();
  using Orvel::AppEngine::FindSkinModelObject;
  using Orvel::AppEngine::SkinObject::ConstParam;
  using Orvel::AppEngine::SkinObject::Param;

  auto* refused = new CBareLight;
  container->AddChild(refused, 1);
  // The pointer is published first, and its refusal ends the work: focus and opacity are not
  // published although their names are free.
  EXPECT_FALSE(Handler().ApplyLightWidgetAttributes(*refused, Named({{"id", "w"}})));
  EXPECT_EQ(FindSkinModelObject<ConstParam>(&dictionary, "w.focus", false), nullptr);
  EXPECT_EQ(FindSkinModelObject<ConstParam>(&dictionary, "w.opacity", false), nullptr);

  auto* published = new CBareLight;
  container->AddChild(published, 1);
  EXPECT_TRUE(Handler().ApplyLightWidgetAttributes(*published, Named({{"id", "v"}, {"opacity", "50%"}})));
  // Found through the read-only interface but not through the writable one, whereas focus and
  // opacity can be written.
  EXPECT_NE(FindSkinModelObject<ConstParam>(&dictionary, "v.mouse_over", false), nullptr);
  EXPECT_EQ(FindSkinModelObject<Param>(&dictionary, "v.mouse_over", false), nullptr) << "read-only";
  EXPECT_NE(FindSkinModelObject<Param>(&dictionary, "v.focus", false), nullptr);
  auto* opacity = FindSkinModelObject<Param>(&dictionary, "v.opacity", false);
  ASSERT_NE(opacity, nullptr);
  // The default is taken from the widget when its opacity is published, so the attribute's 50%
  // must have been applied by then.
  EXPECT_DOUBLE_EQ(opacity->GetInfo().GetDefault(), 0.5) << "the opacity after the attribute";
  // Writing to the published parameter must reach the widget itself, not only change the stored
  // value.
  opacity->SetValue(0.25);
  EXPECT_FLOAT_EQ(published->GetOpacity(), 0.25f);
  window.GetFakeSkinUI().Disconnect();
}

}  // namespace
}  // namespace OrvelTest
