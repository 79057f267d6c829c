/*
 * Holds the state that decides a container's size and leaves the measuring to the subclass.
 * ComputeContentSize fills mContentSize, and UpdateSize combines it with mFixedSize according to
 * the two automatic flags.
 */
#pragma once
// What groups and tables share: margins, internal alignment, fixed and automatic size, the command
// that relayouts the group when a child's options change, and UpdateSize.
#include "core/commands/TCommand.h"
#include "gui/layout/CLayoutCell.h"
#include "gui/layout/IGroupLayoutCell.h"

namespace Orvel::Layout {

class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell {
 public:
  CBaseGroupLayoutCell(int hMargin, int vMargin);

  void SetInternalAlign(const InternalAlign& align) override;
  void SetInternalHAlign(Core::Align::EHAlign align) override;
  Core::Align::EHAlign GetInternalHAlign() const override { return mHAlign; }
  void SetInternalVAlign(Core::Align::EVAlign align) override;
  Core::Align::EVAlign GetInternalVAlign() const override { return mVAlign; }
  void SetAutoWidth(bool automatic) override;
  virtual void SetAutoSize(bool automatic);
  void SetAutoHeight(bool automatic) override;
  void SetFixedSize(const Core::C2DSize& size) override;
  void SetHMargin(int margin) override;
  int GetHMargin() const override { return mMargins.width; }
  void SetVMargin(int margin) override;
  int GetVMargin() const override { return mMargins.height; }
  // An implementation leaves its result, margins included, in mContentSize. With update the
  // children are brought up to date first; without it their present sizes count.
  virtual void ComputeContentSize(bool update) = 0;

  void UpdateSize() override;

  Core::C2DSize GetFixedSize() const { return mFixedSize; }
  Core::C2DSize GetContentSize() const { return mContentSize; }
  bool IsAutoWidth() const { return mAutoWidth; }
  bool IsAutoHeight() const { return mAutoHeight; }

 protected:
  // Its address is registered with the children's options, so it has to be taken off them before
  // this cell goes away.
  Core::TCommand<CBaseGroupLayoutCell> mRelayoutCommand;
  // The width applies at both the left and the right, the height at both top and bottom.
  Core::C2DSize mMargins;
  // An axis of it counts only while that axis is not automatic.
  Core::C2DSize mFixedSize;
  Core::Align::EHAlign mHAlign = Core::Align::kLeft;
  Core::Align::EVAlign mVAlign = Core::Align::kTop;
  bool mAutoWidth = true;
  bool mAutoHeight = true;
  Core::C2DSize mContentSize;
};

}  // namespace Orvel::Layout
