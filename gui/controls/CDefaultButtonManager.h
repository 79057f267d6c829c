#pragma once
// Decides which push button of a window Return presses: the one made default last, or the registered
// button that took the keyboard focus last. Every button passed to SetDefaultButton is registered
// once; the manager follows its focus and forgets it when its view or the button itself goes.
// GUI thread only.
#include <list>

#include "core/commands/ICommand.h"
#include "core/events/IEventProvider.h"
#include "gui/controls/IButton.h"
#include "gui/events/IInputEvents.h"

namespace Orvel::GUI {

class CDefaultButtonManager {
 public:
  // Makes its button the manager's default when the button's focus changes.
  class CButtonFocusCommand : public Core::ICommand {
   public:
    CButtonFocusCommand(CDefaultButtonManager* manager, IButton* button) : mManager(manager), mButton(button) {}
    void Execute() override { mManager->SetDefaultButton(mButton); }

   private:
    CDefaultButtonManager* mManager;
    IButton* mButton;
  };

  CDefaultButtonManager() = default;
  CDefaultButtonManager(const CDefaultButtonManager&) = delete;
  CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;
  // As Clear.
  virtual ~CDefaultButtonManager();

  // Null only forgets the current default (which keeps its look and its place in the window).
  // Otherwise registers the button when it is new, takes the default from the current one (also
  // when it is the same button) and gives it to this one.
  void SetDefaultButton(IButton* button);
  IButton* GetDefaultButton() const { return mDefault; }
  // Unregisters every button; the current default stays.
  void Clear();

  // For the window's key handling, with a key going down that nothing in the window took: Return
  // (or Enter) without Control or Alt presses the default button of the window whose view tree
  // holds view when that button is shown and enabled. True when it pressed one.
  bool HandleKeyDown(const IKeyEvent& event, Core::ViewHandle view);

 private:
  class CButtonDestroyCommand;
  struct CEntry {
    IButton* button;
    Core::ICommand* focusCommand;
    // Kept from registration: when the button goes, its faces can no longer be asked for them.
    Core::IEventProvider* focusEvent;
    Core::IEventProvider* destroyEvent;
    Core::ICommand* destroyCommand;
  };

  void Unregister(CEntry& entry);
  // The button's view or the button itself is going.
  void Forget(IButton* button);

  IButton* mDefault = nullptr;
  std::list<CEntry> mEntries;
};

}  // namespace Orvel::GUI
