/*
 * Holds the values of one state as reference-counted entries in a table, and shares an entry with
 * the previous snapshot when the same value is written again. Sharing makes pointer identity mean
 * "unchanged": BuildDifference leaves out entries both sides hold, while Amend and TakeOver use
 * the address to find the snapshots that must change together. Each table entry owns one
 * reference, which RemoveValue and Clear give back. The link to the previous snapshot is a plain
 * pointer without ownership, so whoever destroys that snapshot first must call DetachFromPrevious
 * on its successor.
 */
#include "core/undo/CIncrementalMemDataObject.h"

#include <algorithm>
#include <memory>

namespace Orvel::Serialization {

// Without a previous snapshot there is nothing to be equal to, so mUnchanged starts false; with
// one it starts true and the first differing write clears it.
CIncrementalMemDataObject::CIncrementalMemDataObject(CIncrementalMemDataObject* previous, bool partial)
    : mPrevious(previous), mUnchanged(previous != nullptr), mPartial(partial) {}

CIncrementalMemDataObject::~CIncrementalMemDataObject() {
  Clear();
}

CSharedValue* CIncrementalMemDataObject::Find(const char* key) const {
  if (!key) return nullptr;
  auto* entry = mTable.Find(key);
  return entry ? entry->value : nullptr;
}

const CSharedValue* CIncrementalMemDataObject::GetShared(const char* key) const {
  return Find(key);
}

// Takes over one reference from the caller and adds none itself. A new CSharedValue already
// carries that reference; an entry taken from another table needs AddRef first.
void CIncrementalMemDataObject::Refer(const char* key, CSharedValue* value) {
  mTable.Insert(key, value);
}

// Relinks this level and leaves the links of nested snapshots as they are. The flag is cleared
// because the values already here were not compared with the new neighbour.
void CIncrementalMemDataObject::SetPrevious(CIncrementalMemDataObject* previous) {
  mPrevious = previous;
  mUnchanged = false;
}

void CIncrementalMemDataObject::DetachFromPrevious() {
  mPrevious = nullptr;
  for (auto* e = mTable.First(); e; e = mTable.Next(e))
    if (CIncrementalMemDataObject* nested = e->value->buffer.GetNested()) nested->DetachFromPrevious();
}

bool CIncrementalMemDataObject::HasValue(const char* key) const {
  return Find(key) != nullptr;
}

// Returns true even when the key is null or absent. mUnchanged stays as it is, because the write
// methods remove the old entry first and an equal value must still count as unchanged.
bool CIncrementalMemDataObject::RemoveValue(const char* key) {
  CSharedValue* removed = nullptr;
  if (key && mTable.Remove(key, &removed)) removed->Release();
  return true;
}

void CIncrementalMemDataObject::Clear() {
  mTable.Clear([](CSharedValue*& value) { value->Release(); });
  mUnchanged = false;
}

bool CIncrementalMemDataObject::ReadBool(const char* key, bool& v) const {
  const CSharedValue* e = Find(key);
  return e && e->buffer.GetBool(v);
}
bool CIncrementalMemDataObject::ReadInt(const char* key, int& v) const {
  const CSharedValue* e = Find(key);
  return e && e->buffer.GetInt(v);
}
bool CIncrementalMemDataObject::ReadFloat(const char* key, float& v) const {
  const CSharedValue* e = Find(key);
  return e && e->buffer.GetFloat(v);
}
bool CIncrementalMemDataObject::ReadDouble(const char* key, double& v) const {
  const CSharedValue* e = Find(key);
  return e && e->buffer.GetDouble(v);
}
// On success the caller receives an array to free with delete[], as WriteTo does; ReadData hands
// out its bytes the same way.
bool CIncrementalMemDataObject::ReadString(const char* key, char*& text) const {
  const CSharedValue* e = Find(key);
  return e && e->buffer.GetString(text);
}
bool CIncrementalMemDataObject::ReadData(const char* key, unsigned char*& bytes, int& size) const {
  const CSharedValue* e = Find(key);
  return e && e->buffer.GetData(bytes, size);
}
bool CIncrementalMemDataObject::ReadObject(const char* key, IDeSerialize& target) const {
  const CSharedValue* e = Find(key);
  return e && e->buffer.GetObject(target);
}

// If the previous snapshot holds 5 under the key, writing 5 raises that value's count from 1 to 2
// and both tables point to it. Writing 6 stores a new value with count 1 and clears mUnchanged.
// The flag is not set again by a later equal write, so writing 6 and then 5 still reports a
// change. A nested object in the previous snapshot equals no plain value.
template <class Equal, class Set>
bool CIncrementalMemDataObject::WriteValue(const char* key, Equal equal, Set set) {
  if (!key) return false;
  RemoveValue(key);
  if (CSharedValue* before = mPrevious ? mPrevious->Find(key) : nullptr; before && equal(before->buffer)) {
    before->AddRef();
    Refer(key, before);
    return true;
  }
  mUnchanged = false;
  auto* fresh = new CSharedValue;
  set(fresh->buffer);
  Refer(key, fresh);
  return true;
}

bool CIncrementalMemDataObject::WriteBool(const char* key, const bool& value) {
  return WriteValue(
      key, [&](const auto& b) { return b.IsEqual(value); }, [&](auto& b) { b.SetBool(value); });
}
bool CIncrementalMemDataObject::WriteInt(const char* key, const int& value) {
  return WriteValue(
      key, [&](const auto& b) { return b.IsEqual(value); }, [&](auto& b) { b.SetInt(value); });
}
bool CIncrementalMemDataObject::WriteFloat(const char* key, const float& value) {
  return WriteValue(
      key, [&](const auto& b) { return b.IsEqual(value); }, [&](auto& b) { b.SetFloat(value); });
}
bool CIncrementalMemDataObject::WriteDouble(const char* key, const double& value) {
  return WriteValue(
      key, [&](const auto& b) { return b.IsEqual(value); }, [&](auto& b) { b.SetDouble(value); });
}
bool CIncrementalMemDataObject::WriteString(const char* key, const char* text) {
  return WriteValue(
      key, [&](const auto& b) { return b.IsEqual(text); }, [&](auto& b) { b.SetString(text); });
}
bool CIncrementalMemDataObject::WriteData(const char* key, const unsigned char* bytes, int size) {
  return WriteValue(
      key, [&](const auto& b) { return b.IsEqual(bytes, size); }, [&](auto& b) { b.SetData(bytes, size); });
}

// The object has to be serialized before it can be compared, so a fresh value is built first. If
// it proves unchanged, it is thrown away and the previous value is referred to instead, which
// keeps pointer identity for the later comparisons. If source fails, the key is left absent,
// because its old entry was removed at the start.
bool CIncrementalMemDataObject::WriteObject(const char* key, const ISerialize& source) {
  if (!key) return false;
  RemoveValue(key);
  CSharedValue* before = mPrevious ? mPrevious->Find(key) : nullptr;
  auto* fresh = new CSharedValue;
  bool unchanged = false;
  const bool written = fresh->buffer.SetObject(source, before ? &before->buffer : nullptr, unchanged);
  mUnchanged = mUnchanged && unchanged;
  if (!written) {
    fresh->Release();
    return false;
  }
  if (unchanged && before) {
    fresh->Release();
    before->AddRef();
    Refer(key, before);
  } else {
    Refer(key, fresh);
  }
  return true;
}

// Works in both directions, as either side may be the other's previous snapshot. If to holds three
// values and shares two of them with from, difference gets the third alone and is marked partial;
// if none is shared, it is complete. Nested objects on both sides are compared in turn, and a
// partial nested difference makes the outer one partial too.
bool CIncrementalMemDataObject::BuildDifference(const CIncrementalMemDataObject& from,
                                                const CIncrementalMemDataObject& to,
                                                CIncrementalMemDataObject& difference) {
  if (from.mPrevious != &to && to.mPrevious != &from) return false;
  bool complete = true;
  for (auto* e = to.mTable.First(); e; e = to.mTable.Next(e)) {
    CSharedValue* mine = e->value;
    CSharedValue* theirs = from.Find(e->key);
    if (theirs == mine) {
      complete = false;  // shared, so unchanged: left out
      continue;
    }
    CIncrementalMemDataObject* nestedFrom = theirs ? theirs->buffer.GetNested() : nullptr;
    CIncrementalMemDataObject* nestedTo = mine->buffer.GetNested();
    if (!nestedFrom || !nestedTo) {
      mine->AddRef();
      difference.Refer(e->key, mine);
      continue;
    }
    auto nested = std::make_unique<CIncrementalMemDataObject>(nullptr, false);
    BuildDifference(*nestedFrom, *nestedTo, *nested);
    complete = complete && !nested->IsPartial();
    auto* value = new CSharedValue;
    value->buffer.AdoptObject(std::move(nested));
    difference.Refer(e->key, value);
  }
  difference.mPartial = !complete;
  return true;
}

// Gives back the two references held for each pair. Holding the replaced value until now keeps its
// address from being reused, which would make a lookup by address find the wrong pair.
CIncrementalMemDataObject::CReplacements::~CReplacements() {
  for (auto& [replaced, replacement] : mValues) {
    replaced->Release();
    replacement->Release();
  }
}

// Keys missing here are skipped, so a patch changes values but adds none. Suppose steps 2 and 3
// hold nested snapshots N2 and N3, and the run starts at step 2. N2 is replaced by a copy C2; N3
// is then replaced by C3, whose previous is C2, because step 2 already holds it. Were both steps
// sharing N2, the second lookup would return C2 for step 3 as well.
void CIncrementalMemDataObject::Amend(const CIncrementalMemDataObject& patch, CReplacements& replacements) {
  for (auto* e = patch.mTable.First(); e; e = patch.mTable.Next(e)) {
    CSharedValue* mine = Find(e->key);
    if (mine == nullptr) continue;
    CSharedValue* replacement = nullptr;
    if (auto known = replacements.mValues.find(mine); known != replacements.mValues.end()) {
      replacement = known->second;
    } else {
      const CIncrementalMemDataObject* patchNested = e->value->buffer.GetNested();
      CIncrementalMemDataObject* myNested = mine->buffer.GetNested();
      if (patchNested != nullptr && myNested != nullptr) {
        // The copy's neighbour is what the previous snapshot holds under the same key, amended or not.
        const CSharedValue* before = mPrevious ? mPrevious->Find(e->key) : nullptr;
        // A copy is amended rather than the nested snapshot itself, since a step before the run
        // may share it and must keep its old values.
        auto copy = std::make_unique<CIncrementalMemDataObject>(before ? before->buffer.GetNested() : nullptr,
                                                                myNested->mPartial);
        for (auto* n = myNested->mTable.First(); n; n = myNested->mTable.Next(n)) {
          n->value->AddRef();
          copy->Refer(n->key, n->value);
        }
        copy->Amend(*patchNested, replacements);
        replacement = new CSharedValue;
        replacement->buffer.AdoptObject(std::move(copy));
      } else if (patchNested == nullptr && myNested == nullptr) {
        replacement = e->value;
        replacement->AddRef();
      } else {
        continue;  // an object against a plain value: not the same path
      }
      // The set now owns one reference to each side: this one, and the one replacement got when it
      // was created or taken from the patch. The table's own reference is added further down.
      mine->AddRef();
      replacements.mValues.emplace(mine, replacement);
    }
    if (replacement == mine) continue;
    replacement->AddRef();
    RemoveValue(e->key);
    Refer(e->key, replacement);
  }
}

namespace {

// Lets a nested snapshot be passed to WriteObject as a source. It holds a reference, so the
// snapshot must outlive it.
class CNestedSnapshotValues final : public ISerialize {
 public:
  explicit CNestedSnapshotValues(const CIncrementalMemDataObject& values) : mValues(values) {}
  bool Serialize(IWriteDataStream& writer) const override { return mValues.WriteTo(writer); }

