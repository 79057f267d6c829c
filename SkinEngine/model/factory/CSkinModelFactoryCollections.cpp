// COLLECTION and FOREACH: groups of items made from the element's recorded content, and their count parameters.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include "datamodel/objects/ParamRounding.h"

#include "SkinEngine/model/CForEachSkinCollection.h"
#include "SkinEngine/model/CSkinCollection.h"
#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/CollectionCount.h"
#include "SkinEngine/model/TConnectCommand.h"
#include "SkinEngine/model/factory/CSkinModelCollectionItemFactory.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/model/factory/FactoryText.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/parser/CTemplateParser.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/commands/TArgCommandWrapper.h"
#include "core/commands/TCommand.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"

namespace Orvel::AppEngine {

namespace {

using Containers::NamedAttributesUtils::GetInt;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using FactoryText::NonNull;

using DataModel::Objects::kParamTypeInteger;

// The count read through IConstCount and written through ICount: the wrappers call plain members of this class.
class CCountAccess {
 public:
  // Reader and writer may be the same collection; a null writer makes the count read-only, and Set
  // then returns without effect.
  CCountAccess(Containers::IConstCount* reader, Containers::ICount* writer) : mReader(reader), mWriter(writer) {}
  int Get() const { return mReader->GetCount(); }
  // As written, truncated; what passes the item cap (however large) is the cap. Not a number changes nothing.
  void Set(double count) {
    if (mWriter == nullptr || std::isnan(count)) return;
    // Both bounds are tested before the cast, because converting a double outside the int range is
    // undefined. So 2.9 becomes 2, -3 becomes 0, and 1e300 or infinity becomes the cap without
    // reaching the cast.
    mWriter->SetCount(count >= kMaxCollectionCount ? kMaxCollectionCount : count <= 0 ? 0 : static_cast<int>(count));
  }

 private:
  Containers::IConstCount* mReader;
  Containers::ICount* mWriter;
};

// Writing it resizes the collection; it changes with the collection's items.
class CCountParam : private CCountAccess,
                    public DataModel::TCaptureValueWrapper<CCountAccess, IConstParamInfo, CParamInfo, int, double,
                                                           Core::IEventProvider> {
 public:
  // CCountAccess comes first among the bases, so its pointers are set before the wrapper receives
  // this object and the members it calls. The collection's items-changed event tells the wrapper
  // that the value may have changed.
  explicit CCountParam(CSkinCollection& collection)
      : CCountAccess(&collection, &collection),
        TCaptureValueWrapper(this, &CCountAccess::Get, &CCountAccess::Set, nullptr, nullptr,
                             &collection.GetItemsChangedEvent()) {}
};

// The count of a FOREACH follows its source collections, so this parameter has no setter and
// passes no writer.
class CConstCountParam : private CCountAccess,
                         public DataModel::TConstCaptureValueWrapper<CCountAccess, IConstParamInfo, CParamInfo, int,
                                                                     Core::IEventProvider> {
 public:
  explicit CConstCountParam(CForEachSkinCollection& collection)
      : CCountAccess(&collection, nullptr),
        TConstCaptureValueWrapper(this, &CCountAccess::Get, &collection.GetItemsChangedEvent()) {}
};

// The wrapper already holds its description, so a complete one is built here and copied over it,
// which sets type, name, range and default in one step.
void SetCountInfo(CParamInfo& target, const std::string& name, int min, int max, int defaultValue) {
  const CParamInfo info(kParamTypeInteger, name.c_str(), "", "", nullptr, min, max, defaultValue);
  target.CopyFrom(info);
}

// The count a COLLECTION asks for, as its element's end reads it; a count not written as a number (a variable,
// a formula) is taken as one item here and bounded when its items are made.
int AskedCount(const Containers::IConstNamedAttributes& attributes) {
  // Only a text that is a number to its last character is taken as written: "12" gives 12, while
  // "12px", "n*2" and an empty text give 1. A missing attribute gives the fallback.
  const auto number = [&](const char* name, int fallback) {
    const char* text = attributes.GetValue(name);
    if (text == nullptr) return fallback;
    int value = 0;
    const int used = Core::CCharString::StrToInt(text, value);
    return used > 0 && text[used] == '\0' ? value : 1;
  };
  const int min = number("min_count", 0);
  const int max = number("max_count", 2147483647);
  // The maximum wins over a contradictory minimum: count 5 with min 8 and max 3 asks for 3,
  // whereas min 8 and max 20 asks for 8.
  const int asked = min > max ? max : std::min(std::max(number("count", 0), min), max);
  return ClampCollectionCount(asked);
}

// What one replay of recorded content asks for: the items of the collections inside it (theirs included), the
// elements replayed, and how deep collections nest in it. Saturates far past every bound.
struct DeclaredCost {
  static constexpr long long kCap = 1LL << 40;
  // Both operands are at most the cap of 2^40, so their sum cannot overflow before it is cut back.
  static long long Sum(long long a, long long b) { return std::min(kCap, a + b); }
  static long long Product(long long a, long long b) {
    if (a == 0 || b == 0) return 0;
    // Dividing first shows whether the product would pass the cap without computing it: 2^30 times
    // 2^20 is caught because 2^30 exceeds 2^40 / 2^20. The zero test above keeps the division
    // valid.
    return a > kCap / b ? kCap : std::min(kCap, a * b);
  }

