// Text style, fonts, cursors, tooltips and the bindings by id, read from small skins.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SkinEngine/ui/CSkinTextStyleBuilder.h"
#include "core/attributes/CNamedAttributes.h"
#include "datamodel/objects/CCaptureString.h"
#include "graphics/fonts/CFontDescription.h"
#include "graphics/text/CTextDrawer.h"
#include "gui/cursors/CCursor.h"
#include "gui/panes/CTooltip.h"
#include "tests/skinui/SkinAttrFixture.h"
#include "widgets/CGUISysParamTooltip.h"

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CSkinTextStyleBuilder;
using Orvel::AppEngine::CSkinUIElementsHandler;
using Orvel::Containers::CNamedAttributes;

// These tests check how a skin's attributes become fonts, text drawer settings, cursors, tooltips
// and pen or draw styles. Some hand the UI handler a small attribute set built here and look at
// the object it changed or the value it returned. Others parse a short skin through the fixture,
// then read the tooltips, the log or what a probe hook recorded during the parse. The hook matters
// for inherited style: the handler's current font and colour belong to the element being read and
// are gone once it closes. Several tests therefore also require the style stack to be back at
// depth zero.
CNamedAttributes Attributes(const std::vector<std::pair<const char*, const char*>>& pairs) {
  CNamedAttributes attributes;
  for (const auto& [name, value] : pairs) attributes.SetValue(name, value);
  return attributes;
}

// A font_size with a leading plus adds to the height, so 12 with "+2" gives 14, while a plain
// number replaces it; both reset the width to 0. A percentage scales both sides: 10 by 12 at 150%
// gives 15 by 18. font_height and font_width follow the same arithmetic but leave the other side
// alone.
TEST_F(SkinAttrTest, FontAttributesFollowTheirArithmeticAndIgnoreWhatIsNotANumber) {
  struct Case {
    const char* name;
    const char* value;
    int width, height;  // before
    int wantWidth, wantHeight;
  };
  const int kMax = CSkinUIElementsHandler::kMaxFontSide;
  // A trailing plus turns a negative number into a reduction: 12 - 20 is -8, which is not
  // positive, so the height becomes 0. Text that is no number, "+-3" included, leaves both sides
  // untouched. Values too large for the range stop at kMaxFontSide with their sign kept, even when
  // the digits exceed 64 bits.
  const Case cases[] = {
      {"font_size", "+2", 7, 12, 0, 14},
      {"font_size", "-2", 7, 12, 0, -2},  // absolute, not a reduction
      {"font_size", "150%", 10, 12, 15, 18},
      {"font_size", "20", 7, 12, 0, 20},
      {"font_size", "-20+", 7, 12, 0, 0},  // a relative size that is not positive
      {"font_size", "+-3", 7, 12, 7, 12},
      {"font_size", "abc", 7, 12, 7, 12},
      {"font_size", "99999999999%", 10, 12, kMax, kMax},
      {"font_size", "-99999999999%", 10, 12, -kMax, -kMax},
      {"font_size", "99999999999999999999999", 10, 12, 0, kMax},
      {"font_height", "50%", 7, 12, 7, 6},
      {"font_height", "+3", 7, 12, 7, 15},
      {"font_width", "+3", 7, 12, 10, 12},
      {"font_width", "200%", 7, 12, 14, 12},
  };
  for (const Case& c : cases) {
    // A new font for each case, with both sides set beforehand, so a side that must stay untouched
    // can be told from one reset to 0.
    Orvel::Graphics::CFontDescription font;
    font.SetWidth(c.width);
    font.SetHeight(c.height);
    Handler().ApplyFontAttributes(font, Attributes({{c.name, c.value}}));
    EXPECT_EQ(font.GetWidth(), c.wantWidth) << c.name << "=" << c.value;
    EXPECT_EQ(font.GetHeight(), c.wantHeight) << c.name << "=" << c.value;
  }
}

