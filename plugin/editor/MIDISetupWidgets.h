#pragma once
// The native and light widgets of the MIDI settings pane and the control setup dialog, made alike: integer
// fields, the response list, the push-like "Learn" box and the minimum and maximum texts.
#include "core/geometry/C2DSize.h"
#include "datamodel/objects/CCaptureParam.h"
#include "graphics/fonts/IFont.h"

namespace Orvel::DataModel::GUIWidgets {
class CGUIParamTextControl;
class CGUISysParamCheckBox;
class CGUISysParamDropDownList;
class CGUISysParamTextEditBox;
}  // namespace Orvel::DataModel::GUIWidgets

namespace Orvel::Audio::Plugin::MIDISetupWidgets {

inline constexpr Core::C2DSize kFieldSize{30, 20};
inline constexpr Core::C2DSize kLearnSize{60, 25};
inline constexpr Core::C2DSize kListSize{72, 22};
inline constexpr int kLimitWidth = 70;
// Drag distance over the whole range, and the key step divisor, of the minimum and maximum.
inline constexpr int kLimitPixelRange = 100;

// A field showing the whole number ("{value}").
DataModel::GUIWidgets::CGUISysParamTextEditBox* MakeNumberField(DataModel::Objects::ICaptureParam& param,
                                                                const Graphics::IFont& font);
// The response list; its items go in once it exists (AddCurveItems).
DataModel::GUIWidgets::CGUISysParamDropDownList* MakeCurveList(DataModel::Objects::ICaptureParam& param,
                                                               const Graphics::IFont& font);
// The 13 response names, item k standing for curve k; an output's list runs from "Slow 5" to "Fast 5".
void AddCurveItems(DataModel::GUIWidgets::CGUISysParamDropDownList& list, bool output);
DataModel::GUIWidgets::CGUISysParamCheckBox* MakeLearnButton(DataModel::Objects::ICaptureParam& param);
// The button's title, once it exists (making the control resets it).
void TitleLearnButton(DataModel::GUIWidgets::CGUISysParamCheckBox& box);
// The value in the parameter's own text and unit, centred at the bottom, dragged up and down under the vertical
// resize cursor; the height fits the text.
DataModel::GUIWidgets::CGUIParamTextControl* MakeLimitText(DataModel::Objects::ICaptureParam& param,
                                                           const Graphics::IFont& font);

}  // namespace Orvel::Audio::Plugin::MIDISetupWidgets
