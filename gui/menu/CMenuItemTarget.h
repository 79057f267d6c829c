#pragma once
// The target of every item a menu base adds: it turns the chosen item into its index in its menu and
// runs its command with that index. The drop-down list sets the menu once its control exists.
#include "core/commands/ICommand.h"
#include "gui/menu/CNativeMenu.h"

namespace Orvel::GUI {

class CMenuItemTarget {
 public:
  // Neither the command nor the menu is owned.
  explicit CMenuItemTarget(Core::TIArgCommand<int>* callback = nullptr, CNativeMenu* menu = nullptr)
      : mCallback(callback), mMenu(menu) {}
  CMenuItemTarget(const CMenuItemTarget&) = delete;
  CMenuItemTarget& operator=(const CMenuItemTarget&) = delete;

  void SetMenu(CNativeMenu* menu) { mMenu = menu; }
  CNativeMenu* GetMenu() const { return mMenu; }
  Core::TIArgCommand<int>* GetCallback() const { return mCallback; }

  // The item (the sender) was chosen: the command runs with its index in the menu. Nothing without a
  // menu or command, or for an item that is not in the menu.
  void MenuItemSelected(const CNativeMenu::CItem* sender);

 private:
  Core::TIArgCommand<int>* mCallback;
  CNativeMenu* mMenu;
};

}  // namespace Orvel::GUI
