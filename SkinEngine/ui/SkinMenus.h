#pragma once
// The pop-up menus a skin declares: the menu with the parent its open command gave it, the deferred command that
// adds one item at link time, and the listener that keeps an item's check mark on its parameter. GUI thread only.
#include <memory>
#include <string>

#include "SkinEngine/model/ISkinModel.h"
#include "core/commands/ICommand.h"
#include "datamodel/links/IDisconnectAndPause.h"
#include "gui/menu/CPopupMenu.h"
#include "gui/native/IChildCreate.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"

namespace Orvel::AppEngine {

class CSkinModelFactory;

class CPopupMenuWidget : public GUI::IChildCreate, public virtual Core::IDisconnect {
 public:
  CPopupMenuWidget();
  ~CPopupMenuWidget() override;
  CPopupMenuWidget(const CPopupMenuWidget&) = delete;
  CPopupMenuWidget& operator=(const CPopupMenuWidget&) = delete;

  // Each keeps the parent as the only anchor.
  bool CreateInLightWidget(GUI::ILightWidget& parent) override;
  bool CreateInWidget(GUI::IWidget& parent) override;
  bool CreateInWindow(GUI::IWindow& parent) override;
  // Drops every item's action, submenus first.
  void Disconnect() override;

  GUI::CPopupMenu& GetMenu() { return mMenu; }
  // The native widget the menu pops up over, or null without an anchor.
  GUI::IWidget* GetAnchorWidget() const;
  // Pops the menu up at the pointer from the run loop, outside the dispatch that asked: an item that closes the
  // skin then returns into no destroyed widget. Dropped when the widget is gone before its turn.
  void PostPopup();
  // Pops the menu up at once; answers the chosen index or -1. The widget may be gone when it returns.
  int Popup();
  // The command of the "<id>.Popup" action: posts through the widget while it lives, nothing after.
  Core::ICommand* MakePopupCommand();

 private:
  class CPostedPopup;
  class CPopupCommand;

  GUI::CPopupMenu mMenu;
  GUI::ILightWidget* mLightAnchor = nullptr;
  GUI::IWidget* mNativeAnchor = nullptr;
  GUI::IWindow* mWindowAnchor = nullptr;
  std::shared_ptr<CPopupMenuWidget*> mSelf;
  GUI::CRunLoopThreadInvoker mInvoker;
};

// Adds one MENU_ITEM's item at link time: the named action's item, or a plain one, and its check mark's listener.
class CMenuItemConnect : public Core::TIReturnCommand<bool> {
 public:
  // Neither menu nor factory is owned; null texts count as empty.
  CMenuItemConnect(const char* name, const char* actionId, const char* checkedParamId, GUI::IMenu* menu,
                   CSkinModelFactory* factory);
  // False for an action id that names no action, or a checked parameter that cannot be followed.
  bool Execute() override;

  // Checks the item while its parameter is not 0.
  class CMenuItemCheckListener : public Core::ICommand, public virtual Core::IDisconnect {
   public:
    CMenuItemCheckListener(const SkinObject::ConstParam* param, GUI::IMenu* menu, int index);
    ~CMenuItemCheckListener() override;
    CMenuItemCheckListener(const CMenuItemCheckListener&) = delete;
    CMenuItemCheckListener& operator=(const CMenuItemCheckListener&) = delete;
    void Execute() override;
    void Disconnect() override;

   private:
    const SkinObject::ConstParam* mParam;
    GUI::IMenu* mMenu;
    int mIndex;
  };

 private:
  std::string mName;
  std::string mActionId;
  std::string mCheckedParamId;
  GUI::IMenu* mMenu;
  CSkinModelFactory* mFactory;
};

}  // namespace Orvel::AppEngine
