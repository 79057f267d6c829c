#pragma once
// A clipboard holding several payloads at once, each under a type text.
#include "core/attributes/IConstValueIterator.h"
#include "core/clipboard/IConstBuffer.h"

namespace Orvel::System {

class IClipboard {
 public:
  virtual bool Clear() = 0;
  // Adds the bytes under type, or replaces what that type held; the other types stay.
  virtual bool SetData(const void* bytes, int size, const char* type) = 0;
  virtual bool HasType(const char* type) = 0;
  // A new buffer the caller deletes, or null when the type is absent.
  virtual Core::IConstBuffer* GetData(const char* type) = 0;
  // A new iterator over the types present (the caller deletes it), or null; done until First.
  virtual Containers::IConstValueIterator<const char*>* GetTypes() = 0;
  virtual ~IClipboard() = default;
};

}  // namespace Orvel::System
