#pragma once
// Rows, columns, layer stacks, cells and tables, and the layout cells widget elements sit in.
#include "SkinEngine/ui/CSkinElementBuilder.h"

namespace Orvel::AppEngine {

class CSkinLayoutBuilder final : public CSkinElementBuilder {
 public:
  using CSkinElementBuilder::CSkinElementBuilder;

  bool StartRow(const Attributes& attributes);
  bool StartColumn(const Attributes& attributes);
  bool StartLayerStack(const Attributes& attributes);
  bool StartCell(const Attributes& attributes);
  bool EndLayoutElement();
  bool StartTable(const Attributes& attributes);
  bool EndTable();
  bool StartTableRow(const Attributes& attributes);
  bool EndTableRow();
  // Layout cells. Every cell is placed in the enclosing group (PlaceCell) with the element's options, takes its
  // own alignment, display, offset and margins (ApplyCellAttributes), a group also its reflow
  // (ApplyGroupAttributes); each group publishes what the skin asks of it under the element's "id".
  // layoutType: 0 row, 1 column, 2 layer stack.
  bool BuildGroupElement(const Attributes& attributes, int layoutType);
  // Adds the cell to the enclosing group (which owns it) and pushes it as the group of the nested elements.
  bool PlaceCell(Layout::ILayoutCell* cell, const Attributes& attributes);
  bool ApplyLayoutOptionsAttributes(Layout::ILayoutOptions& options, const Attributes& attributes);
  bool ApplyCellAttributes(Layout::IGroupLayoutCell& cell, const Attributes& attributes);
  bool ApplyGroupAttributes(Layout::CGroupLayoutCell& group, const Attributes& attributes);
  // The cell a widget element sits in, placed and pushed; the given size is applied when applySize is set and
  // the size is not wholly automatic. Null when a group failed or "<id>.visible" was refused (the cell stays
  // placed).
  GUI::CLightWidgetLayoutCell* CreateLightWidgetLayoutCell(GUI::ILightWidget* widget, const Attributes& attributes,
                                                           const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                           bool applySize);
  GUI::CWidgetLayoutCell* CreateWidgetLayoutCell(GUI::IWidget* widget, const Attributes& attributes,
                                                 const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                 bool applySize);
};

}  // namespace Orvel::AppEngine
