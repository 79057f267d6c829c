#pragma once
// Rows, columns and layer stacks of child cells, optionally wrapped onto further lines (reflow).
#include <unordered_map>

#include "gui/layout/CBaseGroupLayoutCell.h"
#include "gui/layout/CChildRecord.h"

namespace Orvel::Layout {

enum ELayoutType : int { kRow = 0, kColumn = 1, kStack = 2 };

class CGroupLayoutCell : public CBaseGroupLayoutCell {
 public:
  CGroupLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int spacing, ELayoutType type);
  CGroupLayoutCell(const Core::C2DSize& fixedSize, int hMargin, int vMargin, int spacing, ELayoutType type);
  ~CGroupLayoutCell() override;

  ILayoutOptions* AddCell(ILayoutCell* child, const CLayoutOptions& options, int ownership) override;
  void RemoveCell(ILayoutCell* child, bool deleteIt) override;
  void SetInsertAfter(ILayoutCell* child) override;
  ILayoutCell* GetInsertAfter() const override;

  void RemoveAllCells() override;
  void Layout(const Core::C2DPoint& position, const Core::C2DPoint& positionInParent) override;
  void EnableLayout(bool enable) override;
  bool EnableEvents(bool enable) override;
  void ComputeContentSize(bool update) override;

  void SetSpacing(int spacing);
  int GetSpacing() const { return mSpacing; }
  void SetLayoutType(ELayoutType type);
  ELayoutType GetLayoutType() const { return mType; }
  void SetReflow(bool reflow);
  bool GetReflow() const { return mReflow; }

 protected:
  // Lets go of a child without deleting it and without relayout; for owners that tear down.
  void ForgetCell(ILayoutCell* child);

 private:
  void MeasureLine(bool horizontal, bool update);
  void MeasureReflow(bool horizontal, bool update);
  void MeasureStack(bool update);
  bool PassRatioAndFlex();
  void PlaceLine(bool horizontal, const Core::C2DPoint& origin, const Core::C2DPoint& base);
  void PlaceStack(const Core::C2DPoint& origin, const Core::C2DPoint& base);
  void PlaceReflow(bool horizontal, const Core::C2DPoint& origin, const Core::C2DPoint& base);
  // The first record of child, or the end.
  CChildList::iterator Find(const ILayoutCell* child);
  // Takes the record of child out of the list and the index.
  void Erase(const ILayoutCell* child, CChildList::iterator record);

  CChildList mChildren;
  // Where each child's record is, so that taking children out one by one never walks the list; a cell added twice
  // (which nothing here does) sends every search back to walking it.
  std::unordered_map<const ILayoutCell*, CChildList::iterator> mWhere;
  bool mListedTwice = false;
  CChildList::iterator mInsert;
  int mSpacing;
  ELayoutType mType;
  bool mReflow = false;
};

}  // namespace Orvel::Layout
