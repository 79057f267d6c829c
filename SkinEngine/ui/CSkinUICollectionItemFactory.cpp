/*
 * Makes the items of a skin collection by replaying a parsed template, each with its own parser,
 * handler and skin data, and destroys them again. Items build on one another: a replay starts from
 * the handler state stored at its index and stores the state it ends with for the next. A resize
 * is bracketed by BeginResize, which adds empty places, and EndResize, which drops surplus ones;
 * CreateItem and DestroyItem fill and empty single places. Live items and elements are tallied per
 * thread and budget skin, so factories with the same budget skin share one limit, and items must
 * leave through Release to keep the tally right.
 */
#include "SkinEngine/ui/CSkinUICollectionItemFactory.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "SkinEngine/model/RemoveModelObjects.h"
#include "SkinEngine/parser/IParsedTemplate.h"
#include "SkinEngine/parser/SkinParsingReport.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/log/CMemMessageLog.h"
#include "gui/layout/ILayoutCell.h"

namespace Orvel::AppEngine {

namespace {

// Counts the replays now running on this thread, one inside another; CreateItem stops at
// kMaxNesting, which ends a template that contains itself.
thread_local int gItemNesting = 0;
// The skin whose budget the items being made count against: the outermost of the file being replayed.
thread_local const ISkinUI* gBudgetSkin = nullptr;

bool HasErrors(const CoreUtilities::CMemMessageLog& log) {
  for (int i = 0; i < log.GetEntryCount(); ++i) {
    if (log.GetEntry(i).type == Core::kMessageError) return true;
  }
  return false;
}

}  // namespace

// The item's data joins the parent's edit sources here, and Disconnect takes it out again.
CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI& parent)
    : mParent(parent),
      mData(parent.GetSkinModel().GetTimerProvider(), parent.GetSkinModel().GetThreadInvoker(), nullptr) {
  mParent.AddEditSource(&mData);
}

CSkinUICollectionItem::~CSkinUICollectionItem() {
  // The qualified name makes plain that this class's version runs, as virtual dispatch in a
  // destructor would reach no further. It runs even after an earlier Disconnect, so the steps
  // there must bear repeating.
  CSkinUICollectionItem::Disconnect();
}

