/*
 * Describes the layout parameters a skin can ask for as constant tables and hands them to a
 * CPropertyPublisher with the owner they act on. Each row joins a description with a captureless
 * lambda that makes the value wrapper; the publisher calls the lambda just for names the skin
 * requested, so an unrequested row costs no wrapper. The wrapper then reads and writes through the
 * owner's own getter and setter, so the owner must stay alive while the wrapper is connected to
 * it.
 */
#include "SkinEngine/properties/LayoutProperties.h"
#include "SkinEngine/properties/PropertyTableShorthands.h"

namespace Orvel::AppEngine::Properties {

namespace {

using Core::C2DPoint;
using Core::C2DSize;
using Core::C2DVector;

// Rows are published from top to bottom. If width is refused, the margins, alignments and display
// stay registered, while height, the positions and the offsets are not tried.
constexpr TPropertyRow<LayoutCellOwners> kCellRows[] = {
    {{"h_margin", "H Margin", 1, {-100, "min_h_margin"}, {100, "max_h_margin"}, nullptr, 0, "%.0f", true, 0, kWritable},
     [](LayoutCellOwners& o) {
       // The range ends are read as integers: min_h_margin of -20 with no max_h_margin gives -20
       // to 100.
       return Make::Writable(&o.group, &IGroupCellOwner::GetHMargin, &IGroupCellOwner::SetHMargin);
     }},
    {{"v_margin", "V Margin", 1, {-100, "min_v_margin"}, {100, "max_v_margin"}, nullptr, 0, "%.0f", true, 0, kWritable},
     [](LayoutCellOwners& o) {
       return Make::Writable(&o.group, &IGroupCellOwner::GetVMargin, &IGroupCellOwner::SetVMargin);
     }},
    {{"internal_h_align", "Internal H-Align", 1, {0}, {2}, "left;center;right", 0, nullptr, true, 0, kWritable},
     [](LayoutCellOwners& o) {
       // Texts are matched by position from 0, so 0 reads left, 1 center and 2 right; reordering
       // the list would relabel the values without changing what is stored.
       return Make::Writable(&o.group, &IGroupCellOwner::GetInternalHAlign, &IGroupCellOwner::SetInternalHAlign);
     }},
    {{"internal_v_align", "Internal V-Align", 1, {0}, {2}, "top;center;bottom", 0, nullptr, true, 0, kWritable},
     [](LayoutCellOwners& o) {
       return Make::Writable(&o.group, &IGroupCellOwner::GetInternalVAlign, &IGroupCellOwner::SetInternalVAlign);
     }},
    {{"display", "Display", 0, {0}, {1}, "false;true", 0, nullptr, true, 0, kWritable},
     [](LayoutCellOwners& o) {
       return Make::Writable(&o.cell, &ILayoutCellOwner::IsDisplayed, &ILayoutCellOwner::SetDisplay);
     }},
    // Writing a dimension pins it: the layout no longer changes it.
    {{"width", "Width", 1, {0}, {kIntMax}, nullptr, 0, "%.0f", true, 0, kWritable},
     [](LayoutCellOwners& o) {
       // SetFixedWidth receives a whole C2DSize but uses just the width, so the height carried
       // along is not pinned.
       return Make::WritableMember(&o.cell, &ILayoutCellOwner::GetSize, &ILayoutCellOwner::SetFixedWidth,
                                   &C2DSize::GetWidth, &C2DSize::SetWidth, &o.cell.GetSizeChangedEvent());
     }},
    {{"height", "Height", 1, {0}, {kIntMax}, nullptr, 0, "%.0f", true, 0, kWritable},
     [](LayoutCellOwners& o) {
       return Make::WritableMember(&o.cell, &ILayoutCellOwner::GetSize, &ILayoutCellOwner::SetFixedHeight,
                                   &C2DSize::GetHeight, &C2DSize::SetHeight, &o.cell.GetSizeChangedEvent());
     }},
    {{"h_position", "H Position", 1, {0}, {kIntMax}, nullptr, 0, "%.0f", true, 0, kReadOnly},
     [](LayoutCellOwners& o) {
       // The owner interface has no position setter; this maker leaves MadeWrapper::writable null,
       // which sends Register down its read-only branch.
       return Make::ReadOnlyMember(&o.cell, &ILayoutCellOwner::GetPosition, &C2DPoint::GetX,
                                   &o.cell.GetPositionChangedEvent());
     }},
    {{"v_position", "V Position", 1, {0}, {kIntMax}, nullptr, 0, "%.0f", true, 0, kReadOnly},
     [](LayoutCellOwners& o) {
       return Make::ReadOnlyMember(&o.cell, &ILayoutCellOwner::GetPosition, &C2DPoint::GetY,
                                   &o.cell.GetPositionChangedEvent());
     }},
    // The offsets start from 0 whatever the cell's offset is, and have no change event of their own.
    {{"h_offset", "Horizontal Offset", 1, {0}, {kIntMax}, nullptr, 0, "%.0f", false, 0, kWritable},
     [](LayoutCellOwners& o) {
       // SetOffset takes both components at once, so a write of x has to bring the current y
       // along: with an offset of (5, 8), writing 12 must hand over (12, 8).
       return Make::WritableMember(&o.cell, &ILayoutCellOwner::GetOffset, &ILayoutCellOwner::SetOffset,
                                   &C2DVector::GetX, &C2DVector::SetX, nullptr);
     }},
    {{"v_offset", "Vertical Offset", 1, {0}, {kIntMax}, nullptr, 0, "%.0f", false, 0, kWritable},
     [](LayoutCellOwners& o) {
       // With defaultIsCurrent false the described default is fixedDefault: a cell whose y offset
       // is 8 reads 8 but has 0 as its default.
       return Make::WritableMember(&o.cell, &ILayoutCellOwner::GetOffset, &ILayoutCellOwner::SetOffset,
                                   &C2DVector::GetY, &C2DVector::SetY, nullptr);
     }},
};

constexpr TPropertyRow<ILayoutGroupOwner> kGroupRows[] = {
    {{"layout_type", "Layout", 1, {0}, {2}, "horizontal;vertical;stack", 0, nullptr, true, 0, kWritable},
     [](ILayoutGroupOwner& o) {
       return Make::Writable(&o, &ILayoutGroupOwner::GetLayoutType, &ILayoutGroupOwner::SetLayoutType);
     }},
    {{"spacing", "Spacing", 1, {-100, "min_spacing"}, {100, "max_spacing"}, nullptr, 0, "%.0f", true, 0, kWritable},
     [](ILayoutGroupOwner& o) {
       return Make::Writable(&o, &ILayoutGroupOwner::GetSpacing, &ILayoutGroupOwner::SetSpacing);
     }},
    {{"reflow", "Reflow", 0, {0}, {1}, "Off;On", 0, nullptr, true, 0, kWritable},
     [](ILayoutGroupOwner& o) {
       return Make::Writable(&o, &ILayoutGroupOwner::GetReflow, &ILayoutGroupOwner::SetReflow);
     }},
};

// No change events: the options' own event is not relayed, so every write announces itself.
constexpr TPropertyRow<ILayoutOptionsOwner> kOptionsRows[] = {
    {{"h_align", "H Align", 1, {0}, {2}, "left;center;right", 0, nullptr, true, 0, kWritable},
     [](ILayoutOptionsOwner& o) {
       return Make::Writable(&o, &ILayoutOptionsOwner::GetHAlign, &ILayoutOptionsOwner::SetHAlign);
     }},
    {{"v_align", "V Align", 1, {0}, {2}, "top;center;bottom", 0, nullptr, true, 0, kWritable},
     [](ILayoutOptionsOwner& o) {
       return Make::Writable(&o, &ILayoutOptionsOwner::GetVAlign, &ILayoutOptionsOwner::SetVAlign);
     }},
    {{"flex", "Flex", 2, {0}, {100}, nullptr, 0, "%.0f", true, 0, kWritable},
     [](ILayoutOptionsOwner& o) {
       // The value is a real, but its text has no decimals: 2.25 is shown as 2.
       return Make::Writable(&o, &ILayoutOptionsOwner::GetFlex, &ILayoutOptionsOwner::SetFlex);
     }},
};

// Without a display name the description takes the published name, such as "knob.visible" for the
// id "knob" and no prefix.
constexpr TPropertyRow<IWidgetCellOwner> kWidgetCellRows[] = {
    {{"visible", nullptr, 0, {0}, {1}, "Hide;Show", 0, nullptr, true, 0, kWritable},
     [](IWidgetCellOwner& o) {
       return Make::Writable(&o, &IWidgetCellOwner::IsWidgetVisible, &IWidgetCellOwner::SetWidgetVisible);
     }},
};

// MakeTable takes the row count from the array type, so a new row needs no other edit. The table
// just points at the rows, which therefore need static storage.
constexpr auto kCellTable = MakeTable(kIdDotWord, kStop, kCellRows);
constexpr auto kGroupTable = MakeTable(kIdDotWord, kStop, kGroupRows);
constexpr auto kOptionsTable = MakeTable(kIdDotWord, kStop, kOptionsRows);
constexpr auto kWidgetCellTable = MakeTable(kIdDotWord, kStop, kWidgetCellRows);

}  // namespace

// The struct of references is passed by value and dies on return. That is fine as long as the rows
// take &o.cell or &o.group, the addresses of the real owners, and not the address of the struct.
bool PublishCellProperties(CPropertyPublisher& publisher, LayoutCellOwners owners) {
  return publisher.Publish(kCellTable, owners);
}

bool PublishGroupProperties(CPropertyPublisher& publisher, ILayoutGroupOwner& group) {
  return publisher.Publish(kGroupTable, group);
}

// False can follow a partial success: when flex is refused, h_align and v_align stay registered
// and are listed by GetPublishedNames.
bool PublishLayoutOptionsProperties(CPropertyPublisher& publisher, ILayoutOptionsOwner& options) {
  return publisher.Publish(kOptionsTable, options);
}

bool PublishWidgetCellProperties(CPropertyPublisher& publisher, IWidgetCellOwner& cell) {
  return publisher.Publish(kWidgetCellTable, cell);
}

}  // namespace Orvel::AppEngine::Properties
