/*
 * Keeps its item count equal to the smallest count among its sources by listening to them. A
 * source's count-changed event reaches DisconnectItemsFrom, its items-changed event reaches
 * UpdateCount, and the follower link lets a dying skin collection call ForgetSource. Disconnect
 * undoes the registrations that AddSourceCollection made.
 */
#include "SkinEngine/model/CForEachSkinCollection.h"

#include <algorithm>
#include <climits>

#include "SkinEngine/model/CollectionCount.h"

namespace Orvel::AppEngine {

CForEachSkinCollection::~CForEachSkinCollection() {
  CForEachSkinCollection::Disconnect();
}

void CForEachSkinCollection::Disconnect() {
  CSkinCollectionBase::Disconnect();
  for (const Source& source : mSources) {
    if (source.collection == nullptr) continue;
    source.collection->GetCountChangedEvent().Unsubscribe(&mDisconnectCommand);
    source.collection->GetItemsChangedEvent().RemoveAllListener(&mUpdateCommand);
    if (auto* followed = dynamic_cast<CSkinCollectionBase*>(source.collection)) followed->RemoveFollower(this);
  }
  mSources.clear();
}

// Only the address is compared and nothing is unsubscribed, because the source is already being
// destroyed. It leaves the list before the recount, so UpdateCount does not ask it for its count.
void CForEachSkinCollection::ForgetSource(CSkinCollectionBase& source) {
  const DataModel::IConstCollection* gone = &source;
  mSources.erase(std::remove_if(mSources.begin(), mSources.end(),
                                [gone](const Source& entry) { return entry.collection == gone; }),
                 mSources.end());
  UpdateCount();
}

void CForEachSkinCollection::SetItemAttributes(Containers::CNamedAttributes& attributes, int index) {
  // For source "bands" and index 3, with the default attribute name, this sets bands_item_id to
  // bands[3].
  const std::string suffix = std::string("_") + (GetItemIdAttributeName() != nullptr ? GetItemIdAttributeName() : "");
  // Appended in place: "[" + std::to_string() trips GCC's -Wrestrict at -O3.
  std::string item(1, '[');
  item.append(std::to_string(index)).append(1, ']');
  for (const Source& source : mSources) {
    attributes.SetValue((source.id + suffix).c_str(), (source.id + item).c_str());
  }
}

void CForEachSkinCollection::AddSourceCollection(const char* id, DataModel::IConstCollection& source) {
  mSources.push_back({id != nullptr ? id : "", &source});
  source.GetItemsChangedEvent().AddListener(&mUpdateCommand);
  source.GetCountChangedEvent().Subscribe(&mDisconnectCommand);
  if (auto* followed = dynamic_cast<CSkinCollectionBase*>(&source)) followed->AddFollower(this);
  UpdateCount();
}

void CForEachSkinCollection::DisconnectItemsFrom(int first) {
  if (GetItemFactory() == nullptr || mCount <= first) return;
  // Bracketed as a resize of no items: the items leave their container without laying out the ones that stay.
  GetItemFactory()->BeginResize(0);
  // With 5 items and a source falling to 3, items 3 and 4 are disconnected. The factory's count
  // caps the range because the items may lag behind mCount during an update.
  DisconnectItems(std::max(first, 0), std::min(mCount, GetItemFactory()->GetCount()));
  GetItemFactory()->EndResize(0);
}

void CForEachSkinCollection::UpdateCount() {
  int smallest = INT_MAX;
  bool counted = false;
  for (const Source& source : mSources) {
    if (source.collection == nullptr) continue;
    smallest = std::min(smallest, source.collection->GetCount());
    counted = true;
  }
  // Counts of 8, 5 and 12 give 5. The counted flag keeps the INT_MAX start value from passing as a
  // count when there is no source.
  const int count = counted && smallest > 0 ? std::min(smallest, kMaxCollectionCount) : 0;
  if (count == mCount) return;
  mCount = count;
  UpdateItems();
}

}  // namespace Orvel::AppEngine