void CSkinUICollectionItem::Disconnect() {
  // The parent lets go of the data before its objects leave the parent's model and the data itself
  // is disconnected.
  mParent.RemoveEditSource(&mData);
  RemoveModelObjects(mParent.GetSkinModel(), mData.GetModel());
  mData.Disconnect();
}

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(ISkinUI* parent, IParsedTemplate* content,
                                                           Graphics::CResourcesManager* resources,
                                                           const CSkinUIElementsHandler::CHandlerState& state,
                                                           CSkinParser& parser)
    : mParent(parent),
      // Made inside an item's replay: its items count against the skin of the file, not the item's.
      mBudget(gItemNesting > 0 && gBudgetSkin != nullptr ? gBudgetSkin : parent),
      mContent(content),
      mResources(resources),
      mConfinement(parser.GetConfinement()) {
  // The parser passed in is not kept; its public state is stored so that each item's own parser
  // can start from it.
  parser.GetPublicState().Serialize(mParserState);
  // State 0 is where item 0 starts, so there is one more state than items: three items have four
  // states.
  mStates.push_back(state);
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory() {
  // Leaves the registry before the items go, so nobody finds a half-destroyed factory there.
  if (mRegistry != nullptr) std::erase(*mRegistry, this);
  for (auto& item : mItems) Release(item);
}

std::unordered_map<const ISkinUI*, CSkinUICollectionItemFactory::Tally>& CSkinUICollectionItemFactory::LiveItems() {
  thread_local std::unordered_map<const ISkinUI*, Tally> live;
  return live;
}

void CSkinUICollectionItemFactory::Release(std::unique_ptr<CSkinUICollectionItem>& item) {
  if (item == nullptr) return;
  // Read before the reset frees the item that holds it.
  const int elements = item->elements;
  // Destroying the item can release items nested in it, which changes the same map. The tally is
  // therefore looked up only afterwards, as an iterator taken earlier might be gone.
  item.reset();
  const auto found = LiveItems().find(mBudget);
  if (found == LiveItems().end()) return;
  found->second.elements -= elements;
  // The entry goes with its last item, so a later skin at the same address starts from nothing.
  if (--found->second.items <= 0) LiveItems().erase(found);
}

bool CSkinUICollectionItemFactory::WithinBudget() {
  // The check comes before an item is made, when its element count is unknown, so the last item
  // admitted may take the elements past the limit.
  const auto found = LiveItems().find(mBudget);
  if (found == LiveItems().end() || (found->second.items < CSkinBudgets::kCollectionItems &&
                                     found->second.elements < CSkinBudgets::kCollectionElements)) {
    return true;
  }
  // Told once per factory, not once for each item it turns down.
  if (!mBudgetReported) {
    mBudgetReported = true;
    CoreUtilities::CMemMessageLog log;
    const std::string text =
        "COLLECTION: the skin's collections hold " + std::to_string(CSkinBudgets::kCollectionItems) + " items or " +
        std::to_string(CSkinBudgets::kCollectionElements) + " elements, nested ones included; no more items are made.";
    log.AddMessage(Core::kMessageError, text.c_str(), 0);
    ReportSkinParsingMessages(log, nullptr, true, true);
  }
  return false;
}

void CSkinUICollectionItemFactory::BeginResize(int delta) {
  // Only the outermost of nested resizes switches the container off and, at its end, back to what it was.
  if (mResizeDepth++ == 0 && !mStates.empty() && mStates[0].layoutGroup != nullptr) {
    mSavedLayout = mStates[0].layoutGroup->IsLayoutEnabled();
    mStates[0].layoutGroup->EnableLayout(false);
  }
  // Growing happens here so that CreateItem finds its places; shrinking waits for EndResize. New
  // places hold null until they are filled.
  if (delta <= 0) return;
  mStates.resize(mStates.size() + static_cast<std::size_t>(delta));
  mItems.resize(mItems.size() + static_cast<std::size_t>(delta));
}

void CSkinUICollectionItemFactory::EndResize(int delta) {
  // Switched back on, the container lays out once for every change of this resize.
  if (mResizeDepth > 0 && --mResizeDepth == 0 && !mStates.empty() && mStates[0].layoutGroup != nullptr)
    mStates[0].layoutGroup->EnableLayout(mSavedLayout);
  if (delta >= 0) return;
  // Widened before negating, since the lowest int has no positive counterpart.
  const std::size_t drop = static_cast<std::size_t>(-static_cast<long long>(delta));
  // State 0 is the collection's own and stays.
  mStates.resize(std::max<std::size_t>(1, mStates.size() - std::min(drop, mStates.size())));
  const std::size_t kept = mItems.size() - std::min(drop, mItems.size());
  // Released one by one first, because resize alone would destroy the items without lowering the
  // tally. With five items and a delta of -2, kept is 3 and items 3 and 4 go.
  for (std::size_t i = kept; i < mItems.size(); ++i) Release(mItems[i]);
  mItems.resize(kept);
}

void CSkinUICollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes) {
  if (index < 0 || index >= GetCount() || mParent == nullptr || gItemNesting >= kMaxNesting || !WithinBudget()) return;
  auto item = std::make_unique<CSkinUICollectionItem>(*mParent);
  // Counted before the replay, so that items nested in this one see it.
  ++LiveItems()[mBudget].items;
  CoreUtilities::CMemMessageLog log;
  bool toldBudget = false;
  {
    CSkinParser parser(&log);
    parser.Confine(mConfinement);
    parser.GetPublicState().DeSerialize(mParserState);
    CSkinUIElementsHandler handler(&log, &parser, &item->GetSkinData(), mResources, mParent);
    handler.SetOpenList(mParentHandler);
    handler.ShareCustomWidgets(mKinds);
    handler.GetContext().ShareBudgets(mSkinBudgets);
    handler.RegisterElements();
    if (static_cast<std::size_t>(index) < mStates.size())
      handler.RestoreState(mStates[static_cast<std::size_t>(index)]);
    handler.SetEnableLayoutOnBuild(false);
    const Containers::CNamedAttributes none;
    const ISkinUI* const outerBudget = gBudgetSkin;
    // Factories made during the replay take this skin as their budget. The outer value is put back
    // afterwards because this replay may itself run inside another.
    gBudgetSkin = mBudget;
    ++gItemNesting;
    handler.StartCollectionItem(none);
    if (mContent != nullptr) {
      // The instance lives to the end of this block and is gone before BuildWidgets runs.
      const std::unique_ptr<IParsedTemplateInstance> waiting(mContent->Instantiate(attributes, &parser));
    }
    handler.BuildWidgets();
    --gItemNesting;
    gBudgetSkin = outerBudget;
    item->elements = parser.GetDispatchedElementCount();
    // Looked up again, since nested items may have changed the map during the replay.
    LiveItems()[mBudget].elements += item->elements;
    const std::size_t next = static_cast<std::size_t>(index) + 1;
    // The item after this one starts from the state saved here, so items are to be created in
    // rising order.
    if (next < mStates.size()) handler.SaveState(mStates[next]);
    toldBudget = handler.GetContext().HasToldBudgetWarning();
  }
  // A log with neither errors nor a budget warning is dropped, so ordinary warnings of an item are
  // not reported.
  if (HasErrors(log)) {
    ReportSkinParsingMessages(log, nullptr, true, true);
  } else if (toldBudget) {
    // What this item left out is the skin's one warning of its kind.
    ReportSkinParsingMessages(log, nullptr, true, false);
  }
  // The places are looked up again: nothing assumes the replay left them as they were.
  if (index >= GetCount()) {
    // Release and not plain destruction, so that the counts added above are taken back.
    Release(item);
    return;
  }
  // The old item stays until its successor is built, so both count against the budget during the
  // replay.
  Release(mItems[static_cast<std::size_t>(index)]);
  mItems[static_cast<std::size_t>(index)] = std::move(item);
}

void CSkinUICollectionItemFactory::DestroyItem(int index) {
  CSkinUICollectionItem* item = GetUIItem(index);
  if (item == nullptr) return;
  // Open commands refer to the item's widgets and must go before the widgets do. The place itself
  // remains, holding null.
  if (mParentHandler != nullptr) {
    item->GetSkinData().ForEachNativeWidget(
        [this](GUI::IChildCreate* widget) { mParentHandler->RemoveOpenCommand(widget); });
  }
  Release(mItems[static_cast<std::size_t>(index)]);
}

ISkinCollectionItem* CSkinUICollectionItemFactory::GetItem(int index) {
  return GetUIItem(index);
}

CSkinUICollectionItem* CSkinUICollectionItemFactory::GetUIItem(int index) {
  // Null stands for an index out of range as well as for an empty place.
  if (index < 0 || index >= GetCount()) return nullptr;
  return mItems[static_cast<std::size_t>(index)].get();
}

}  // namespace Orvel::AppEngine
