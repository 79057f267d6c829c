#pragma once
// Objects on a clipboard as typed XML entries, found again by kind and interface identifier.
#include "core/serialization/ISerializable.h"

namespace Orvel::Serialization {

class IObjectClipboard {
 public:
  virtual bool Clear() = 0;
  // The subtype (null: the object's class identifier) and the kind name the entry's type.
  virtual bool CopyObject(const ITypeSerializable& object, const char* subtype, const char* kind) = 0;
  virtual bool Copy(const ISerialize& object, const char* subtype, const char* kind) = 0;
  // A null interface identifier or kind matches any.
  virtual bool HasData(const char* interfaceId, const char* kind) = 0;
  virtual bool CanPaste(const char* interfaceId, const char* kind) = 0;
  virtual bool PasteInto(IDeSerialize& target, const char* interfaceId, const char* kind) = 0;
  // A new object of the copied class (its content not read), owned by the caller; or null.
  virtual void* PasteNew(const char* interfaceId, const char* kind) = 0;
  virtual ~IObjectClipboard() = default;
};

}  // namespace Orvel::Serialization
