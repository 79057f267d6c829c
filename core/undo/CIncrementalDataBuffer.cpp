/*
 * Stores one snapshot value either as a plain value or as a nested snapshot; a non-null mObject
 * decides which one counts. Each plain setter drops the nested snapshot before it writes, because
 * GetKind and IsEqual look at mObject first and would otherwise miss the new value. Object values
 * are built by SetObject and installed by AdoptObject.
 */
#include "core/undo/CIncrementalDataBuffer.h"

#include "core/undo/CIncrementalMemDataObject.h"

namespace Orvel::Serialization {

CIncrementalDataBuffer::CIncrementalDataBuffer() = default;
CIncrementalDataBuffer::~CIncrementalDataBuffer() = default;

int CIncrementalDataBuffer::GetKind() const {
  return mObject ? kValueObject : mValue.GetKind();
}

bool CIncrementalDataBuffer::GetObject(IDeSerialize& target) const {
  return mObject && target.DeSerialize(*mObject);
}

bool CIncrementalDataBuffer::SetBool(const bool& v) {
  mObject.reset();
  return mValue.SetBool(v);
}
bool CIncrementalDataBuffer::SetInt(const int& v) {
  mObject.reset();
  return mValue.SetInt(v);
}
bool CIncrementalDataBuffer::SetFloat(const float& v) {
  mObject.reset();
  return mValue.SetFloat(v);
}
bool CIncrementalDataBuffer::SetDouble(const double& v) {
  mObject.reset();
  return mValue.SetDouble(v);
}
bool CIncrementalDataBuffer::SetString(const char* text) {
  mObject.reset();
  return mValue.SetString(text);
}
bool CIncrementalDataBuffer::SetData(const unsigned char* bytes, int size) {
  mObject.reset();
  return mValue.SetData(bytes, size);
}

// The new nested snapshot keeps a raw pointer to the one in previous, which must therefore stay
// alive or be detached. Without a nested previous, unchanged comes out false, even for a source
// that writes nothing.
bool CIncrementalDataBuffer::SetObject(const ISerialize& source, const CIncrementalDataBuffer* previous,
                                       bool& unchanged) {
  CIncrementalMemDataObject* before = previous ? previous->GetNested() : nullptr;
  AdoptObject(std::make_unique<CIncrementalMemDataObject>(before, false));
  const bool written = source.Serialize(*mObject);
  unchanged = mObject->IsUnchanged();
  return written;
}

void CIncrementalDataBuffer::AdoptObject(std::unique_ptr<CIncrementalMemDataObject> object) {
  mValue.SetData(nullptr, 0);  // drop any plain value
  mObject = std::move(object);
}

}  // namespace Orvel::Serialization