TEST_F(SkinAttrTest, FontStyleWordsSetOnlyTheirOwnValues) {
  Orvel::Graphics::CFontDescription font;
  // A weight that none of the words below stands for, so an unknown word that fell back to normal
  // would show up as 400.
  font.SetWeight(700);
  Handler().ApplyFontAttributes(font, Attributes({{"font_weight", "heavy"},
                                                  {"font_face", "DejaVu Serif"},
                                                  {"text_decoration", "underline"},
                                                  {"font_style", "italic"},
                                                  {"font_quality", "cleartype"},
                                                  {"font_escapement", "12.5"}}));
  EXPECT_EQ(font.GetWeight(), 700) << "an unknown weight changes nothing";
  EXPECT_STREQ(font.GetFaceName(), "DejaVu Serif");
  EXPECT_TRUE(font.IsUnderline());
  EXPECT_TRUE(font.IsItalic());
  EXPECT_EQ(font.GetQuality(), 2);
  EXPECT_FLOAT_EQ(font.GetEscapement(), 12.5f);
  // The same font is used again on purpose: underline, italic, quality and escapement now hold
  // values from the first call, so the second must actively reset them rather than find them at
  // their defaults.
  Handler().ApplyFontAttributes(font, Attributes({{"font_weight", "normal"},
                                                  {"text_decoration", "none"},
                                                  {"font_style", "normal"},
                                                  {"font_quality", "no_anti_alias"},
                                                  {"font_escapement", "nan"}}));
  EXPECT_EQ(font.GetWeight(), 400);
  EXPECT_FALSE(font.IsUnderline());
  EXPECT_FALSE(font.IsItalic());
  EXPECT_EQ(font.GetQuality(), 3);
  EXPECT_EQ(font.GetEscapement(), 0.0f) << "not a finite number: 0";
}

// Probes are recorded as the parser reaches them, parent before child, so seen holds a, a1, b, c.
// The row sets height 20, a adds 4 to reach 24, a1 keeps 24, and b is back at 20 because a's style
// was popped when a closed.
TEST_F(SkinAttrTest, ChildrenInheritAndTheParentsStyleIsBackAfterThem) {
  struct Seen {
    std::string name;
    int height;
    std::uint32_t color;
    // Kept for comparing addresses, not for reading through: the font may be gone by the time the
    // parse ends.
    const void* font;
  };
  std::vector<Seen> seen;
  Probe([&](const Orvel::Containers::IConstNamedAttributes& attributes) {
    const char* name = attributes.GetValue("name");
    // The name may be absent, and building a std::string from a null pointer is undefined, so null
    // becomes an empty name.
    seen.push_back({name != nullptr ? name : "", Handler().GetContext().GetCurrentFont()->GetHeight(),
                    Handler().GetContext().GetCurrentTextColor(), Handler().GetContext().GetCurrentFont().get()});
  });
  ASSERT_TRUE(
      Parse("<ROW font_size=\"20\" text_color=\"#102030\">"
            "<PROBE name=\"a\" font_size=\"+4\" text_color=\"#ff0000\"><PROBE name=\"a1\"/></PROBE>"
            "<PROBE name=\"b\"/></ROW><PROBE name=\"c\"/>"));
  ASSERT_EQ(seen.size(), 4u);
  // Red sits in the lowest byte, so "#102030" is stored as 0x302010 and the pure red of a as 0xff.
  const std::uint32_t parent = 0x10 | 0x20 << 8 | 0x30 << 16;
  EXPECT_EQ(seen[0].height, 24);
  EXPECT_EQ(seen[0].color, 0xffu);
  EXPECT_EQ(seen[1].height, 24) << "a1 inherits a";
  EXPECT_EQ(seen[1].color, 0xffu);
  // Equal addresses do mean one shared font here: a1 is read while a is still open, so a's font
  // cannot have been freed and its address reused.
  EXPECT_EQ(seen[1].font, seen[0].font) << "an element without font attributes shares its parent's font";
  EXPECT_EQ(seen[2].height, 20) << "after a, the row's font";
  EXPECT_EQ(seen[2].color, parent);
  EXPECT_EQ(seen[3].height, Handler().GetState().font->GetHeight()) << "outside the row, the skin's";
  EXPECT_EQ(seen[3].color, 0u);
  EXPECT_EQ(StackDepth(), 0);
}

