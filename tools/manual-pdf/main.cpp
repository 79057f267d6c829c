// manual-pdf: typesets the user manual's text into a PDF on cairo's PDF surface, with pango for the text.
// Text: "# title" and "% subtitle" lines open the document, "## heading" starts a section, "- " starts a list
// item, blank lines end paragraphs; other lines join the paragraph they are in.
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: manual-pdf MANUAL.txt OUTPUT.pdf [--png PAGE FILE]\n"
    "  Typesets the manual's text (\"# title\", \"% subtitle\", \"## heading\", \"- item\", paragraphs) on A4.\n"
    "  --png also draws page PAGE (from 1) as it is typeset into FILE, at 108 dpi.\n";

// A4 in points; pango sizes are given in points too (the context's resolution is 72).
constexpr double kPageWidth = 595.276;
constexpr double kPageHeight = 841.890;
constexpr double kMargin = 68.0;
// 595.276 - 2 * 68 = 459.276 points.
constexpr double kTextWidth = kPageWidth - 2 * kMargin;
// Lowest y a line of text may reach, 773.89; the footer is drawn in the margin below it.
constexpr double kBottom = kPageHeight - kMargin;
constexpr double kItemIndent = 16.0;
// Pixels per point: 72 * 1.5 gives the 108 dpi of the PNG.
constexpr double kPngScale = 1.5;

enum class Kind { kTitle, kSubtitle, kHeading, kParagraph, kItem };

struct Block {
  Kind kind;
  std::string text;
};

// Works in two passes: the first sorts lines into blocks by their prefix, the second ties numbers
// to their units once the blocks are complete, so a number and unit that stood on two lines are
// joined as well.
std::vector<Block> ParseManual(const std::string& text) {
  std::vector<Block> blocks;
  std::istringstream lines(text);
  std::string line;
  bool open = false;  // the last block still takes continuation lines
  while (std::getline(lines, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) {
      open = false;
    } else if (line.rfind("## ", 0) == 0) {
      blocks.push_back({Kind::kHeading, line.substr(3)});
      // Headings, titles and subtitles take one line only; a plain line right after them starts a
      // paragraph, even without a blank line between.
      open = false;
    } else if (line.rfind("# ", 0) == 0) {
      blocks.push_back({Kind::kTitle, line.substr(2)});
      open = false;
    } else if (line.rfind("% ", 0) == 0) {
      blocks.push_back({Kind::kSubtitle, line.substr(2)});
      open = false;
    } else if (line.rfind("- ", 0) == 0) {
      blocks.push_back({Kind::kItem, line.substr(2)});
      open = true;
    } else if (open) {
      // Trailing blanks are gone and the line is not empty, so there is always a first character
      // to find. "- one" followed by "  two" gives "one two".
      const auto first = line.find_first_not_of(' ');
      // Appended in place: the temporary of " " + substr() trips GCC's -Wrestrict at -O3.
      blocks.back().text.append(1, ' ').append(line, first);
    } else {
      blocks.push_back({Kind::kParagraph, line});
      open = true;
    }
  }
  // A number stays on the line of its unit.
  for (Block& block : blocks) {
    std::string& t = block.text;
    // Starts at 1 and stops before the last character, so both neighbours exist. In "440 Hz" the
    // blank becomes a two-byte no-break space, at which pango does not wrap.
    for (size_t i = 1; i + 1 < t.size(); ++i) {
      if (t[i] != ' ' || t[i - 1] < '0' || t[i - 1] > '9') continue;
      const std::string rest = t.substr(i + 1, 3);
      if (rest.rfind("Hz", 0) == 0 || rest.rfind("kHz", 0) == 0 || rest.rfind("dB", 0) == 0 || rest[0] == '%')
        t.replace(i, 1, "\xC2\xA0");
    }
  }
  return blocks;
}

