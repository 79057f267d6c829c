#pragma once
// The drop-down list control: a face drawn by us showing the selected item, and a list of items that
// opens as a pop-up menu over it. A user's pick selects the item and reports begin, item and end to the
// derived class's handler. Titles, selection and items take effect once the control exists; the font
// may be set before. GUI thread only.
#include <memory>

#include "core/commands/TCommand.h"
#include "graphics/fonts/IFont.h"
#include "gui/menu/CMenuItemTarget.h"
#include "gui/menu/IDropDownListEventsHandler.h"
#include "gui/native/CWidget.h"

namespace Orvel::GUI {
class CPopupMenu;
}

namespace Orvel::GUI::Widgets {

class CDropDownListWidgetBase : public CWidget {
 public:
  // 80 x 25, reachable by Tab.
  CDropDownListWidgetBase();
  ~CDropDownListWidgetBase() override;

  // Makes the control under a parent view (a node of ours or an adopted foreign window's).
  bool Create(Core::ViewHandle parentView);
  bool Create(IWidget& parent) { return Create(parent.GetNativeHandle()); }

  // Keeps a copy; the control draws with it at once.
  void SetFont(const Graphics::IFont& font);
  // The index of the new item (a null title is empty). Before the control exists nothing is added
  // and the answer is 0.
  int AddItem(const char* title);
  // 0 before the control exists.
  int GetItemsCount() const;
  // -1 with no item selected; 0 before the control exists.
  int GetSelectedIndex() const;
  // Reports nothing; an index without an item changes nothing.
  void SelectItem(int index);
  // The number of items a caller is about to add, answered back; it changes nothing here.
  int SetItemsCountHint(int count) { return count; }
  // Opens the list now; the index picked, or -1.
  int OpenList();
  // Opens the list at the next round of the run loop, as a click or key does.
  void PostOpenList();

  // The pick of an item: selects it, then the handler's begin, item and end. Not virtual: a class that
  // is its own handler implements the handler's operation of the same name without replacing this one.
  void OnItemSelected(int index);
  virtual IDropDownListEventsHandler* GetEventsHandler() = 0;

  void OnDraw(const CWidgetDrawContext& context) override;
  IMouseTarget* GetMouseTarget() override;
  IKeyboardTarget* GetKeyboardTarget() override;

 protected:
  bool DoCreate(IWidget& parent) override { return Create(parent.GetNativeHandle()); }

 private:
  class CMouse;
  class CKeyboard;

  Core::TArgCommand<CDropDownListWidgetBase, int> mSelectionCommand;
  CMenuItemTarget mItemTarget;
  std::unique_ptr<Graphics::IFont> mFont;
  // The list and its menu exist from Create on.
  std::unique_ptr<CPopupMenu> mPopup;
  int mSelected = -1;
  int* mPickedOut = nullptr;  // where OpenList wants the pick
  std::unique_ptr<CMouse> mMouse;
  std::unique_ptr<CKeyboard> mKeyboard;
  // Expires with the control: a handler may destroy it.
  std::shared_ptr<char> mLifetime;
};

}  // namespace Orvel::GUI::Widgets
