// render-layout OUT.png: arranges a built-in demo (a flexible row, one row reflowed at three widths,
// a table with a percent row) and outlines every cell: groups in grey, leaves filled, so that the
// arithmetic can be checked by eye.
#include <cairo.h>

#include <cstdio>
#include <vector>

#include "gui/layout/CGroupLayoutCell.h"
#include "gui/layout/CTableLayoutCell.h"
#include "tools/common/ToolUsage.h"

using namespace Orvel;
using namespace Orvel::Layout;

namespace {

struct Box {
  Core::C2DPoint at;
  Core::C2DSize size;
  bool leaf;
};

// Filled by TRecorded::Layout and read by Write, which draws the boxes in the order they were
// recorded.
std::vector<Box> gBoxes;

// A cell that remembers where it was put. Cells outside any widget get window coordinates.
template <class Base>
class TRecorded : public Base {
 public:
  template <class... Args>
  explicit TRecorded(bool leaf, Args... args) : Base(args...), mLeaf(leaf) {}
  void Layout(const Core::C2DPoint& position, const Core::C2DPoint& positionInParent) override {
    // The base class runs first, so that the offset and size read below are those of the cell once
    // placed.
    Base::Layout(position, positionInParent);
    Core::C2DPoint at = position;
    at += this->GetOffset();
    gBoxes.push_back({at, this->GetSize(), mLeaf});
  }

 private:
  bool mLeaf;
};

using Group = TRecorded<CGroupLayoutCell>;
using Table = TRecorded<CTableLayoutCell>;

CGroupLayoutCell* Leaf(int width, int height) {
  auto* leaf = new Group(true, width, height, 0, 0, 0, kRow);
  // Keeps the given size; a leaf has no children to take one from.
  leaf->SetAutoSize(false);
  return leaf;
}

CLayoutOptions Flex(float flex) {
  CLayoutOptions options;
  options.SetFlex(flex);
  return options;
}

CGroupLayoutCell* FlexibleRow() {
  auto* row = new Group(false, 380, 0, 4, 4, 6, kRow);
  // The width stays at 380, which leaves spare width for the two flexible leaves to share 1 to 2;
  // the height, passed as 0, is left automatic.
  row->SetAutoWidth(false);
  row->AddCell(Leaf(40, 30), CLayoutOptions(), 1);
  row->AddCell(Leaf(20, 20), Flex(1), 1);
  row->AddCell(Leaf(60, 40), CLayoutOptions(), 1);
  row->AddCell(Leaf(20, 20), Flex(2), 1);
  return row;
}

CGroupLayoutCell* ReflowedRow(int width) {
  auto* row = new Group(false, width, 0, 4, 4, 6, kRow);
  row->SetAutoWidth(false);
  row->SetReflow(true);
  // The widths add up to 420 before any spacing, more than each of the row widths main passes
  // (380, 250, 150), so each row has to break. The heights differ as well: a width of 60 gives 22,
  // 110 gives 27.
  for (int w : {60, 90, 40, 110, 50, 70}) row->AddCell(Leaf(w, 16 + w / 10), CLayoutOptions(), 1);
  return row;
}

CTableLayoutCell* PercentTable() {
  auto* table = new Table(false, 380, 200, 4, 4, 6, 6);
  table->SetAutoSize(false);
  CLayoutOptions tall;
  tall.SetHeight(1.0f);
  // AddCell names no row, so each AddRow has to come right before the cells meant for it.
  table->AddRow({});
  for (int w : {50, 90, 30}) table->AddCell(Leaf(w, 20), CLayoutOptions(), 1);
  table->AddRow({0.25f, -1, 0});  // "25%": a quarter of the inner height
  for (int w : {70, 40, 60}) table->AddCell(Leaf(w, 10), tall, 1);
  table->AddRow({-1, 30, 0});  // a fixed height of 30
  table->AddCell(Leaf(30, 50), CLayoutOptions(), 1);
  table->AddCell(Leaf(30, 10), Flex(1), 1);
  table->AddRow({-1, -1, 1});  // takes the free height
  table->AddCell(Leaf(40, 10), tall, 1);
  return table;
}

bool Write(const char* path, int width, int height) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_line_width(cr, 1);
  for (const Box& box : gBoxes) {
    // A one-pixel line is sharp when its centre lies on half coordinates. A box at x = 10 and 40
    // wide runs from 10.5 to 49.5, so the stroke covers pixels 10 to 49 and stays inside the cell.
    // An empty cell gives -1 for w or h and is skipped.
    const double x = box.at.x + 0.5, y = box.at.y + 0.5;
    const double w = box.size.width - 1, h = box.size.height - 1;
    if (w < 0 || h < 0) continue;
    cairo_rectangle(cr, x, y, w, h);
    if (box.leaf) {
      cairo_set_source_rgb(cr, 0.75, 0.85, 1.0);
      // Keeps the path for the outline; cairo_stroke then clears it for the next box.
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.1, 0.2, 0.6);
    } else {
      cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    }
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  // Cairo reports a failed surface creation through the surface's status, so that error also ends
  // up here as false.
  const bool written = cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return written;
}

}  // namespace

constexpr char kUsage[] = "usage: render-layout OUT.png\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Group root(false, 0, 0, 10, 10, 12, kColumn);
  root.AddCell(FlexibleRow(), CLayoutOptions(), 1);
  for (int width : {380, 250, 150}) {
    CLayoutOptions left;
    left.SetHAlign(Core::Align::kLeft);
    root.AddCell(ReflowedRow(width), left, 1);
  }
  root.AddCell(PercentTable(), CLayoutOptions(), 1);
  root.EnableLayout(true);
  // Drops anything recorded while the tree was put together and enabled. SetPosition must come
  // after this, as the boxes Write draws are those recorded from here on.
  gBoxes.clear();
  root.SetPosition({0, 0});
  const Core::C2DSize size = root.GetSize();
  if (!Write(argv[1], size.width, size.height)) {
    std::fprintf(stderr, "render-layout: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
