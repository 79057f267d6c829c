// The label drawer on a fake surface that measures 10 px per UTF-8 character and nothing for
// invalid UTF-8, as the real surfaces do: shortening, notifications and fitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/CEventProvider.h"
#include "graphics/text/AbbreviateText.h"
#include "graphics/text/CTextDrawer.h"
#include "tests/raster/DrawerNotifications.h"
#include "tests/raster/RecordingSurface.h"
#include "tests/text/Utf8Check.h"

namespace {

using namespace Orvel::Graphics;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using OrvelTest::IsValidUtf8;
using OrvelTest::Notifications;

// The drawer reads its label through this value. GetValue points into text, so the pointer goes
// stale at the next Set. Set notifies even when the new text equals the old, which lets a test
// count the repaint for an unchanged label.
class TextValue : public Orvel::Core::TIConstValue<const char*> {
 public:
  const char* GetValue() const override { return text.c_str(); }
  Orvel::Core::IEventProvider& GetValueChangedEvent() const override { return changed; }
  void Set(const std::string& value) {
    text = value;
    changed.Notify();
  }

  std::string text;
  mutable Orvel::Core::CEventProvider changed;
};

class TextSurface : public OrvelTest::RecordingSurface {
 public:
  std::vector<std::string> drawn;
  int measures = 0;

  void DrawTextInRect(const char* text, const C2DRectangle&, const CTextFormat&) override {
    drawn.emplace_back(text != nullptr ? text : "<null>");
  }
  C2DSize GetTextExtent(const char* text) override {
    ++measures;
    const std::string s = text != nullptr ? text : "";
    // A zero extent fits any width, so a label cut inside a character would look as if it fitted
    // and get drawn; the validity checks on the drawn text then fail.
    if (!IsValidUtf8(s)) return {0, 0};
    int characters = 0;
    // Bytes of the form 10xxxxxx continue a character and add nothing: "Fréquence" is 10 bytes but
    // 9 characters, so 90 px.
    for (unsigned char c : s) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    return {10 * characters, 12};
  }
};

// Draws the text once at a fixed width and returns what reached the surface. Fitting is switched
// off first, so the width set here stays instead of following the text.
std::string DrawnAt(const std::string& text, int width, int mode) {
  TextValue value;
  value.text = text;
  CTextDrawer drawer(value);
  drawer.SetFitToText(false);
  drawer.SetSize({width, 20});
  drawer.SetAbbreviationMode(mode);
  TextSurface surface;
  drawer.Draw(surface, nullptr);
  EXPECT_EQ(surface.drawn.size(), 1u);
  // A failed EXPECT does not stop the function, so an empty list must not reach front().
  return surface.drawn.empty() ? std::string() : surface.drawn.front();
}

TEST(TextFit, ATitleThatDoesNotFitEndsWithAnEllipsisNeverMidLetter) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  // At 70 px there is room for seven characters: six letters and the ellipsis. At 90 px, eight
  // characters and the ellipsis would fit, but the eighth is the space, so it goes and the result
  // is 80 px wide.
  const Case cases[] = {
      {"Minimum Phase", 130, "Minimum Phase"},
      {"Minimum Phase", 70, "Minimu\xE2\x80\xA6"},
      {"Minimum Phase", 90, "Minimum\xE2\x80\xA6"},  // no space before the ellipsis
      {"\xC3\x9C"
       "ber",
       30,
       "\xC3\x9C"
       "b\xE2\x80\xA6"},
      {"Minimum", 10, "\xE2\x80\xA6"},
      {"Minimum", 9, ""},
  };
  for (const Case& c : cases) {
    TextSurface surface;
    const std::string fitted = Orvel::Graphics::FitTextWithEllipsis(surface, c.text, c.width);
    EXPECT_EQ(fitted, c.expected) << c.text << " in " << c.width;
    EXPECT_TRUE(IsValidUtf8(fitted));
  }
}

