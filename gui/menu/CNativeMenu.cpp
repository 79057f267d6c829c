/*
 * Keeps a menu's items and passes changes and choices on. Adding an item or changing its enabled
 * or checked state ends in NotifyChanged, which lets a pop-up showing the menu lay it out again. A
 * choice goes from PerformItem to the item's target, which looks up the item's index and runs its
 * command. A set of living menus, shared by all instances, lets FromHandle test a pointer without
 * dereferencing it.
 */
#include "gui/menu/CNativeMenu.h"

#include <algorithm>
#include <unordered_set>

#include "gui/menu/CMenuItemTarget.h"

namespace Orvel::GUI {

namespace {

std::unordered_set<const CNativeMenu*>& LiveMenus() {
  // Created by the first menu's constructor, so it outlives menus with static storage too.
  static std::unordered_set<const CNativeMenu*> menus;
  return menus;
}

}  // namespace

CNativeMenu::CNativeMenu(const char* title) : mTitle(title ? title : "") {
  LiveMenus().insert(this);
}

CNativeMenu::~CNativeMenu() {
  // Leaves the set first, so FromHandle already answers null for this menu while observers are
  // being told.
  LiveMenus().erase(this);
  // An observer leaves the list when told; walk a copy.
  const std::vector<INativeMenuObserver*> observers = mObservers;
  // The second lookup skips an observer that an earlier one removed, as it may no longer exist.
  for (INativeMenuObserver* observer : observers)
    if (std::find(mObservers.begin(), mObservers.end(), observer) != mObservers.end())
      observer->OnNativeMenuDestroyed(*this);
}

CNativeMenu* CNativeMenu::FromHandle(CNativeMenu* handle) {
  return handle && LiveMenus().count(handle) ? handle : nullptr;
}

int CNativeMenu::Append(std::unique_ptr<CItem> item) {
  mItems.push_back(std::move(item));
  // The item is already in the list here, so observers see it when they read the menu.
  NotifyChanged();
  return GetCount() - 1;
}

int CNativeMenu::AddItem(const char* title, CMenuItemTarget* target) {
  auto item = std::make_unique<CItem>();
  item->title = title ? title : "";
  item->target = target;
  return Append(std::move(item));
}

int CNativeMenu::AddSeparator() {
  auto item = std::make_unique<CItem>();
  item->separator = true;
  return Append(std::move(item));
}

int CNativeMenu::AddSubmenuItem(const char* title, CNativeMenu* submenu) {
  auto item = std::make_unique<CItem>();
  item->title = title ? title : "";
  item->submenu = submenu;
  return Append(std::move(item));
}

const CNativeMenu::CItem* CNativeMenu::GetItem(int index) const {
  return index >= 0 && index < GetCount() ? mItems[static_cast<size_t>(index)].get() : nullptr;
}

int CNativeMenu::IndexOfItem(const CItem* item) const {
  for (size_t i = 0; i < mItems.size(); ++i)
    if (mItems[i].get() == item) return static_cast<int>(i);
  return -1;
}

void CNativeMenu::SetItemEnabled(int index, bool enabled) {
  // An unchanged state notifies nobody: items start enabled, so enabling a new one causes no
  // second layout.
  if (!GetItem(index) || mItems[static_cast<size_t>(index)]->enabled == enabled) return;
  mItems[static_cast<size_t>(index)]->enabled = enabled;
  NotifyChanged();
}

void CNativeMenu::SetItemChecked(int index, bool checked) {
  if (!GetItem(index) || mItems[static_cast<size_t>(index)]->checked == checked) return;
  mItems[static_cast<size_t>(index)]->checked = checked;
  NotifyChanged();
}

void CNativeMenu::SetItemTarget(int index, CMenuItemTarget* target) {
  // Observers are not told of a new target, unlike a new enabled or checked state.
  if (GetItem(index)) mItems[static_cast<size_t>(index)]->target = target;
}

bool CNativeMenu::IsChoosable(int index) const {
  const CItem* item = GetItem(index);
  return item && item->enabled && !item->separator && !item->submenu;
}

bool CNativeMenu::PerformItem(int index) {
  if (!IsChoosable(index)) return false;
  const CItem* item = GetItem(index);
  if (!item->target) return false;
  // Nothing of this menu is touched after the target ran: its command may have destroyed it.
  item->target->MenuItemSelected(item);
  return true;
}

void CNativeMenu::AddObserver(INativeMenuObserver* observer) {
  // One registration per observer: a tracker showing this menu in two levels adds itself twice but
  // is told once, and removes itself once.
  if (observer && std::find(mObservers.begin(), mObservers.end(), observer) == mObservers.end())
    mObservers.push_back(observer);
}

void CNativeMenu::RemoveObserver(INativeMenuObserver* observer) {
  mObservers.erase(std::remove(mObservers.begin(), mObservers.end(), observer), mObservers.end());
}

void CNativeMenu::NotifyChanged() {
  // With observers A and B, if A removes B during its call, B is skipped; one added meanwhile
  // waits for the next change.
  const std::vector<INativeMenuObserver*> observers = mObservers;
  for (INativeMenuObserver* observer : observers)
    if (std::find(mObservers.begin(), mObservers.end(), observer) != mObservers.end())
      observer->OnNativeMenuChanged(*this);
}

void CMenuItemTarget::MenuItemSelected(const CNativeMenu::CItem* sender) {
  if (!mMenu || !mCallback) return;
  // Looked up at the time of the choice, by the item's address; a null sender gives -1 and runs
  // nothing.
  const int index = mMenu->IndexOfItem(sender);
  if (index >= 0) mCallback->Execute(index);
}

}  // namespace Orvel::GUI