// Sets blocks from top to bottom with mY as the cursor, in points from the top of the page, and
// breaks pages itself. Call Add for the blocks in order and then Finish once. The surface stays
// the caller's: it must outlive the object and is not destroyed here.
class Typesetter {
 public:
  // An image surface gets the pages drawn one over the other, white first; the page numbered pngPage is
  // written to pngPath as it ends.
  Typesetter(cairo_surface_t* surface, std::string footer, int pngPage = 0, std::string pngPath = {})
      : mSurface(surface),
        mCairo(cairo_create(surface)),
        mFooter(std::move(footer)),
        mPdf(cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_PDF),
        mPngPage(pngPage),
        mPngPath(std::move(pngPath)) {
    if (!mPdf) {
      // With the scale in the context, all drawing code below works in points for both kinds of
      // surface.
      cairo_scale(mCairo, kPngScale, kPngScale);
      Clear();
    }
    mLayout = pango_cairo_create_layout(mCairo);
    // At 72 dpi a font size of 10.5 means 10.5 units of the page. The layout has to be told that
    // its context changed, and the footer's copy is made after that so that it starts out the
    // same.
    pango_cairo_context_set_resolution(pango_layout_get_context(mLayout), 72.0);
    pango_layout_context_changed(mLayout);
    // Its own layout: a page may end in the middle of a paragraph's lines.
    mFooterLayout = pango_layout_copy(mLayout);
    mY = kMargin;
  }
  ~Typesetter() {
    g_object_unref(mFooterLayout);
    g_object_unref(mLayout);
    cairo_destroy(mCairo);
  }
  // A copy would release the same cairo and pango objects twice.
  Typesetter(const Typesetter&) = delete;
  Typesetter& operator=(const Typesetter&) = delete;

  // next is the block that follows, or null for the last one; only headings look at it, to decide
  // on a page break.
  void Add(const Block& block, const Block* next) {
    switch (block.kind) {
      case Kind::kTitle:
        if (mPdf) cairo_pdf_surface_set_metadata(mSurface, CAIRO_PDF_METADATA_TITLE, block.text.c_str());
        Band();
        Text(block.text, "Sans Bold 28", 0x202830, 0, 6);
        break;
      case Kind::kSubtitle:
        Text(block.text, "Sans 15", 0x3a6ea5, 0, 26);
        break;
      case Kind::kHeading: {
        // A heading keeps at least the first lines of what follows on its page.
        const double need = 46 + (next != nullptr ? Height(next->text, "Sans 10.5", kTextWidth, 3) : 0);
        // Asks for 46 points plus up to three lines of the next block, measured as body text.
        // Measuring overwrites mLayout, which is fine because Text prepares it afresh for the
        // heading.
        if (mY + need > kBottom) NewPage();
        // The gap comes before the outline entry is made, so the entry points at the heading
        // itself and not at the space above it.
        mY += 12;
        if (mPdf) {
          const std::string target = "page=" + std::to_string(mPage) + " pos=[0 " + std::to_string(mY) + "]";
          cairo_pdf_surface_add_outline(mSurface, CAIRO_PDF_OUTLINE_ROOT, block.text.c_str(), target.c_str(),
                                        CAIRO_PDF_OUTLINE_FLAG_OPEN);
        }
        Text(block.text, "Sans Bold 15", 0x3a6ea5, 0, 3);
        Rule();
        break;
      }
      case Kind::kParagraph:
        // Sets a list apart from the paragraph after it: the item's own 5 points plus these 4 make
        // 9.
        if (mLastKind == Kind::kItem) mY += 4;
        Text(block.text, "Sans 10.5", 0x202020, 0, 8);
        break;
      case Kind::kItem:
        // Drawn before the text, so that a page break due here happens first and the dot lands on
        // the page where the item's first line follows.
        Bullet();
        Text(block.text, "Sans 10.5", 0x202020, kItemIndent, 5);
        break;
    }
    mLastKind = block.kind;
  }

  // Ends the last page; without it that page would have no footer, and a PNG of it would not be
  // written.
  void Finish() { EndPage(); }
  // False when the page asked for was never reached, and also when writing its file failed.
  bool PngWritten() const { return mPngWritten; }

 private:
  // Takes the colour as 0xRRGGBB: 0x3a6ea5 gives 58, 110 and 165, each divided by 255.
  void SetColour(unsigned colour) {
    cairo_set_source_rgb(mCairo, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         (colour & 0xFF) / 255.0);
  }

  void Prepare(const std::string& text, const char* font, double width) { Prepare(mLayout, text, font, width); }
  // Works on a layout passed in, so the footer can be prepared without disturbing the body text's
  // layout. Pango counts widths and spacing in 1/1024 of a unit, hence PANGO_SCALE.
  static void Prepare(PangoLayout* layout, const std::string& text, const char* font, double width) {
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_spacing(layout, static_cast<int>(2.5 * PANGO_SCALE));
    pango_layout_set_text(layout, text.c_str(), -1);
  }

