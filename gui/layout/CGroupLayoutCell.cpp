/*
 * Keeps a group's child records and measures the content they need. Adding or removing a cell and
 * changing a setting end in a relayout, while measuring runs by layout type and leaves its result
 * in mContentSize for UpdateSize and the arranging code. The list, its index mWhere and the
 * insertion point mInsert have to agree: before a record is erased, mInsert is moved to the end
 * and the index entry is dropped, so neither refers to a record that is gone.
 */
#include "gui/layout/CGroupLayoutCell.h"

#include <algorithm>
#include <vector>

#include "gui/layout/Axis.h"
#include "gui/layout/LayoutMath.h"

namespace Orvel::Layout {

CGroupLayoutCell::CGroupLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int spacing,
                                   ELayoutType type)
    : CGroupLayoutCell(Core::C2DSize(fixedWidth, fixedHeight), hMargin, vMargin, spacing, type) {}

// Taking the list's end for mInsert relies on mChildren being declared before it.
CGroupLayoutCell::CGroupLayoutCell(const Core::C2DSize& fixedSize, int hMargin, int vMargin, int spacing,
                                   ELayoutType type)
    : CBaseGroupLayoutCell(hMargin, vMargin), mInsert(mChildren.end()), mSpacing(spacing), mType(type) {
  mFixedSize = fixedSize;
}

// Owned children are deleted and the others detached, with no relayout on the way.
CGroupLayoutCell::~CGroupLayoutCell() {
  for (CChildRecord& record : mChildren) ReleaseChild(record, &mRelayoutCommand, true);
}

// Inserts before mInsert and leaves mInsert where it is, so successive calls keep their order. The
// returned options live in the record and are valid as long as it is listed. A null child adds
// nothing and answers null.
ILayoutOptions* CGroupLayoutCell::AddCell(ILayoutCell* child, const CLayoutOptions& options, int ownership) {
  if (!child) return nullptr;
  auto record = mChildren.emplace(mInsert, child, options, ownership);
  // The index holds one record for each cell; a refused second entry switches Find to searching
  // the list.
  if (!mWhere.emplace(child, record).second) mListedTwice = true;
  child->SetParent(this, &record->options);
  Relayout();
  // Connected after the relayout, so option changes made during it do not start another through
  // this command.
  record->options.GetChangedEvent().AddListener(&mRelayoutCommand);
  return &record->options;
}

CChildList::iterator CGroupLayoutCell::Find(const ILayoutCell* child) {
  if (!child) return mChildren.end();
  if (mListedTwice)
    return std::find_if(mChildren.begin(), mChildren.end(),
                        [child](const CChildRecord& record) { return record.child == child; });
  const auto found = mWhere.find(child);
  return found != mWhere.end() ? found->second : mChildren.end();
}

void CGroupLayoutCell::Erase(const ILayoutCell* child, CChildList::iterator record) {
  const auto indexed = mWhere.find(child);
  // For a cell listed twice the index may point at its other record, and that entry has to stay.
  if (indexed != mWhere.end() && indexed->second == record) mWhere.erase(indexed);
  mChildren.erase(record);
}

void CGroupLayoutCell::RemoveCell(ILayoutCell* child, bool deleteIt) {
  // The insertion point goes back to the end even if the cell is not found.
  mInsert = mChildren.end();
  const auto found = Find(child);
  if (found == mChildren.end()) return;
  ReleaseChild(*found, &mRelayoutCommand, deleteIt);
  // The child may be deleted by now; Erase uses the pointer as a key and does not follow it.
  Erase(child, found);
  Relayout();
}

void CGroupLayoutCell::ForgetCell(ILayoutCell* child) {
  mInsert = mChildren.end();
  const auto found = Find(child);
  if (found == mChildren.end()) return;
  ReleaseChild(*found, &mRelayoutCommand, false);
  Erase(child, found);
}