// Without attributes the text is one centred line with mode 0. The last case shows that alignment
// words are case-sensitive, "Left" giving the centred default, and that an unknown fit_text gives
// mode 0.
TEST_F(SkinAttrTest, TextAttributesConfigureTheDrawer) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> attributes;
    int mode;
    int flags, hAlign, vAlign;
  };
  using F = Orvel::Graphics::CTextFormat;
  const Case cases[] = {
      {{}, 0, F::kOneLine, F::kHCenter, F::kVCenter},
      {{{"fit_text", "truncate"}, {"text_h_align", "left"}, {"text_v_align", "top"}},
       1,
       F::kOneLine,
       F::kLeft,
       F::kTop},
      {{{"fit_text", "abbreviate"}, {"text_h_align", "right"}, {"text_v_align", "bottom"}},
       2,
       F::kOneLine,
       F::kRight,
       F::kBottom},
      {{{"multiline", "true"}, {"word_break", "true"}, {"text_h_align", "Left"}, {"fit_text", "cut"}},
       0,
       F::kWordBreak,
       F::kHCenter,
       F::kVCenter},
  };
  for (const Case& c : cases) {
    // Declared before the drawer built on it, so it is destroyed after the drawer.
    Orvel::DataModel::Objects::CCaptureText text;
    Orvel::Graphics::CTextDrawer drawer(text);
    // The drawer's colour comes from the pushed style, not from the attributes passed to
    // ApplyTextAttributes, so the push must come first. Each push needs its pop; popping before
    // the checks also shows that the drawer keeps the colour afterwards.
    Handler().PushTextStyle(Attributes({{"text_color", "#00ff00"}}));
    EXPECT_TRUE(Handler().ApplyTextAttributes(drawer, Attributes(c.attributes)));
    Handler().PopElementStyle();
    EXPECT_EQ(drawer.GetAbbreviationMode(), c.mode);
    EXPECT_EQ(drawer.GetTextAlignment().flags, c.flags);
    EXPECT_EQ(drawer.GetTextAlignment().hAlign, c.hAlign);
    EXPECT_EQ(drawer.GetTextAlignment().vAlign, c.vAlign);
    EXPECT_TRUE(drawer.IsTransparent());
    EXPECT_EQ(drawer.GetTextColor(), (Orvel::Graphics::CRGBColor{0, 255, 0}));
  }
}

TEST_F(SkinAttrTest, SystemCursorNamesAreExact) {
  // The position of a name is the kind number expected for it, from 0 for normal to 13 for
  // open_hand, so the order matters.
  const char* names[] = {"normal", "hand",         "cross",         "wait", "up",      "size",  "size_h",
                         "size_v", "size_up_left", "size_up_right", "no",   "working", "Ibeam", "open_hand"};
  for (int kind = 0; kind < 14; ++kind) EXPECT_EQ(CSkinTextStyleBuilder::GetSystemCursorKind(names[kind]), kind);
  // Case and trailing blanks count: "Ibeam" is a known name, "ibeam" is not.
  for (const char* name : {"HAND", "ibeam", "", "hand "}) {
    EXPECT_EQ(CSkinTextStyleBuilder::GetSystemCursorKind(name), -1) << name;
  }
}

