/*
 * Binds a text field to a string control held in the first base, constructed before the field and
 * destroyed after it.
 */
#include "widgets/CGUISysStringEditBox.h"

namespace Orvel::DataModel::GUIWidgets {

CGUISysStringEditBox::CGUISysStringEditBox(Objects::ICaptureString& string)
    : TRefHolder(string), CTextEditBoxBase(GetHeld()) {
  SetChangeOnType(true);
}

CGUISysStringEditBox::~CGUISysStringEditBox() = default;

}  // namespace Orvel::DataModel::GUIWidgets
