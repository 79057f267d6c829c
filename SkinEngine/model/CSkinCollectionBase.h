#pragma once
// A group of skin items whose number changes at run time. The collection keeps the count and fires the two
// events; its item factory (owned) makes and destroys the items. Every count change runs UpdateItems:
// count-changed (new count), then the new items in index order, or the dropped ones all disconnected and then
// destroyed in index order, then items-changed. Single-threaded, like the model that holds it.
#include <memory>
#include <vector>

#include "SkinEngine/model/ICollection.h"
#include "SkinEngine/model/ISkinCollectionItem.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/events/CEventProvider.h"
#include "core/string/CCharString.h"

namespace Orvel::AppEngine {

class CForEachSkinCollection;

class CSkinCollectionBase : public virtual DataModel::IConstCollection {
 public:
  // The item name starts every item's id ("bands" gives bands[0], bands[1], ...); null is empty.
  explicit CSkinCollectionBase(const char* itemName);
  CSkinCollectionBase(const CSkinCollectionBase&) = delete;
  CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;
  // Down to 0 items (both events fire), then the factory goes.
  ~CSkinCollectionBase() override;

  int GetCount() const override { return mCount; }
  Core::TIArgEventProvider<int>& GetCountChangedEvent() override { return mCountChangedEvent; }
  Core::IEventProvider& GetItemsChangedEvent() override { return mItemsChangedEvent; }
  // Disconnects every item; the items stay.
  void Disconnect() override;

  // The attribute that tells an item its id ("item_id" unless changed); used for items made afterwards.
  void SetItemName(const char* name);
  const char* GetItemName() const { return mItemName.GetText(); }
  const char* GetItemIdAttributeName() const { return mItemIdName.GetText(); }
  // Takes the factory (a second one replaces and deletes the first) and makes the items of the current count.
  void SetItemFactory(ISkinCollectionItemFactory* factory);
  ISkinCollectionItemFactory* GetItemFactory() const { return mFactory.get(); }

  // A FOREACH that follows this collection is told when the collection goes, so that it stops following it
  // (a collection inside an item goes with its item).
  void AddFollower(CForEachSkinCollection* follower);
  void RemoveFollower(CForEachSkinCollection* follower);

  // The attributes item index is made with.
  void MakeItemAttributes(Containers::CNamedAttributes& attributes, int index);
  // What a kind of collection adds to them.
  virtual void SetItemAttributes(Containers::CNamedAttributes& attributes, int index);

 protected:
  // Brings the items to the count. A count changed by a listener during the update is followed by another
  // round once this one has finished, never by a nested one.
  void UpdateItems();
  void DisconnectItems(int first, int end);

  int mCount = 0;

 private:
  void ResizeOnce(int oldCount, int newCount);

  Core::CCharString mItemName;
  Core::CCharString mItemIdName;
  std::unique_ptr<ISkinCollectionItemFactory> mFactory;
  Core::TArgEventProvider<int> mCountChangedEvent;
  Core::CEventProvider mItemsChangedEvent;
  bool mUpdating = false;
  std::vector<CForEachSkinCollection*> mFollowers;
};

}  // namespace Orvel::AppEngine
