// The text light widget: system text colours on the system text background, its own text shown
// through its drawer.
#include <gtest/gtest.h>

#include "gui/light/CTextLightWidget.h"
#include "platform/windowing/GUIUtils.h"

namespace {

using Orvel::GUI::LightWidgets::CTextLightWidget;

// Takes the lowest byte as the first component and the next two in turn; the casts drop everything
// higher. 0x00332211 gives {0x11, 0x22, 0x33}.
Orvel::Graphics::CRGBColor Unpacked(std::uint32_t packed) {
  return {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
          static_cast<std::uint8_t>(packed >> 16)};
}

TEST(TextLightWidget, ShowsItsTextInTheSystemTextColours) {
  CTextLightWidget widget(false);
  auto& drawer = widget.GetTextDrawer();
  EXPECT_EQ(widget.GetGraphics(), &drawer);
  EXPECT_EQ(drawer.GetBackgroundColor(), Unpacked(Orvel::GUI::GUIUtils::GetSystemColor(2)));
  EXPECT_EQ(drawer.GetTextColor(), Unpacked(Orvel::GUI::GUIUtils::GetSystemColor(0)));
  EXPECT_FALSE(drawer.IsTransparent());
  EXPECT_STREQ(widget.GetText().GetValue(), "");

  // A copy, so it keeps the empty text's size for comparison once the drawer has grown.
  const auto before = drawer.GetSize();
  // Setting the widget's value is enough: the drawer measures again without a further call.
  widget.GetText().SetValue("Output Gain");
  EXPECT_GT(drawer.GetSize().width, before.width);

  // The constructor's flag arrives as the drawer's transparency.
  CTextLightWidget clear(true);
  EXPECT_TRUE(clear.GetTextDrawer().IsTransparent());
}

}  // namespace