 private:
  const CIncrementalMemDataObject& mValues;
};

}  // namespace

// In each case the writer's call stands before ok in the condition, so one failed value makes the
// result false but does not keep later ones from being written.
bool CIncrementalMemDataObject::WriteTo(IWriteDataStream& writer) const {
  bool ok = true;
  for (auto* e = mTable.First(); e; e = mTable.Next(e)) {
    const CIncrementalDataBuffer& value = e->value->buffer;
    switch (value.GetKind()) {
      case kValueObject:
        ok = writer.WriteObject(e->key, CNestedSnapshotValues(*value.GetNested())) && ok;
        break;
      case kValueBool: {
        bool v = false;
        ok = value.GetBool(v) && writer.WriteBool(e->key, v) && ok;
        break;
      }
      case kValueInt: {
        int v = 0;
        ok = value.GetInt(v) && writer.WriteInt(e->key, v) && ok;
        break;
      }
      case kValueFloat: {
        float v = 0;
        ok = value.GetFloat(v) && writer.WriteFloat(e->key, v) && ok;
        break;
      }
      case kValueDouble: {
        double v = 0;
        ok = value.GetDouble(v) && writer.WriteDouble(e->key, v) && ok;
        break;
      }
      case kValueString: {
        char* text = nullptr;
        const bool got = value.GetString(text);
        ok = got && writer.WriteString(e->key, text) && ok;
        // Freed whether or not the read succeeded; text starts as null, which delete[] accepts.
        delete[] text;
        break;
      }
      case kValueData: {
        unsigned char* bytes = nullptr;
        int size = 0;
        const bool got = value.GetData(bytes, size);
        ok = got && writer.WriteData(e->key, bytes, size) && ok;
        delete[] bytes;
        break;
      }
      default:
        break;
    }
  }
  return ok;
}

// Say steps 1 and 2 share a value 5, step 3 holds 7, step 2 is current and present holds 6. Steps
// 1 and 2 take the 6 and step 3 keeps its 7. Unlike Amend, this changes nested snapshots in place,
// so steps that share one see the change together.
void CIncrementalMemDataObject::TakeOver(const CIncrementalMemDataObject& current,
                                         const CIncrementalMemDataObject& present,
                                         const std::vector<CIncrementalMemDataObject*>& snapshots) {
  for (auto* e = present.mTable.First(); e; e = present.mTable.Next(e)) {
    CSharedValue* replaced = current.Find(e->key);
    CSharedValue* replacement = e->value;
    if (replaced == replacement) continue;
    CIncrementalMemDataObject* nestedFrom = replaced ? replaced->buffer.GetNested() : nullptr;
    const CIncrementalMemDataObject* nestedTo = replacement->buffer.GetNested();
    if (nestedFrom != nullptr && nestedTo != nullptr) {
      // A nested snapshot shared by several steps is amended once, for all of them.
      std::vector<CIncrementalMemDataObject*> nested;
      for (CIncrementalMemDataObject* snapshot : snapshots) {
        const CSharedValue* value = snapshot->Find(e->key);
        CIncrementalMemDataObject* inner = value ? value->buffer.GetNested() : nullptr;
        if (inner != nullptr && std::find(nested.begin(), nested.end(), inner) == nested.end()) nested.push_back(inner);
      }
      // The recursion goes down to the values that differ, so the nested snapshots in the steps
      // stay and keep their links to each other.
      TakeOver(*nestedFrom, *nestedTo, nested);
      continue;
    }
    // Held while the snapshots let go of it, so that its address names it throughout.
    if (replaced != nullptr) replaced->AddRef();
    for (CIncrementalMemDataObject* snapshot : snapshots) {
      // When current lacks the key, replaced is null and matches the snapshots that lack it too,
      // so the new value is added to those.
      if (snapshot->Find(e->key) != replaced) continue;
      snapshot->RemoveValue(e->key);
      replacement->AddRef();
      snapshot->Refer(e->key, replacement);
    }
    if (replaced != nullptr) replaced->Release();
  }
}

}  // namespace Orvel::Serialization
