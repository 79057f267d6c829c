#include "SkinEngine/model/factory/CSkinModelCollectionItemFactory.h"

#include "SkinEngine/model/CSkinModelCollectionItem.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/parser/IParsedTemplate.h"
#include "core/log/CMemMessageLog.h"

namespace Orvel::AppEngine {

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel* parent, IParsedTemplate* content,
                                                                 const Serialization::ISerialize& parserState)
    : mParent(parent), mContent(content) {
  parserState.Serialize(mParserState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory() {
  for (auto& item : mItems) item.reset();
}

void CSkinModelCollectionItemFactory::BeginResize(int delta) {
  if (delta >= 1) mItems.resize(mItems.size() + static_cast<std::size_t>(delta));
}

void CSkinModelCollectionItemFactory::EndResize(int delta) {
  if (delta >= 0) return;
  const std::size_t drop = std::min(mItems.size(), static_cast<std::size_t>(-static_cast<long long>(delta)));
  // Emptied places go from the end, in index order.
  for (std::size_t i = mItems.size() - drop; i < mItems.size(); ++i) mItems[i].reset();
  mItems.resize(mItems.size() - drop);
}

void CSkinModelCollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes) {
  if (index < 0 || index >= GetCount() || mParent == nullptr) return;
  auto item = std::make_unique<CSkinModelCollectionItem>(*mParent);
  if (mContent != nullptr) {
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.GetPublicState().DeSerialize(mParserState);
    CSkinModelFactory factory(&log, &parser, &item->GetModel(), mParent, nullptr);
    const Containers::CNamedAttributes none;
    factory.StartModelElement(none);
    // Recorded content has no inner content to wait at; a replay that stopped anyway ends here.
    std::unique_ptr<IParsedTemplateInstance> waiting(mContent->Instantiate(attributes, &parser));
    factory.EndModelElement();
  }
  mItems[static_cast<std::size_t>(index)] = std::move(item);
}

void CSkinModelCollectionItemFactory::DestroyItem(int index) {
  if (index >= 0 && index < GetCount()) mItems[static_cast<std::size_t>(index)].reset();
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index) {
  return GetModelItem(index);
}

CSkinModelCollectionItem* CSkinModelCollectionItemFactory::GetModelItem(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return mItems[static_cast<std::size_t>(index)].get();
}

}  // namespace Orvel::AppEngine
