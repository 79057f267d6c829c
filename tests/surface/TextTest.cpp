/*
 * Draws and measures text on a small bitmap surface and checks the pixels against the measured
 * extents, first for single lines and then for wrapped and multi-line text. Glyph shapes depend on
 * the installed face, so the tests compare boxes, counts of inked pixels and sizes relative to
 * each other instead of exact images. The surface works with a clone of the font given to SetFont,
 * so a test that changes its font has to set it again. InkBounds looks at the whole bitmap, which
 * is why tests that draw in a loop clear it between rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "graphics/fonts/CFont.h"
#include "graphics/fonts/CSharedFont.h"
#include "graphics/surface/CDrawSurface.h"
#include "tests/bitmaps/GeometryPrinters.h"
#include "tests/surface/CFontManagerTestAccess.h"
#include "tests/surface/SurfaceFixture.h"

namespace {

using namespace Orvel::Graphics;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;

// White at full alpha is 0xFFFFFFFF, so glyph pixels stand out from both the clear bitmap and the
// blue fill.
constexpr CRGBColor kWhite{255, 255, 255};
// The three words matter to the wrapping tests, which count where this label breaks.
constexpr const char* kLabel = "Low Cut Frequency";

class Text : public OrvelTest::SurfaceFixture {
 protected:
  // Prepares the font but does not give it to the surface, so that a test can also run without
  // one.
  Text() : SurfaceFixture(240, 120) {
    font.SetFaceName("Sans");
    font.SetHeight(16);
    surface->SetPenColor(kWhite);
  }
  CFont font;
};

TEST_F(Text, NothingWithoutAFont) {
  surface->DrawText(kLabel, {0, 0});
  surface->DrawTextInRect(kLabel, {0, 0, 200, 50}, CTextFormat());
  EXPECT_TRUE(IsBlank());
  EXPECT_EQ(surface->GetTextExtent(kLabel), C2DSize());
  // GetTextSize is called on the concrete class. The cast to a reference throws if the surface is
  // of another kind, which fails the test.
  EXPECT_EQ(dynamic_cast<CDrawSurface&>(*surface).GetTextSize(kLabel), C2DSize());
}

TEST_F(Text, BadTextDrawsAndMeasuresNothing) {
  surface->SetFont(font);
  // With an opaque background even a box filled behind no glyphs would leave ink, so the blank
  // check covers the background too.
  surface->SetTransparent(false);
  surface->SetFillColor({0, 0, 255});
  // Null, bytes that are not UTF-8, a two-byte sequence cut short by '(', and the empty string.
  for (const char* text : {static_cast<const char*>(nullptr), "\xFF\xFE", "ok\xC3(", ""}) {
    surface->DrawText(text, {5, 5});
    surface->DrawTextInRect(text, {0, 0, 0, 0}, CTextFormat());
    // The null check has to come first, before the text is read. The extent of the empty string is
    // left out of the check.
    if (text == nullptr || *text != '\0') {
      EXPECT_EQ(surface->GetTextExtent(text), C2DSize());
    }
  }
  EXPECT_TRUE(IsBlank());
  ExpectContextHealthy();
}

TEST_F(Text, OpaqueTextFillsExactlyItsMeasuredBox) {
  surface->SetFont(font);
  const C2DSize size = surface->GetTextExtent(kLabel);
  // Loose limits, since the exact size depends on the face that "Sans" resolves to.
  EXPECT_GT(size.width, 100);
  EXPECT_GE(size.height, 12);
  EXPECT_LE(size.height, 24);
  surface->SetTransparent(false);
  surface->SetFillColor({0, 0, 255});
  surface->DrawText(kLabel, {7, 9});
  // The filled background makes the box visible, so its position and size can be compared exactly
  // with the extent.
  EXPECT_EQ(InkBounds(), C2DRectangle(7, 9, size.width, size.height));
  int inked = 0;
  for (int y = 9; y < 9 + size.height; ++y) {
    for (int x = 7; x < 7 + size.width; ++x) {
      EXPECT_EQ(Channel(x, y, 24), 255);
      // 0xFF0000FF is the plain blue fill; every other value has some of a glyph in it.
      if (Pixel(x, y) != 0xFF0000FFu) ++inked;
    }
  }
  EXPECT_GT(inked, 100);
}

TEST_F(Text, TransparentTextStaysInsideItsBox) {
  surface->SetFont(font);
  const C2DSize size = surface->GetTextExtent(kLabel);
  surface->DrawText(kLabel, {7, 9});
  const C2DRectangle ink = InkBounds();
  EXPECT_FALSE(ink.IsEmpty());
  // A rectangle that equals its own intersection with another lies wholly inside it. The later
  // tests check containment the same way.
  EXPECT_EQ(ink.Intersect(C2DRectangle(7, 9, size.width, size.height)), ink);
}

TEST_F(Text, ANinetyDegreeEscapementSwapsTheExtent) {
  surface->SetFont(font);
  const C2DSize upright = surface->GetTextExtent(kLabel);
  font.SetEscapement(90.0f);
  // Set again because the surface still has the clone with no escapement.
  surface->SetFont(font);
  EXPECT_EQ(surface->GetTextExtent(kLabel), C2DSize(upright.height, upright.width));
  font.SetEscapement(45.0f);
  surface->SetFont(font);
  const C2DSize diagonal = surface->GetTextExtent(kLabel);
  // The box around a line turned by 45 degrees is (width + height) * 0.7071 wide: a line of 120 by
  // 20 gives about 99. The slack of 1 is for rounding to whole pixels.
  EXPECT_NEAR(diagonal.width, (upright.width + upright.height) * std::sqrt(0.5), 1.0);
}

TEST_F(Text, NonFiniteEscapementDrawsAndMeasuresNothing) {
  for (float escapement : {std::nanf(""), INFINITY, -INFINITY}) {
    // Setters refuse a NaN, so it comes in through a description of some other kind.
    struct Foreign : CFontDescription {
      float e;
      explicit Foreign(float e) : e(e) {}
      // Overrides only the getter, so the NaN reaches whoever reads the description through its
      // interface.
      float GetEscapement() const override { return e; }
    } foreign(escapement);
    foreign.SetFaceName("Sans");
    foreign.SetHeight(16);
    CFont bad(foreign);
    // Shows that the bad value really got into the font; otherwise the checks below would pass on
    // an ordinary escapement.
    EXPECT_EQ(std::isnan(bad.GetEscapement()), std::isnan(escapement));
    surface->SetFont(bad);
    surface->DrawTextInRect(kLabel, {0, 0, 240, 120}, CTextFormat());
    EXPECT_EQ(surface->GetTextExtent(kLabel), C2DSize());
  }
  EXPECT_TRUE(IsBlank());
  ExpectContextHealthy();
}

TEST_F(Text, AlignmentsPlaceTheLineInTheRectangle) {
  surface->SetFont(font);
  const C2DSize size = surface->GetTextExtent(kLabel);
  const C2DRectangle box(10, 10, 220, 100);
  for (int v : {CTextFormat::kTop, CTextFormat::kVCenter, CTextFormat::kBottom}) {
    for (int h : {CTextFormat::kLeft, CTextFormat::kHCenter, CTextFormat::kRight}) {
      // Ink left from the previous alignment would widen InkBounds and spoil the containment
      // check.
      bitmap.Clear();
      CTextFormat format;
      format.vAlign = v;
      format.hAlign = h;
      surface->DrawTextInRect(kLabel, box, format);
      const C2DRectangle ink = InkBounds();
      ASSERT_FALSE(ink.IsEmpty());
      // The ink lies within the text box placed as the alignment says (a pixel of slack for
      // glyphs that touch their advance).
      const int left = h == CTextFormat::kLeft    ? 10
                       : h == CTextFormat::kRight ? 230 - size.width
                                                  : 120 - size.width / 2;
      const int top = v == CTextFormat::kTop      ? 10
                      : v == CTextFormat::kBottom ? 110 - size.height
                                                  : 60 - size.height / 2;
      EXPECT_EQ(ink.Intersect(C2DRectangle(left - 1, top - 1, size.width + 2, size.height + 2)), ink)
          << "v " << v << " h " << h;
      // Nearly the whole advance must be inked, which rules out a clipped line that would pass the
      // check above. The 6 pixels allow for the space beside the outer glyphs.
      EXPECT_GT(ink.width, size.width - 6);
    }
  }
}

TEST_F(Text, RotatedTextFitsItsRectangle) {
  font.SetEscapement(90.0f);
  surface->SetFont(font);
  const C2DRectangle box(100, 0, 40, 120);
  // Already the turned extent: its height is the length of the line and its width the line's
  // height.
  const C2DSize extent = surface->GetTextExtent(kLabel);
  CTextFormat format;
  format.hAlign = CTextFormat::kHCenter;
  format.vAlign = CTextFormat::kVCenter;
  surface->DrawTextInRect(kLabel, box, format);
  const C2DRectangle ink = InkBounds();
  EXPECT_EQ(ink.Intersect(box), ink);
  // Upright text 90 degrees turned: tall and narrow.
  EXPECT_GT(ink.height, extent.height - 6);
  EXPECT_LE(ink.width, extent.width);
}

TEST_F(Text, EveryTurnOfTheLineStaysInItsRectangle) {
  const C2DRectangle box(60, 0, 120, 120);
  // Includes angles below 0 and above 360, which must work as well: -90 points the same way as
  // 270, and 450 the same way as 90.
  for (float escapement : {30.0f, 135.0f, 180.0f, 225.0f, 270.0f, -90.0f, 315.0f, 450.0f}) {
    bitmap.Clear();
    font.SetEscapement(escapement);
    surface->SetFont(font);
    CTextFormat format;
    format.hAlign = CTextFormat::kHCenter;
    format.vAlign = CTextFormat::kVCenter;
    // A short word, so that the line fits the 120-pixel box at every one of these angles.
    surface->DrawTextInRect("Gain", box, format);
    const C2DRectangle ink = InkBounds();
    EXPECT_FALSE(ink.IsEmpty()) << escapement;
    EXPECT_EQ(ink.Intersect(box), ink) << escapement;
  }
}

TEST_F(Text, FarAwayTextIsNotDrawn) {
  surface->SetFont(font);
  // The label is more than 100 pixels wide, so its right edge would lie beyond the largest int.
  // Such a position must be dropped before it overflows or upsets cairo.
  surface->DrawText(kLabel, {INT32_MAX - 50, 10});
  surface->DrawText(kLabel, {8388000, 10});
  // Here the rectangle itself still fits: its right edge is exactly INT32_MAX.
  surface->DrawTextInRect(kLabel, {INT32_MAX - 300, 0, 300, 40}, CTextFormat());
  EXPECT_TRUE(IsBlank());
  ExpectContextHealthy();
}

TEST_F(Text, QualityThreeDrawsAliasedAndInRectRestoresTheSetting) {
  font.SetQuality(3);
  surface->SetFont(font);
  cairo_t* cairo = GetCairo(surface->GetPlatformContext());
  surface->DrawTextInRect(kLabel, {0, 0, 240, 60}, CTextFormat());
  // Has to be checked before the DrawText below, which does change the context's setting.
  EXPECT_EQ(cairo_get_antialias(cairo), CAIRO_ANTIALIAS_DEFAULT);
  int inked = 0;
  for (int y = 0; y < Height(); ++y) {
    for (int x = 0; x < Width(); ++x) {
      const std::uint32_t p = Pixel(x, y);
      // Without anti-aliasing a pixel is either untouched or fully white, with nothing in between.
      EXPECT_TRUE(p == 0 || p == 0xFFFFFFFFu) << x << "," << y;
      inked += p != 0;
    }
  }
  EXPECT_GT(inked, 50);
  // The one-line draw leaves its setting on the context.
  surface->DrawText(kLabel, {0, 70});
  EXPECT_EQ(cairo_get_antialias(cairo), CAIRO_ANTIALIAS_NONE);
}

TEST_F(Text, AnAntiAliasedLineHasPartialCoverage) {
  surface->SetFont(font);
  surface->DrawText(kLabel, {0, 0});
  bool partial = false;
  for (int y = 0; y < 30 && !partial; ++y) {
    // The default quality smooths edges, and one pixel that is neither clear nor opaque is enough
    // to show it.
    for (int x = 0; x < Width() && !partial; ++x) partial = Channel(x, y, 24) > 0 && Channel(x, y, 24) < 255;
  }
  EXPECT_TRUE(partial);
}

TEST_F(Text, OddHeightsAndFacesStillDraw) {
  // Neither height can be used as it stands: the platform font takes the system size for -5 and is
  // cut to 1000 pixels for 100000.
  for (int height : {-5, 100000}) {
    CFont odd;
    odd.SetFaceName("Sans");
    odd.SetHeight(height);
    surface->SetFont(odd);
    const C2DSize size = surface->GetTextExtent("W");
    EXPECT_GT(size.height, 0) << height;
    // A height of 1000 pixels plus room for ascent and descent stays below this, while an uncut
    // 100000 would be far above.
    EXPECT_LT(size.height, 1400) << height;
    surface->DrawText("W", {0, 0});
  }
  CFont unknown;
  unknown.SetFaceName("No Such Face Anywhere");
  unknown.SetHeight(16);
  surface->SetFont(unknown);
  // An unknown face must fall back to another one, not fail as an invalid name does.
  EXPECT_GT(surface->GetTextExtent(kLabel).width, 0);
  ExpectContextHealthy();
}

TEST_F(Text, TheSurfaceKeepsItsOwnCloneOfTheFont) {
  surface->SetFont(font);
  const C2DSize before = surface->GetTextExtent(kLabel);
  // Changes the test's font only. The surface measures with the clone it took in SetFont.
  font.SetHeight(40);
  EXPECT_EQ(surface->GetTextExtent(kLabel), before);
  // A shared font works the same through its clone.
  CFontManager manager;
  // Takes the description of the font as it is now, with height 40, hence the taller extent below.
  CSharedFont shared(manager, font);
  surface->SetFont(shared);
  EXPECT_GT(surface->GetTextExtent(kLabel).height, before.height);
  // One use belongs to the shared font and one to the clone in the surface.
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(manager, shared), 2);
  // Must happen before the test ends. The surface belongs to the fixture and would outlive the
  // local manager, to which its clone still has to return its use.
  surface.reset();
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(manager, shared), 1);
}

TEST_F(Text, MeasureTextWithAndWithoutASurface) {
  surface->SetFont(font);
  const C2DSize onSurface = surface->GetTextExtent(kLabel);
  EXPECT_EQ(MeasureText(kLabel, CTextFormat(), &font), onSurface);
  // With neither a font nor a surface there is nothing to measure with, so the size is empty.
  EXPECT_EQ(MeasureText(kLabel, CTextFormat(), nullptr), C2DSize());
  // Without a font of its own the call measures with the one set on the surface.
  EXPECT_EQ(MeasureText(kLabel, CTextFormat(), nullptr, surface.get()), onSurface);
  // The thread's scratch surface takes each call's font, never the one before.
  CFont large;
  large.SetFaceName("Sans");
  large.SetHeight(40);
  const C2DSize big = MeasureText(kLabel, CTextFormat(), &large);
  EXPECT_GT(big.width, onSurface.width);
  // Going back and forth between the sizes would reveal a font left over from the previous call.
  EXPECT_EQ(MeasureText(kLabel, CTextFormat(), &font), onSurface);
  EXPECT_EQ(MeasureText(kLabel, CTextFormat(), &large), big);
}

}  // namespace

// ---- wrapped lines

class WrappedText : public OrvelTest::SurfaceFixture {
 protected:
  // Unlike the Text fixture this one sets the font at once, so the tests can measure straight
  // away.
  WrappedText() : SurfaceFixture(300, 120) {
    font.SetFaceName("Sans");
    font.SetHeight(14);
    surface->SetFont(font);
    surface->SetPenColor(kWhite);
  }
  static CTextFormat Wrapping(int width, int hAlign = CTextFormat::kLeft, int vAlign = CTextFormat::kTop) {
    CTextFormat format;
    // With a positive width the word break wins over kOneLine. With a width of 0 the one-line
    // rules apply, which the first case of the measuring test relies on.
    format.flags = CTextFormat::kOneLine | CTextFormat::kWordBreak;
    format.hAlign = hAlign;
    format.vAlign = vAlign;
    format.wrapWidth = width;
    return format;
  }
  // Rows of the rectangle with ink, counted as runs: one run per drawn line.
  int InkedLines(const C2DRectangle& box) const {
    int lines = 0;
    bool previous = false;
    for (int y = box.y; y < box.y + box.height; ++y) {
      bool inked = false;
      for (int x = box.x; x < box.x + box.width && !inked; ++x) inked = Pixel(x, y) != 0;
      // A line counts when ink follows an empty row. The text therefore needs letters that join
      // its rows: an "i" without a taller neighbour would count twice, for its dot and its stem.
      if (inked && !previous) ++lines;
      previous = inked;
    }
    return lines;
  }
  CFont font;
};

TEST_F(WrappedText, MeasuresTheLinesItBreaksAtTheWidth) {
  const C2DSize line = surface->GetTextExtent(kLabel);
  const struct {
    CTextFormat format;
    int lines;  // 0: one line, measured as GetTextExtent does
  } cases[] = {
      {Wrapping(0), 0},          // no width: one line, as before
      {Wrapping(INT32_MAX), 0},  // wider than any line
      {Wrapping(80), 2},         // "Low Cut" / "Frequency"
      {Wrapping(40), 4},         // every word alone, "Frequency" broken inside
  };
  for (const auto& c : cases) {
    const C2DSize size = surface->GetFormattedTextExtent(kLabel, c.format);
    if (c.lines == 0) {
      EXPECT_EQ(size, line) << c.format.wrapWidth;
      continue;
    }
    // Holds for the width of 40 too, which is narrower than "Frequency", because that word is
    // broken inside instead of sticking out.
    EXPECT_LE(size.width, std::max(c.format.wrapWidth, 0)) << c.format.wrapWidth;
    // The 2 pixels allow for rounding, since the height of a layout need not be an exact multiple
    // of one line's height.
    EXPECT_GE(size.height, c.lines * line.height - 2) << c.format.wrapWidth;
    // Only this case has an upper limit. Where words are broken inside, the number of lines may
    // depend on the face.
    if (c.lines == 2) {
      EXPECT_LT(size.height, 3 * line.height) << c.format.wrapWidth;
    }
    EXPECT_EQ(MeasureText(kLabel, c.format, &font), size);
  }
  // Word break off, or no width: the one-line rules are unchanged.
  CTextFormat plain = Wrapping(80);
  // The wrap width of 80 is still set but has no effect without kWordBreak.
  plain.flags = CTextFormat::kOneLine;
  EXPECT_EQ(surface->GetFormattedTextExtent(kLabel, plain), line);
  plain.flags = CTextFormat::kWordBreak;
  plain.wrapWidth = 0;
  EXPECT_EQ(surface->GetFormattedTextExtent(kLabel, plain), line) << "its own one line";
}

// Without kOneLine and without a wrap width the text's own lines are drawn, each aligned, and measured.
TEST_F(WrappedText, SeveralLinesWithoutWordBreakAreDrawnAndMeasured) {
  // The lines are the ones with ink, so an empty line is not among them, and widest is the line
  // that sets the measured width.
  const struct {
    const char* text;
    std::uint8_t flags;
    int lines;
    const char* widest;
  } cases[] = {
      {"Low Cut Frequency", 0, 1, "Low Cut Frequency"},
      {"Low\nCut Frequency", 0, 2, "Cut Frequency"},
      {"A\nBB\nCCC", CTextFormat::kWordBreak, 3, "CCC"},  // word break without a width
      {"Gain\n\ndB", 0, 2, "Gain"},                       // an empty line between
  };
  const C2DSize one = surface->GetTextExtent("A");
  for (const auto& c : cases) {
    cairo_t* cairo = GetCairo(surface->GetPlatformContext());
    // Wipes the previous case's text. The CLEAR operator would make later drawing erase too, so
    // the state is saved and restored around it.
    cairo_save(cairo);
    cairo_set_operator(cairo, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cairo);
    cairo_restore(cairo);
    CTextFormat format;
    format.flags = c.flags;
    format.hAlign = CTextFormat::kRight;
    const C2DSize size = surface->GetFormattedTextExtent(c.text, format);
    EXPECT_EQ(size.width, surface->GetTextExtent(c.widest).width) << c.text;
    // Counts empty lines as well, since they take up height: "Gain\n\ndB" has 3 rows but only 2
    // with ink.
    const int rows = static_cast<int>(std::count(c.text, c.text + std::strlen(c.text), '\n')) + 1;
    EXPECT_GE(size.height, rows * one.height - 2) << c.text;
    EXPECT_LE(size.height, rows * one.height + 2) << c.text;
    EXPECT_EQ(MeasureText(c.text, format, &font), size) << c.text;

    const C2DRectangle box(10, 4, 280, 112);
    surface->DrawTextInRect(c.text, box, format);
    EXPECT_EQ(InkedLines(box), c.lines) << c.text;
    const C2DRectangle ink = InkBounds();
    // A glyph's anti-aliased edge may reach one pixel past its advance.
    const C2DRectangle grown(box.x - 1, box.y - 1, box.width + 2, box.height + 2);
    EXPECT_EQ(ink.Intersect(grown), ink) << c.text;
    // The box ends at 290, so the widest line must have ink up to 287 at least.
    EXPECT_GE(ink.x + ink.width, box.x + box.width - 3) << "right aligned: " << c.text;
  }
}

TEST_F(WrappedText, KeepsTheTextsLineBreaksAndDrawsInsideItsBox) {
  const C2DSize two = surface->GetFormattedTextExtent("A\nB", Wrapping(200));
  const C2DSize one = surface->GetFormattedTextExtent("A", Wrapping(200));
  EXPECT_GE(two.height, 2 * one.height - 2);
  // One line drawn without wrapping keeps the break as a glyph on one line.
  EXPECT_LT(surface->GetTextExtent("A\nB").height, two.height);

  const C2DRectangle left(4, 4, 90, 110);
  const C2DRectangle right(200, 4, 90, 110);
  // 90 pixels hold "Low Cut" or "Frequency" but not the whole label, so each box gets two lines.
  surface->DrawTextInRect(kLabel, left, Wrapping(left.width));
  surface->DrawTextInRect(kLabel, right, Wrapping(right.width, CTextFormat::kRight, CTextFormat::kBottom));
  EXPECT_EQ(InkedLines(left), 2);
  EXPECT_EQ(InkedLines(right), 2);
  const C2DRectangle ink = InkBounds();
  // This rectangle spans 4 to 290, from the left edge of the first box to the right edge of the
  // second.
  EXPECT_EQ(ink.Intersect(C2DRectangle(4, 4, 286, 110)), ink) << "nothing outside the two boxes";
  // Right and bottom aligned: the ink ends near the box's right and bottom edges.
  int rightmost = 0, lowest = 0;
  // Looks at the right box alone, because the bounds of all ink would include the left box's text.
  for (int y = right.y; y < right.y + right.height; ++y) {
    for (int x = right.x; x < right.x + right.width; ++x) {
      if (Pixel(x, y) == 0) continue;
      rightmost = std::max(rightmost, x);
      lowest = std::max(lowest, y);
    }
  }
  // The last column of the box is 289, so the ink may stop at most 3 pixels short of it. The
  // bottom limit is wider, as the last line's descent may hold little ink.
  EXPECT_GE(rightmost, right.x + right.width - 4);
  EXPECT_GE(lowest, right.y + right.height - 8);
  // The single-line path is as it was after a wrapped layout.
  EXPECT_EQ(surface->GetTextExtent(kLabel), surface->GetFormattedTextExtent(kLabel, Wrapping(0)));
  ExpectContextHealthy();
  // For the eye: the boxes outlined, under the text on a dark ground.
  cairo_t* cairo = Orvel::Graphics::GetCairo(surface->GetPlatformContext());
  cairo_save(cairo);
  // Paints beneath what is already there, so the outlines go under the text and the dark ground,
  // painted last, under both. It alters the bitmap and so has to follow the pixel checks.
  cairo_set_operator(cairo, CAIRO_OPERATOR_DEST_OVER);
  cairo_set_source_rgb(cairo, 0.9, 0.3, 0.2);
  cairo_set_line_width(cairo, 1.0);
  for (const C2DRectangle& box : {left, right}) {
    // The half pixel centres the one-pixel line on the pixels just outside the box, which keeps it
    // sharp and clear of the text area.
    cairo_rectangle(cairo, box.x - 0.5, box.y - 0.5, box.width + 1, box.height + 1);
    cairo_stroke(cairo);
  }
  cairo_set_source_rgb(cairo, 0.12, 0.16, 0.2);
  cairo_paint(cairo);
  cairo_restore(cairo);
  // Goes to the working directory. The result is not checked, so a folder that cannot be written
  // does not fail the test.
  cairo_surface_write_to_png(cairo_get_target(cairo), "surface-wrapped-text.png");
}