TEST_F(SkinAttrTest, CursorAttributeWarnsForUnknownNamesAndFilesAndFallsBack) {
  std::vector<bool> made;
  Probe([&](const Orvel::Containers::IConstNamedAttributes& attributes) {
    // The caller owns the cursor that is returned, so the unique_ptr frees it; null means that the
    // default cursor stays in use.
    std::unique_ptr<Orvel::GUI::CCursor> cursor(Handler().ReadCursorAttribute(attributes));
    made.push_back(cursor != nullptr);
  });
  ASSERT_TRUE(
      Parse("<PROBE/><PROBE cursor=\"\"/><PROBE cursor=\"system::HAND\"/><PROBE cursor=\"system::\"/>"
            "<PROBE cursor=\"arrow.cur\"/><PROBE cursor=\"../../x.cur\"/><PROBE cursor=\"system::hand\"/>"));
  ASSERT_EQ(made.size(), 7u);
  // The first two give null silently, as the attribute is absent or empty; the next four give null
  // with a warning. Each is read twice, hence 4 * 2 = 8 warnings below.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(made[i]) << i;
  // Once for the hook's read, once for the probe widget's own attachment.
  EXPECT_EQ(Count("'HAND': unknown system cursor. Using default cursor instead."), 2);
  EXPECT_EQ(Count("'': unknown system cursor. Using default cursor instead."), 2);
  EXPECT_EQ(Count("'" + folder + "/arrow.cur': could not load cursor. Using default cursor instead."), 2);
  EXPECT_EQ(Count("PROBE, 'cursor': not a file inside the skin folders"), 2);
  EXPECT_EQ(CountOfType(Orvel::Core::kMessageWarning), 8) << "one warning each per read, none for absent or empty";
}

// string_id wins over text, and the class of the tooltip tells which one was used:
// CGUISysStringTooltip for a bound string, CTooltip for literal text. An element with neither
// still makes a tooltip, with empty text.
TEST_F(SkinAttrTest, TooltipsShowTheBoundStringOrTheirTextAndNeverInheritTheStyle) {
  ASSERT_TRUE(
      Parse("<STRING id=\"s\" default=\"from the string\"/>"
            "<ROW font_size=\"40\"><TOOLTIP string_id=\"s\" text=\"ignored\" tip_style=\"balloon\"/>"
            "<TOOLTIP text=\"plain\" tip_style=\"balloon\" font_size=\"+1\"/><TOOLTIP/></ROW>"));
  const auto tips = Tooltips();
  ASSERT_EQ(tips.size(), 3u);
  auto* bound = dynamic_cast<Orvel::DataModel::GUIWidgets::CGUISysStringTooltip*>(tips[0]);
  ASSERT_NE(bound, nullptr);
  EXPECT_STREQ(bound->GetViewer().GetValue(), "from the string");
  EXPECT_FALSE(bound->IsBalloon()) << "a bound string is shown plain";
  auto* text = dynamic_cast<Orvel::GUI::Widgets::CTooltip*>(tips[1]);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->GetText().GetValue(), "plain");
  EXPECT_TRUE(text->IsBalloon());
  auto* empty = dynamic_cast<Orvel::GUI::Widgets::CTooltip*>(tips[2]);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty->GetText().GetValue(), "");
  EXPECT_EQ(StackDepth(), 0) << "tooltips push nothing";
}

TEST_F(SkinAttrTest, ParamTooltipFollowsItsParameterAndFallsBackWhenTheSkinDisconnects) {
  ASSERT_TRUE(Parse("<PARAM id=\"gain\" max=\"10\" default=\"3\"/><PARAM_TOOLTIP param_id=\"gain\"/>"));
  // at(0) throws if the skin made no tooltip, which fails the test instead of reading past the
  // end.
  auto* tip = dynamic_cast<Orvel::DataModel::GUIWidgets::CGUISysParamTooltip*>(Tooltips().at(0));
  ASSERT_NE(tip, nullptr);
  // The model's placeholder parameter. Bindings are compared with it by address, since its value
  // alone could not tell it from a real parameter.
  auto& notFound = window.GetFakeSkinUI().GetSkinModel().GetParamNotFound();
  EXPECT_NE(&tip->GetViewer().GetParam(), &notFound);
  EXPECT_EQ(tip->GetViewer().GetParam().GetValue(), 3.0);
  // The tooltip outlives the connection, so its viewer must move from the skin's parameter to the
  // placeholder.
  window.GetFakeSkinUI().Disconnect();
  EXPECT_EQ(&tip->GetViewer().GetParam(), &notFound);
}

