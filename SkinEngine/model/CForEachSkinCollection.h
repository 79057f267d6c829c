#pragma once
// A read-only collection with as many items as the smallest of its sources. Before a source drops items, this
// collection disconnects its own items that lose their source item (inside the source's count-changed event); it
// recounts when the source's items changed.
#include <string>
#include <vector>

#include "SkinEngine/model/CSkinCollectionBase.h"
#include "core/commands/TCommand.h"

namespace Orvel::AppEngine {

class CForEachSkinCollection : public CSkinCollectionBase {
 public:
  explicit CForEachSkinCollection(const char* id) : CSkinCollectionBase(id) {}
  // Stops following its sources before the items go.
  ~CForEachSkinCollection() override;

  // Disconnects the items, then stops following every source; the items stay until the count changes.
  void Disconnect() override;
  // Per source, in order: the source id, "_" and the item-id attribute name, set to the source id and "[index]".
  void SetItemAttributes(Containers::CNamedAttributes& attributes, int index) override;

  // Follows the source from now on and recounts. The id is copied; the source must outlive the following.
  void AddSourceCollection(const char* id, DataModel::IConstCollection& source);
  // Disconnects own items from index first on.
  void DisconnectItemsFrom(int first);
  // The smallest count of the sources (0 without a source), within 0 .. kMaxCollectionCount.
  void UpdateCount();
  // The source is going: from now on the count follows the remaining sources.
  void ForgetSource(CSkinCollectionBase& source);

 private:
  struct Source {
    std::string id;
    DataModel::IConstCollection* collection;
  };
  std::vector<Source> mSources;
  Core::TArgCommand<CForEachSkinCollection, int> mDisconnectCommand{this, &CForEachSkinCollection::DisconnectItemsFrom};
  Core::TCommand<CForEachSkinCollection> mUpdateCommand{this, &CForEachSkinCollection::UpdateCount};
};

}  // namespace Orvel::AppEngine
