#pragma once
// A cell that holds child cells and arranges them.
#include <utility>

#include "core/geometry/Align.h"
#include "gui/layout/ILayoutCell.h"

namespace Orvel::Layout {

class CLayoutOptions;

class IGroupLayoutCell : public virtual ILayoutCell {
 public:
  using InternalAlign = std::pair<Core::Align::EHAlign, Core::Align::EVAlign>;

  // Inserts the child with a copy of the options; ownership 1: the group deletes it. Answers the
  // record's options, through which later changes relayout the group; null when nothing was added.
  virtual ILayoutOptions* AddCell(ILayoutCell* child, const CLayoutOptions& options, int ownership) = 0;
  virtual void RemoveCell(ILayoutCell* child, bool deleteIt) = 0;
  // Null: insert at the front; a child: right after it; anything else: at the end.
  virtual void SetInsertAfter(ILayoutCell* child) = 0;
  virtual ILayoutCell* GetInsertAfter() const = 0;
  virtual void SetAutoWidth(bool automatic) = 0;
  virtual void SetAutoHeight(bool automatic) = 0;
  virtual void SetFixedSize(const Core::C2DSize& size) = 0;
  virtual void SetInternalAlign(const InternalAlign& align) = 0;
  virtual void SetInternalHAlign(Core::Align::EHAlign align) = 0;
  virtual Core::Align::EHAlign GetInternalHAlign() const = 0;
  virtual void SetInternalVAlign(Core::Align::EVAlign align) = 0;
  virtual Core::Align::EVAlign GetInternalVAlign() const = 0;
  virtual void SetHMargin(int margin) = 0;
  virtual int GetHMargin() const = 0;
  virtual void SetVMargin(int margin) = 0;
  virtual int GetVMargin() const = 0;
};

}  // namespace Orvel::Layout
