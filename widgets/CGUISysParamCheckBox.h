#pragma once
// A native check box bound to a writable parameter: checked while the parameter's position is above
// one half, and a click sets the parameter to 1 or 0 in one edit gesture. GUI thread only.
#include "core/commands/TCommand.h"
#include "datamodel/controls/CParamControl.h"
#include "gui/controls/CCheckBoxBase.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase {
 public:
  // The parameter is not owned; the control inside may be connected to another one later.
  explicit CGUISysParamCheckBox(Objects::ICaptureParam& param);
  ~CGUISysParamCheckBox() override;
  CGUISysParamCheckBox(const CGUISysParamCheckBox&) = delete;
  CGUISysParamCheckBox& operator=(const CGUISysParamCheckBox&) = delete;

  Controls::CParamControl& GetControl() { return mControl; }
  // Brings the tick in line with the parameter, then repaints.
  void Invalidate() override;

 protected:
  GUI::IButtonEventsHandler* GetEventsHandler() override { return &mEventsHandler; }

 private:
  class CGUISysParamCheckBoxEventsHandler final : public GUI::IButtonEventsHandler {
   public:
    explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox* box) : mBox(box) {}
    void OnClick() override;

   private:
    CGUISysParamCheckBox* mBox;
  };

  Controls::CParamControl mControl;
  Core::TCommand<GUI::IWidgetBase> mInvalidateCommand;
  CGUISysParamCheckBoxEventsHandler mEventsHandler;
};

}  // namespace Orvel::DataModel::GUIWidgets