  // Height of the first lines (all when lines is 0) of text set in font at width.
  double Height(const std::string& text, const char* font, double width, int lines) {
    // Replaces whatever mLayout held, so it must not be called between Prepare and the drawing of
    // a text.
    Prepare(text, font, width);
    const int count = pango_layout_get_line_count(mLayout);
    const int shown = lines == 0 || lines > count ? count : lines;
    return shown * LineStep();
  }

  double LineStep() {
    PangoRectangle logical;
    pango_layout_line_get_pixel_extents(pango_layout_get_line_readonly(mLayout, 0), nullptr, &logical);
    return logical.height + pango_layout_get_spacing(mLayout) / static_cast<double>(PANGO_SCALE);
  }

  // Line by line, so a paragraph may continue on the next page.
  void Text(const std::string& text, const char* font, unsigned colour, double indent, double after) {
    Prepare(text, font, kTextWidth - indent);
    const double step = LineStep();
    const int count = pango_layout_get_line_count(mLayout);
    for (int i = 0; i < count; ++i) {
      // Tested before each line, so a line that would cross the bottom moves to the next page as a
      // whole. The loop can go on after NewPage because the footer leaves mLayout alone.
      if (mY + step > kBottom) NewPage();
      PangoLayoutLine* line = pango_layout_get_line_readonly(mLayout, i);
      PangoRectangle logical;
      pango_layout_line_get_pixel_extents(line, nullptr, &logical);
      // Set for each line, as a page break in between leaves the context with the colour of the
      // footer or of the cleared page.
      SetColour(colour);
      // Lines are drawn from the baseline, and logical.y is the negative offset of the line's top
      // from it: with mY 100 and logical.y -10 the baseline is at 110.
      cairo_move_to(mCairo, kMargin + indent, mY - logical.y);
      pango_cairo_show_layout_line(mCairo, line);
      mY += step;
    }
    mY += after;
  }

  // Measures a sample letter in the item's font to find the line's height and leaves mY where the
  // text has to start. The dot ends 7.3 points right of the margin, clear of the 16 point indent.
  void Bullet() {
    Prepare("x", "Sans 10.5", kTextWidth);
    const double step = LineStep();
    if (mY + step > kBottom) NewPage();
    SetColour(0x3a6ea5);
    cairo_arc(mCairo, kMargin + 5, mY + step * 0.42, 2.3, 0, 2 * G_PI);
    cairo_fill(mCairo);
  }

  void Rule() {
    SetColour(0xc8d2dc);
    cairo_set_line_width(mCairo, 0.8);
    cairo_move_to(mCairo, kMargin, mY + 2);
    cairo_line_to(mCairo, kPageWidth - kMargin, mY + 2);
    cairo_stroke(mCairo);
    // The line lies 2 points below the cursor, so 10 remain before the text that follows.
    mY += 12;
  }

  // The title page's coloured band across the top.
  void Band() {
    SetColour(0x202830);
    cairo_rectangle(mCairo, 0, 0, kPageWidth, 18);
    cairo_fill(mCairo);
    SetColour(0x3a6ea5);
    cairo_rectangle(mCairo, 0, 18, kPageWidth, 4);
    cairo_fill(mCairo);
    // The band itself takes only the top 22 points, inside the margin; the title starts at 92
    // instead of 68.
    mY = kMargin + 24;
  }

  // Draws in the bottom margin, with the rule 18 points below the text area and the text 6 below
  // the rule. It does not touch mY or mLayout, since it can run in the middle of a paragraph.
  void Footer() {
    SetColour(0xc8d2dc);
    cairo_set_line_width(mCairo, 0.6);
    cairo_move_to(mCairo, kMargin, kPageHeight - kMargin + 18);
    cairo_line_to(mCairo, kPageWidth - kMargin, kPageHeight - kMargin + 18);
    cairo_stroke(mCairo);
    const double y = kPageHeight - kMargin + 24;
    Prepare(mFooterLayout, mFooter, "Sans 8.5", kTextWidth);
    SetColour(0x707880);
    cairo_move_to(mCairo, kMargin, y);
    pango_cairo_show_layout(mCairo, mFooterLayout);
    // The number is a second pass over the same line, set flush right. The alignment is put back
    // because the layout is used again on the next page.
    Prepare(mFooterLayout, std::to_string(mPage), "Sans 8.5", kTextWidth);
    pango_layout_set_alignment(mFooterLayout, PANGO_ALIGN_RIGHT);
    cairo_move_to(mCairo, kMargin, y);
    pango_cairo_show_layout(mCairo, mFooterLayout);
    pango_layout_set_alignment(mFooterLayout, PANGO_ALIGN_LEFT);
  }

