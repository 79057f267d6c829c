// Layout elements: rows, columns, layer stacks, cells, tables and their rows, and the attribute groups every
// cell takes (its place in the enclosing group, its own alignment, display, offset and margins).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/CSkinLayoutBuilder.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "SkinEngine/ui/properties/LayoutOwnerAdapters.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/ownership/TOwnership.h"
#include "gui/layout/CGroupLayoutCell.h"
#include "gui/layout/CLayoutOptions.h"
#include "gui/layout/CTableLayoutCell.h"

namespace Orvel::AppEngine {

namespace SkinLayout {

using Containers::NamedAttributesUtils::GetFloat;
using Containers::NamedAttributesUtils::GetInt;
using Containers::NamedAttributesUtils::IsEqual;

// The largest side a cell may be given: what a window of ours can show.
constexpr int kMaxSide = 32767;

// A decimal size; absent or unreadable gives the default; past the toolkit's limit it is brought back, with a
// warning naming the element. Negative sizes other than -1 (absent) count as absent.
int ReadSide(const CSkinBuildContext& context, const Containers::IConstNamedAttributes& attributes, const char* name,
             int defaultValue) {
  // With a default of -1, 300 gives 300, 40000 gives 32767 with a warning, and -5 gives -1. A
  // value of -1 is returned as it is, whatever the default.
  const int value = GetInt(attributes, name, defaultValue);
  if (value > kMaxSide) {
    if (Core::IMessageLog* log = context.GetMessageLog()) {
      const CSkinParser* parser = context.GetParser();
      // Both the parser and the element name may be null; the name is then left empty, as building
      // a std::string from a null pointer is undefined.
      const char* element = parser != nullptr ? parser->GetCurrentElementName() : nullptr;
      const std::string text =
          std::string(element != nullptr ? element : "") + ", '" + name + "' is larger than 32767: 32767 is used.";
      log->AddMessage(Core::kMessageWarning, text.c_str(), 0);
    }
    return kMaxSide;
  }
  return value < -1 ? defaultValue : value;
}

// Margins, spacings, positions and offsets: inside the sides' range either way.
int ReadSpan(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue) {
  // Negative values are meaningful here, so both ends are limited, without a warning: -40000
  // becomes -32767.
  const int value = GetInt(attributes, name, defaultValue);
  return value < -kMaxSide ? -kMaxSide : (value > kMaxSide ? kMaxSide : value);
}

// A finite flex or ratio; anything else keeps the default.
float ReadFinite(const Containers::IConstNamedAttributes& attributes, const char* name, float defaultValue) {
  // Infinity and NaN are stopped here, before they can spread through the layout's arithmetic.
  const float value = GetFloat(attributes, name, defaultValue);
  return std::isfinite(value) ? value : defaultValue;
}

// "N%" with a number in front: N * 0.01; otherwise -1 (no ratio).
float ReadRatio(const char* text) {
  // The empty test has to come before the last character is looked at, or the index would fall in
  // front of the text.
  if (text == nullptr || *text == '\0' || text[std::strlen(text) - 1] != '%') return -1.0f;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // The end pointer still at the start means no number was read, as for "%" alone. "50%" gives 0.5
  // and "150%" gives 1.5, as there is no upper limit; "-20%" gives -0.2, which callers drop with
  // their >= 0 test.
  if (end == text || !std::isfinite(value)) return -1.0f;
  return static_cast<float>(value * 0.01);
}

// An empty id counts as none. The attribute groups use this to decide whether there is a name to
// publish properties under.
bool HasId(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  return id != nullptr && *id != '\0';
}

// The adapter the published wrappers call through; the model keeps it, added before them so that it goes after.
template <class Adapter, class Object>
Adapter& MakeAdapter(ISkinModel& model, Object& object) {
  // Each call adds one more adapter to the model. A group with an id can get three: for its cell,
  // for its reflow group and for its options in the enclosing group.
  auto* adapter = new Adapter(object);
  model.AddOwned(new CoreUtilities::TDestroyAdapter<Adapter>(adapter));
  return *adapter;
}

}  // namespace SkinLayout

// ---- attribute groups

bool CSkinLayoutBuilder::ApplyLayoutOptionsAttributes(Layout::ILayoutOptions& options, const Attributes& attributes) {
  using namespace SkinLayout;  // NOLINT(google-build-using-namespace): the readers of this file
  // Only recognised words call a setter, so a missing or unknown alignment leaves the options as
  // they were when the cell was added.
  if (IsEqual(attributes, "h_align", "left")) options.SetHAlign(Core::Align::kLeft);
  if (IsEqual(attributes, "h_align", "right")) options.SetHAlign(Core::Align::kRight);
  if (IsEqual(attributes, "v_align", "top")) options.SetVAlign(Core::Align::kTop);
  if (IsEqual(attributes, "v_align", "bottom")) options.SetVAlign(Core::Align::kBottom);
  // Presence is tested first because a position of 0 differs from no position at all: the setter
  // is called just when the attribute is there.
  if (attributes.GetValue("h_position") != nullptr) options.SetHPosition(ReadSpan(attributes, "h_position", 0));
  if (attributes.GetValue("v_position") != nullptr) options.SetVPosition(ReadSpan(attributes, "v_position", 0));
  // Only percentages are taken here: "50%" sets a ratio of 0.5, while "120" gives -1 and sets
  // nothing. Plain numbers are read by ReadSide and become the cell's fixed size.
  const float width = ReadRatio(attributes.GetValue("width"));
  if (width >= 0) options.SetWidth(width);
  const float height = ReadRatio(attributes.GetValue("height"));
  if (height >= 0) options.SetHeight(height);
  options.SetFlex(ReadFinite(attributes, "flex", 0.0f));
  // The values are already set at this point; without an id only publication is left out, and that
  // counts as success.
  if (!HasId(attributes)) return true;
  ISkinModel& model = mModelFactory.GetModel();
  auto& owner = MakeAdapter<Properties::COptionsOwnerAdapter>(model, options);
  Properties::CPropertyPublisher publisher(model, attributes.GetValue("id"), &attributes);
  return Properties::PublishLayoutOptionsProperties(publisher, owner);
}

bool CSkinLayoutBuilder::ApplyCellAttributes(Layout::IGroupLayoutCell& cell, const Attributes& attributes) {
  using namespace SkinLayout;  // NOLINT(google-build-using-namespace): the readers of this file
  // Unlike the options' alignment, this one is always set, and a missing or unknown word means
  // centred.
  Core::Align::EHAlign hAlign = Core::Align::kHCenter;
  if (IsEqual(attributes, "internal_h_align", "left")) hAlign = Core::Align::kLeft;
  if (IsEqual(attributes, "internal_h_align", "right")) hAlign = Core::Align::kRight;
  Core::Align::EVAlign vAlign = Core::Align::kVCenter;
  if (IsEqual(attributes, "internal_v_align", "top")) vAlign = Core::Align::kTop;
  if (IsEqual(attributes, "internal_v_align", "bottom")) vAlign = Core::Align::kBottom;
  cell.SetInternalAlign({hAlign, vAlign});
  cell.SetDisplay(!IsEqual(attributes, "display", "false"));
  cell.SetOffset(Core::C2DVector(ReadSpan(attributes, "h_offset", 0), ReadSpan(attributes, "v_offset", 0)));
  if (!HasId(attributes)) return true;
  ISkinModel& model = mModelFactory.GetModel();
  auto& owner = MakeAdapter<Properties::CCellOwnerAdapter>(model, cell);
  Properties::CPropertyPublisher publisher(model, attributes.GetValue("id"), &attributes);
  return Properties::PublishCellProperties(publisher, owner.GetOwners());
}

bool CSkinLayoutBuilder::ApplyGroupAttributes(Layout::CGroupLayoutCell& group, const Attributes& attributes) {
  using namespace SkinLayout;  // NOLINT(google-build-using-namespace): the readers of this file
  // Publishes the cell's properties first. The reflow flag is set whatever that gives, but the
  // group's properties are published only if the cell's were.
  const bool cellResult = ApplyCellAttributes(group, attributes);
  group.SetReflow(IsEqual(attributes, "reflow", "true"));
  if (!HasId(attributes) || !cellResult) return cellResult;
  ISkinModel& model = mModelFactory.GetModel();
  auto& owner = MakeAdapter<Properties::CGroupOwnerAdapter>(model, group);
  Properties::CPropertyPublisher publisher(model, attributes.GetValue("id"), &attributes);
  return Properties::PublishGroupProperties(publisher, owner);
}

// Puts a new cell into the current group, applies its place there, and makes it the current group
// for the elements inside it. A null cell is refused before anything is pushed.
bool CSkinLayoutBuilder::PlaceCell(Layout::ILayoutCell* cell, const Attributes& attributes) {
  if (cell == nullptr) return false;
  Layout::ILayoutCell* enclosing = mContext.GetCurrentLayoutGroup();
  // Gives null both when there is no current group and when the current cell cannot hold others;
  // either way the cell goes to the skin UI below.
  auto* group = dynamic_cast<Layout::IGroupLayoutCell*>(enclosing);
  bool result = true;
  Layout::ILayoutOptions* options = group != nullptr ? group->AddCell(cell, Layout::CLayoutOptions(), 1) : nullptr;
  if (options != nullptr) {
    result = ApplyLayoutOptionsAttributes(*options, attributes);
    // Only cells put directly into the build state's own layout group are registered with the skin
    // UI; deeper ones are held by the group they were added to.
    if (enclosing == mContext.GetState().layoutGroup && mSkinUI != nullptr) mSkinUI->AddLayoutCell(cell);
  } else if (mSkinUI != nullptr) {
    // Nobody else would own it.
    mSkinUI->AddLayoutCell(cell);
  }
  // Done even when the options failed, so that the children still land in this cell and not in the
  // one around it.
  mContext.PushLayoutGroup(cell);
  return result;
}

// ---- group elements

bool CSkinLayoutBuilder::BuildGroupElement(const Attributes& attributes, int layoutType) {
  using namespace SkinLayout;  // NOLINT(google-build-using-namespace): the readers of this file
  mContext.TextStyle().PushTextStyle(attributes);
  // The general margin is the default for each direction: margin 8 with h_margin 2 gives 2 across
  // and 8 down.
  const int margin = ReadSpan(attributes, "margin", 0);
  // Read once: -1 when absent, which the group is first made with as 0.
  const int width = ReadSide(mContext, attributes, "width", -1);
  const int height = ReadSide(mContext, attributes, "height", -1);
  auto* group =
      new Layout::CGroupLayoutCell(width == -1 ? 0 : width, height == -1 ? 0 : height,
                                   ReadSpan(attributes, "h_margin", margin), ReadSpan(attributes, "v_margin", margin),
                                   ReadSpan(attributes, "spacing", 0), static_cast<Layout::ELayoutType>(layoutType));
  const bool groupResult = ApplyGroupAttributes(*group, attributes);
  // A side is automatic exactly when it was not given. With width 200 and no height the group is
  // made 200 x 0, has automatic height, and gets a fixed size of 200 x -1, where -1 marks the free
  // side.
  group->SetAutoWidth(width == -1);
  group->SetAutoHeight(height == -1);
  group->SetFixedSize(Core::C2DSize(width, height));
  // Kept in its own statement so that the group is placed even after a failed attribute group;
  // short-circuiting would leave it without an owner and not pushed.
  const bool placed = PlaceCell(group, attributes);
  return groupResult && placed;
}

bool CSkinLayoutBuilder::StartRow(const Attributes& attributes) {
  return BuildGroupElement(attributes, Layout::kRow);
}

bool CSkinLayoutBuilder::StartColumn(const Attributes& attributes) {
  return BuildGroupElement(attributes, Layout::kColumn);
}

bool CSkinLayoutBuilder::StartLayerStack(const Attributes& attributes) {
  return BuildGroupElement(attributes, Layout::kStack);
}

bool CSkinLayoutBuilder::StartCell(const Attributes& attributes) {
  using Containers::NamedAttributesUtils::IsEqual;
  // A column is the default, also for an unknown layout_type.
  int type = Layout::kColumn;
  if (IsEqual(attributes, "layout_type", "row")) type = Layout::kRow;
  if (IsEqual(attributes, "layout_type", "layer_stack")) type = Layout::kStack;
  return BuildGroupElement(attributes, type);
}

bool CSkinLayoutBuilder::EndLayoutElement() {
  mContext.PopElementStyle();
  return true;
}

// ---- tables

bool CSkinLayoutBuilder::StartTable(const Attributes& attributes) {
  using namespace SkinLayout;  // NOLINT(google-build-using-namespace): the readers of this file
  mContext.TextStyle().PushTextStyle(attributes);
  const int margin = ReadSpan(attributes, "margin", 0);
  const int spacing = ReadSpan(attributes, "spacing", 0);
  // -1 stands for absent here, so a spacing written as -1 also takes the general one. With spacing
  // 6 and v_spacing 2 the table gets 6 between columns and 2 between rows.
  int hSpacing = ReadSpan(attributes, "h_spacing", -1);
  int vSpacing = ReadSpan(attributes, "v_spacing", -1);
  if (hSpacing == -1) hSpacing = spacing;
  if (vSpacing == -1) vSpacing = spacing;
  auto* table = new Layout::CTableLayoutCell(0, 0, ReadSpan(attributes, "h_margin", margin),
                                             ReadSpan(attributes, "v_margin", margin), hSpacing, vSpacing);
  // Pushed so that the TABLE_ROW elements inside find it through GetCurrentTable; EndTable takes
  // it off again.
  mContext.PushTable(table);
  // This answer is not part of the result; only placing the table decides it.
  ApplyCellAttributes(*table, attributes);
  const int width = ReadSide(mContext, attributes, "width", -1);
  const int height = ReadSide(mContext, attributes, "height", -1);
  table->SetAutoWidth(width == -1);
  table->SetAutoHeight(height == -1);
  table->SetFixedSize(Core::C2DSize(width, height));
  return PlaceCell(table, attributes);
}

bool CSkinLayoutBuilder::EndTable() {
  mContext.PopTable();
  mContext.PopElementStyle();
  return true;
}

bool CSkinLayoutBuilder::StartTableRow(const Attributes& attributes) {
  // Pushed before the table is checked, so the style is on the stack even for a refused row, and
  // the pop in EndTableRow stays balanced.
  mContext.TextStyle().PushTextStyle(attributes);
  Layout::CTableLayoutCell* table = mContext.GetCurrentTable();
  if (table == nullptr) {
    if (mLog != nullptr) mLog->AddMessage(Core::kMessageError, "Cannot TABLE_ROW element outside a TABLE element.", 0);
    return false;
  }
  Layout::CTableLayoutCell::CRowValues values;
  const char* height = attributes.GetValue("height");
  // "25%" gives a height ratio of 0.25 and "40" a fixed height of 40. A missing height, or a
  // percentage without a usable number such as "abc%", sets neither and leaves the row values at
  // their defaults.
  const float ratio = SkinLayout::ReadRatio(height);
  if (ratio >= 0) {
    values.heightRatio = ratio;
  } else if (height != nullptr && *height != '\0' && height[std::strlen(height) - 1] != '%') {
    values.fixedHeight = SkinLayout::ReadSide(mContext, attributes, "height", -1);
  }
  values.flex = SkinLayout::ReadFinite(attributes, "flex", 0.0f);
  table->AddRow(values);
  // A collection item's rows go with the item, not with the table.
  if (table == mContext.GetState().table && mSkinUI != nullptr) {
    // Asked for after AddRow, so that the row just added is already in the table.
    if (Layout::ITableLayoutRow* row = table->GetInsertAfterRow()) mSkinUI->AddTableRow(row);
  }
  return true;
}

bool CSkinLayoutBuilder::EndTableRow() {
  // A row pushes a text style but no layout group, so only the text style is popped here, not the
  // whole element style as for cells and tables.
  mContext.PopTextStyle();
  return true;
}

}  // namespace Orvel::AppEngine
