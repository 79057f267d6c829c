#pragma once
// An undo snapshot: a memory data object that shares with its previous snapshot every value written
// equal to it, and knows whether anything changed.
#include <unordered_map>
#include <vector>

#include "core/serialization/IDataStream.h"
#include "core/serialization/TTextHashTable.h"
#include "core/undo/CIncrementalDataBuffer.h"

namespace Orvel::Serialization {

class CIncrementalMemDataObject : public virtual IReadWriteDataStream {
 public:
  CIncrementalMemDataObject(CIncrementalMemDataObject* previous, bool partial);
  ~CIncrementalMemDataObject() override;
  CIncrementalMemDataObject(const CIncrementalMemDataObject&) = delete;
  CIncrementalMemDataObject& operator=(const CIncrementalMemDataObject&) = delete;

  bool IsPartial() const override { return mPartial; }
  bool ReadBool(const char* key, bool& value) const override;
  bool ReadInt(const char* key, int& value) const override;
  bool ReadFloat(const char* key, float& value) const override;
  bool ReadDouble(const char* key, double& value) const override;
  bool ReadString(const char* key, char*& text) const override;
  bool ReadData(const char* key, unsigned char*& bytes, int& size) const override;
  bool ReadObject(const char* key, IDeSerialize& target) const override;
  virtual bool HasValue(const char* key) const;

  bool WriteBool(const char* key, const bool& value) override;
  bool WriteInt(const char* key, const int& value) override;
  bool WriteFloat(const char* key, const float& value) override;
  bool WriteDouble(const char* key, const double& value) override;
  bool WriteString(const char* key, const char* text) override;
  bool WriteData(const char* key, const unsigned char* bytes, int size) override;
  bool WriteObject(const char* key, const ISerialize& source) override;
  virtual void Clear();
  virtual bool RemoveValue(const char* key);

  CIncrementalMemDataObject* GetPrevious() const { return mPrevious; }
  void SetPrevious(CIncrementalMemDataObject* previous);
  // Forgets the previous snapshot here and in every nested snapshot (when that one is destroyed).
  void DetachFromPrevious();
  bool IsUnchanged() const { return mUnchanged; }
  void ResetUnchanged() { mUnchanged = mPrevious != nullptr; }
  int GetCount() const { return mTable.GetCount(); }
  // Writes every value held here again, nested snapshots as objects.
  bool WriteTo(IWriteDataStream& writer) const;
  // The shared value under key, or null.
  const CSharedValue* GetShared(const char* key) const;

  // Fills difference (new, empty) with to's values that differ from from's; false when the two are
  // not neighbours. The difference is partial when it leaves values out.
  static bool BuildDifference(const CIncrementalMemDataObject& from, const CIncrementalMemDataObject& to,
                              CIncrementalMemDataObject& difference);

  // What amending a run of snapshots replaced so far: each replaced value (held) with its replacement (held),
  // so that snapshots which shared a value share its replacement and stay neighbours for BuildDifference.
  class CReplacements {
   public:
    CReplacements() = default;
    CReplacements(const CReplacements&) = delete;
    CReplacements& operator=(const CReplacements&) = delete;
    ~CReplacements();

   private:
    friend class CIncrementalMemDataObject;
    std::unordered_map<CSharedValue*, CSharedValue*> mValues;
  };
  // Puts patch's plain values here wherever the same key path holds a plain value; the nested snapshots on
  // the way become amended copies. Call it on each snapshot of a run in order, with one set of replacements.
  void Amend(const CIncrementalMemDataObject& patch, CReplacements& replacements);

  // present was written with current as its previous snapshot. Wherever present holds another value than
  // current, every snapshot of snapshots (current among them) that holds current's very value under the same
  // key path takes present's value instead; snapshots holding anything else keep it.
  static void TakeOver(const CIncrementalMemDataObject& current, const CIncrementalMemDataObject& present,
                       const std::vector<CIncrementalMemDataObject*>& snapshots);

 private:
  CSharedValue* Find(const char* key) const;
  void Refer(const char* key, CSharedValue* value);
  // Shares the previous snapshot's value under key when equal(it) holds, else stores a new one via set.
  template <class Equal, class Set>
  bool WriteValue(const char* key, Equal equal, Set set);

  CIncrementalMemDataObject* mPrevious;
  TTextHashTable<CSharedValue*> mTable;
  bool mUnchanged;
  bool mPartial;
};

// A state's values taken now and written again later, as the state was (for a step made after it moved on).
class CStateCopy final : public ISerialize {
 public:
  IWriteDataStream& GetWriter() { return mValues; }
  bool Serialize(IWriteDataStream& writer) const override { return mValues.WriteTo(writer); }

 private:
  CIncrementalMemDataObject mValues{nullptr, false};
};

}  // namespace Orvel::Serialization