void CGroupLayoutCell::SetInsertAfter(ILayoutCell* child) {
  if (!child) {
    mInsert = mChildren.begin();
    return;
  }
  const auto found = Find(child);
  // Inserting after a cell means inserting before its successor. An unknown cell gives the end, so
  // new cells are appended.
  mInsert = found == mChildren.end() ? found : std::next(found);
}

ILayoutCell* CGroupLayoutCell::GetInsertAfter() const {
  // Null stands for the front, and also for an empty list.
  if (mChildren.empty() || mInsert == mChildren.begin()) return nullptr;
  return std::prev(CChildList::const_iterator(mInsert))->child;
}

void CGroupLayoutCell::RemoveAllCells() {
  // Taken out first: emptying a child may relayout this group, which must then see no child that
  // is about to be deleted.
  CChildList children;
  children.swap(mChildren);
  mWhere.clear();
  mListedTwice = false;
  // After the swap the old iterator belongs to the local list.
  mInsert = mChildren.end();
  for (CChildRecord& record : children) {
    // Disconnected before the child is emptied, so that option changes on the way do not relayout
    // this group.
    record.options.GetChangedEvent().RemoveAllListener(&mRelayoutCommand);
    // Children that are not owned are emptied too, though they are then detached rather than
    // deleted.
    if (record.child) record.child->RemoveAllCells();
    ReleaseChild(record, &mRelayoutCommand, true);
  }
  children.clear();
  Relayout();
}

void CGroupLayoutCell::EnableLayout(bool enable) {
  for (CChildRecord& record : mChildren) {
    if (record.child) record.child->EnableLayout(enable);
  }
  CBaseGroupLayoutCell::EnableLayout(enable);
}

bool CGroupLayoutCell::EnableEvents(bool enable) {
  for (CChildRecord& record : mChildren) {
    if (record.child) record.child->EnableEvents(enable);
  }
  // Answers for this cell alone; the children's answers are dropped. Layout relies on it to
  // restore the earlier state.
  return CBaseGroupLayoutCell::EnableEvents(enable);
}

void CGroupLayoutCell::SetSpacing(int spacing) {
  if (spacing == mSpacing) return;
  mSpacing = spacing;
  Relayout();
}

void CGroupLayoutCell::SetLayoutType(ELayoutType type) {
  if (type == mType) return;
  mType = type;
  Relayout();
}

void CGroupLayoutCell::SetReflow(bool reflow) {
  if (reflow == mReflow) return;
  mReflow = reflow;
  Relayout();
}

void CGroupLayoutCell::ComputeContentSize(bool update) {
  switch (mType) {
    case kRow:
    case kColumn: {
      const bool horizontal = mType == kRow;
      if (mReflow) {
        MeasureReflow(horizontal, update);
      } else {
        MeasureLine(horizontal, update);
      }
      break;
    }
    case kStack:
      MeasureStack(update);
      break;
    default:
      break;
  }
}

// Adds up the extents along the line and takes the largest across it. With margins of 10, spacing
// 5 and widths 30 and 50 the sum is 10 + 30 + 5 + 50 + 10 = 105.
void CGroupLayoutCell::MeasureLine(bool h, bool update) {
  const std::int64_t mainMargin = Axis::Main(mMargins, h);
  const std::int64_t crossMargin = Axis::Cross(mMargins, h);
  std::int64_t main = mainMargin;
  std::int64_t line = 0;
  int count = 0;
  for (CChildRecord& record : mChildren) {
    if (!record.IsDisplayed()) continue;
    const Core::C2DSize size = MeasureChild(record, update);
    ++count;
    if (Axis::MainPosSet(record.options, h)) {
      // A set position restarts the sum from the group's origin, as PlaceLine does with its
      // running coordinate.
      main = std::int64_t{Axis::Main(size, h)} + Axis::MainPos(record.options, h);
    } else {
      main += Axis::Main(size, h);
    }
    main += mSpacing;
    const std::int64_t cross =
        Axis::CrossPosSet(record.options, h)
            ? std::int64_t{Axis::Cross(size, h)} + Axis::CrossPos(record.options, h) + crossMargin
            : Axis::Cross(size, h) + 2 * crossMargin;
    line = std::max(line, cross);
  }
  // Takes back the spacing after the last child; with no displayed child none was added, and two
  // margins remain.
  if (count > 0) main -= mSpacing;
  main += mainMargin;
  // Clamped here so that sums over many children of extreme values stay in range.
  mContentSize = Axis::MakeSize(std::clamp<std::int64_t>(main, INT32_MIN, INT32_MAX), line, h);
}

