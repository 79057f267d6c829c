#include "widgets/CGUISysParamTextEditBox.h"

namespace Orvel::DataModel::GUIWidgets {

CGUISysParamTextEditBox::CGUISysParamTextEditBox(Objects::ICaptureParam& param)
    : TRefHolder(param), CTextEditBoxBase(GetHeld()) {
  SetChangeOnType(false);
}

// The field goes first (it may still write its text to the control), then the control.
CGUISysParamTextEditBox::~CGUISysParamTextEditBox() = default;

}  // namespace Orvel::DataModel::GUIWidgets
