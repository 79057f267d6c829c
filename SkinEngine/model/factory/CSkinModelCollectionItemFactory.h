#pragma once
// Makes the items of a model collection: each item is a fresh replay of the collection's recorded content into a
// model of its own, read by a parser and model factory made for that item alone. The item's objects also appear
// in the parent model under their ids; messages of an item's reading are dropped. The items of one file's model,
// those of collections nested in items included, hold at most kMaxItemsPerModel items that replayed at most
// kMaxElementsPerModel elements and kept at most the parse's retained-text budget together; beyond (counts raised
// after the file was read), places stay empty, so that neither nesting nor large content multiplies the bound on
// one collection's count. A file that asks for more is refused as it is read (CSkinModelFactory).
#include <memory>
#include <vector>

#include "SkinEngine/model/ISkinCollectionItem.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "core/log/IMessageLog.h"
#include "core/serialization/CMemDataObject.h"

namespace Orvel::AppEngine {

class CSkinModelCollectionItem;
class IParsedTemplate;
class ISkinModel;

class CSkinModelCollectionItemFactory : public virtual ISkinCollectionItemFactory {
 public:
  // The parent is borrowed; the content is owned. The parser's saved state (its root folder and current file) lets
  // the content's file attributes resolve as they did where it was recorded, and its confinement keeps the
  // item's includes and files inside the same skin folders, at the same include and element depth.
  CSkinModelCollectionItemFactory(ISkinModel* parent, IParsedTemplate* content, CSkinParser& parser);
  CSkinModelCollectionItemFactory(const CSkinModelCollectionItemFactory&) = delete;
  CSkinModelCollectionItemFactory& operator=(const CSkinModelCollectionItemFactory&) = delete;
  // Items still made are destroyed in index order.
  ~CSkinModelCollectionItemFactory() override;

  int GetCount() const override { return static_cast<int>(mItems.size()); }
  void BeginResize(int delta) override;
  void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
  void DestroyItem(int index) override;
  ISkinCollectionItem* GetItem(int index) override;
  void EndResize(int delta) override;

  // The item at index as a model item, or null.
  CSkinModelCollectionItem* GetModelItem(int index);

  static constexpr int kMaxItemsPerModel = 8192;
  static constexpr long long kMaxElementsPerModel = 200000;
  // Items inside items: a place deeper than this stays empty, so nesting costs bounded stack.
  static constexpr int kMaxNesting = 16;
  // While open, refused nesting is reported once to the log (a model's parse); items made later report nothing.
  class CReportScope {
   public:
    explicit CReportScope(Core::IMessageLog* log);
    ~CReportScope();
    CReportScope(const CReportScope&) = delete;
    CReportScope& operator=(const CReportScope&) = delete;

   private:
    Core::IMessageLog* mSaved;
    bool mSavedReported;
  };
  // Items alive under a model, the elements they replayed and the bytes they keep, for the whole library.
  struct Tally {
    int items = 0;
    long long elements = 0;
    long long retained = 0;
  };

 private:
  friend struct CSkinModelCollectionItemFactoryTestAccess;
  static Tally TallyOf(const ISkinModel* parent);
  // The deepest nesting of items reached on this thread.
  static inline thread_local int sDeepestNesting = 0;

  struct Place {
    std::unique_ptr<CSkinModelCollectionItem> item;
    int elements = 0;
    long long retained = 0;
  };
  void Release(Place& place);

  std::vector<Place> mItems;
  ISkinModel* mParent;
  // The model of the file whose one budget this factory's items count against.
  const ISkinModel* mBudget;
  std::unique_ptr<IParsedTemplate> mContent;
  Serialization::CMemDataObject mParserState;
  CSkinParser::Confinement mConfinement;
};

}  // namespace Orvel::AppEngine
