/*
 * Manages the rows and cells of a table and the insertion point for the next one. mRowInsert
 * stands just behind the current row and mCellInsert lies within that row, so code that moves one
 * has to keep the other in step. Adding or removing content updates the counts and calls Relayout,
 * which leads to the measuring and placing code. The rows hold the child records, and destroying a
 * row releases its children.
 */
#include "gui/layout/CTableLayoutCell.h"

#include <algorithm>

namespace Orvel::Layout {

CTableLayoutCell::CRow::~CRow() {
  // Reaches back into the table for the command, so a row must not outlive its table.
  for (CChildRecord& record : cells) ReleaseChild(record, &table->mRelayoutCommand, true);
}

CTableLayoutCell::CTableLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int hSpacing,
                                   int vSpacing)
    : CBaseGroupLayoutCell(hMargin, vMargin), mHSpacing(hSpacing), mVSpacing(vSpacing), mRowInsert(mRows.end()) {
  mFixedSize = Core::C2DSize(fixedWidth, fixedHeight);
}

CTableLayoutCell::~CTableLayoutCell() {
  // Done in the body, while the table that the rows refer to is still whole.
  mRows.clear();
}

CTableLayoutCell::CRow* CTableLayoutCell::CurrentRow() const {
  // With the insertion point before the first row there is no current row, and mCellInsert must
  // not be used.
  if (mRows.empty() || mRowInsert == mRows.begin()) return nullptr;
  return std::prev(CRowList::const_iterator(mRowInsert))->get();
}

void CTableLayoutCell::CellInsertAtEndOfCurrentRow() {
  if (CRow* row = CurrentRow()) mCellInsert = row->cells.end();
}

void CTableLayoutCell::AddRow(const CRowValues& values) {
  // mRowInsert stays behind the new row, which becomes the current one. With rows A and B and the
  // point after A, adding C and then D gives A, C, D, B.
  auto row = mRows.insert(mRowInsert, std::make_unique<CRow>(this, values));
  mCellInsert = (*row)->cells.end();
  ++mRowCount;
  Relayout();
}

// Destroys the row and its children, so the caller's pointer is dead afterwards. An unknown row is
// ignored.
void CTableLayoutCell::RemoveRow(ITableLayoutRow* row) {
  auto found = std::find_if(mRows.begin(), mRows.end(), [row](const auto& own) { return own.get() == row; });
  if (found == mRows.end()) return;
  // Kept alive outside the list until the counts are right, so that releasing its children finds
  // the table without this row.
  std::unique_ptr<CRow> removed = std::move(*found);
  mRows.erase(found);
  // Only a row with the highest count can lower the column count, so the others need no new
  // search.
  if (removed->cellCount >= mColumnCount) {
    mColumnCount = 0;
    for (const auto& other : mRows) mColumnCount = std::max(mColumnCount, other->cellCount);
  }
  --mRowCount;
  removed.reset();
  // The old iterator may have pointed at the erased row; insertion goes on at the end.
  mRowInsert = mRows.end();
  CellInsertAtEndOfCurrentRow();
  Relayout();
}

void CTableLayoutCell::SetInsertAfterRow(ITableLayoutRow* row) {
  if (!row) {
    mRowInsert = mRows.begin();
  } else {
    auto found = std::find_if(mRows.begin(), mRows.end(), [row](const auto& own) { return own.get() == row; });
    // An unknown row moves the insertion point to the end of the table.
    mRowInsert = found == mRows.end() ? found : std::next(found);
  }
  CellInsertAtEndOfCurrentRow();
}

ITableLayoutRow* CTableLayoutCell::GetInsertAfterRow() const {
  return CurrentRow();
}

ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* child, const CLayoutOptions& options, int ownership) {
  CRow* row = CurrentRow();
  // The child is left untouched when there is no row to take it; AddRow has to come first.
  if (!child || !row) return nullptr;
  auto record = row->cells.emplace(mCellInsert, child, options, ownership);
  // The child gets the address of the stored copy, not of the caller's options, so the record must
  // stay in place as long as the child is in the table.
  child->SetParent(this, &record->options);
  ++row->cellCount;
  mColumnCount = std::max(mColumnCount, row->cellCount);
  Relayout();
  record->options.GetChangedEvent().AddListener(&mRelayoutCommand);
  return &record->options;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* child, bool deleteIt) {
  if (!child) return;
  for (auto& row : mRows) {
    auto found = std::find_if(row->cells.begin(), row->cells.end(),
                              [child](const CChildRecord& record) { return record.child == child; });
    if (found == row->cells.end()) continue;
    // Released before the erase, because the record still holds the child and the options being
    // listened to.
    ReleaseChild(*found, &mRelayoutCommand, deleteIt);
    row->cells.erase(found);
    // mCellInsert may have pointed at the erased record; it only ever matters for the current row.
    if (row.get() == CurrentRow()) mCellInsert = row->cells.end();
    Relayout();
    return;
  }
}

void CTableLayoutCell::SetInsertAfter(ILayoutCell* child) {
  if (!child) {
    if (CRow* row = CurrentRow()) mCellInsert = row->cells.begin();
    return;
  }
  for (auto rowIt = mRows.begin(); rowIt != mRows.end(); ++rowIt) {
    auto& cells = (*rowIt)->cells;
    auto found =
        std::find_if(cells.begin(), cells.end(), [child](const CChildRecord& record) { return record.child == child; });
    if (found == cells.end()) continue;
    // Makes the found cell's row current, so that mCellInsert belongs to the row AddCell will use.
    mRowInsert = std::next(rowIt);
    mCellInsert = std::next(found);
    return;
  }
  mRowInsert = mRows.end();
  CellInsertAtEndOfCurrentRow();
}

ILayoutCell* CTableLayoutCell::GetInsertAfter() const {
  CRow* row = CurrentRow();
  if (!row || row->cells.empty() || CChildList::const_iterator(mCellInsert) == row->cells.cbegin()) return nullptr;
  return std::prev(CChildList::const_iterator(mCellInsert))->child;
}

void CTableLayoutCell::RemoveAllCells() {
  // Taken out first: a cell deleted here must not be reached by a relayout on the way.
  CRowList rows;
  rows.swap(mRows);
  mColumnCount = 0;
  mRowCount = 0;
  mColumnWidths.clear();
  mRowHeights.clear();
  // After the swap the old iterator belongs to the local list, which is about to be destroyed.
  mRowInsert = mRows.end();
  rows.clear();
  Relayout();
}

void CTableLayoutCell::EnableLayout(bool enable) {
  // The table's own state changes before that of its children, so a child that relayouts on being
  // enabled meets a parent already switched.
  CBaseGroupLayoutCell::EnableLayout(enable);
  for (auto& row : mRows) {
    for (CChildRecord& record : row->cells) {
      if (record.child) record.child->EnableLayout(enable);
    }
  }
}

bool CTableLayoutCell::EnableEvents(bool enable) {
  // Only the table's own earlier state is returned; Layout saves the children's states one by one
  // instead.
  const bool previous = CBaseGroupLayoutCell::EnableEvents(enable);
  for (auto& row : mRows) {
    for (CChildRecord& record : row->cells) {
      if (record.child) record.child->EnableEvents(enable);
    }
  }
  return previous;
}

}  // namespace Orvel::Layout
