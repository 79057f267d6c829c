/*
 * Turns the recorded content of a collection or a for-each list into an item factory and hands
 * that factory to the model. The start calls only forward the attributes to the model factory. The
 * end calls ask MakeItemFactory for a factory and use the model factory's plain end when it
 * returns null. Factories stay listed in mItemFactories while the skin builds, so that
 * ReleaseItemFactories can cut their links to this build afterwards.
 */
#include "SkinEngine/ui/CSkinCollectionBuilder.h"
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/model/OpenCommands.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/parser/IParsedTemplate.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/CSkinUICollectionItemFactory.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "SkinEngine/ui/SkinCustomActions.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/commands/TCommand.h"
#include "graphics/fonts/DefaultFonts.h"
#include "gui/layout/CTableLayoutCell.h"
#include "gui/layout/IGroupLayoutCell.h"
#include "gui/light/ILightWidget.h"
#include "gui/native/ICreatableWidget.h"

namespace Orvel::AppEngine {

void CSkinCollectionBuilder::ReleaseItemFactories() {
  // Nothing is deleted here, because the collections own the factories. With its registry set to
  // null, a factory deleted later has no list of this builder left to take itself off.
  for (CSkinUICollectionItemFactory* items : mItemFactories) {
    items->SetRegistry(nullptr);
    items->SetParentHandler(nullptr);
  }
  mItemFactories.clear();
}

bool CSkinCollectionBuilder::StartCollection(const Attributes& attributes) {
  return mModelFactory.CreateCollection(attributes);
}

bool CSkinCollectionBuilder::EndCollection() {
  CSkinUICollectionItemFactory* items = MakeItemFactory(false);
  if (items == nullptr) return mModelFactory.EndCollection();
  return mModelFactory.AttachCollectionItemFactory(items);
}

bool CSkinCollectionBuilder::StartForEach(const Attributes& attributes) {
  return mModelFactory.CreateForEach(attributes);
}

bool CSkinCollectionBuilder::EndForEach() {
  CSkinUICollectionItemFactory* items = MakeItemFactory(true);
  if (items == nullptr) return mModelFactory.EndForEach();
  return mModelFactory.AttachForEachItemFactory(items);
}

CSkinUICollectionItemFactory* CSkinCollectionBuilder::MakeItemFactory(bool forEach) {
  // The items are built from the context at the collection's place.
  CSkinBuildContext::CState state;
  // Captured before the checks below, so a collection that ends up without a factory still adds
  // its state to mCollectionStates.
  mContext.CaptureState(state);
  mCollectionStates.push_back(state);
  const bool pending = forEach ? mModelFactory.HasPendingForEach() : mModelFactory.HasPendingCollection();
  if (!pending || mParser == nullptr || mSkinUI == nullptr) return nullptr;
  Containers::CNamedAttributes* kept = nullptr;
  IParsedTemplate* content = mParser->StopRecording(kept);
  // StopRecording hands back a second object that the item factory does not need, so it is freed
  // here; deleting null does nothing.
  delete kept;
  if (content == nullptr) return nullptr;
  // Only collections are charged, not for-each lists. When the charge is refused no factory has
  // taken the content yet, so it must be deleted here.
  if (!forEach && !mModelFactory.ChargeCollection(*content)) {
    delete content;
    return nullptr;
  }
  auto* items = new CSkinUICollectionItemFactory(mSkinUI, content, mResources, state, *mParser);
  // Items made while this skin builds open with its views; later ones open their own.
  items->SetParentHandler(mContext.GetOpenList());
  items->SetCustomWidgetKinds(mContext.GetCustomWidgetKinds());
  items->SetRegistry(&mItemFactories);
  items->SetBudgets(mContext.GetSharedBudgets());
  mItemFactories.push_back(items);
  return items;
}

}  // namespace Orvel::AppEngine
