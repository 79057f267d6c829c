// The layout cell every widget element sits in, which is also the group of the elements nested in the widget.
#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/ui/CSkinLayoutBuilder.h"
#include "SkinEngine/ui/properties/LayoutOwnerAdapters.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/ownership/TOwnership.h"
#include "gui/layout/CWidgetLayoutCell.h"
#include "gui/light/CLightWidgetLayoutCell.h"

namespace Orvel::AppEngine {

namespace SkinWidgetCells {

// Defaults stand for attributes the skin leaves out: a column with no margins and no spacing.
struct CCellLayout {
  Layout::ELayoutType type = Layout::kColumn;
  int hMargin = 0;
  int vMargin = 0;
  int spacing = 0;
};

// Margins and spacing stay inside what a window of ours can show.
int ReadSpan(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue) {
  // The range is the same on both sides of zero, so negative spans are kept: 40000 becomes 32767,
  // -40000 becomes -32767 and -5 stays -5. The default goes through the same limit.
  constexpr int kMax = 32767;
  const int value = Containers::NamedAttributesUtils::GetInt(attributes, name, defaultValue);
  return value < -kMax ? -kMax : (value > kMax ? kMax : value);
}

CCellLayout ReadCellLayout(const Containers::IConstNamedAttributes& attributes) {
  using Containers::NamedAttributesUtils::IsEqual;
  CCellLayout layout;
  // Any other value, or no "layout_type" at all, keeps the column set by the struct's default; an
  // unknown type is not reported.
  if (IsEqual(attributes, "layout_type", "row")) {
    layout.type = Layout::kRow;
  } else if (IsEqual(attributes, "layout_type", "layer_stack")) {
    layout.type = Layout::kStack;
  }
  // "margin" serves as the default for both directions, so it has to be read first. With margin 8
  // and h_margin 20 the cell gets 20 horizontally and 8 vertically.
  const int margin = ReadSpan(attributes, "margin", 0);
  layout.hMargin = ReadSpan(attributes, "h_margin", margin);
  layout.vMargin = ReadSpan(attributes, "v_margin", margin);
  layout.spacing = ReadSpan(attributes, "spacing", 0);
  return layout;
}

}  // namespace SkinWidgetCells

namespace {

// The steps both kinds of cell share once the cell exists.
template <class Cell>
bool FinishWidgetCell(CSkinLayoutBuilder& builder, CSkinModelFactory& factory, Cell& cell,
                      const Containers::IConstNamedAttributes& attributes, const Core::C2DSize& size, bool autoWidth,
                      bool autoHeight, bool applySize) {
  cell.SetAutoWidth(autoWidth);
  cell.SetAutoHeight(autoHeight);
  // Sized by the skin: the cell keeps this size instead of its widget's.
  if (applySize && !(autoWidth && autoHeight)) cell.SetFixedSize(size);
  // Both results are stored before either is tested, so the cell is still placed when its group
  // attributes fail. Placement is what hands the new cell to the enclosing group, and joining the
  // calls with && would skip it.
  const bool grouped = builder.ApplyGroupAttributes(cell, attributes);
  const bool placed = builder.PlaceCell(&cell, attributes);
  const char* id = attributes.GetValue("id");
  // Without an id there is no name to publish under, so the outcome of the two steps above is the
  // whole result.
  if (id == nullptr || *id == '\0') return grouped && placed;
  if (!grouped || !placed) return false;
  ISkinModel& model = factory.GetModel();
  using Adapter = Properties::TWidgetCellOwnerAdapter<Cell>;
  // The model takes the adapter before anything is published, so a refused property can return
  // false below without leaving the adapter unowned.
  auto* owner = new Adapter(cell);
  model.AddOwned(new CoreUtilities::TDestroyAdapter<Adapter>(owner));
  Properties::CPropertyPublisher publisher(model, id, &attributes);
  return Properties::PublishWidgetCellProperties(publisher, *owner);
}

}  // namespace

GUI::CLightWidgetLayoutCell* CSkinLayoutBuilder::CreateLightWidgetLayoutCell(GUI::ILightWidget* widget,
                                                                             const Attributes& attributes,
                                                                             const Core::C2DSize& size, bool autoWidth,
                                                                             bool autoHeight, bool applySize) {
  // The layout is read ahead of the cell because margins, spacing and type are constructor
  // arguments; the remaining attributes are applied to the finished cell.
  const SkinWidgetCells::CCellLayout layout = SkinWidgetCells::ReadCellLayout(attributes);
  auto* cell = new GUI::CLightWidgetLayoutCell(widget, layout.hMargin, layout.vMargin, layout.spacing, layout.type);
  // Null reports that a step failed; the cell is not deleted here, as it has already been passed
  // to PlaceCell.
  return FinishWidgetCell(*this, mModelFactory, *cell, attributes, size, autoWidth, autoHeight, applySize) ? cell
                                                                                                           : nullptr;
}

GUI::CWidgetLayoutCell* CSkinLayoutBuilder::CreateWidgetLayoutCell(GUI::IWidget* widget, const Attributes& attributes,
                                                                   const Core::C2DSize& size, bool autoWidth,
                                                                   bool autoHeight, bool applySize) {
  // Same sequence as for a light widget; only the cell class differs, so changes to the shared
  // steps belong in FinishWidgetCell.
  const SkinWidgetCells::CCellLayout layout = SkinWidgetCells::ReadCellLayout(attributes);
  auto* cell = new GUI::CWidgetLayoutCell(widget, layout.hMargin, layout.vMargin, layout.spacing, layout.type);
  return FinishWidgetCell(*this, mModelFactory, *cell, attributes, size, autoWidth, autoHeight, applySize) ? cell
                                                                                                           : nullptr;
}

}  // namespace Orvel::AppEngine
