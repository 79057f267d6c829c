// The arrangement of a table: measure, ratios, row and column flex, placement.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gui/layout/Axis.h"
#include "gui/layout/CTableLayoutCell.h"
#include "gui/layout/LayoutMath.h"

namespace Orvel::Layout {

namespace {

// 0 counts as a fixed height, so a row can be given no height at all; -1 means none is set.
bool HasFixedHeight(const CTableLayoutCell::CRowValues& v) {
  return v.fixedHeight >= 0;
}
bool HasRowRatio(const CTableLayoutCell::CRowValues& v) {
  return Math::HasRatio(v.heightRatio);
}

// One step of sharing out free space: the rounding error carries over to the next taker.
int Share(double share, float flex, double& carry) {
  // Ten free pixels for three takers of flex 1 give 3.33, then 3.67, then 3.0, so they get 3, 4
  // and 3 and nothing is lost.
  const double v = share * flex + carry;
  const int n = Math::Round(v);
  // After a value that is not finite the carry restarts at 0, so that it does not spoil the
  // following takers.
  carry = std::isfinite(v) ? v - n : 0.0;
  return n;
}

}  // namespace

// Fills column widths and row heights from the displayed cells and sums them into mContentSize.
// With update true this is the natural measure, in which ratio rows count as 0; with update false
// it runs after a pass of Layout and keeps the ratio heights stored by PassRatio.
void CTableLayoutCell::ComputeContentSize(bool update) {
  // Without columns the vectors and mContentSize stay as they were; Layout checks the vector sizes
  // for this reason.
  if (mColumnCount == 0) return;
  mColumnWidths.assign(static_cast<std::size_t>(mColumnCount), 0);
  // Resized rather than assigned, because ratio heights must survive a call with update false.
  mRowHeights.resize(static_cast<std::size_t>(mRowCount), 0);
  std::size_t r = 0;
  for (auto& row : mRows) {
    int& height = mRowHeights[r++];
    const bool free = !HasFixedHeight(row->values) && !HasRowRatio(row->values);
    if (free) height = 0;
    std::size_t c = 0;
    for (CChildRecord& record : row->cells) {
      // A hidden cell does not advance c, so the cells after it move one column to the left.
      if (!record.IsDisplayed()) continue;
      const Core::C2DSize size = MeasureChild(record, update);
      if (c < mColumnWidths.size()) mColumnWidths[c] = std::max(mColumnWidths[c], size.width);
      ++c;
      if (free) height = std::max(height, size.height);
    }
    if (HasFixedHeight(row->values)) {
      height = row->values.fixedHeight;
    } else if (HasRowRatio(row->values) && update) {
      height = 0;
    }
  }
  // Summed in 64 bits and clamped at the end, so that large sizes cannot overflow. Three columns
  // of 50 with spacing 10 and margin 5 give 20 + 10 + 150 = 180.
  std::int64_t width = std::int64_t{mColumnCount - 1} * mHSpacing + 2 * std::int64_t{mMargins.width};
  for (int w : mColumnWidths) width += w;
  std::int64_t height = std::int64_t{mRowCount - 1} * mVSpacing + 2 * std::int64_t{mMargins.height};
  r = 0;
  for (auto& row : mRows) {
    const int rowHeight = mRowHeights[r++];
    // A ratio row takes its height from the table, so the natural height leaves it out; counting
    // it would make the table's size depend on itself.
    if (HasFixedHeight(row->values) || (update ? !HasRowRatio(row->values) : row->values.heightRatio != 0.0f)) {
      height += rowHeight;
    }
  }
  mContentSize = Core::C2DSize(Math::ClampToInt(width), Math::ClampToInt(height));
}

void CTableLayoutCell::Layout(const Core::C2DPoint& position, const Core::C2DPoint& positionInParent) {
  const Core::C2DPoint origin = StorePosition(position, positionInParent);

  std::vector<bool> eventsWereOn;
  for (auto& row : mRows) {
    // Stores one entry for each record, also for a null child, so that the walk at the end stays
    // in step.
    for (CChildRecord& record : row->cells) eventsWereOn.push_back(record.child && record.child->EnableEvents(false));
  }

  if (mColumnWidths.size() != static_cast<std::size_t>(mColumnCount) ||
      mRowHeights.size() != static_cast<std::size_t>(mRowCount)) {
    // The passes index both vectors by row and column, so they are measured again when their sizes
    // no longer match the counts.
    ComputeContentSize(true);
  }
  // A table whose rows have no cells has nothing to place.
  if (mColumnWidths.size() == static_cast<std::size_t>(mColumnCount) &&
      mRowHeights.size() == static_cast<std::size_t>(mRowCount)) {
    std::vector<float> columnFlex(static_cast<std::size_t>(mColumnCount), 0.0f);
    double rowFlexTotal = 0.0;
    PassRatio(columnFlex, rowFlexTotal);
    PassFlex(columnFlex, rowFlexTotal);
    Place(origin);
  }

  // Events come back on only where they were on, also after an early stop.
  auto wasOn = eventsWereOn.begin();
  for (auto& row : mRows) {
    for (CChildRecord& record : row->cells) {
      if (wasOn == eventsWereOn.end()) return;
      if (record.child && *wasOn) record.child->EnableEvents(true);
      ++wasOn;
    }
  }
}

// Applies the ratios to rows and cells, and gathers the largest flex of each column and the sum of
// the row flexes for PassFlex.
bool CTableLayoutCell::PassRatio(std::vector<float>& columnFlex, double& rowFlexTotal) {
  const Core::C2DSize size = GetSize();
  const int innerWidth = Math::Sub(size.width, Math::Twice(mMargins.width));
  const int innerHeight = Math::Sub(size.height, Math::Twice(mMargins.height));
  bool changed = false;
  std::size_t r = 0;
  for (auto& row : mRows) {
    int& rowHeight = mRowHeights[r++];
    if (HasRowRatio(row->values) && !HasFixedHeight(row->values)) {
      // Set before the row's cells are visited, since their height ratios refer to it: a table 220
      // high with margin 10 and row ratio 0.5 gives 100, and a cell ratio of 0.25 then gives 25.
      const int height = Math::TruncProduct(innerHeight, row->values.heightRatio);
      changed |= height != rowHeight;
      rowHeight = height;
    }
    std::size_t c = 0;
    for (CChildRecord& record : row->cells) {
      if (!record.IsDisplayed()) continue;
      const CLayoutOptions& o = record.options;
      Core::C2DSize cellSize = record.child->GetSize();
      const Core::C2DSize before = cellSize;
      if (Math::HasRatio(o.GetWidth())) cellSize.width = Math::TruncProduct(innerWidth, o.GetWidth());
      if (Math::HasRatio(o.GetHeight())) cellSize.height = Math::TruncProduct(rowHeight, o.GetHeight());
      if (cellSize != before) {
        record.child->SetSize(cellSize);
        changed = true;
      }
      // The largest flex stands for the whole column, so a column with several flexible cells is
      // counted once in the total.
      if (c < columnFlex.size()) columnFlex[c] = std::max(columnFlex[c], Math::Flex(o.GetFlex()));
      ++c;
    }
    rowFlexTotal += Math::Flex(row->values.flex);
  }
  // PassFlex works out the free room from mContentSize, which has to include the new sizes.
  if (changed) ComputeContentSize(false);
  return changed;
}

// Shares the room left over by the content, first among rows and then among columns, by flex.
bool CTableLayoutCell::PassFlex(const std::vector<float>& columnFlex, double rowFlexTotal) {
  const Core::C2DSize size = GetSize();
  bool changed = false;
  if (mContentSize.height != size.height) {
    const int free = Math::Sub(size.height, mContentSize.height);
    // Without a usable flex total the share is 0, which also avoids a division by zero.
    const double share = rowFlexTotal != 0.0 && std::isfinite(rowFlexTotal) ? free / rowFlexTotal : 0.0;
    double carry = 0.0;
    std::size_t r = 0;
    for (auto& row : mRows) {
      int& rowHeight = mRowHeights[r++];
      const float flex = Math::Flex(row->values.flex);
      if (flex == 0.0f) continue;
      const int n = Share(share, flex, carry);
      changed |= n != 0;
      rowHeight = Math::Add(rowHeight, n);
    }
  }

  double columnTotal = 0.0;
  for (float flex : columnFlex) columnTotal += flex;
  // Negative when the content is too wide, in which case the flexible cells shrink.
  const int free = Math::Sub(size.width, mContentSize.width);
  const double share = columnTotal != 0.0 && std::isfinite(columnTotal) ? free / columnTotal : 0.0;
  std::size_t r = 0;
  for (auto& row : mRows) {
    const int rowHeight = mRowHeights[r++];
    // The carry restarts in each row, so that rows with the same flex values get the same widths.
    double carry = 0.0;
    std::size_t c = 0;
    for (CChildRecord& record : row->cells) {
      if (!record.IsDisplayed()) continue;
      const CLayoutOptions& o = record.options;
      Core::C2DSize cellSize = record.child->GetSize();
      const Core::C2DSize before = cellSize;
      const float flex = Math::Flex(o.GetFlex());
      if (flex != 0.0f && c < columnFlex.size()) {
        const int m = Share(share, flex, carry);
        // A column whose largest flex is 0 (negative flex only) has no proportion to scale by.
        const int proportional =
            columnFlex[c] != 0.0f ? Math::Round(static_cast<double>(mColumnWidths[c]) * flex / columnFlex[c]) : 0;
        // A cell gets its part of the column width plus its share. With column width 100, column
        // flex 2, cell flex 1 and a share of 30 this is 50 + 30 = 80.
        cellSize.width = Math::Add(m, proportional);
      }
      // Repeated from PassRatio, because the row heights may have changed since.
      if (Math::HasRatio(o.GetHeight())) cellSize.height = Math::TruncProduct(rowHeight, o.GetHeight());
      if (cellSize != before) {
        record.child->SetSize(cellSize);
        changed = true;
      }
      ++c;
    }
  }
  // Place needs column widths and a content size that match the resized cells.
  if (changed) ComputeContentSize(false);
  return changed;
}

// Hands each child its final position; sizes are settled by now and are only read.
void CTableLayoutCell::Place(const Core::C2DPoint& origin) {
  const Core::C2DSize size = GetSize();
  // Stays at the margin edge while x0 takes the alignment shift, because children report their x
  // relative to this edge.
  const std::int64_t left = std::int64_t{origin.x} + mMargins.width;
  std::int64_t x0 = left;
  std::int64_t y = std::int64_t{origin.y} + mMargins.height;
  if (mContentSize.height != size.height) {
    const std::int64_t free = std::int64_t{size.height} - mContentSize.height;
    if (mVAlign == 1) y += free / 2;
    if (mVAlign == 2) y += free;
  }
  if (mContentSize.width != size.width) {
    // Value 1 puts half of the free room in front and 2 all of it: width 300 with content 180
    // shifts by 60 or 120. Content wider than the table shifts to the left.
    const std::int64_t free = std::int64_t{size.width} - mContentSize.width;
    if (mHAlign == 1) x0 += free / 2;
    if (mHAlign == 2) x0 += free;
  }
  std::size_t r = 0;
  for (auto& row : mRows) {
    const std::int64_t rowHeight = mRowHeights[r++];
    std::int64_t x = x0;
    std::size_t c = 0;
    for (CChildRecord& record : row->cells) {
      if (!record.child) continue;
      if (!record.child->GetDisplay()) {
        // A hidden child takes up no column but still gets its Layout call, since that is where a
        // widget cell hides its widget.
        record.child->Layout(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
        continue;
      }
      const std::int64_t columnWidth = c < mColumnWidths.size() ? mColumnWidths[c] : 0;
      const Core::C2DSize cellSize = record.child->GetSize();
      // Tables place by alignment only; positions in the options are not theirs.
      const std::int64_t px = Axis::Align(record.options.GetHAlign(), x, columnWidth, cellSize.width, 0);
      const std::int64_t py = Axis::Align(record.options.GetVAlign(), y, rowHeight, cellSize.height, 0);
      const Core::C2DPoint place(Math::ClampToInt(px), Math::ClampToInt(py));
      // The second point is relative: x counts from the left margin edge, y from the top of this
      // row.
      record.child->Layout(place, Core::C2DPoint(Math::ClampToInt(place.x - left), Math::ClampToInt(place.y - y)));
      x += columnWidth + mHSpacing;
      ++c;
    }
    y += rowHeight + mVSpacing;
  }
}

}  // namespace Orvel::Layout
