#pragma once
// One item of a model collection: a skin model of its own, whose objects are also listed in the parent model.
#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/ISkinCollectionItem.h"

namespace Orvel::AppEngine {

class CSkinModelCollectionItem : public virtual ISkinCollectionItem {
 public:
  // The item's model runs on the parent's timer and thread, without a message log.
  explicit CSkinModelCollectionItem(ISkinModel& parent);
  CSkinModelCollectionItem(const CSkinModelCollectionItem&) = delete;
  CSkinModelCollectionItem& operator=(const CSkinModelCollectionItem&) = delete;
  // Disconnect, then the item's model and its objects go.
  ~CSkinModelCollectionItem() override;

  // Takes the item's objects out of the parent, then disconnects the item's model.
  void Disconnect() override;

  CSkinModel& GetModel() { return mModel; }

 private:
  ISkinModel& mParent;
  CSkinModel mModel;
};

}  // namespace Orvel::AppEngine
