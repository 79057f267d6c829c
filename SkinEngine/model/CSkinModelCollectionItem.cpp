/*
 * Gives one collection item its own skin model, and withdraws that model's objects from the parent
 * on disconnect or destruction.
 */
#include "SkinEngine/model/CSkinModelCollectionItem.h"

#include "SkinEngine/model/RemoveModelObjects.h"

namespace Orvel::AppEngine {

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel& parent)
    : mParent(parent), mModel(parent.GetTimerProvider(), parent.GetThreadInvoker(), nullptr) {}

CSkinModelCollectionItem::~CSkinModelCollectionItem() {
  CSkinModelCollectionItem::Disconnect();
}

void CSkinModelCollectionItem::Disconnect() {
  // Runs first, while mModel is still connected.
  RemoveModelObjects(mParent, mModel);
  mModel.Disconnect();
}

}  // namespace Orvel::AppEngine
