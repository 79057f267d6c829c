#pragma once

namespace Orvel::Core {

// Read-only bytes handed out to a caller, who deletes the buffer when done.
class IConstBuffer {
 public:
  // Null when there are no bytes.
  virtual const unsigned char* GetData() const = 0;
  virtual int GetSize() const = 0;
  virtual ~IConstBuffer() = default;
};

}  // namespace Orvel::Core
