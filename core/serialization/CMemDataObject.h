#pragma once
// In-memory data object: named, typed values in a hash table, itself serializable so that one
// memory object can be stored inside another.

#include "core/serialization/IDataStream.h"
#include "core/serialization/TTextHashTable.h"

namespace Orvel::Serialization {

class CDataBuffer;

class CMemDataObject : public virtual IReadWriteDataStream, public virtual ISerializable {
 public:
  // Bounds on stored data read back by DeSerialize.
  static constexpr int kMaxItems = 1 << 20;
  static constexpr int kMaxNesting = 256;

  CMemDataObject() = default;
  ~CMemDataObject() override;
  CMemDataObject(const CMemDataObject&) = delete;
  CMemDataObject& operator=(const CMemDataObject&) = delete;

  bool IsPartial() const override;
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
  virtual bool RemoveValue(const char* key);
  virtual void Clear();

  bool Serialize(IWriteDataStream& writer) const override;
  bool DeSerialize(const IReadDataStream& reader) override;

  int GetCount() const { return mTable.GetCount(); }
  // The holder stored under key, or null.
  const CDataBuffer* GetHolder(const char* key) const;

  // Walk in table order: for (auto* e = First(); e; e = Next(e)) e->key, e->value.
  using Entry = TTextHashTable<CDataBuffer*>::Entry;
  const Entry* First() const { return mTable.First(); }
  const Entry* Next(const Entry* entry) const { return mTable.Next(entry); }

 private:
  CDataBuffer* NewHolder(const char* key);

  TTextHashTable<CDataBuffer*> mTable;
};

}  // namespace Orvel::Serialization
