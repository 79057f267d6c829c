#pragma once
// What the tests find in an open MIDI and automation dialog: its controls by the identifier of the parameter they
// edit.
#include <memory>

#include "gui/light/ILightWidget.h"
#include "plugin/editor/CGUIControlSetupDialog.h"
#include "widgets/CGUIParamTextControl.h"
#include "widgets/CGUISysParamCheckBox.h"
#include "widgets/CGUISysParamDropDownList.h"
#include "widgets/CGUISysParamTextEditBox.h"

namespace Orvel::Audio::Plugin {

struct CGUIControlSetupDialogTestAccess {
  // The native control editing id; null when absent or the dialog is closed.
  static GUI::IWidget* GetControl(CGUIControlSetupDialog& dialog, const char* id) {
    const DataModel::Objects::ICaptureParam* param = dialog.FindParam(id);
    if (param == nullptr) return nullptr;
    for (const auto& widget : dialog.mWidgets)
      if (Edited(*widget) == param) return widget.get();
    return nullptr;
  }
  // The light control editing id (the minimum and maximum); null when absent or the dialog is closed.
  static GUI::ILightWidget* GetLightControl(CGUIControlSetupDialog& dialog, const char* id) {
    const DataModel::Objects::ICaptureParam* param = dialog.FindParam(id);
    GUI::ILightWidget* root = dialog.mBackground.GetLightWidget();
    if (param == nullptr || root == nullptr) return nullptr;
    std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget*>> it(root->GetChildren());
    for (it->First(); !it->IsDone(); it->Next()) {
      auto* text = dynamic_cast<DataModel::GUIWidgets::CGUIParamTextControl*>(it->Current());
      if (text != nullptr && &text->GetParamControl().GetControlledParam() == param) return text;
    }
    return nullptr;
  }

 private:
  static const DataModel::Objects::ICaptureParam* Edited(GUI::CWidget& widget) {
    using namespace DataModel::GUIWidgets;
    if (auto* box = dynamic_cast<CGUISysParamCheckBox*>(&widget)) return &box->GetControl().GetControlledParam();
    if (auto* field = dynamic_cast<CGUISysParamTextEditBox*>(&widget)) return &field->GetControl().GetControlledParam();
    if (auto* list = dynamic_cast<CGUISysParamDropDownList*>(&widget)) return &list->GetControl().GetControlledParam();
    return nullptr;
  }
};

}  // namespace Orvel::Audio::Plugin
