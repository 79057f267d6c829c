#include "SkinEngine/model/factory/CSkinModelCollectionItemFactory.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "SkinEngine/model/CSkinModelCollectionItem.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/parser/IParsedTemplate.h"
#include "core/log/CMemMessageLog.h"

namespace Orvel::AppEngine {

namespace {

// One tally per model, for the whole library: a thread-local one with a destructor would keep the library loaded
// after the host's dlclose for as long as the thread lives.
std::mutex gLiveLock;
std::unordered_map<const ISkinModel*, CSkinModelCollectionItemFactory::Tally> gLive;

void AddToTally(const ISkinModel* model, int items, long long elements, long long retained) {
  const std::lock_guard<std::mutex> lock(gLiveLock);
  CSkinModelCollectionItemFactory::Tally& tally = gLive[model];
  tally.items += items;
  tally.elements += elements;
  tally.retained += retained;
}

// One item gone with what it made.
void RemoveFromTally(const ISkinModel* model, long long elements, long long retained) {
  const std::lock_guard<std::mutex> lock(gLiveLock);
  const auto found = gLive.find(model);
  if (found == gLive.end()) return;
  found->second.elements -= elements;
  found->second.retained -= retained;
  if (--found->second.items <= 0) gLive.erase(found);
}

thread_local int gItemNesting = 0;
// The model whose budget the items being made count against: the outermost model of the file being replayed.
thread_local const ISkinModel* gBudgetModel = nullptr;
thread_local Core::IMessageLog* gReportLog = nullptr;
thread_local bool gNestingReported = false;

}  // namespace

CSkinModelCollectionItemFactory::CReportScope::CReportScope(Core::IMessageLog* log)
    : mSaved(gReportLog), mSavedReported(gNestingReported) {
  gReportLog = log;
  gNestingReported = false;
}

CSkinModelCollectionItemFactory::CReportScope::~CReportScope() {
  gReportLog = mSaved;
  gNestingReported = mSavedReported;
}

CSkinModelCollectionItemFactory::Tally CSkinModelCollectionItemFactory::TallyOf(const ISkinModel* parent) {
  const std::lock_guard<std::mutex> lock(gLiveLock);
  const auto found = gLive.find(parent);
  return found != gLive.end() ? found->second : Tally{};
}

void CSkinModelCollectionItemFactory::Release(Place& place) {
  if (place.item == nullptr) return;
  place.item.reset();
  RemoveFromTally(mBudget, place.elements, place.retained);
  place.elements = 0;
  place.retained = 0;
}

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel* parent, IParsedTemplate* content,
                                                                 CSkinParser& parser)
    : mParent(parent),
      // Made inside an item's replay: the items it makes count against the model of the file, not the item's.
      mBudget(gItemNesting > 0 && gBudgetModel != nullptr ? gBudgetModel : parent),
      mContent(content),
      mConfinement(parser.GetConfinement()) {
  parser.GetPublicState().Serialize(mParserState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory() {
  for (auto& item : mItems) Release(item);
}

void CSkinModelCollectionItemFactory::BeginResize(int delta) {
  if (delta >= 1) mItems.resize(mItems.size() + static_cast<std::size_t>(delta));
}

void CSkinModelCollectionItemFactory::EndResize(int delta) {
  if (delta >= 0) return;
  const std::size_t drop = std::min(mItems.size(), static_cast<std::size_t>(-static_cast<long long>(delta)));
  // Emptied places go from the end, in index order.
  for (std::size_t i = mItems.size() - drop; i < mItems.size(); ++i) Release(mItems[i]);
  mItems.resize(mItems.size() - drop);
}

void CSkinModelCollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes) {
  if (index < 0 || index >= GetCount() || mParent == nullptr) return;
  const Tally tally = TallyOf(mBudget);
  if (tally.items >= kMaxItemsPerModel || tally.elements >= kMaxElementsPerModel ||
      tally.retained >= mConfinement.retainedBound) {
    return;
  }
  if (gItemNesting >= kMaxNesting) {
    if (gReportLog != nullptr && !gNestingReported) {
      gNestingReported = true;
      gReportLog->AddMessage(Core::kMessageError, "COLLECTION: items nested more than 16 deep are not made", 0);
    }
    return;
  }
  // Counted before the replay, so that items nested in this one see it.
  Place made;
  made.item = std::make_unique<CSkinModelCollectionItem>(*mParent);
  AddToTally(mBudget, 1, 0, 0);
  if (mContent != nullptr) {
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.Confine(mConfinement);
    parser.GetPublicState().DeSerialize(mParserState);
    // The items under one model share one retained-text budget, as one parse would.
    parser.SetRetainedBound(mConfinement.retainedBound - tally.retained);
    CSkinModelFactory factory(&log, &parser, &made.item->GetModel(), mParent, nullptr);
    const Containers::CNamedAttributes none;
    const ISkinModel* const outerBudget = gBudgetModel;
    gBudgetModel = mBudget;
    ++gItemNesting;
    sDeepestNesting = std::max(sDeepestNesting, gItemNesting);
    factory.StartModelElement(none);
    // Recorded content has no inner content to wait at; a replay that stopped anyway ends here.
    std::unique_ptr<IParsedTemplateInstance> waiting(mContent->Instantiate(attributes, &parser));
    factory.EndModelElement();
    --gItemNesting;
    gBudgetModel = outerBudget;
    made.elements = parser.GetDispatchedElementCount();
    made.retained = parser.GetRetainedBytes();
    AddToTally(mBudget, 0, made.elements, made.retained);
  }
  // The places are looked up again: nothing in the replay may have resized them, but nothing is assumed.
  if (index >= GetCount()) {
    Release(made);
    return;
  }
  Place& place = mItems[static_cast<std::size_t>(index)];
  Release(place);
  place = std::move(made);
}

void CSkinModelCollectionItemFactory::DestroyItem(int index) {
  if (index >= 0 && index < GetCount()) Release(mItems[static_cast<std::size_t>(index)]);
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index) {
  return GetModelItem(index);
}

CSkinModelCollectionItem* CSkinModelCollectionItemFactory::GetModelItem(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return mItems[static_cast<std::size_t>(index)].item.get();
}

}  // namespace Orvel::AppEngine
