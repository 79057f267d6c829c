// The first arrangement of an editor-sized layout tree, and one change that climbs to the root.
#include <benchmark/benchmark.h>

#include <memory>

#include "gui/layout/CGroupLayoutCell.h"
#include "gui/layout/CTableLayoutCell.h"

using namespace Orvel;
using namespace Orvel::Layout;

namespace {

// With automatic sizing off, the childless cell keeps the width and height given. The pointer is
// raw: callers hand it to AddCell, and nothing here deletes it.
CGroupLayoutCell* Leaf(int width, int height) {
  auto* leaf = new CGroupLayoutCell(width, height, 0, 0, 0, kRow);
  leaf->SetAutoSize(false);
  return leaf;
}

// deepLeaf points into the tree under root, so it must not be used once root is reset.
struct Tree {
  std::unique_ptr<CGroupLayoutCell> root;
  CGroupLayoutCell* deepLeaf = nullptr;
  int cells = 0;
};

// About 1,000 cells: 20 rows of 30, a table of 10 rows of 30, one reflowed row of 60.
Tree Build() {
  Tree tree;
  tree.root = std::make_unique<CGroupLayoutCell>(0, 0, 4, 4, 2, kColumn);
  CLayoutOptions flexible;
  flexible.SetFlex(1);
  for (int r = 0; r < 20; ++r) {
    auto* row = new CGroupLayoutCell(0, 0, 2, 2, 3, kRow);
    for (int c = 0; c < 30; ++c) {
      CGroupLayoutCell* leaf = Leaf(10 + c % 7, 10 + c % 5);
      row->AddCell(leaf, c % 5 == 0 ? flexible : CLayoutOptions(), 1);
      // Column 15 is one of the flexible cells (15 % 5 is 0); this leaf starts 11 wide and 10
      // high.
      if (r == 10 && c == 15) tree.deepLeaf = leaf;
    }
    tree.root->AddCell(row, CLayoutOptions(), 1);
    // The row itself and its 30 leaves. With the table's 301 and the reflowed row's 61 the count
    // comes to 982, the root left out.
    tree.cells += 31;
  }
  auto* table = new CTableLayoutCell(0, 0, 2, 2, 3, 3);
  for (int r = 0; r < 10; ++r) {
    table->AddRow({-1, -1, static_cast<float>(r % 2)});
    for (int c = 0; c < 30; ++c) table->AddCell(Leaf(12 + c % 3, 8 + r), c % 4 == 0 ? flexible : CLayoutOptions(), 1);
  }
  tree.root->AddCell(table, CLayoutOptions(), 1);
  tree.cells += 301;
  // The width is held at 400 while the 60 leaves, 20 to 49 wide, add up to 2,070 before spacing,
  // so they can't fit on one line.
  auto* reflowed = new CGroupLayoutCell(400, 0, 2, 2, 3, kRow);
  reflowed->SetAutoWidth(false);
  reflowed->SetReflow(true);
  for (int c = 0; c < 60; ++c) reflowed->AddCell(Leaf(20 + c % 30, 12), CLayoutOptions(), 1);
  tree.root->AddCell(reflowed, CLayoutOptions(), 1);
  tree.cells += 61;
  return tree;
}

void BM_FirstEnableLayout(benchmark::State& state) {
  int cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Tree tree = Build();
    cells = tree.cells;
    state.ResumeTiming();
    tree.root->EnableLayout(true);
    tree.root->SetPosition({0, 0});
    benchmark::DoNotOptimize(tree.root->GetSize());
    state.PauseTiming();
    // Freed here while the timing is paused; left to the end of the scope, the destruction would
    // be timed.
    tree.root.reset();
    state.ResumeTiming();
  }
  state.counters["cells"] = cells;
}
BENCHMARK(BM_FirstEnableLayout)->Unit(benchmark::kMicrosecond);

// The leaf is the tallest of its row, so every change of its height climbs to the root.
void BM_LeafRelayoutToRoot(benchmark::State& state) {
  Tree tree = Build();
  tree.root->EnableLayout(true);
  tree.root->SetPosition({0, 0});
  int height = 40;
  for (auto _ : state) {
    // The height alternates between 50 and 40, so no iteration sets the size the leaf already has.
    // Both exceed the 14 of the tallest other leaf in the row.
    height = height == 40 ? 50 : 40;
    tree.deepLeaf->SetFixedSize({10, height});
    benchmark::DoNotOptimize(tree.root->GetSize());
  }
}
BENCHMARK(BM_LeafRelayoutToRoot)->Unit(benchmark::kMicrosecond);

}  // namespace
