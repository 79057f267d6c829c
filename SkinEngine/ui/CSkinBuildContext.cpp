/*
 * Keeps the position in the skin while its elements are built: each stack answers with its top, or
 * with the bottom state when it is empty. Builders push on entering an element and pop on leaving
 * it, and queue the creation of views against the parent current at that moment. The queue runs
 * later, in order. Collection items carry on from a captured state, which also moves the insertion
 * points inside the layout objects. Budgets are shared between a skin and its items, and the
 * context that made them reports for the skin while it is being built.
 */
#include "SkinEngine/ui/CSkinBuildContext.h"

#include <algorithm>

#include "SkinEngine/model/OpenCommands.h"
#include "graphics/fonts/DefaultFonts.h"
#include "gui/layout/CTableLayoutCell.h"
#include "gui/layout/IGroupLayoutCell.h"
#include "gui/light/ILightWidget.h"
#include "gui/native/ICreatableWidget.h"

namespace Orvel::AppEngine {

namespace SkinBuildContext {

// Popping an empty stack does nothing, so a pop without its push falls back to the bottom state.
template <class T>
void PopIfAny(std::vector<T>& stack) {
  if (!stack.empty()) stack.pop_back();
}

}  // namespace SkinBuildContext

CSkinBuildContext::CState CSkinBuildContext::CState::MakeDefault() {
  CState state;
  // A copy of the default font, adjusted while it is still writable; once in the state it is
  // shared as const.
  auto font = std::make_shared<Graphics::CFontDescription>(Graphics::GetDefaultFont());
  font->SetWeight(400);
  font->SetUnderline(false);
  state.font = std::move(font);
  return state;
}

CSkinBuildContext::CSkinBuildContext(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                                     Graphics::CResourcesManager* resources, ISkinUI* parentSkinUI,
                                     CSkinModelFactory& modelFactory)
    : mParser(parser),
      mLog(log),
      mResources(resources),
      mSkinUI(skinUI),
      mParentSkinUI(parentSkinUI),
      mModelFactory(modelFactory),
      mOpenListTarget(this),
      mState(CState::MakeDefault()),
      mBudgets(std::make_shared<CSkinBudgets>()) {
  mBudgets->fontHolder = skinUI;
}

CSkinBuildContext::~CSkinBuildContext() = default;

// ---- state

void CSkinBuildContext::ReadSettings(CState& state) const {
  // The cast gives null for a missing group and for a cell that is not a group. The setting is
  // then left as it was, so callers must fill it beforehand.
  if (auto* group = dynamic_cast<Layout::IGroupLayoutCell*>(state.layoutGroup)) {
    state.groupSetting = group->GetInsertAfter();
  }
  if (state.table != nullptr) state.tableSetting = state.table->GetInsertAfterRow();
}

// Saves the bottom state, not the tops of the stacks, with the siblings and insertion points
// reached by now. This is what the next item continues from, while CaptureState is for the place
// where a collection starts.
void CSkinBuildContext::SaveState(CState& state) const {
  state = mState;
  state.previousNativeSibling = mPreviousNative;
  state.previousLightSibling = mPreviousLight;
  ReadSettings(state);
}

void CSkinBuildContext::RestoreState(const CState& state) {
  mState = state;
  if (auto* group = dynamic_cast<Layout::IGroupLayoutCell*>(state.layoutGroup)) {
    // Writes into the layout object itself, so whatever is added to this group next, by any
    // builder, lands after that cell.
    group->SetInsertAfter(state.groupSetting);
  }
  if (state.table != nullptr) state.table->SetInsertAfterRow(state.tableSetting);
  mPreviousNative = state.previousNativeSibling;
  mPreviousLight = state.previousLightSibling;
}

void CSkinBuildContext::CaptureState(CState& state) const {
  state.layoutGroup = GetCurrentLayoutGroup();
  state.table = GetCurrentTable();
  state.nativeParent = GetCurrentNativeParent();
  state.lightParent = GetCurrentLightParent();
  state.parent3D = GetCurrent3DParent();
  state.textColor = GetCurrentTextColor();
  state.font = GetCurrentFont();
  state.previousNativeSibling = mPreviousNative;
  state.previousLightSibling = mPreviousLight;
  // Light mode has no stack, so it comes from the bottom state.
  state.lightMode = mState.lightMode;
  // Both are cleared first because ReadSettings skips a group or table that is not there, and the
  // caller's state may hold old pointers.
  state.groupSetting = nullptr;
  state.tableSetting = nullptr;
  ReadSettings(state);
}

// The bottom state, the previous siblings and the custom widget kinds are kept. Queued commands
// are destroyed without being run.
void CSkinBuildContext::Clear() {
  mOpenList.clear();
  mLayoutGroups.clear();
  mTables.clear();
  mParents3D.clear();
  mContainers.clear();
  mColors.clear();
  mFonts.clear();
  // Made anew rather than emptied: the item factories of the last build still count against the old ones.
  auto budgets = std::make_shared<CSkinBudgets>();
  if (mBudgets != nullptr) {
    // The limits stay from skin to skin (tests lower them).
    budgets->pictures.SetLimit(mBudgets->pictures.GetLimit());
    budgets->cursors.limit = mBudgets->cursors.limit;
    budgets->fonts.processLimit = mBudgets->fonts.processLimit;
  }
  budgets->fontHolder = mSkinUI;
  mBudgets = std::move(budgets);
  // A context that was counting against another skin's budgets has its own again from here.
  mOwnsBudgets = true;
  mToldBudgetWarning = false;
}

void CSkinBuildContext::ShareBudgets(std::shared_ptr<CSkinBudgets> budgets) {
  // Null changes nothing: the context keeps its present budgets and still counts as their owner or
  // not, as before.
  if (budgets == nullptr) return;
  mBudgets = std::move(budgets);
  mOwnsBudgets = false;
}

bool CSkinBuildContext::TakeBudgetWarning(bool& told) {
  // An item made during the skin's build stays silent and leaves the flag unset, so the skin's own
  // context can still tell at the end. After that build an item may tell, and as the flag lies in
  // the shared budgets the others then keep quiet. Without a log the flag is not used up.
  if (told || mLog == nullptr || (!mOwnsBudgets && mBudgets->skinBuilding)) return false;
  told = true;
  mToldBudgetWarning = true;
  return true;
}

void CSkinBuildContext::EndBudgetedBuild() {
  // An item that finishes its own build must not end that of the skin whose budgets it borrows.
  if (mOwnsBudgets) mBudgets->skinBuilding = false;
}

// ---- stacks

void CSkinBuildContext::PopContainer() {
  if (mContainers.empty()) {
    mPreviousNative = mState.previousNativeSibling;
    mPreviousLight = mState.previousLightSibling;
    return;
  }
  // The container just left becomes the previous sibling of what follows it. One half of the pair
  // is null, so leaving a native container clears the light sibling and the other way round.
  mPreviousNative = mContainers.back().first;
  mPreviousLight = mContainers.back().second;
  mContainers.pop_back();
}

// Takes one entry off each of the three stacks, so an element must have pushed a font, a colour
// and a layout group, even unchanged ones, or it would remove those of its parent.
void CSkinBuildContext::PopElementStyle() {
  SkinBuildContext::PopIfAny(mFonts);
  SkinBuildContext::PopIfAny(mColors);
  SkinBuildContext::PopIfAny(mLayoutGroups);
}

Layout::ILayoutCell* CSkinBuildContext::GetCurrentLayoutGroup() const {
  return mLayoutGroups.empty() ? mState.layoutGroup : mLayoutGroups.back();
}

Layout::CTableLayoutCell* CSkinBuildContext::GetCurrentTable() const {
  return mTables.empty() ? mState.table : mTables.back();
}

GUI::OpenGL::I3DObject* CSkinBuildContext::GetCurrent3DParent() const {
  return mParents3D.empty() ? mState.parent3D : mParents3D.back();
}

GUI::IWidget* CSkinBuildContext::GetCurrentNativeParent() const {
  // Only the innermost container counts. Inside a light container this is null, even if a native
  // one lies further out.
  return mContainers.empty() ? mState.nativeParent : mContainers.back().first;
}

GUI::ILightWidget* CSkinBuildContext::GetCurrentLightParent() const {
  return mContainers.empty() ? mState.lightParent : mContainers.back().second;
}

// The reference points into the stack or the bottom state; copy the pointer before pushing or
// popping fonts.
const CSkinBuildContext::FontPtr& CSkinBuildContext::GetCurrentFont() const {
  return mFonts.empty() ? mState.font : mFonts.back();
}

std::uint32_t CSkinBuildContext::GetCurrentTextColor() const {
  return mColors.empty() ? mState.textColor : mColors.back();
}

// ---- open list

void CSkinBuildContext::AddOpenWindowCommand(GUI::IChildCreate* object) {
  if (object == nullptr) return;
  Core::ICommand* command = nullptr;
  if (GUI::ILightWidget* light = GetCurrentLightParent()) {
    command = new TOpenWindowCommand<GUI::ILightWidget>(object, light);
  } else if (GUI::IWidget* native = GetCurrentNativeParent()) {
    command = new TOpenWindowCommand<GUI::IWidget>(object, native);
  } else {
    return;
  }
  mOpenListTarget->AddOpenCommand(object, command);
}

void CSkinBuildContext::AddOpenWidgetCommand(GUI::ICreatableWidget* widget) {
  if (widget == nullptr) return;
  Core::ICommand* command = nullptr;
  if (GUI::ILightWidget* light = GetCurrentLightParent()) {
    command = new TOpenWidgetCommand<GUI::ILightWidget>(widget, light, mPreviousNative);
  } else if (GUI::IWidget* native = GetCurrentNativeParent()) {
    command = new TOpenWidgetCommand<GUI::IWidget>(widget, native, mPreviousNative);
  } else {
    return;
  }
  // The key is the address of the IChildCreate base, which may differ from that of the widget.
  // RemoveOpenCommand compares addresses, so it needs the same base pointer.
  mOpenListTarget->AddOpenCommand(static_cast<GUI::IChildCreate*>(widget), command);
}

void CSkinBuildContext::AddOpenCommand(const GUI::IChildCreate* key, Core::ICommand* command) {
  if (command == nullptr) return;
  // The list owns the command from here, and deletes it whether it is run, withdrawn or cleared.
  mOpenList.push_back(COpenEntry{key, std::unique_ptr<Core::ICommand>(command)});
}

void CSkinBuildContext::RemoveOpenCommand(const GUI::IChildCreate* key) {
  const auto found =
      std::find_if(mOpenList.begin(), mOpenList.end(), [key](const COpenEntry& entry) { return entry.key == key; });
  // Removes only the first entry with this key; an unknown key is ignored.
  if (found != mOpenList.end()) mOpenList.erase(found);
}

void CSkinBuildContext::RunOpenCommands() {
  // Taken from the front one at a time: a view that is created may still withdraw a later entry.
  while (!mOpenList.empty()) {
    // The command is moved out and its entry removed before it runs, so Execute may change the
    // list without destroying the command in progress. Commands queued meanwhile are run by this
    // same loop.
    std::unique_ptr<Core::ICommand> command = std::move(mOpenList.front().command);
    mOpenList.pop_front();
    if (command != nullptr) command->Execute();
  }
}

}  // namespace Orvel::AppEngine
