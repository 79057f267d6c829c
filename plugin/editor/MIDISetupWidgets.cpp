/*
 * Creates controls bound to capture parameters and gives them the look of the dialogs. Each maker
 * builds the control over its parameter, sets how the value turns into text where that is needed,
 * and then applies font, colours and size. Filling the curve list and titling the learn box are
 * separate steps, because they have to wait until the native control exists. The makers return raw
 * pointers and keep nothing themselves.
 */
#include "plugin/editor/MIDISetupWidgets.h"

#include <memory>
#include <string_view>

#include "gui/native/ResourceCursors.h"
#include "gui/native/ToolkitPalette.h"
#include "plugin/gui/MIDICCSettingParams.h"
#include "widgets/CGUIParamTextControl.h"
#include "widgets/CGUISysParamCheckBox.h"
#include "widgets/CGUISysParamDropDownList.h"
#include "widgets/CGUISysParamTextEditBox.h"

namespace Orvel::Audio::Plugin::MIDISetupWidgets {

namespace {

constexpr int kCurveCount = 13;
// The system's vertical resize cursor.
constexpr int kUpDownCursor = 7;
constexpr Graphics::CRGBColor kDisabledText = GUI::Palette::kDisabledText;

}  // namespace

DataModel::GUIWidgets::CGUISysParamTextEditBox* MakeNumberField(DataModel::Objects::ICaptureParam& param,
                                                                const Graphics::IFont& font) {
  auto* field = new DataModel::GUIWidgets::CGUISysParamTextEditBox(param);
  DataModel::Objects::CParamDataToText& converter = field->GetControl().GetConverter();
  // No decimals are shown, so a value of 63.6 reads as 64.
  converter.SetFormat("%.0f");
  converter.SetTemplate("{value}");
  // The converter was changed after the control had been built over the parameter, so the text has
  // to be made again.
  field->GetControl().Update();
  field->SetFont(font);
  field->UseDialogColors();
  field->SetSize(kFieldSize);
  return field;
}

DataModel::GUIWidgets::CGUISysParamDropDownList* MakeCurveList(DataModel::Objects::ICaptureParam& param,
                                                               const Graphics::IFont& font) {
  auto* list = new DataModel::GUIWidgets::CGUISysParamDropDownList(param);
  list->SetFont(font);
  list->SetSize(kListSize);
  return list;
}

// Items are appended in curve order, which ties index to curve. A second call on the same list
// would add another 13 and give curve 0 a second entry at index 13.
void AddCurveItems(DataModel::GUIWidgets::CGUISysParamDropDownList& list, bool output) {
  for (int curve = 0; curve < kCurveCount; ++curve) list.AddItem(GetMIDICurveText(curve, output));
}

DataModel::GUIWidgets::CGUISysParamCheckBox* MakeLearnButton(DataModel::Objects::ICaptureParam& param) {
  auto* box = new DataModel::GUIWidgets::CGUISysParamCheckBox(param);
  box->SetPushLike(true);
  box->SetSize(kLearnSize);
  return box;
}

void TitleLearnButton(DataModel::GUIWidgets::CGUISysParamCheckBox& box) {
  box.SetTitle("Learn");
}

DataModel::GUIWidgets::CGUIParamTextControl* MakeLimitText(DataModel::Objects::ICaptureParam& param,
                                                           const Graphics::IFont& font) {
  auto* text = new DataModel::GUIWidgets::CGUIParamTextControl(param, false);
  DataModel::Objects::CParamDataToText& converter = text->GetTextViewer().GetConverter();
  const DataModel::Objects::IConstParamInfo& info = param.GetInfo();
  const char* unit = info.GetUnit();
  // A null and an empty unit count alike, so no stray space follows the number.
  const bool hasUnit = unit != nullptr && unit[0] != '\0';
  // Without a text conversion of its own the number itself is shown.
  if (info.GetValueToText() != nullptr) {
    converter.SetTemplate(hasUnit ? "{text_value} {unit}" : "{text_value}");
  } else {
    converter.SetFormat("%.2f");
    converter.SetTemplate(hasUnit ? "{value} {unit}" : "{value}");
  }
  converter.SetSIPrefix(true);
  text->GetTextViewer().Update();
  Graphics::CTextDrawer& drawer = text->GetTextDrawer();
  drawer.SetFont(font);
  drawer.SetBackgroundColor(GUI::Palette::kWell);
  Graphics::CTextFormat format = drawer.GetTextAlignment();
  format.hAlign = Graphics::CTextFormat::kHCenter;
  format.vAlign = Graphics::CTextFormat::kBottom;
  drawer.SetTextAlignment(format);
  // Only the height follows the text; the width stays fixed at kLimitWidth below, so it does not
  // jump while the value is dragged.
  drawer.SetFitToText(false, true);
  drawer.FitToText();
  // Dialogs' text colour, greyed as the native fields grey theirs.
  const Graphics::CRGBColor normal = GUI::Palette::kText;
  // The loop covers the disabled state too, so the grey must be set after it or it would be
  // overwritten.
  for (int state = 0; state < DataModel::GUIWidgets::PushableWidget::kStatesCount; ++state)
    text->GetTextGraphics().SetStateTextColor(state, normal);
  text->GetTextGraphics().SetStateTextColor(DataModel::GUIWidgets::PushableWidget::kStateDisabled, kDisabledText);
  text->SetPixelRange(kLimitPixelRange);
  const std::unique_ptr<GUI::ICursor> cursor(GUI::CreateSystemCursor(kUpDownCursor));
  // Without a system cursor the text simply keeps the one it has.
  if (cursor != nullptr) text->SetCursor(cursor.get());
  text->SetSize(Core::C2DSize(kLimitWidth, drawer.GetSize().height));
  return text;
}

}  // namespace Orvel::Audio::Plugin::MIDISetupWidgets
