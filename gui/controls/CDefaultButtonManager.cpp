/*
 * Keeps one entry per registered button, holding the listeners that tie it to the manager. A focus
 * change runs SetDefaultButton again for that button, and its destroy event runs Forget, which
 * drops the entry. HandleKeyDown does not read mDefault: it asks CButton for the default of the
 * window that holds the view, so one manager can serve several windows.
 */
#include "gui/controls/CDefaultButtonManager.h"

#include <algorithm>

#include "gui/controls/CButton.h"
#include "gui/widgets/CWidgetRoot.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI {

class CDefaultButtonManager::CButtonDestroyCommand : public Core::ICommand {
 public:
  CButtonDestroyCommand(CDefaultButtonManager* manager, IButton* button) : mManager(manager), mButton(button) {}
  // Deletes this command: nothing of it is touched after Forget.
  void Execute() override { mManager->Forget(mButton); }

 private:
  CDefaultButtonManager* mManager;
  IButton* mButton;
};

CDefaultButtonManager::~CDefaultButtonManager() {
  Clear();
}

void CDefaultButtonManager::SetDefaultButton(IButton* button) {
  if (button == nullptr) {
    mDefault = nullptr;
    return;
  }
  const bool known =
      std::any_of(mEntries.begin(), mEntries.end(), [button](const CEntry& entry) { return entry.button == button; });
  // The focus command calls this method on every focus change, so a known button must not be given
  // a second set of listeners.
  if (!known) {
    CEntry entry{button, new CButtonFocusCommand(this, button), button->GetFocusEvent(), nullptr, nullptr};
    if (entry.focusEvent != nullptr) entry.focusEvent->AddListener(entry.focusCommand);
    // Buttons built on the widget root say when their view goes and when they are deleted.
    if (auto* root = dynamic_cast<CWidgetRoot*>(button)) {
      entry.destroyEvent = root->GetDestroyEvent();
      entry.destroyCommand = new CButtonDestroyCommand(this, button);
      entry.destroyEvent->AddListener(entry.destroyCommand);
    }
    mEntries.push_back(entry);
  }
  // The old default loses its role first. When both are the same button it gets false and then
  // true, and so ends as the default.
  if (mDefault != nullptr) mDefault->SetDefault(false);
  button->SetDefault(true);
  mDefault = button;
}

void CDefaultButtonManager::Unregister(CEntry& entry) {
  // With an event, removing the listener also deletes the command; without one the command was
  // never handed over and is deleted here.
  if (entry.focusEvent != nullptr) {
    entry.focusEvent->RemoveListener(entry.focusCommand, true);
  } else {
    delete entry.focusCommand;
  }
  if (entry.destroyEvent != nullptr) entry.destroyEvent->RemoveListener(entry.destroyCommand, true);
}

void CDefaultButtonManager::Clear() {
  for (CEntry& entry : mEntries) Unregister(entry);
  mEntries.clear();
}

void CDefaultButtonManager::Forget(IButton* button) {
  // Only pointers are compared: the button may be half destroyed.
  if (mDefault == button) mDefault = nullptr;
  auto found =
      std::find_if(mEntries.begin(), mEntries.end(), [button](const CEntry& entry) { return entry.button == button; });
  if (found == mEntries.end()) return;
  // The entry is copied and taken off the list first, because Unregister deletes the command that
  // may be running this very call.
  CEntry entry = *found;
  mEntries.erase(found);
  Unregister(entry);
}

bool CDefaultButtonManager::HandleKeyDown(const IKeyEvent& event, Core::ViewHandle view) {
  if (event.GetKey() != KeyCodes::kReturn || event.IsModifierDown(ModifierIndex::kControl) ||
      event.IsModifierDown(ModifierIndex::kOption))
    return false;
  Widgets::CButton* button = Widgets::CButton::GetWindowDefault(view);
  if (button == nullptr || !button->IsShown() || !button->IsEnabled()) return false;
  button->Click();
  return true;
}

}  // namespace Orvel::GUI
