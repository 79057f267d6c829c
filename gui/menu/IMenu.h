#pragma once
// A menu of the editor: items bound to data-model actions, plain text items, separators and submenus.
// Indexes are the items' positions in the menu, in the order they were added.
namespace Orvel::DataModel::Objects {
class IConstAction;
}

namespace Orvel::GUI {

class CNativeMenu;

class IMenu {
 public:
  virtual const char* GetTitle() const = 0;
  // ownership 1: the menu deletes the action when its items are disconnected or it is destroyed.
  virtual int AddItem(DataModel::Objects::IConstAction* action, int ownership) = 0;
  virtual int AddTextItem(const char* title) = 0;
  virtual int AddSeparator() = 0;
  // ownership 1: the menu deletes the submenu as it does owned actions.
  virtual int AddSubMenu(IMenu* submenu, int ownership) = 0;
  // Drops every action and submenu record (the visible items stay, and run nothing any more); with
  // recursive the submenus' records go first.
  virtual void DisconnectItems(bool recursive) = 0;
  virtual void CheckItem(int index, bool on) = 0;
  virtual void EnableItem(int index, bool enabled) = 0;
  // The menu's item list (CNativeMenu::FromHandle tells whether it is still alive).
  virtual CNativeMenu* GetNativeHandle() const = 0;
  virtual ~IMenu() = default;
};

}  // namespace Orvel::GUI
