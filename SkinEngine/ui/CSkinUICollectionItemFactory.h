#pragma once
// Makes the items of a collection in the UI part of a skin: each item is a fresh replay of the collection's
// recorded content into skin UI data of its own, built by a handler made for that item alone, in the container
// where the collection stands. Item i + 1 starts where item i ended; the container lays out once per count change.
// An item's parse errors are shown in one report box. The items of one skin, those of collections nested in items
// included, hold at most the skin's items and replayed elements (SkinBudgets.h): beyond (counts raised after the
// skin was read), places stay empty, with one report box. Their pictures, cursors and fonts count against the
// skin's budgets; what an item made after the skin was read leaves out is shown in its report box, once per skin.
// GUI thread only.
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "SkinEngine/model/ISkinCollectionItem.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CGUISkinData.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinBudgets.h"
#include "core/serialization/CMemDataObject.h"

namespace Orvel::Graphics {
class CResourcesManager;
}

namespace Orvel::AppEngine {

class IParsedTemplate;
class ISkinWidgetOpenList;

// Its skin UI data runs on the parent's model timer and thread, without a message log, and takes part in the
// parent's gestures.
class CSkinUICollectionItem : public virtual ISkinCollectionItem {
 public:
  explicit CSkinUICollectionItem(ISkinUI& parent);
  CSkinUICollectionItem(const CSkinUICollectionItem&) = delete;
  CSkinUICollectionItem& operator=(const CSkinUICollectionItem&) = delete;
  ~CSkinUICollectionItem() override;

  // Leaves the parent's gestures, takes the item's objects out of the parent's model, cuts the item's links.
  void Disconnect() override;

  CGUISkinData& GetSkinData() { return mData; }
  // Elements its replay dispatched, charged to the skin's budget while it lives.
  int elements = 0;

 private:
  ISkinUI& mParent;
  CGUISkinData mData;
};

class CSkinUICollectionItemFactory : public virtual ISkinCollectionItemFactory {
 public:
  // The parent and resources are borrowed, the content owned. state: the handler's state at the collection.
  CSkinUICollectionItemFactory(ISkinUI* parent, IParsedTemplate* content, Graphics::CResourcesManager* resources,
                               const CSkinUIElementsHandler::CHandlerState& state, CSkinParser& parser);
  CSkinUICollectionItemFactory(const CSkinUICollectionItemFactory&) = delete;
  CSkinUICollectionItemFactory& operator=(const CSkinUICollectionItemFactory&) = delete;
  ~CSkinUICollectionItemFactory() override;

  // While the enclosing skin is being built its open list takes the items' views; null afterwards: each item
  // opens its own.
  void SetParentHandler(ISkinWidgetOpenList* list) { mParentHandler = list; }
  // The custom widget kinds items know: kept here, so that items made after the handler that read the collection
  // has gone (a count from a state, a link or a formula) are made with them.
  void SetCustomWidgetKinds(CSkinUIElementsHandler::CustomWidgetKinds kinds) { mKinds = std::move(kinds); }
  // The list of the handler that made this factory, until its build ends: a factory deleted before then (its
  // collection failed or went away) takes itself off it.
  void SetRegistry(std::vector<CSkinUICollectionItemFactory*>* registry) { mRegistry = registry; }
  // The budgets of the skin the items belong to, kept while any item may still be made (null: each item has its
  // own).
  void SetBudgets(std::shared_ptr<CSkinBudgets> budgets) { mSkinBudgets = std::move(budgets); }

  int GetCount() const override { return static_cast<int>(mItems.size()); }
  void BeginResize(int delta) override;
  void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
  void DestroyItem(int index) override;
  ISkinCollectionItem* GetItem(int index) override;
  void EndResize(int delta) override;

  CSkinUICollectionItem* GetUIItem(int index);
  // Entry i is the state item i starts from.
  const std::vector<CSkinUIElementsHandler::CHandlerState>& GetStates() const { return mStates; }

  // Items inside items: a place deeper than this stays empty.
  static constexpr int kMaxNesting = CSkinBudgets::kCollectionNesting;

 private:
  friend struct CSkinUICollectionItemFactoryTestAccess;
  struct Tally {
    int items = 0;
    long long elements = 0;
  };
  // Items alive under each skin's UI data, those of nested collections included, on this thread.
  static std::unordered_map<const ISkinUI*, Tally>& LiveItems();
  void Release(std::unique_ptr<CSkinUICollectionItem>& item);
  // False (after one report) when the skin's budget is spent.
  bool WithinBudget();

  ISkinUI* mParent;
  // The skin UI data of the file whose one budget this factory's items count against.
  const ISkinUI* mBudget;
  bool mBudgetReported = false;
  std::unique_ptr<IParsedTemplate> mContent;
  Graphics::CResourcesManager* mResources;
  Serialization::CMemDataObject mParserState;
  CSkinParser::Confinement mConfinement;
  bool mSavedLayout = true;
  int mResizeDepth = 0;
  ISkinWidgetOpenList* mParentHandler = nullptr;
  CSkinUIElementsHandler::CustomWidgetKinds mKinds;
  std::vector<CSkinUICollectionItemFactory*>* mRegistry = nullptr;
  std::shared_ptr<CSkinBudgets> mSkinBudgets;
  std::vector<CSkinUIElementsHandler::CHandlerState> mStates;
  std::vector<std::unique_ptr<CSkinUICollectionItem>> mItems;
};

}  // namespace Orvel::AppEngine
