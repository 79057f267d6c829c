#pragma once
// One child of a group or of a table row: the cell, its options record (whose address the child
// keeps) and whether the container deletes it.
#include <list>

#include "gui/layout/CLayoutOptions.h"
#include "gui/layout/ILayoutCell.h"

namespace Orvel::Layout {

struct CChildRecord {
  CChildRecord(ILayoutCell* child, const CLayoutOptions& options, int ownership)
      : child(child), options(options), ownership(ownership) {}

  bool IsDisplayed() const { return child && child->GetDisplay(); }
  bool IsOwned() const { return ownership == 1; }

  ILayoutCell* child;
  CLayoutOptions options;
  int ownership;
  // The child's size when it was last measured with update, before the container stretched it.
  Core::C2DSize natural;
  bool measured = false;
};

// A list keeps every record's address while others come and go.
using CChildList = std::list<CChildRecord>;

// The size a container counts for a child: with update, brought up to date first, and 0 on an axis
// that the container hands out by ratio.
Core::C2DSize MeasureChild(CChildRecord& record, bool update);

// Lets go of a child the container no longer holds: no listener, no pointers back into the
// container; deleted when owned and asked to.
void ReleaseChild(CChildRecord& record, Core::ICommand* relayout, bool deleteIt);

}  // namespace Orvel::Layout