TEST_F(SkinAttrTest, BindingWithoutAnIdIsReportedAsAnEmptyIdWhenTheModelLinks) {
  EXPECT_FALSE(Parse("<PARAM_TOOLTIP/>"));
  // The message starts with the id and a colon, so a missing id leaves the colon in front. Its
  // place after "Linking objects..." shows that the binding is resolved at linking, not when the
  // element is read.
  const int unknown = IndexOf(": Unknown identifier (object does not exist).");
  EXPECT_GT(unknown, IndexOf("Linking objects..."));
  // The parse fails, yet the tooltip exists and is bound to the placeholder.
  auto* tip = dynamic_cast<Orvel::DataModel::GUIWidgets::CGUISysParamTooltip*>(Tooltips().at(0));
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(&tip->GetViewer().GetParam(), &window.GetFakeSkinUI().GetSkinModel().GetParamNotFound());
}

// A path the parser refuses is reported as the skin wrote it, an accepted one with the skin's
// folder in front. In none of the three cases may an entry appear in fontFiles.
TEST_F(SkinAttrTest, LoadFontReportsAMissingFileAttributeAndAFontThatDidNotLoad) {
  EXPECT_FALSE(Parse("<LOAD_FONT/>"));
  EXPECT_EQ(Count("Cannot load font. \"file\" attribute missing."), 1);
  EXPECT_TRUE(window.GetFakeSkinUI().fontFiles.empty());
  EXPECT_FALSE(Parse("<LOAD_FONT file=\"fonts/a.ttf\"/>"));
  EXPECT_EQ(Count("Could not load font fonts/a.ttf"), 1) << "refused by the parser: named as written";
  EXPECT_FALSE(Parse("<LOAD_FONT file=\"a.ttf\"/>"));
  EXPECT_EQ(Count("Could not load font " + folder + "/a.ttf"), 1);
  EXPECT_TRUE(window.GetFakeSkinUI().fontFiles.empty())
      << "a load that failed is not kept: unloading it would take another skin's load of the same file";
}

TEST_F(SkinAttrTest, PenAndDrawStylesReadTheirWords) {
  // Words are case-sensitive: "DASH" is unknown and gives 0, the same as solid or a missing
  // attribute.
  const std::pair<const char*, int> pens[] = {{"dash", 1},         {"dot", 2},   {"dash_dot", 3},
                                              {"dash_dot_dot", 4}, {"solid", 0}, {"DASH", 0}};
  for (const auto& [word, style] : pens) {
    EXPECT_EQ(CSkinUIElementsHandler::ReadPenStyle(Attributes({{"pen", word}}), "pen"), style) << word;
  }
  EXPECT_EQ(CSkinUIElementsHandler::ReadPenStyle(Attributes({}), "pen"), 0);
  const std::pair<const char*, int> draws[] = {{"points", 0}, {"wireframe", 1}, {"solid", 2}};
  for (const auto& [word, style] : draws) {
    // The prefix is put in front of the attribute name, so "z_" reads z_draw_style; a null prefix
    // reads plain draw_style. A missing attribute gives 2, solid.
    EXPECT_EQ(CSkinUIElementsHandler::ReadDrawStyle(Attributes({{"z_draw_style", word}}), "z_"), style) << word;
  }
  EXPECT_EQ(CSkinUIElementsHandler::ReadDrawStyle(Attributes({{"draw_style", "points"}}), nullptr), 0);
  EXPECT_EQ(CSkinUIElementsHandler::ReadDrawStyle(Attributes({}), nullptr), 2);
}

}  // namespace
}  // namespace OrvelTest
