#pragma once
// The platform menu under every menu of the toolkit: our own list of items (title, enabled, checked,
// separator, submenu, target). The pop-up menu shows it; a choice reaches the chosen item's target.
// GUI thread only.
#include <memory>
#include <string>
#include <vector>

namespace Orvel::GUI {

class CNativeMenu;
class CMenuItemTarget;

// Told when a menu's items change or the menu goes (the pop-up menu showing it follows both).
class INativeMenuObserver {
 public:
  virtual void OnNativeMenuChanged(CNativeMenu& menu) = 0;
  virtual void OnNativeMenuDestroyed(CNativeMenu& menu) = 0;

 protected:
  virtual ~INativeMenuObserver() = default;
};

class CNativeMenu {
 public:
  struct CItem {
    std::string title;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    CNativeMenu* submenu = nullptr;     // not owned
    CMenuItemTarget* target = nullptr;  // not owned
  };

  explicit CNativeMenu(const char* title);
  CNativeMenu(const CNativeMenu&) = delete;
  CNativeMenu& operator=(const CNativeMenu&) = delete;
  ~CNativeMenu();

  // A menu of this library still alive, or null (null, foreign and freed handles alike).
  static CNativeMenu* FromHandle(CNativeMenu* handle);

  const std::string& GetTitle() const { return mTitle; }

  // Each returns the new item's index. Null titles are empty.
  int AddItem(const char* title, CMenuItemTarget* target);
  int AddSeparator();
  int AddSubmenuItem(const char* title, CNativeMenu* submenu);

  int GetCount() const { return static_cast<int>(mItems.size()); }
  // Null for an index without an item.
  const CItem* GetItem(int index) const;
  // -1 for an item not in this menu.
  int IndexOfItem(const CItem* item) const;
  // Indexes without an item are ignored.
  void SetItemEnabled(int index, bool enabled);
  void SetItemChecked(int index, bool checked);
  void SetItemTarget(int index, CMenuItemTarget* target);

  // Whether a user may choose the item: an enabled item that is neither a separator nor a submenu.
  bool IsChoosable(int index) const;
  // The choice of the item, as the user makes it: its target is told. False (and nothing told) for an
  // item that cannot be chosen or has no target. The menu may be gone when this returns.
  bool PerformItem(int index);

  void AddObserver(INativeMenuObserver* observer);
  void RemoveObserver(INativeMenuObserver* observer);

 private:
  int Append(std::unique_ptr<CItem> item);
  void NotifyChanged();

  std::string mTitle;
  std::vector<std::unique_ptr<CItem>> mItems;
  std::vector<INativeMenuObserver*> mObservers;
};

}  // namespace Orvel::GUI