// Wrapping needs a known room before the content is measured: the fixed extent if the axis is
// neither automatic nor forced, otherwise the current size.
void CGroupLayoutCell::MeasureReflow(bool h, bool update) {
  const bool forced = h ? IsWidthForced() : IsHeightForced();
  const bool automatic = h ? mAutoWidth : mAutoHeight;
  const std::int64_t basis = (!automatic && !forced) ? Axis::Main(mFixedSize, h) : Axis::Main(GetSize(), h);
  const std::int64_t mainMargin = Axis::Main(mMargins, h);
  const std::int64_t crossMargin = Axis::Cross(mMargins, h);
  const std::int64_t room = basis - 2 * mainMargin;
  std::int64_t x = 0, main = 0, cross = 0, line = 0;
  int items = 0;
  for (CChildRecord& record : mChildren) {
    if (!record.IsDisplayed()) continue;
    const Core::C2DSize size = MeasureChild(record, update);
    const std::int64_t w = Axis::Main(size, h);
    const bool posSet = Axis::MainPosSet(record.options, h);
    // The same test as in PlaceReflow; if the two differed, the measured extent would not match
    // the lines placed.
    if (items > 0 && x + w <= room) {
      x = posSet ? w + Axis::MainPos(record.options, h) : x + w;
      ++items;
    } else {
      main = std::max(main, x);
      x = posSet ? w + Axis::MainPos(record.options, h) : w;
      // Closes the line before. For the first child x and line are still 0, and no gap is added.
      // Lines of 20, 20 and 20 with a cross margin of 5 make 70, and the outer margins bring it to
      // 80.
      cross += line;
      line = 0;
      if (items > 0) cross += crossMargin;
      items = 1;
    }
    x += mSpacing;
    const std::int64_t extent =
        Axis::CrossPosSet(record.options, h)
            ? std::int64_t{Axis::Cross(size, h)} + Axis::CrossPos(record.options, h) + crossMargin
            : Axis::Cross(size, h);
    line = std::max(line, extent);
  }
  if (items > 0) x -= mSpacing;
  main = std::max(main, x);
  cross += line;
  mContentSize = Axis::MakeSize(main + 2 * mainMargin, cross + 2 * crossMargin, h);
}

// Layers overlap, so the largest extent counts on each axis. A set position takes the place of the
// leading margin: a width of 40 with a margin of 5 needs 50, but 65 at position 20.
void CGroupLayoutCell::MeasureStack(bool update) {
  std::int64_t width = 0, height = 0;
  const std::int64_t hm = mMargins.width, vm = mMargins.height;
  for (CChildRecord& record : mChildren) {
    if (!record.IsDisplayed()) continue;
    const Core::C2DSize size = MeasureChild(record, update);
    const CLayoutOptions& o = record.options;
    width =
        std::max(width, o.IsHPositionSet() ? std::int64_t{size.width} + o.GetHPosition() + hm : size.width + 2 * hm);
    height =
        std::max(height, o.IsVPositionSet() ? std::int64_t{size.height} + o.GetVPosition() + vm : size.height + 2 * vm);
  }
  mContentSize = Core::C2DSize(Math::ClampToInt(width), Math::ClampToInt(height));
}

}  // namespace Orvel::Layout
