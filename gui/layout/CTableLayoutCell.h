#pragma once
// Cells in rows and columns: the n-th displayed cell of every row is in column n; a column is as
// wide as its widest cell, a row as high as its highest cell unless its height is fixed or a ratio.
#include <list>
#include <memory>
#include <vector>

#include "gui/layout/CBaseGroupLayoutCell.h"
#include "gui/layout/CChildRecord.h"
#include "gui/layout/ITableLayoutRow.h"

namespace Orvel::Layout {

class CTableLayoutCell : public CBaseGroupLayoutCell {
 public:
  // A row's height rule: a fixed height >= 0 wins over a ratio >= 0 of the table's inner height;
  // flex shares the free height.
  struct CRowValues {
    float heightRatio = -1.0f;
    int fixedHeight = -1;
    float flex = 0.0f;
  };

  class CRow : public ITableLayoutRow {
   public:
    CRow(CTableLayoutCell* table, const CRowValues& values) : values(values), table(table) {}
    ~CRow() override;
    void Remove() override { table->RemoveRow(this); }

    CChildList cells;
    CRowValues values;
    int cellCount = 0;
    CTableLayoutCell* table;
  };

  CTableLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int hSpacing, int vSpacing);
  ~CTableLayoutCell() override;

  void AddRow(const CRowValues& values);

  void ComputeContentSize(bool update) override;
  virtual void RemoveRow(ITableLayoutRow* row);
  virtual void SetInsertAfterRow(ITableLayoutRow* row);
  virtual ITableLayoutRow* GetInsertAfterRow() const;
  ILayoutOptions* AddCell(ILayoutCell* child, const CLayoutOptions& options, int ownership) override;
  void RemoveCell(ILayoutCell* child, bool deleteIt) override;
  void SetInsertAfter(ILayoutCell* child) override;
  ILayoutCell* GetInsertAfter() const override;

  void RemoveAllCells() override;
  void Layout(const Core::C2DPoint& position, const Core::C2DPoint& positionInParent) override;
  void EnableLayout(bool enable) override;
  bool EnableEvents(bool enable) override;

  int GetColumnCount() const { return mColumnCount; }
  int GetRowCount() const { return mRowCount; }

 private:
  using CRowList = std::list<std::unique_ptr<CRow>>;

  CRow* CurrentRow() const;
  void CellInsertAtEndOfCurrentRow();
  bool PassRatio(std::vector<float>& columnFlex, double& rowFlexTotal);
  bool PassFlex(const std::vector<float>& columnFlex, double rowFlexTotal);
  void Place(const Core::C2DPoint& origin);

  int mHSpacing;
  int mVSpacing;
  int mColumnCount = 0;
  int mRowCount = 0;
  std::vector<int> mColumnWidths;
  std::vector<int> mRowHeights;
  CRowList mRows;
  CRowList::iterator mRowInsert;
  CChildList::iterator mCellInsert;
};

}  // namespace Orvel::Layout