  long long items = 0;
  long long elements = 0;
  int depth = 0;
};

// Works from the inside out: each child's content is costed for one replay, then multiplied by the
// count if the child is a COLLECTION. Take a COLLECTION of 3 whose content is one PARAM and a
// COLLECTION of 2 holding one PARAM. The middle content costs 2 items, 4 elements and depth 1, so
// the outer one adds 3 * (1 + 2) = 9 items and 1 + 3 * 4 = 13 elements, at depth 2.
DeclaredCost CostOfChildren(const CTemplateNode& node) {
  DeclaredCost cost;
  // A saturated element count can grow no further, so the remaining children are not visited.
  for (int i = 0; i < node.GetChildCount() && cost.elements < DeclaredCost::kCap; ++i) {
    const CTemplateNode& child = *node.GetChild(i);
    const DeclaredCost inner = CostOfChildren(child);
    cost.elements = DeclaredCost::Sum(cost.elements, 1);
    if (std::strcmp(child.GetName(), "COLLECTION") == 0) {
      const long long count = AskedCount(child.GetAttributes());
      // Each item counts as one plus the items nested in it, hence the added 1 before multiplying.
      cost.items = DeclaredCost::Sum(cost.items, DeclaredCost::Product(count, DeclaredCost::Sum(1, inner.items)));
      cost.elements = DeclaredCost::Sum(cost.elements, DeclaredCost::Product(count, inner.elements));
      cost.depth = std::max(cost.depth, inner.depth + 1);
    } else {
      // The content of other elements, FOREACH included, is counted once and adds no nesting
      // level.
      cost.items = DeclaredCost::Sum(cost.items, inner.items);
      cost.elements = DeclaredCost::Sum(cost.elements, inner.elements);
      cost.depth = std::max(cost.depth, inner.depth);
    }
  }
  return cost;
}

// Both passes refuse with this text, so a file nested too deep gives the same message whichever
// pass finds it.
std::string NestingRefusal() {
  return "COLLECTION: items nested more than " + std::to_string(CSkinModelCollectionItemFactory::kMaxNesting) +
         " deep are not made";
}

// Parameters of the replayed content are named after this. The default applies when the attribute
// or the whole attribute set is missing; an empty item_name is kept as it is.
std::string ItemNameOf(const Containers::IConstNamedAttributes* attributes) {
  const char* name = attributes != nullptr ? attributes->GetValue("item_name") : nullptr;
  return name != nullptr ? name : "item_id";
}

}  // namespace

// ---- parse pass

bool CSkinModelFactory::CreateCollection(const Attributes& attributes) {
  // Recording starts before the id is checked, since even a refused COLLECTION must take in its
  // content; otherwise its children would run as ordinary elements of the model.
  if (mParser != nullptr) mParser->StartRecording(nullptr);
  const char* id = attributes.GetValue("id");
  if (id == nullptr) {
    // Its end must not hand the recording to an earlier collection.
    mPendingCollection = nullptr;
    Log(Core::kMessageError, "Cannot create collection, id field is empty.");
    return false;
  }
  auto* collection = new CSkinCollection(id);
  mPendingCollection = collection;
  // A single pending pointer per kind is enough, because collections inside this one are recorded
  // rather than started. Clearing the other kind keeps an old FOREACH from receiving a factory.
  mPendingForEach = nullptr;
  if (const char* itemName = attributes.GetValue("item_name")) collection->SetItemName(itemName);
  if (*id != '\0') {
    mModel->AddCollection(id, static_cast<DataModel::ICollection*>(collection), 1);
  } else {
    // An empty id is allowed, unlike a missing one: the model owns the collection but gets no name
    // for it, and no count parameter is made.
    mModel->AddOwned(new CoreUtilities::TDestroyAdapter<DataModel::ICollection>(collection));
  }

  bool result = true;
  const int min = GetInt(attributes, "min_count", 0);
  const int max = GetInt(attributes, "max_count", 2147483647);
  const int asked = min > max ? max : std::min(std::max(GetInt(attributes, "count", 0), min), max);
  // Asking for too many items makes the answer false, yet the collection is still created with the
  // limited count.
  if (asked > kMaxCollectionCount) {
    const std::string text = std::string("COLLECTION, '") + id + "' : more than " +
                             std::to_string(kMaxCollectionCount) + " items asked for, limited to " +
                             std::to_string(kMaxCollectionCount) + ".";
    Log(Core::kMessageError, text.c_str());
    result = false;
  }
  collection->SetCountRange(min, max);
  // The range is read back from the collection after it was set, so that the count, the
  // parameter's range and the collection agree.
  const int count = ClampCollectionCount(asked, collection->GetMinCount(), collection->GetMaxCount());
  // The element's end receives no attributes, so ChargeCollection takes the id and count from
  // here.
  mPendingId = id;
  mPendingCount = count;

  if (*id != '\0') {
    const std::string name = std::string(id) + ".count";
    // Zero flags mean that nothing requested the companion parameter, for example "list.count" for
    // the id "list", and it is not created.
    const int flags = mExposure->GetParamRequestFlags(name.c_str());
    if (flags != 0) {
      auto* param = new CCountParam(*collection);
      SetCountInfo(param->GetInfoImpl(), name, collection->GetMinCount(), collection->GetMaxCount(), count);
      // AddParam stands before the earlier result in the condition, so the parameter is added even
      // when the count was reported as too large.
      result = mModel->AddParam(name.c_str(), static_cast<SkinObject::ParamWrapper*>(param), flags, 1) && result;
    }
  }
  DeclarePersistentAndExposed(id, attributes);
  using SetCountCommand = Core::TArgCommand<CSkinCollection, int>;
  // The count is set by a queued command because the collection gets its item factory only at the
  // element's end; resizing it here would come before there is anything to make items with.
  AddCollectionCountCommand(
      new Core::TArgCommandWrapper<SetCountCommand>(SetCountCommand(collection, &CSkinCollection::SetCount), count));
  return result;
}

bool CSkinModelFactory::CreateForEach(const Attributes& attributes) {
  if (mParser != nullptr) mParser->StartRecording(nullptr);
  const char* sources = attributes.GetValue("collection_id");
  if (sources == nullptr) {
    // The end of this element still arrives; with nothing pending, it deletes the item factory
    // instead of giving it to an earlier FOREACH.
    mPendingForEach = nullptr;
    Log(Core::kMessageError, "Cannot create \"foreach\" collection, collection_id field is empty.");
    return false;
  }
  // The id is optional here: a FOREACH without one works from its sources but cannot be found by
  // name.
  const char* id = NonNull(attributes.GetValue("id"));
  auto* collection = new CForEachSkinCollection(id);
  mPendingForEach = collection;
  mPendingCollection = nullptr;
  if (const char* itemName = attributes.GetValue("item_name")) collection->SetItemName(itemName);
  if (*id != '\0') {
    mModel->AddCollection(id, static_cast<DataModel::IConstCollection*>(collection), 1);
  } else {
    mModel->AddDisconnectable(collection, 1);
  }

  bool result = true;
  if (*id != '\0') {
    const std::string name = std::string(id) + ".count";
    const int flags = mExposure->GetParamRequestFlags(name.c_str());
    if (flags != 0) {
      auto* param = new CConstCountParam(*collection);
      // The default is the count before any source is connected, as the sources are only queued
      // below.
      SetCountInfo(param->GetInfoImpl(), name, 0, kMaxCollectionCount, collection->GetCount());
      result = mModel->AddParam(name.c_str(), static_cast<SkinObject::ConstParamWrapper*>(param), flags, 1);
    }
  }
  using Connect = TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>;
  // For "a;b" two commands are queued, one per source. The ids are resolved when the commands run,
  // so a source may be declared after the FOREACH that uses it.
  FactoryText::ForEachPiece(sources, [&](const std::string& piece) {
    AddPreLinkCommand(new Connect(mLookup, collection, &CForEachSkinCollection::AddSourceCollection, piece.c_str()));
  });
  return result;
}

bool CSkinModelFactory::ChargeCollection(const IParsedTemplate& content) {
  // The start was refused, so there is no count to charge.
  if (mPendingCollection == nullptr) return true;
  // Nested costs can be read only from recorded content, which exposes its node tree; for other
  // content just the collection's own items are charged.
  const auto* recorded = dynamic_cast<const CRecordedContent*>(&content);
  const DeclaredCost inner = recorded != nullptr ? CostOfChildren(recorded->GetNode()) : DeclaredCost{};
  const long long count = mPendingCount;
  // The totals run across the file's collections. A COLLECTION of 10 whose content is one PARAM
  // and a COLLECTION of 4 with two elements has inner costs of 4 items and 1 + 1 + 4 * 2 = 10
  // elements, so it adds 10 * (1 + 4) = 50 items and 10 * 10 = 100 elements.
  mDeclaredItems = DeclaredCost::Sum(mDeclaredItems, DeclaredCost::Product(count, DeclaredCost::Sum(1, inner.items)));
  mDeclaredElements = DeclaredCost::Sum(mDeclaredElements, DeclaredCost::Product(count, inner.elements));
  std::string refusal;
  // The added 1 is the level of the pending collection itself.
  if (inner.depth + 1 > CSkinModelCollectionItemFactory::kMaxNesting) {
    refusal = NestingRefusal();
  } else if (mDeclaredItems > CSkinModelCollectionItemFactory::kMaxItemsPerModel ||
             mDeclaredElements > CSkinModelCollectionItemFactory::kMaxElementsPerModel) {
    refusal = "COLLECTION, '" + mPendingId + "' : the file's collections ask for more than " +
              std::to_string(CSkinModelCollectionItemFactory::kMaxItemsPerModel) + " items or " +
              std::to_string(CSkinModelCollectionItemFactory::kMaxElementsPerModel) +
              " elements, nested ones included; the file is not read further.";
  }
  if (refusal.empty()) return true;
  // The collection gets no item factory: it stays empty whatever its count becomes.
  mPendingCollection = nullptr;
  if (mParser != nullptr) mParser->Refuse(refusal.c_str());
  return false;
}

bool CSkinModelFactory::EndCollection() {
  Containers::CNamedAttributes* kept = nullptr;
  // Recording is stopped before anything else is decided, also for a COLLECTION whose start
  // failed, because that start began recording too.
  std::unique_ptr<IParsedTemplate> content(mParser != nullptr ? mParser->StopRecording(kept) : nullptr);
  delete kept;
  if (content == nullptr) return true;
  // The charge comes before the factory is built; on refusal the unique_ptr frees the recorded
  // content.
  if (!ChargeCollection(*content)) return false;
  ISkinModel* parent = mSecondModel != nullptr ? mSecondModel : mModel;
  // The item factory takes over the content. Content exists only when there is a parser, so
  // dereferencing the parser is valid here.
  return AttachCollectionItemFactory(new CSkinModelCollectionItemFactory(parent, content.release(), *mParser));
}

bool CSkinModelFactory::EndForEach() {
  Containers::CNamedAttributes* kept = nullptr;
  IParsedTemplate* content = mParser != nullptr ? mParser->StopRecording(kept) : nullptr;
  delete kept;
  // A FOREACH states no count of its own, so nothing is charged to the file's budget at this
  // point.
  if (content == nullptr) return true;
  ISkinModel* parent = mSecondModel != nullptr ? mSecondModel : mModel;
  return AttachForEachItemFactory(new CSkinModelCollectionItemFactory(parent, content, *mParser));
}

// Takes ownership of the factory in either case: the pending collection receives it, or it is
// deleted. The pointer is cleared before the hand-over, so one collection takes at most one
// factory, and a second call deletes its own and still answers true.
bool CSkinModelFactory::AttachItemFactory(CSkinCollectionBase*& pending, ISkinCollectionItemFactory* factory) {
  if (pending == nullptr) {
    delete factory;
    return true;
  }
  CSkinCollectionBase* collection = pending;
  pending = nullptr;
  collection->SetItemFactory(factory);
  return true;
}

bool CSkinModelFactory::AttachCollectionItemFactory(ISkinCollectionItemFactory* factory) {
  return AttachItemFactory(mPendingCollection, factory);
}

bool CSkinModelFactory::AttachForEachItemFactory(ISkinCollectionItemFactory* factory) {
  return AttachItemFactory(mPendingForEach, factory);
}

// ---- pre-parse pass

bool CSkinModelFactory::PreParseRecordedElement(const Attributes& attributes) {
  // The attributes are copied because the end member is called without them, yet needs the id,
  // item name and sources to replay the content.
  if (mParser != nullptr) mParser->StartRecording(new Containers::CNamedAttributes(attributes));
  return true;
}

bool CSkinModelFactory::PreParseEndCollection() {
  return PreParseEndRecorded(false);
}

bool CSkinModelFactory::PreParseEndForEach() {
  return PreParseEndRecorded(true);
}

// Replays the recorded content through the parser so that the pre-parse handlers of its elements
// request their names. The items do not exist yet and their number may change, so one replay with
// patterns stands for all of them.
bool CSkinModelFactory::PreParseEndRecorded(bool forEach) {
  if (mParser == nullptr) return true;
  Containers::CNamedAttributes* keptPointer = nullptr;
  // Recording is closed and both results are owned before the first early return that follows, so
  // no path leaks them.
  const std::unique_ptr<IParsedTemplate> content(mParser->StopRecording(keptPointer));
  const std::unique_ptr<Containers::CNamedAttributes> kept(keptPointer);
  if (content == nullptr) return true;
  // Items deeper than the bound are never made: their names need no requests, and each level replayed would
  // record the levels inside it once more. A COLLECTION whose content nests past it is refused as the parse
  // pass refuses it, before any level is replayed.
  if (mPreParseNesting >= CSkinModelCollectionItemFactory::kMaxNesting) return true;
  if (!forEach) {
    const auto* recorded = dynamic_cast<const CRecordedContent*>(content.get());
    if (recorded != nullptr &&
        CostOfChildren(recorded->GetNode()).depth + 1 > CSkinModelCollectionItemFactory::kMaxNesting) {
      return mParser->Refuse(NestingRefusal().c_str());
    }
  }
  const std::string itemName = ItemNameOf(kept.get());
  const std::string id = kept != nullptr ? NonNull(kept->GetValue("id")) : "";
  // Every item's names at once: the request registry takes "*" as any run of characters.
  Containers::CNamedAttributes parameters;
  // With the id "list" and no item_name, the parameter item_id gets the value "list[*]".
  parameters.SetValue(itemName.c_str(), (id + "[*]").c_str());
  if (forEach && kept != nullptr) {
    FactoryText::ForEachPiece(kept->GetValue("collection_id"), [&](const std::string& source) {
      // A FOREACH also has one parameter per source: for the sources "a;b" and the item name
      // item_id these are a_item_id with "a[*]" and b_item_id with "b[*]".
      parameters.SetValue((source + "_" + itemName).c_str(), (source + "[*]").c_str());
    });
  }
  // The end of a collection inside the content calls this method again during Instantiate, so the
  // level is raised around that call alone and the nested call sees its own depth.
  ++mPreParseNesting;
  const std::unique_ptr<IParsedTemplateInstance> waiting(content->Instantiate(parameters, mParser));
  --mPreParseNesting;
  return true;
}

}  // namespace Orvel::AppEngine
