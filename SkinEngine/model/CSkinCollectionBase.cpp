/*
 * Brings the items held by the factory in line with mCount and tells listeners before and after
 * each change. Code that changes the count sets mCount and calls UpdateItems, which repeats
 * ResizeOnce until the factory holds that many items. The destructor uses the same path to drop
 * the items, then lets followers forget this collection.
 */
#include "SkinEngine/model/CSkinCollectionBase.h"

#include <algorithm>
#include <string>

#include "SkinEngine/model/CForEachSkinCollection.h"

namespace Orvel::AppEngine {

CSkinCollectionBase::CSkinCollectionBase(const char* itemName)
    : mItemName(itemName != nullptr ? itemName : ""), mItemIdName("item_id") {}

CSkinCollectionBase::~CSkinCollectionBase() {
  if (mCount != 0) {
    mCount = 0;
    UpdateItems();
  }
  // Moved out first, so that a RemoveFollower call during the loop cannot disturb it.
  const std::vector<CForEachSkinCollection*> followers = std::move(mFollowers);
  mFollowers.clear();
  for (CForEachSkinCollection* follower : followers) follower->ForgetSource(*this);
  mFactory.reset();
}

void CSkinCollectionBase::AddFollower(CForEachSkinCollection* follower) {
  if (follower != nullptr) mFollowers.push_back(follower);
}

void CSkinCollectionBase::RemoveFollower(CForEachSkinCollection* follower) {
  mFollowers.erase(std::remove(mFollowers.begin(), mFollowers.end(), follower), mFollowers.end());
}

void CSkinCollectionBase::Disconnect() {
  // Goes by the factory's count, the number of items that exist, which can differ from mCount
  // during an update.
  if (mFactory != nullptr) DisconnectItems(0, mFactory->GetCount());
}

void CSkinCollectionBase::DisconnectItems(int first, int end) {
  for (int i = first; i < end; ++i) {
    if (ISkinCollectionItem* item = mFactory->GetItem(i)) item->Disconnect();
  }
}

void CSkinCollectionBase::SetItemName(const char* name) {
  mItemIdName.Assign(name != nullptr ? name : "");
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory) {
  mFactory.reset(factory);
  UpdateItems();
}

void CSkinCollectionBase::MakeItemAttributes(Containers::CNamedAttributes& attributes, int index) {
  std::string value(mItemName.GetText() != nullptr ? mItemName.GetText() : "");
  // Appended in place: "[" + std::to_string() trips GCC's -Wrestrict at -O3.
  value.append(1, '[').append(std::to_string(index)).append(1, ']');
  attributes.SetValue(GetItemIdAttributeName(), value.c_str());
  SetItemAttributes(attributes, index);
}

void CSkinCollectionBase::SetItemAttributes(Containers::CNamedAttributes&, int) {}

void CSkinCollectionBase::UpdateItems() {
  // Without a factory the count is merely remembered until SetItemFactory makes the items. A
  // nested call returns at once and leaves the work to the outer loop.
  if (mFactory == nullptr || mUpdating) return;
  mUpdating = true;
  // A listener may change the count again: each round brings the items to the count it started with.
  for (int old = mFactory->GetCount(); old != mCount; old = mFactory->GetCount()) ResizeOnce(old, mCount);
  mUpdating = false;
}

// newCount is a copy and stays fixed for the round. Growing from 0 to 3 while a listener sets 5
// makes items 0 to 2 here, then 3 and 4 in the next round.
void CSkinCollectionBase::ResizeOnce(int oldCount, int newCount) {
  mCountChangedEvent.Notify(newCount);
  mFactory->BeginResize(newCount - oldCount);
  if (newCount > oldCount) {
    for (int i = oldCount; i < newCount; ++i) {
      Containers::CNamedAttributes attributes;
      MakeItemAttributes(attributes, i);
      mFactory->CreateItem(i, attributes);
    }
  } else {
    // Every dropped item lets go of the others before any of them is destroyed.
    DisconnectItems(newCount, oldCount);
    for (int i = newCount; i < oldCount; ++i) mFactory->DestroyItem(i);
  }
  mFactory->EndResize(newCount - oldCount);
  mItemsChangedEvent.Notify();
}

}  // namespace Orvel::AppEngine