TEST(TextDrawer, ShortensOnlyWhatDoesNotFit) {
  struct Case {
    const char* text;
    int width;
    int mode;
    const char* expected;
  };
  // Mode 1 drops characters from the end, mode 2 abbreviates, and 0 or 7 leave the text alone even
  // when it is too wide. At 25 px "Fréquence" keeps two characters, 20 px, since a third would
  // need 30.
  const Case cases[] = {
      {"Frequency", 90, 1, "Frequency"},  // exactly as wide: kept
      {"Frequency", 90, 2, "Frequency"},
      {"Frequency", 50, 0, "Frequency"},
      {"Frequency", 50, 7, "Frequency"},  // no such mode
      {"Frequency", 50, 1, "Frequ"},
      {"Frequency", 60, 2, "Freqnc"},  // the longest abbreviation that fits
      {"Low Cut Frequency", 100, 2, "LowCtFrqnc"},
      {"Frequency", 5, 1, ""},        // never fits: empty
      {"Fréquence", 50, 1, "Fréqu"},  // whole characters dropped, valid all the way
      {"Fréquence", 25, 1, "Fr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.width) + " mode " + std::to_string(c.mode));
    const std::string drawn = DrawnAt(c.text, c.width, c.mode);
    EXPECT_EQ(drawn, c.expected);
    EXPECT_TRUE(IsValidUtf8(drawn));
  }
}

TEST(TextDrawer, ANonAsciiLabelNeverVanishesWhileAPrefixFits) {
  // The narrowest width, 10 px, already holds one character, so an empty result is wrong at every
  // step. The odd multiples of 5 leave half a character's room over.
  for (int width = 10; width <= 90; width += 5) {
    SCOPED_TRACE(width);
    for (int mode : {1, 2}) {
      const std::string drawn = DrawnAt("Fréquence", width, mode);
      EXPECT_TRUE(IsValidUtf8(drawn));
      EXPECT_FALSE(drawn.empty()) << "mode " << mode;
    }
  }
}

TEST(TextDrawer, NotifiesOnRealChanges) {
  TextValue value;
  value.text = "Gain";
  CTextDrawer drawer(value);
  Notifications seen(drawer);
  // These four calls repeat the values a new drawer starts with, so none may notify.
  drawer.SetTextColor({0, 0, 0});
  drawer.SetBackgroundColor({0, 0, 0});
  drawer.SetTransparent(false);
  drawer.SetAbbreviationMode(0);
  EXPECT_EQ(seen.areas, 0);
  drawer.SetTextColor({1, 0, 0});
  drawer.SetBackgroundColor({0, 0, 1});
  drawer.SetTransparent(true);
  drawer.SetAbbreviationMode(2);
  // One area notification for each of the four real changes.
  EXPECT_EQ(seen.areas, 4);
  // The same alignment still repaints.
  drawer.SetTextAlignment(drawer.GetTextAlignment());
  EXPECT_EQ(seen.areas, 5);
  EXPECT_EQ(seen.sizes, 0);
  // The text is the same, but the value notifies regardless and the drawer passes it on as a
  // repaint.
  value.Set("Gain");
  EXPECT_EQ(seen.areas, 6);
  // The point is far outside the drawer's size: the hit test accepts it all the same.
  EXPECT_TRUE(drawer.HitTest({-5, 10000}));
}

TEST(TextDrawer, FollowsTheMeasuredSizeOfItsText) {
  TextValue value;
  value.text = "Q";
  CTextDrawer drawer(value);
  // No size was set, so this one comes from measuring "Q": a new drawer fits its text by default.
  const C2DSize small = drawer.GetSize();
  EXPECT_GT(small.width, 0);
  EXPECT_GT(small.height, 0);
  // Counting starts after the first measurement, so only the growth caused by the longer label is
  // seen.
  Notifications seen(drawer);
  value.Set("Quite a long label");
  EXPECT_GT(drawer.GetSize().width, small.width);
  EXPECT_EQ(drawer.GetSize(), drawer.GetTextExtent(0, nullptr));
  EXPECT_EQ(seen.sizes, 1);

  // With these flags the width stays as set while the height still follows the text: of {7, 3},
  // the 7 is kept and the 3 gives way to the measured height.
  drawer.SetFitToText(false, true);
  drawer.SetSize({7, 3});
  value.Set("Q");
  EXPECT_EQ(drawer.GetSize(), C2DSize(7, small.height));
}

}  // namespace