  void Clear() {
    cairo_set_source_rgb(mCairo, 1, 1, 1);
    cairo_paint(mCairo);
  }

  // A PDF page is emitted and the surface starts a new one. An image has just one surface for all
  // pages, so it must be written before Clear wipes it for the next.
  void EndPage() {
    Footer();
    if (mPdf) {
      cairo_show_page(mCairo);
      return;
    }
    cairo_surface_flush(mSurface);
    if (mPage == mPngPage) mPngWritten = cairo_surface_write_to_png(mSurface, mPngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    Clear();
  }

  // The page is ended before the count goes up, as the footer prints mPage and the PNG test
  // compares against it.
  void NewPage() {
    EndPage();
    ++mPage;
    mY = kMargin;
  }

  cairo_surface_t* mSurface;
  cairo_t* mCairo;
  PangoLayout* mLayout = nullptr;
  PangoLayout* mFooterLayout = nullptr;
  std::string mFooter;
  bool mPdf;
  // 0 means no PNG; pages count from 1, so it never matches.
  int mPngPage;
  std::string mPngPath;
  bool mPngWritten = false;
  // Kind of the block added last; only a paragraph after an item makes use of it.
  Kind mLastKind = Kind::kTitle;
  double mY = 0;
  int mPage = 1;
};

}  // namespace

// Typesets the whole manual into the PDF first and, with --png, a second time onto an image from
// the same blocks, so the page breaks come from the same code.
int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const bool png = argc == 6 && std::strcmp(argv[3], "--png") == 0;
  if (argc != 3 && !png) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Catches a file that could not be opened as well. An empty file passes here and is turned down
  // below for its missing title.
  if (!in) {
    std::fprintf(stderr, "manual-pdf: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<Block> blocks = ParseManual(text.str());
  if (blocks.empty() || blocks.front().kind != Kind::kTitle) {
    std::fprintf(stderr, "manual-pdf: %s does not start with a \"# title\" line\n", argv[1]);
    return 1;
  }

  cairo_surface_t* surface = cairo_pdf_surface_create(argv[2], kPageWidth, kPageHeight);
  // A fixed date, so the same text gives the same file.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2026-01-01T00:00:00Z");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, "Corvane Audio");
  {
    // The block ends the typesetter, and with it the drawing context, before the surface is
    // finished.
    Typesetter typesetter(surface, blocks.front().text + " \xE2\x80\x94 User Manual");
    for (size_t i = 0; i < blocks.size(); ++i)
      typesetter.Add(blocks[i], i + 1 < blocks.size() ? &blocks[i + 1] : nullptr);
    typesetter.Finish();
  }
  // Finishing writes out the rest of the file, so the status is read after it. cairo keeps the
  // first error on the surface, which makes one check at the end enough.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "manual-pdf: %s: %s\n", argv[2], cairo_status_to_string(status));
    return 1;
  }
  if (!png) return 0;
  // Rounded to whole pixels: 892.914 x 1262.835 becomes 893 x 1263.
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kPageWidth * kPngScale + 0.5),
                                 static_cast<int>(kPageHeight * kPngScale + 0.5));
  bool written = false;
  {
    // A page that is not a number reads as 0, matches no page and ends in the "not written"
    // message.
    Typesetter typesetter(image, blocks.front().text + " \xE2\x80\x94 User Manual",
                          static_cast<int>(std::strtol(argv[4], nullptr, 10)), argv[5]);
    for (size_t i = 0; i < blocks.size(); ++i)
      typesetter.Add(blocks[i], i + 1 < blocks.size() ? &blocks[i + 1] : nullptr);
    typesetter.Finish();
    written = typesetter.PngWritten();
  }
  cairo_surface_destroy(image);
  std::printf("png: %s %s\n", argv[5], written ? "written" : "not written (no such page)");
  return written ? 0 : 1;
}
