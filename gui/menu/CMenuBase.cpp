#include "gui/menu/CMenuBase.h"

#include "datamodel/actions/IAction.h"

namespace Orvel::GUI {

using DataModel::Objects::IConstAction;

CMenuBase::CItemData::CItemData(CMenuBase* menu, int index, IConstAction* action, IMenu* submenu, int ownership)
    : mAction(action, ownership),
      mSubMenu(submenu, ownership),
      mEnableCommand(this, &CItemData::OnEnableChanged),
      mIndex(index),
      mMenu(menu) {}

void CMenuBase::CItemData::OnEnableChanged() {
  if (IConstAction* action = mAction.Get()) static_cast<IMenu*>(mMenu)->EnableItem(mIndex, action->IsEnabled());
}

CMenuBase::CMenuBase(const char* title)
    : mNativeMenu(std::make_unique<CNativeMenu>(title)),
      mSelectionCommand(this, &CMenuBase::OnItemSelected),
      mItemTarget(&mSelectionCommand, nullptr) {
  mItemTarget.SetMenu(mNativeMenu.get());
}

CMenuBase::CAliveGuard::CAliveGuard(CMenuBase& menu) : mMenu(&menu), mOuter(menu.mGuards) {
  menu.mGuards = this;
}

CMenuBase::CAliveGuard::~CAliveGuard() {
  if (!mMenu) return;
  // Guards live on the stack: the innermost leaves first.
  for (CAliveGuard** link = &mMenu->mGuards; *link; link = &(*link)->mOuter) {
    if (*link == this) {
      *link = mOuter;
      break;
    }
  }
}

CMenuBase::~CMenuBase() {
  for (CAliveGuard* guard = mGuards; guard; guard = guard->mOuter) guard->mMenu = nullptr;
  mGuards = nullptr;
  DisconnectItems(false);
  mItemTarget.SetMenu(nullptr);
}

const char* CMenuBase::GetTitle() const {
  return mNativeMenu->GetTitle().c_str();
}

int CMenuBase::AddItem(IConstAction* action, int ownership) {
  if (!action) return AddTextItem("");
  const int index = mNativeMenu->AddItem(action->GetInfo().GetName(), &mItemTarget);
  auto* record = new CItemData(this, index, action, nullptr, ownership);
  action->GetEnableChangedEvent()->AddListener(record->GetEnableCommand());
  Place(index, record);
  // The item starts in the action's state.
  EnableItem(index, action->IsEnabled());
  return index;
}

int CMenuBase::AddTextItem(const char* title) {
  const int index = mNativeMenu->AddItem(title, &mItemTarget);
  Place(index, nullptr);
  return index;
}

int CMenuBase::AddSeparator() {
  const int index = mNativeMenu->AddSeparator();
  Place(index, nullptr);
  return index;
}

int CMenuBase::AddSubMenu(IMenu* submenu, int ownership) {
  if (!submenu) return AddTextItem("");
  const int index =
      mNativeMenu->AddSubmenuItem(submenu->GetTitle(), CNativeMenu::FromHandle(submenu->GetNativeHandle()));
  Place(index, new CItemData(this, index, nullptr, submenu, ownership));
  return index;
}

void CMenuBase::Place(int index, CItemData* record) {
  // Entries stay at their items' positions, also for items added after a disconnect emptied the list.
  mItems.resize(static_cast<size_t>(index), nullptr);
  mItems.push_back(record);
}

void CMenuBase::DisconnectItems(bool recursive) {
  // Records leave the list before anything of theirs is deleted: a deleted submenu or action must find
  // this menu consistent.
  std::vector<CItemData*> items;
  items.swap(mItems);
  for (CItemData* record : items) {
    if (!record) continue;
    if (recursive)
      if (IMenu* submenu = record->GetSubMenu()) submenu->DisconnectItems(true);
    ReleaseRecord(record);
  }
}

void CMenuBase::ReleaseRecord(CItemData* record) {
  if (IConstAction* action = record->GetAction()) {
    action->GetEnableChangedEvent()->RemoveAllListener(record->GetEnableCommand());
    if (record->mAction.IsOwned()) {
      // An owned action still running (it disconnected or destroyed its own menu) lives until it returns.
      for (CRunFrame* frame = mRunning; frame; frame = frame->outer) {
        if (frame->running == action && !frame->orphan) {
          frame->orphan.reset(record->mAction.Detach());
          break;
        }
      }
    }
  }
  delete record;
}

void CMenuBase::CheckItem(int index, bool on) {
  mNativeMenu->SetItemChecked(index, on);
}

void CMenuBase::EnableItem(int index, bool enabled) {
  mNativeMenu->SetItemEnabled(index, enabled);
}

CMenuBase::CItemData* CMenuBase::GetItemData(int index) const {
  return index >= 0 && index < static_cast<int>(mItems.size()) ? mItems[static_cast<size_t>(index)] : nullptr;
}

bool CMenuBase::RunItemAction(int index) {
  CItemData* record = GetItemData(index);
  IConstAction* action = record ? record->GetAction() : nullptr;
  if (!action) return true;
  CAliveGuard guard(*this);
  CRunFrame frame;
  frame.outer = mRunning;
  frame.running = action;
  mRunning = &frame;
  action->Execute();
  // A destroyed menu's frames are never read again; an orphaned action goes with the frame.
  if (guard.IsGone()) return false;
  mRunning = frame.outer;
  return true;
}

}  // namespace Orvel::GUI
