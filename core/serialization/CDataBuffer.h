/*
 * Declares a holder that owns a value of one kind at a time, either as bytes or as a nested memory
 * object. A setter or DeSerialize decides the kind, and the getters and IsEqual overloads then
 * answer for that kind alone. Values given out as text or data are copies that the caller frees
 * with delete[].
 */
#pragma once
// One typed value of a memory data object; also saved on its own as "type" + "value".

#include <cstdint>

#include "core/serialization/IDataHolder.h"
#include "core/serialization/ValueKind.h"

namespace Orvel::Serialization {

class CMemDataObject;

class CDataBuffer : public virtual IDataHolder, public virtual ITypeSerializable {
 public:
  static constexpr const char* ClassId = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
  // Registered with its own identifier as interface identifier too.
  static constexpr const char* InterfaceId = ClassId;

  explicit CDataBuffer(int size = 0);
  ~CDataBuffer() override;
  // Two holders with the same raw pointers would delete them twice, so copying is ruled out.
  CDataBuffer(const CDataBuffer&) = delete;
  CDataBuffer& operator=(const CDataBuffer&) = delete;

  bool GetBool(bool& value) const override;
  bool GetInt(int& value) const override;
  bool GetFloat(float& value) const override;
  bool GetDouble(double& value) const override;
  bool GetString(char*& text) const override;
  bool GetData(unsigned char*& bytes, int& size) const override;
  bool GetObject(IDeSerialize& target) const override;

  bool SetBool(const bool& value) override;
  bool SetInt(const int& value) override;
  bool SetFloat(const float& value) override;
  bool SetDouble(const double& value) override;
  bool SetString(const char* text) override;
  bool SetData(const unsigned char* bytes, int size) override;
  bool SetObject(const ISerialize& source) override;

  // False when the kinds differ, without conversion: a stored int 1 does not equal 1.0f.
  virtual bool IsEqual(bool value) const;
  virtual bool IsEqual(int value) const;
  virtual bool IsEqual(float value) const;
  virtual bool IsEqual(double value) const;
  virtual bool IsEqual(const char* text) const;
  virtual bool IsEqual(const unsigned char* bytes, int size) const;

  bool Serialize(IWriteDataStream& writer) const override;
  bool DeSerialize(const IReadDataStream& reader) override;
  const char* GetClassId() const override;

  int GetKind() const { return mKind; }

 private:
  void Free();
  bool SetBytes(int kind, const void* bytes, std::uint64_t size);
  template <class T>
  bool GetScalar(int kind, T& value) const;
  template <class T>
  bool IsEqualScalar(int kind, T value) const;

  std::uint64_t mSize = 0;  // for kind object: non-zero when a nested object is present
  int mKind = kValueNone;
  // Owned new[] block; null for a null text, an empty data block and for kind object.
  unsigned char* mBytes = nullptr;
  // Owned; set only while the kind is object.
  CMemDataObject* mObject = nullptr;
};

}  // namespace Orvel::Serialization
