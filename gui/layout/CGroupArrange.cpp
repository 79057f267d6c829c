// The arrangement of a group: ratios, flex, then placement of rows, columns, stacks and reflowed lines.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "gui/layout/Axis.h"
#include "gui/layout/CGroupLayoutCell.h"
#include "gui/layout/LayoutMath.h"

namespace Orvel::Layout {

// Sizes the children first, then places them by type. Each child gets an absolute position and one
// relative to the inner corner of this group; base is that corner negated. With origin (10, 20)
// and margins of 5, base is (-15, -25), so a child placed at (15, 25) has (0, 0) in its parent.
void CGroupLayoutCell::Layout(const Core::C2DPoint& position, const Core::C2DPoint& positionInParent) {
  const Core::C2DPoint origin = StorePosition(position, positionInParent);
  Core::C2DPoint base = Math::Offset(origin, mMargins.width, mMargins.height);
  base.Negate();

  std::vector<bool> eventsWereOn;
  eventsWereOn.reserve(mChildren.size());
  // Events are off while children are resized and moved. The answer is kept as the child's earlier
  // state, with one entry for each record, null children included, so that the loop at the end can
  // pair them by order.
  for (CChildRecord& record : mChildren) eventsWereOn.push_back(record.child && record.child->EnableEvents(false));

  PassRatioAndFlex();
  if (mType == kRow || mType == kColumn) {
    if (mReflow) {
      PlaceReflow(mType == kRow, origin, base);
    } else {
      PlaceLine(mType == kRow, origin, base);
    }
  } else if (mType == kStack) {
    PlaceStack(origin, base);
  }

  auto wasOn = eventsWereOn.begin();
  for (CChildRecord& record : mChildren) {
    if (wasOn == eventsWereOn.end()) break;
    // A child whose events were already off stays that way.
    if (record.child && *wasOn) record.child->EnableEvents(true);
    ++wasOn;
  }
}

// Hands out sizes in two steps: ratios take a part of the inner size, then flex spreads the space
// that remains. The order matters, because the free space depends on the sizes the ratios gave.
bool CGroupLayoutCell::PassRatioAndFlex() {
  const Core::C2DSize size = GetSize();
  const int innerWidth = Math::Sub(size.width, Math::Twice(mMargins.width));
  const int innerHeight = Math::Sub(size.height, Math::Twice(mMargins.height));
  float flexTotal = 0.0f;
  bool changed = false;
  for (CChildRecord& record : mChildren) {
    if (!record.IsDisplayed()) continue;
    const CLayoutOptions& o = record.options;
    const float flex = Math::Flex(o.GetFlex());
    // Children in a line share the free space, so their flexes add up; layers of a stack overlap,
    // so each is weighed against the largest flex.
    flexTotal = mType == kStack ? std::max(flexTotal, flex) : flexTotal + flex;
    Core::C2DSize childSize = record.child->GetSize();
    const Core::C2DSize before = childSize;
    // An inner width of 200 and a ratio of 0.25 give 50.
    if (Math::HasRatio(o.GetWidth())) childSize.width = Math::TruncProduct(innerWidth, o.GetWidth());
    if (Math::HasRatio(o.GetHeight())) childSize.height = Math::TruncProduct(innerHeight, o.GetHeight());
    if (childSize != before) {
      record.child->SetSize(childSize);
      changed = true;
    }
  }
  // Measured again without update: the updating measurement counted 0 on ratio axes, and the free
  // space below needs the extents just set.
  if (changed) ComputeContentSize(false);
  // A reflowing group stops here, since flex is applied inside each line of the tree built by
  // PlaceReflow. A zero or non-finite total cannot be divided by.
  if (!std::isfinite(flexTotal) || flexTotal == 0.0f || mReflow) return changed;

  changed = false;
  if (mType == kRow || mType == kColumn) {
    const bool h = mType == kRow;
    // Negative when the content is larger than the group; the flexible children then shrink.
    const int free = Math::Sub(Axis::Main(size, h), Axis::Main(mContentSize, h));
    if (free != 0) {
      const float share = static_cast<float>(free) / flexTotal;
      double carry = 0.0;
      for (CChildRecord& record : mChildren) {
        const float flex = record.IsDisplayed() ? Math::Flex(record.options.GetFlex()) : 0.0f;
        if (flex == 0.0f) continue;
        // The rounding remainder passes to the next child so that the parts add up to the free
        // space. With 100 free and three children of flex 1, the values 33.33, 33.67 and 33.00
        // become 33, 34 and 33.
        const double v = static_cast<double>(share) * flex + carry;
        const int n = Math::Round(v);
        // A non-finite value is not carried on, or it would spoil the share of each later child.
        carry = std::isfinite(v) ? v - n : 0.0;
        const Core::C2DSize childSize = record.child->GetSize();
        const Core::C2DSize grown = h ? Core::C2DSize(Math::Add(childSize.width, n), childSize.height)
                                      : Core::C2DSize(childSize.width, Math::Add(childSize.height, n));
        if (grown != childSize) {
          record.child->SetSize(grown);
          changed = true;
        }
      }
    }
  } else if (mType == kStack) {
    const int innerWidth2 = innerWidth, innerHeight2 = innerHeight;
    for (CChildRecord& record : mChildren) {
      const float flex = record.IsDisplayed() ? Math::Flex(record.options.GetFlex()) : 0.0f;
      if (flex == 0.0f) continue;
      // The largest flex gives 1 and fills the inner size. With flexes 2 and 1, the second layer
      // closes half its gap: from 40 in an inner width of 100 it grows by 30 to 70.
      const double f = static_cast<double>(flex) / flexTotal;
      const Core::C2DSize childSize = record.child->GetSize();
      // Stretched from the natural size, so that arranging twice gives the same size (from the
      // current size, a child of less than the largest flex would grow on every arrangement).
      Core::C2DSize from = childSize;
      // On a ratio axis the current extent is kept as the start, because the ratio step has just
      // set it.
      if (record.measured && !Math::HasRatio(record.options.GetWidth())) from.width = record.natural.width;
      if (record.measured && !Math::HasRatio(record.options.GetHeight())) from.height = record.natural.height;
      const Core::C2DSize grown(
          Math::Add(from.width, Math::Round(static_cast<double>(Math::Sub(innerWidth2, from.width)) * f)),
          Math::Add(from.height, Math::Round(static_cast<double>(Math::Sub(innerHeight2, from.height)) * f)));
      if (grown != childSize) {
        record.child->SetSize(grown);
        changed = true;
      }
    }
  }
  // PlaceLine aligns by the content size, which has to include what flex added.
  if (changed) ComputeContentSize(false);
  return changed;
}

// Walks the children with x as the running coordinate along the arranging axis, in 64 bits until
// MakePoint clamps it.
void CGroupLayoutCell::PlaceLine(bool h, const Core::C2DPoint& origin, const Core::C2DPoint& base) {
  const Core::C2DSize size = GetSize();
  const std::int64_t room = Axis::Main(size, h), content = Axis::Main(mContentSize, h);
  const std::int64_t crossRoom = Axis::Cross(size, h);
  const std::int64_t mainOrigin = Axis::Main(origin, h), crossOrigin = Axis::Cross(origin, h);
  const std::int64_t crossMargin = Axis::Cross(mMargins, h);
  std::int64_t x = mainOrigin + Axis::Main(mMargins, h);
  // The line is aligned as a whole. With a room of 300 and a content of 200, centring moves the
  // start by 50 and end alignment by 100; content larger than the room moves it backwards.
  if (content != room) {
    const int align = h ? static_cast<int>(mHAlign) : static_cast<int>(mVAlign);
    if (align == 1) x += (room - content) / 2;
    if (align == 2) x += room - content;
  }
  for (CChildRecord& record : mChildren) {
    if (!record.child) continue;
    // A hidden child is still laid out, at the zero point, but uses up neither room nor spacing.
    if (!record.child->GetDisplay()) {
      record.child->Layout(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
      continue;
    }
    const CLayoutOptions& o = record.options;
    const Core::C2DSize childSize = record.child->GetSize();
    // A set position counts from the group's origin, without the margin, and the children after it
    // continue from there.
    if (Axis::MainPosSet(o, h)) x = mainOrigin + Axis::MainPos(o, h);
    const std::int64_t y = Axis::CrossPosSet(o, h) ? crossOrigin + Axis::CrossPos(o, h)
                                                   : Axis::Align(Axis::CrossAlign(o, h), crossOrigin, crossRoom,
                                                                 Axis::Cross(childSize, h), crossMargin);
    const Core::C2DPoint place = Axis::MakePoint(x, y, h);
    record.child->Layout(place, Math::Offset(place, base.x, base.y));
    // Continues from the clamped place rather than from x, so extreme positions do not build up
    // along the line.
    x = std::int64_t{Axis::Main(place, h)} + Axis::Main(childSize, h) + mSpacing;
  }
}

// Each layer is placed on its own, so no coordinate runs on from one to the next. A set position
// replaces alignment and margin on its axis.
void CGroupLayoutCell::PlaceStack(const Core::C2DPoint& origin, const Core::C2DPoint& base) {
  const Core::C2DSize size = GetSize();
  for (CChildRecord& record : mChildren) {
    if (!record.child) continue;
    const CLayoutOptions& o = record.options;
    const Core::C2DSize childSize = record.child->GetSize();
    const std::int64_t x = o.IsHPositionSet()
                               ? std::int64_t{origin.x} + o.GetHPosition()
                               : Axis::Align(o.GetHAlign(), origin.x, size.width, childSize.width, mMargins.width);
    const std::int64_t y = o.IsVPositionSet()
                               ? std::int64_t{origin.y} + o.GetVPosition()
                               : Axis::Align(o.GetVAlign(), origin.y, size.height, childSize.height, mMargins.height);
    const Core::C2DPoint place(Math::ClampToInt(x), Math::ClampToInt(y));
    record.child->Layout(place, Math::Offset(place, base.x, base.y));
  }
}

// Wrapping is arranged by a temporary tree: a column of lines (rows of placeholders the size of
// the children), so that ratios, flex and alignments apply inside each line as in any row.
void CGroupLayoutCell::PlaceReflow(bool h, const Core::C2DPoint& origin, const Core::C2DPoint& base) {
  const Core::C2DSize size = GetSize();
  const ELayoutType crossType = h ? kColumn : kRow;
  CGroupLayoutCell lines(0, 0, 0, 0, 0, crossType);
  // The temporary column or row takes this group's size, margins and alignment, so that its lines
  // are arranged within the same bounds.
  lines.SetFixedSize(size);
  lines.SetSize(size);
  lines.SetHMargin(mMargins.width);
  lines.SetVMargin(mMargins.height);
  // The gap between lines is the cross margin, as MeasureReflow counts it; mSpacing applies inside
  // a line.
  lines.SetSpacing(Axis::Cross(mMargins, h));
  lines.SetAutoSize(false);
  lines.SetInternalAlign({mHAlign, mVAlign});

  const int room = Math::Sub(Axis::Main(size, h), Math::Twice(Axis::Main(mMargins, h)));
  std::int64_t x = 0;
  CGroupLayoutCell* line = nullptr;
  std::vector<std::pair<ILayoutCell*, CGroupLayoutCell*>> placed;
  for (CChildRecord& record : mChildren) {
    if (!record.child) continue;
    if (!record.child->GetDisplay()) {
      record.child->Layout(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
      continue;
    }
    const Core::C2DSize childSize = record.child->GetSize();
    auto placeholder = std::make_unique<CGroupLayoutCell>(childSize, 0, 0, 0, kColumn);
    // Without automatic sizing the placeholder keeps the child's size as its fixed size, although
    // it has no content.
    placeholder->SetAutoSize(false);
    const std::int64_t w = Axis::Main(childSize, h);
    // The first displayed child opens a line even if it is wider than the room. With a room of
    // 100, spacing 10 and widths of 40, the second child ends at 90 and fits; the third would
    // start at 100 and opens the next line.
    if (!line || x + w > room) {
      auto next = std::make_unique<CGroupLayoutCell>(Axis::MakeSize(room, 0, h), 0, 0, mSpacing, mType);
      // A line is fixed to the full room along the arranging axis, which gives flex and alignment
      // space to work with, and stays automatic across it to fit its children.
      if (h) {
        next->SetAutoWidth(false);
      } else {
        next->SetAutoHeight(false);
      }
      next->SetInternalAlign({mHAlign, mVAlign});
      line = next.get();
      // Owned by the tree, as the placeholders are by their line, so all of them are deleted with
      // it. The real children are never added to it and keep their parent and options.
      lines.AddCell(next.release(), CLayoutOptions(), 1);
      x = 0;
    }
    placed.emplace_back(record.child, placeholder.get());
    line->AddCell(placeholder.release(), record.options, 1);
    x = Axis::MainPosSet(record.options, h) ? w + Axis::MainPos(record.options, h) : x + w;
    x += mSpacing;
  }
  // Arranges the tree; the placeholders' sizes and positions are read from it below.
  lines.UpdatePosition();

  const Core::C2DPoint start = Math::Offset(origin, mMargins.width, mMargins.height);
  for (auto& [child, placeholder] : placed) {
    // Takes over whatever ratio or flex made of the placeholder.
    child->SetSize(placeholder->GetSize());
    Core::C2DPoint place = start;
    // The placeholder's parent is its line.
    place += placeholder->GetParent()->GetPosition();
    place += placeholder->GetPosition();
    child->Layout(place, Math::Offset(place, base.x, base.y));
  }
}

}  // namespace Orvel::Layout
