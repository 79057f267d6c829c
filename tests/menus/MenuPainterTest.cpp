// The look of a menu level without a server: display text, layout and hit testing.
#include <gtest/gtest.h>

#include "gui/menu/CNativeMenu.h"
#include "gui/menu/MenuPainter.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;

TEST(MenuPainter, MalformedUtf8IsShownWithReplacementMarks) {
  const std::string mark = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"Gain \xC2\xB5s", "Gain \xC2\xB5s"},
      {"a\xFF"
       "b",
       "a" + mark + "b"},
      {"\xC0\xAF", mark + mark},                        // overlong
      {"\xED\xA0\x80", mark + mark + mark},             // surrogate
      {"end\xE2\x82", "end" + mark + mark},             // cut short
      {"\xF4\x90\x80\x80", mark + mark + mark + mark},  // beyond U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(MakeDisplayText(c.in), c.out);
}

TEST(MenuPainter, ItemsLieOneBelowTheOtherAndAreFoundByPoint) {
  CNativeMenu menu("m");
  menu.AddItem("One", nullptr);
  menu.AddSeparator();
  menu.AddItem("Two", nullptr);
  const CMenuLayout layout = LayoutMenu(menu);
  ASSERT_EQ(layout.items.size(), 3u);
  EXPECT_EQ(layout.items[1].y, layout.items[0].y + layout.items[0].height);
  EXPECT_EQ(layout.items[1].height, MenuMetrics::kSeparatorHeight);
  EXPECT_GE(layout.size.width, MenuMetrics::kMinWidth);
  for (int i = 0; i < 3; ++i) {
    const auto& r = layout.items[static_cast<size_t>(i)];
    EXPECT_EQ(MenuItemAt(layout, C2DPoint(r.x + 5, r.y + r.height / 2), 0), i);
    // Scrolled by one item, the next one lies where this one was.
    if (i == 0) {
      EXPECT_EQ(MenuItemAt(layout, C2DPoint(r.x + 5, r.y + 1), r.height), 1);
    }
  }
  EXPECT_EQ(MenuItemAt(layout, C2DPoint(5, 1), 0), -1);  // the top padding
  EXPECT_EQ(MenuItemAt(layout, C2DPoint(-1, layout.items[0].y), 0), -1);
  EXPECT_EQ(MenuItemAt(layout, C2DPoint(5, layout.size.height + 3), 0), -1);
  // A very long title is cut at the widest a menu gets.
  menu.AddItem(std::string(5000, 'W').c_str(), nullptr);
  EXPECT_EQ(LayoutMenu(menu).size.width, MenuMetrics::kMaxWidth);
}

}  // namespace
