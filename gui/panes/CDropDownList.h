#pragma once
// The plain drop-down list: a user's pick selects the item and reports it to nobody.
#include "gui/menu/CDropDownListWidgetBase.h"

namespace Orvel::GUI::Widgets {

class CDropDownList : public CDropDownListWidgetBase {
 public:
  IDropDownListEventsHandler* GetEventsHandler() override { return &mHandler; }

 private:
  class CDropDownListEventsHandler final : public IDropDownListEventsHandler {
   public:
    void OnBeginSelection() override {}
    void OnItemSelected(int index) override {}
    void OnEndSelection() override {}
  };
  CDropDownListEventsHandler mHandler;
};

}  // namespace Orvel::GUI::Widgets
