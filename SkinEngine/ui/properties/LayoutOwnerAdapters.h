#pragma once
// Layout cells and their options as owners of the published layout properties. The cells call their
// own display flag GetDisplay (IsDisplayed there also looks at the enclosing cells), pin a dimension
// with ForceWidth / ForceHeight, name the layout type with an enumeration and the widget cells' flag
// IsVisible / SetVisible. The wrappers call through an adapter: keep it as long as its cell.
#include "SkinEngine/properties/LayoutProperties.h"
#include "SkinEngine/properties/PropertyOwners.h"
#include "gui/layout/CGroupLayoutCell.h"
#include "gui/layout/IGroupLayoutCell.h"
#include "gui/layout/ILayoutOptions.h"

namespace Orvel::AppEngine::Properties {

// Every cell that publishes is a group cell (groups, tables and the cells of widgets).
class CCellOwnerAdapter final : public ILayoutCellOwner, public IGroupCellOwner {
 public:
  explicit CCellOwnerAdapter(Layout::IGroupLayoutCell& cell) : mCell(cell) {}
  CCellOwnerAdapter(const CCellOwnerAdapter&) = delete;
  CCellOwnerAdapter& operator=(const CCellOwnerAdapter&) = delete;

  LayoutCellOwners GetOwners() { return {*this, *this}; }

  bool IsDisplayed() const override { return mCell.GetDisplay(); }
  void SetDisplay(bool display) override { mCell.SetDisplay(display); }
  Core::C2DPoint GetPosition() const override { return mCell.GetPosition(); }
  IEventProvider& GetPositionChangedEvent() override { return mCell.GetPositionChangedEvent(); }
  Core::C2DSize GetSize() const override { return mCell.GetSize(); }
  IEventProvider& GetSizeChangedEvent() override { return mCell.GetSizeChangedEvent(); }
  void SetFixedWidth(const Core::C2DSize& size) override { mCell.ForceWidth(size); }
  void SetFixedHeight(const Core::C2DSize& size) override { mCell.ForceHeight(size); }
  Core::C2DVector GetOffset() const override { return mCell.GetOffset(); }
  void SetOffset(const Core::C2DVector& offset) override { mCell.SetOffset(offset); }

  int GetHMargin() const override { return mCell.GetHMargin(); }
  void SetHMargin(int margin) override { mCell.SetHMargin(margin); }
  int GetVMargin() const override { return mCell.GetVMargin(); }
  void SetVMargin(int margin) override { mCell.SetVMargin(margin); }
  Core::Align::EHAlign GetInternalHAlign() const override { return mCell.GetInternalHAlign(); }
  void SetInternalHAlign(Core::Align::EHAlign align) override { mCell.SetInternalHAlign(align); }
  Core::Align::EVAlign GetInternalVAlign() const override { return mCell.GetInternalVAlign(); }
  void SetInternalVAlign(Core::Align::EVAlign align) override { mCell.SetInternalVAlign(align); }

 private:
  Layout::IGroupLayoutCell& mCell;
};

// Rows, columns and layer stacks. A type outside 0 to 2 reaches the group unchecked (it then places
// nothing); the enumeration's underlying type is int, so every int is one of its values.
class CGroupOwnerAdapter final : public ILayoutGroupOwner {
 public:
  explicit CGroupOwnerAdapter(Layout::CGroupLayoutCell& group) : mGroup(group) {}
  CGroupOwnerAdapter(const CGroupOwnerAdapter&) = delete;
  CGroupOwnerAdapter& operator=(const CGroupOwnerAdapter&) = delete;

  int GetLayoutType() const override { return mGroup.GetLayoutType(); }
  void SetLayoutType(int type) override { mGroup.SetLayoutType(static_cast<Layout::ELayoutType>(type)); }
  int GetSpacing() const override { return mGroup.GetSpacing(); }
  void SetSpacing(int spacing) override { mGroup.SetSpacing(spacing); }
  bool GetReflow() const override { return mGroup.GetReflow(); }
  void SetReflow(bool reflow) override { mGroup.SetReflow(reflow); }

 private:
  Layout::CGroupLayoutCell& mGroup;
};

// The options a group keeps for one of its cells (those AddCell answers): writes through them relayout
// the group.
class COptionsOwnerAdapter final : public ILayoutOptionsOwner {
 public:
  explicit COptionsOwnerAdapter(Layout::ILayoutOptions& options) : mOptions(options) {}
  COptionsOwnerAdapter(const COptionsOwnerAdapter&) = delete;
  COptionsOwnerAdapter& operator=(const COptionsOwnerAdapter&) = delete;

  Core::Align::EHAlign GetHAlign() const override { return mOptions.GetHAlign(); }
  void SetHAlign(Core::Align::EHAlign align) override { mOptions.SetHAlign(align); }
  Core::Align::EVAlign GetVAlign() const override { return mOptions.GetVAlign(); }
  void SetVAlign(Core::Align::EVAlign align) override { mOptions.SetVAlign(align); }
  float GetFlex() const override { return mOptions.GetFlex(); }
  void SetFlex(float flex) override { mOptions.SetFlex(flex); }

 private:
  Layout::ILayoutOptions& mOptions;
};

// The cell of a native widget (GUI::CWidgetLayoutCell) or of a light one (GUI::CLightWidgetLayoutCell).
template <class Cell>
class TWidgetCellOwnerAdapter final : public IWidgetCellOwner {
 public:
  explicit TWidgetCellOwnerAdapter(Cell& cell) : mCell(cell) {}
  TWidgetCellOwnerAdapter(const TWidgetCellOwnerAdapter&) = delete;
  TWidgetCellOwnerAdapter& operator=(const TWidgetCellOwnerAdapter&) = delete;

  bool IsWidgetVisible() const override { return mCell.IsVisible(); }
  void SetWidgetVisible(bool visible) override { mCell.SetVisible(visible); }

 private:
  Cell& mCell;
};

}  // namespace Orvel::AppEngine::Properties
