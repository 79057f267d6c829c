/*
 * Carries the values of the model's persistent objects to and from a stream by way of a CState
 * record. Saving fills the record from mPersistent, with clones for curves, surfaces and
 * properties, and writes it. Loading reads a record and hands it to SetState, which sizes
 * collections, resets unnamed objects on a full load and then applies the values. Merging walks
 * two lists side by side, so it depends on the name order that SortEntries sets up.
 */
#include "SkinEngine/model/CSkinModelState.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SkinEngine/model/CollectionCount.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "core/serialization/TStdContainerSerializer.h"
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/objects/IConstCurveInfo.h"
#include "datamodel/objects/IConstParamInfo.h"

namespace Orvel::AppEngine {

namespace {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

// Turns a null text into "", so strcmp and std::string can take the result unchecked.
const char* NameOf(const Core::CCharString& name) {
  return name.GetText() != nullptr ? name.GetText() : "";
}

template <class List>
void SortByName(List& list) {
  // The list sort relinks nodes and copies no entries, so pointers stay with their names, and
  // entries of equal name keep their order.
  list.sort([](const auto& a, const auto& b) { return std::strcmp(NameOf(a.mName), NameOf(b.mName)) < 0; });
}

template <class List>
void DeleteObjects(List& list) {
  // The objects are disposed of while the entries still point to them; after clear() nothing here
  // could reach them.
  for (auto& entry : list) Serialization::DisposeListItem(entry);
  list.clear();
}

template <class List>
bool WriteList(IWriteDataStream& writer, const char* key, const List& list, const char* itemKey) {
  const Serialization::TStdContainerSerializer<List> items(list, itemKey);
  return writer.WriteObject(key, items);
}

template <class List>
bool ReadList(const IReadDataStream& reader, const char* key, List& list, const char* itemKey) {
  Serialization::TStdContainerDeSerializer<List> items(list, itemKey);
  return reader.ReadObject(key, items);
}

// The persistent object of that kind under the name, or null; the persistent dictionary reports nothing.
template <class Interface>
Interface* FindPersistent(const ISkinDynamicObjectsDictionary& persistent, const Core::CCharString& name) {
  return FindSkinModelObject<Interface>(&persistent, NameOf(name), false);
}

template <class Interface>
Interface* InterfaceOf(Runtime::IDynamicObject& object, const char* interfaceId) {
  // The cast checks nothing at run time, so Interface must be the type the object hands out under
  // interfaceId.
  return static_cast<Interface*>(object.GetInterface(interfaceId));
}

template <class Interface>
const Interface* InterfaceOf(const Runtime::IDynamicObject& object, const char* interfaceId) {
  return static_cast<const Interface*>(object.GetInterface(interfaceId));
}

// Every writable kind the object offers goes back to the default of its description.
void ResetToDefault(Runtime::IDynamicObject& object) {
  if (auto* param = InterfaceOf<SkinObject::Param>(object, InterfaceId::kParam))
    param->SetValue(param->GetInfo().GetDefault());
  if (auto* curve = InterfaceOf<SkinObject::Curve>(object, InterfaceId::kCurve))
    curve->SetValue(curve->GetInfo().GetDefaultCurve());
  if (auto* surface = InterfaceOf<SkinObject::Surface>(object, InterfaceId::kSurface))
    surface->SetValue(surface->GetInfo().GetDefaultSurface());
  if (auto* text = InterfaceOf<SkinObject::String>(object, InterfaceId::kString)) {
    // A description may have no default text; the object is then set to the empty string.
    const char* fallback = text->GetInfo().GetDefaultText();
    text->SetValue(fallback != nullptr ? fallback : "");
  }
  if (auto* property = InterfaceOf<SkinObject::CustomProperty>(object, InterfaceId::kCustomProperty))
    property->SetValue(property->GetInfo().GetDefaultValue());
}

template <class List>
void CollectNames(const List& list, std::set<std::string>& names) {
  for (const auto& entry : list) names.insert(NameOf(entry.mName));
}

// Both lists sorted by name: each entry of from replaces the one of its name or goes in at its place.
template <class List, class Copy>
void OverlayList(List& into, const List& from, Copy copy) {
  // The cursor moves forward only, which makes the merge one linear pass. With into holding a, c
  // and from holding b, c: the cursor passes a and stops at c, b goes in before c, then the cursor
  // passes b and c is replaced. In an unsorted list a name behind the cursor would be missed and
  // inserted a second time.
  auto at = into.begin();
  for (const auto& entry : from) {
    const char* name = NameOf(entry.mName);
    while (at != into.end() && std::strcmp(NameOf(at->mName), name) < 0) ++at;
    if (at != into.end() && std::strcmp(NameOf(at->mName), name) == 0) {
      // The old value is released before the pointer is overwritten, as nothing else in the list
      // refers to it.
      Serialization::DisposeListItem(*at);
      at->mValue = copy(entry.mValue);
    } else {
      typename List::value_type item;
      item.mName = entry.mName;
      item.mValue = copy(entry.mValue);
      // The cursor rests on the new item, so a second entry of the same name in from replaces it
      // and the last one wins.
      at = into.insert(at, item);
    }
  }
}

template <class T>
T CopyValue(const T& value) {
  return value;
}

template <class T>
T* CloneValue(T* value) {
  // A null pointer stays null; otherwise the receiving list gets an object of its own, so both
  // records can delete theirs independently.
  return value != nullptr ? value->Clone() : nullptr;
}

template <class List, class Claimed>
void MoveUnclaimed(List& from, List& into, Claimed claimed) {
  for (auto it = from.begin(); it != from.end();) {
    // Taken before the splice: afterwards the iterator belongs to into, and stepping it would
    // leave from.
    const auto next = std::next(it);
    // The node moves with its pointer, so ownership changes hands without a clone. It lands at the
    // end whatever its name, so into needs SortEntries before it is merged by name.
    if (!claimed(it->mName)) into.splice(into.end(), from, it);
    it = next;
  }
}

}  // namespace

// ---- the state record

bool CSkinModel::CState::Serialize(IWriteDataStream& writer) const {
  bool ok = writer.WriteInt("version", kVersion);
  // The write stands left of && so that it still runs after an earlier failure; ok only remembers
  // that something failed.
  ok = WriteList(writer, "params", mParams, "p") && ok;
  ok = WriteList(writer, "curves", mCurves, "c") && ok;
  ok = WriteList(writer, "surfaces", mSurfaces, "s") && ok;
  ok = WriteList(writer, "strings", mStrings, "s") && ok;
  ok = WriteList(writer, "collectionCounts", mCollectionCounts, "c") && ok;
  ok = WriteList(writer, "properties", mProperties, "p") && ok;
  return ok;
}

bool CSkinModel::CState::DeSerialize(const IReadDataStream& reader) {
  int version = 0;
  // The result is not checked: with version still 0, a complete stream is read as having just the
  // first four lists.
  reader.ReadInt("version", version);
  const bool partial = reader.IsPartial();
  bool ok = ReadList(reader, "params", mParams, "p");
  ok = ReadList(reader, "curves", mCurves, "c") && ok;
  ok = ReadList(reader, "surfaces", mSurfaces, "s") && ok;
  ok = ReadList(reader, "strings", mStrings, "s") && ok;
  // Version 1 skips both later lists, version 2 reads the counts, version 3 reads both. A partial
  // stream is asked for both whatever its version.
  if (version > 1 || partial) ok = ReadList(reader, "collectionCounts", mCollectionCounts, "c") && ok;
  if (version > 2 || partial) ok = ReadList(reader, "properties", mProperties, "p") && ok;
  SortEntries();
  return ok || partial;
}

void CSkinModel::CState::Clear() {
  // Plain values need no disposal; the curve, surface and property lists hold owned pointers and
  // go through DeleteObjects.
  mParams.clear();
  DeleteObjects(mCurves);
  DeleteObjects(mSurfaces);
  mStrings.clear();
  DeleteObjects(mProperties);
  mCollectionCounts.clear();
}

void CSkinModel::CState::MergeFrom(const CState& other, bool partial) {
  // Without this, a full merge of a record into itself would clear the source before copying it.
  if (&other == this) return;
  if (!partial) Clear();
  // Puts this record in the order OverlayList needs. The other one is const and must already be
  // sorted.
  SortEntries();
  OverlayList(mParams, other.mParams, CopyValue<double>);
  OverlayList(mCurves, other.mCurves, CloneValue<Math::IFunction>);
  OverlayList(mSurfaces, other.mSurfaces, CloneValue<Math::IBinaryFunction>);
  OverlayList(mStrings, other.mStrings, CopyValue<Core::CCharString>);
  OverlayList(mProperties, other.mProperties, CloneValue<DataModel::Objects::IDynamicPropertyValue>);
  OverlayList(mCollectionCounts, other.mCollectionCounts, CopyValue<int>);
}

void CSkinModel::CState::SortEntries() {
  SortByName(mParams);
  SortByName(mCurves);
  SortByName(mSurfaces);
  SortByName(mStrings);
  SortByName(mProperties);
  SortByName(mCollectionCounts);
}

// ---- the model's side

void CSkinModel::GetState(CState& state) const {
  state.Clear();
  const std::unique_ptr<Containers::IConstValueIterator<const Runtime::IDynamicObject*>> objects(
      mPersistent.GetConstIterator());
  const std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(mPersistent.GetIdIterator());

  // Two iterators move in step to pair an object with its id, which relies on both visiting the
  // dictionary in the same order.
  for (objects->First(), ids->First(); !objects->IsDone() && !ids->IsDone(); objects->Next(), ids->Next()) {
    const Runtime::IDynamicObject& object = *objects->Current();
    const char* id = ids->Current();
    // The checks are independent, so an object offering several interfaces is saved in several
    // lists. A collection "bands" with 3 items gives the entry "bands.count" = 3.
    if (const auto* collection = InterfaceOf<DataModel::ICollection>(object, InterfaceId::kCollection)) {
      std::string name = id;
      name += CState::kCountSuffix;
      state.mCollectionCounts.emplace_back(name.c_str(), collection->GetCount());
    }
    if (const auto* param = InterfaceOf<SkinObject::Param>(object, InterfaceId::kParam))
      state.mParams.emplace_back(id, param->GetValue());
    // Cloned because the record deletes its objects in Clear, while the original stays with the
    // model object.
    if (const auto* curve = InterfaceOf<SkinObject::Curve>(object, InterfaceId::kCurve))
      state.mCurves.emplace_back(id, curve->GetValue().Clone());
    if (const auto* surface = InterfaceOf<SkinObject::Surface>(object, InterfaceId::kSurface))
      state.mSurfaces.emplace_back(id, surface->GetValue().Clone());
    if (const auto* text = InterfaceOf<SkinObject::String>(object, InterfaceId::kString))
      state.mStrings.emplace_back(id, text->GetValue());
    if (const auto* property = InterfaceOf<SkinObject::CustomProperty>(object, InterfaceId::kCustomProperty))
      state.mProperties.emplace_back(id, property->GetValue().Clone());
  }
  state.SortEntries();
}

void CSkinModel::SetState(const CState& state, bool partial) {
  // The model is disabled while values change, and enabled again at the end only if it was enabled
  // on entry.
  const bool wasEnabled = mEnabled;
  if (wasEnabled) SetEnabled(false);

  // Items first: values inside new items can only be applied once the items exist.
  const std::size_t suffix = std::strlen(CState::kCountSuffix);
  for (const auto& entry : state.mCollectionCounts) {
    std::string id = NameOf(entry.mName);
    // Cuts the suffix by length: "bands.count" has 11 characters, less 6 leaves "bands". A name no
    // longer than the suffix becomes the empty id, where plain subtraction could wrap around.
    id.resize(id.size() > suffix ? id.size() - suffix : 0);
    auto* collection = FindSkinModelObject<DataModel::ICollection>(&mPersistent, id.c_str(), false);
    if (collection == nullptr) continue;
    // A stored 5000 becomes 4096 and a stored -3 becomes 0.
    const int count = ClampCollectionCount(entry.mValue);
    if (collection->GetCount() != count) collection->SetCount(count);
  }

  if (!partial) {
    // One set serves all kinds, so a name in any list keeps the object of that id from being
    // reset. Counts enter with their suffix: "bands.count" protects an object of that id, not
    // "bands". The collection itself may thus be listed as unnamed, but ResetToDefault has no
    // branch that touches an item count.
    std::set<std::string> named;
    CollectNames(state.mParams, named);
    CollectNames(state.mCurves, named);
    CollectNames(state.mSurfaces, named);
    CollectNames(state.mStrings, named);
    CollectNames(state.mProperties, named);
    CollectNames(state.mCollectionCounts, named);
    // Gathered before resetting: listeners of a reset object may change the dictionary.
    std::vector<std::string> unnamed;
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(mPersistent.GetIdIterator());
    for (ids->First(); !ids->IsDone(); ids->Next()) {
      if (named.count(ids->Current()) == 0) unnamed.emplace_back(ids->Current());
    }
    for (const std::string& id : unnamed) {
      // Looked up afresh by id, since an earlier reset may have removed the object.
      if (Runtime::IDynamicObject* object = mPersistent.Find(id.c_str())) ResetToDefault(*object);
    }
  }

  for (const auto& entry : state.mParams) {
    // A NaN or infinite value is passed over. On a full load its name still counts as named, so
    // the parameter keeps its current value instead of going to the default.
    if (!std::isfinite(entry.mValue)) continue;
    if (auto* param = FindPersistent<SkinObject::Param>(mPersistent, entry.mName)) param->SetValue(entry.mValue);
  }
  for (const auto& entry : state.mCurves) {
    // An entry without an object is passed over in the same way, as there is nothing to
    // dereference.
    if (entry.mValue == nullptr) continue;
    if (auto* curve = FindPersistent<SkinObject::Curve>(mPersistent, entry.mName)) curve->SetValue(*entry.mValue);
  }
  for (const auto& entry : state.mSurfaces) {
    if (entry.mValue == nullptr) continue;
    if (auto* surface = FindPersistent<SkinObject::Surface>(mPersistent, entry.mName)) surface->SetValue(*entry.mValue);
  }
  for (const auto& entry : state.mStrings) {
    if (auto* text = FindPersistent<SkinObject::String>(mPersistent, entry.mName))
      text->SetValue(entry.mValue.GetText() != nullptr ? entry.mValue.GetText() : "");
  }
  for (const auto& entry : state.mProperties) {
    if (entry.mValue == nullptr) continue;
    if (auto* property = FindPersistent<SkinObject::CustomProperty>(mPersistent, entry.mName))
      property->SetValue(*entry.mValue);
  }

  if (wasEnabled) SetEnabled(true);
}

// Entries that match an object of their own kind stay in from; the rest move to into. Kind
// matters: a parameter entry whose name now belongs to an object offering just a curve is moved.
void CSkinModel::MoveUnclaimedEntries(CState& from, CState& into) const {
  MoveUnclaimed(from.mParams, into.mParams, [&](const Core::CCharString& name) {
    return FindPersistent<SkinObject::Param>(mPersistent, name) != nullptr;
  });
  MoveUnclaimed(from.mCurves, into.mCurves, [&](const Core::CCharString& name) {
    return FindPersistent<SkinObject::Curve>(mPersistent, name) != nullptr;
  });
  MoveUnclaimed(from.mSurfaces, into.mSurfaces, [&](const Core::CCharString& name) {
    return FindPersistent<SkinObject::Surface>(mPersistent, name) != nullptr;
  });
  MoveUnclaimed(from.mStrings, into.mStrings, [&](const Core::CCharString& name) {
    return FindPersistent<SkinObject::String>(mPersistent, name) != nullptr;
  });
  MoveUnclaimed(from.mProperties, into.mProperties, [&](const Core::CCharString& name) {
    return FindPersistent<SkinObject::CustomProperty>(mPersistent, name) != nullptr;
  });
  const std::size_t suffix = std::strlen(CState::kCountSuffix);
  MoveUnclaimed(from.mCollectionCounts, into.mCollectionCounts, [&](const Core::CCharString& name) {
    std::string id = NameOf(name);
    // Same cut as in SetState, so both methods look for the same collection.
    id.resize(id.size() > suffix ? id.size() - suffix : 0);
    return FindSkinModelObject<DataModel::ICollection>(&mPersistent, id.c_str(), false) != nullptr;
  });
}

bool CSkinModel::Serialize(IWriteDataStream& writer) const {
  CState state;
  GetState(state);
  return writer.WriteObject("state", state);
}

bool CSkinModel::DeSerialize(const IReadDataStream& reader) {
  const bool partial = reader.IsPartial();
  CState state;
  // A partial stream changes only what it holds: start from the current values.
  if (partial) GetState(state);
  const bool ok = reader.ReadObject("state", state);
  // A failed full read may have filled some lists. Emptying the record makes SetState return the
  // persistent objects to their defaults rather than apply half a state; collections keep their
  // item counts, as no count entry is left.
  if (!ok && !partial) state.Clear();
  // Also runs after a failed read; the caller learns of the failure from the return value alone.
  SetState(state, partial);
  return ok;
}

}  // namespace Orvel::AppEngine
