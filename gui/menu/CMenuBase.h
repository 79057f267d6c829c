#pragma once
// The menu of the toolkit over our own item list: action items follow their action's enabled state
// and run it when chosen; text items and separators carry no record; submenus may be owned. Every item
// reports a choice through the menu's item target to OnItemSelected. GUI thread only.
#include <memory>
#include <vector>

#include "core/commands/TCommand.h"
#include "core/ownership/TOwnership.h"
#include "gui/menu/CMenuItemTarget.h"
#include "gui/menu/CNativeMenu.h"
#include "gui/menu/IMenu.h"

namespace Orvel::GUI {

class CMenuBase : public virtual IMenu {
 public:
  // The record of an item that carries an action or a submenu.
  class CItemData {
   public:
    // Only one of action and submenu is set; ownership applies to it.
    CItemData(CMenuBase* menu, int index, DataModel::Objects::IConstAction* action, IMenu* submenu, int ownership);
    CItemData(const CItemData&) = delete;
    CItemData& operator=(const CItemData&) = delete;
    ~CItemData() = default;

    DataModel::Objects::IConstAction* GetAction() { return mAction.Get(); }
    IMenu* GetSubMenu() { return mSubMenu.Get(); }
    int GetIndex() const { return mIndex; }
    CMenuBase* GetMenu() const { return mMenu; }
    Core::ICommand* GetEnableCommand() { return &mEnableCommand; }

   private:
    friend class CMenuBase;
    // The action's enabled state changed: the item follows it.
    void OnEnableChanged();

    Core::TOwnership<DataModel::Objects::IConstAction> mAction;
    Core::TOwnership<IMenu> mSubMenu;
    Core::TCommand<CItemData> mEnableCommand;
    int mIndex;
    CMenuBase* mMenu;
  };

  explicit CMenuBase(const char* title);
  CMenuBase(const CMenuBase&) = delete;
  CMenuBase& operator=(const CMenuBase&) = delete;
  // Disconnects the items (not recursively), then the item list goes.
  ~CMenuBase() override;

  const char* GetTitle() const override;
  // A null action adds an empty text item, which runs nothing.
  int AddItem(DataModel::Objects::IConstAction* action, int ownership) override;
  int AddTextItem(const char* title) override;
  int AddSeparator() override;
  // A null submenu adds an empty text item.
  int AddSubMenu(IMenu* submenu, int ownership) override;
  void DisconnectItems(bool recursive) override;
  void CheckItem(int index, bool on) override;
  void EnableItem(int index, bool enabled) override;
  CNativeMenu* GetNativeHandle() const override { return mNativeMenu.get(); }

  // An item of the menu was chosen.
  virtual void OnItemSelected(int index) = 0;

  CNativeMenu& GetNativeMenu() { return *mNativeMenu; }
  CMenuItemTarget& GetItemTarget() { return mItemTarget; }
  // The record at index; null for text items, separators, disconnected items and other indexes.
  CItemData* GetItemData(int index) const;

 protected:
  // A stack object that learns whether the menu was destroyed while it lived.
  class CAliveGuard {
   public:
    explicit CAliveGuard(CMenuBase& menu);
    CAliveGuard(const CAliveGuard&) = delete;
    CAliveGuard& operator=(const CAliveGuard&) = delete;
    ~CAliveGuard();
    bool IsGone() const { return mMenu == nullptr; }

   private:
    friend class CMenuBase;
    CMenuBase* mMenu;
    CAliveGuard* mOuter;
  };

  // Runs the action of the item at index when it has one. False when the menu was destroyed meanwhile
  // (the action's command may close the editor that holds it): the caller then touches nothing of it.
  bool RunItemAction(int index);

 private:
  // One action running from this menu; the innermost first.
  struct CRunFrame {
    CRunFrame* outer = nullptr;
    DataModel::Objects::IConstAction* running = nullptr;
    // The running action, owned by a record deleted while it ran: deleted once it has returned.
    std::unique_ptr<DataModel::Objects::IConstAction> orphan;
  };
  void Place(int index, CItemData* record);
  void ReleaseRecord(CItemData* record);

  std::unique_ptr<CNativeMenu> mNativeMenu;
  Core::TArgCommand<CMenuBase, int> mSelectionCommand;
  CMenuItemTarget mItemTarget;
  std::vector<CItemData*> mItems;
  CRunFrame* mRunning = nullptr;
  CAliveGuard* mGuards = nullptr;
};

}  // namespace Orvel::GUI
