#include "gui/layout/CChildRecord.h"

#include "gui/layout/LayoutMath.h"

namespace Orvel::Layout {

Core::C2DSize MeasureChild(CChildRecord& record, bool update) {
  if (!update) return record.child->GetSize();
  record.child->UpdateSize();
  Core::C2DSize size = record.child->GetSize();
  record.natural = size;
  record.measured = true;
  if (Math::HasRatio(record.options.GetWidth())) size.width = 0;
  if (Math::HasRatio(record.options.GetHeight())) size.height = 0;
  return size;
}

void ReleaseChild(CChildRecord& record, Core::ICommand* relayout, bool deleteIt) {
  record.options.GetChangedEvent().RemoveAllListener(relayout);
  if (!record.child) return;
  if (deleteIt && record.IsOwned()) {
    delete record.child;
  } else {
    // The record and its options go away; a child kept alive must not reach back into them.
    record.child->SetParent(nullptr, nullptr);
  }
  record.child = nullptr;
}

}  // namespace Orvel::Layout
