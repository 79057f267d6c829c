#pragma once
// Small builders for layout trees: leaves of a fixed size and a counting listener.
#include "core/commands/ICommand.h"
#include "gui/layout/CGroupLayoutCell.h"

namespace OrvelTest {

// A cell of a fixed natural size: a group without children whose size is its fixed size.
inline Orvel::Layout::CGroupLayoutCell* Leaf(int width, int height) {
  auto* leaf = new Orvel::Layout::CGroupLayoutCell(width, height, 0, 0, 0, Orvel::Layout::kRow);
  leaf->SetAutoSize(false);
  return leaf;
}

struct CCounter : Orvel::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

inline Orvel::Layout::CLayoutOptions Options(float width = -1.0f, float height = -1.0f, float flex = 0.0f) {
  Orvel::Layout::CLayoutOptions options;
  options.SetWidth(width);
  options.SetHeight(height);
  options.SetFlex(flex);
  return options;
}

}  // namespace OrvelTest
