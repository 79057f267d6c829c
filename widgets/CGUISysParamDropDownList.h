#pragma once
// A native drop-down list bound to a writable parameter: the owner adds the items, item i of n stands
// for position i / (n - 1), the list shows the item nearest the parameter's position, and a pick sets
// that position in one edit gesture. A list of one item stands for position 0; a list without items
// shows no selection and ignores picks. GUI thread only.
#include <memory>

#include "core/commands/TCommand.h"
#include "datamodel/controls/CParamControl.h"
#include "gui/menu/CDropDownListWidgetBase.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase {
 public:
  // The parameter is not owned; the control inside may be connected to another one later.
  explicit CGUISysParamDropDownList(Objects::ICaptureParam& param);
  ~CGUISysParamDropDownList() override;
  CGUISysParamDropDownList(const CGUISysParamDropDownList&) = delete;
  CGUISysParamDropDownList& operator=(const CGUISysParamDropDownList&) = delete;

  Controls::CParamControl& GetControl() { return mControl; }
  // The base's AddItem, then the selection follows the parameter again over the new count.
  int AddItem(const char* title);
  // Selects the item of the parameter's position, then repaints.
  void Invalidate() override;
  IDropDownListEventsHandler* GetEventsHandler() override { return &mEventsHandler; }

  // The item shown for position among count items; -1 without items.
  static int ItemOfPosition(double position, int count);

 private:
  class CGUISysParamDropDownListEventsHandler final : public IDropDownListEventsHandler {
   public:
    explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList* list) : mList(list) {}
    void OnBeginSelection() override;
    void OnItemSelected(int index) override;
    void OnEndSelection() override;

   private:
    CGUISysParamDropDownList* mList;
  };

  Controls::CParamControl mControl;
  CGUISysParamDropDownListEventsHandler mEventsHandler;
  std::unique_ptr<Core::TCommand<CGUISysParamDropDownList>> mInvalidateCommand;
};

}  // namespace Orvel::DataModel::GUIWidgets
