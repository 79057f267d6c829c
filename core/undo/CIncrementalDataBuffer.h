#pragma once
// One value of an undo snapshot. Plain values are held as in a memory data object; an object value is
// a nested snapshot, so unchanged parts of nested objects are shared too.
#include <memory>

#include "core/serialization/CDataBuffer.h"

namespace Orvel::Serialization {

class CIncrementalMemDataObject;

class CIncrementalDataBuffer {
 public:
  CIncrementalDataBuffer();
  ~CIncrementalDataBuffer();
  CIncrementalDataBuffer(const CIncrementalDataBuffer&) = delete;
  CIncrementalDataBuffer& operator=(const CIncrementalDataBuffer&) = delete;

  int GetKind() const;
  bool GetBool(bool& v) const { return mValue.GetBool(v); }
  bool GetInt(int& v) const { return mValue.GetInt(v); }
  bool GetFloat(float& v) const { return mValue.GetFloat(v); }
  bool GetDouble(double& v) const { return mValue.GetDouble(v); }
  bool GetString(char*& text) const { return mValue.GetString(text); }
  bool GetData(unsigned char*& bytes, int& size) const { return mValue.GetData(bytes, size); }
  bool GetObject(IDeSerialize& target) const;

  bool SetBool(const bool& v);
  bool SetInt(const int& v);
  bool SetFloat(const float& v);
  bool SetDouble(const double& v);
  bool SetString(const char* text);
  bool SetData(const unsigned char* bytes, int size);
  // Serializes source into a new nested snapshot compared against previous's nested snapshot.
  bool SetObject(const ISerialize& source, const CIncrementalDataBuffer* previous, bool& unchanged);
  // Adopts a nested snapshot (a nested difference).
  void AdoptObject(std::unique_ptr<CIncrementalMemDataObject> object);

  template <class T>
  bool IsEqual(const T& value) const {
    return !mObject && mValue.IsEqual(value);
  }
  bool IsEqual(const unsigned char* bytes, int size) const { return !mObject && mValue.IsEqual(bytes, size); }

  CIncrementalMemDataObject* GetNested() const { return mObject.get(); }

 private:
  CDataBuffer mValue;
  std::unique_ptr<CIncrementalMemDataObject> mObject;
};

// A value shared by every snapshot (and difference) that holds that very value.
class CSharedValue {
 public:
  CIncrementalDataBuffer buffer;
  void AddRef() { ++mRefs; }
  void Release() {
    if (--mRefs == 0) delete this;
  }
  int GetRefCount() const { return mRefs; }

 private:
  int mRefs = 1;
};

}  // namespace Orvel::Serialization
