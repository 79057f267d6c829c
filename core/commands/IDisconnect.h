#pragma once

namespace Orvel::Core {

// Something that follows other objects and can be cut loose from all of them for good.
class IDisconnect {
 public:
  // Detaches from every source and listener; calling it again does nothing.
  virtual void Disconnect() = 0;
  virtual ~IDisconnect() = default;
};

}  // namespace Orvel::Core
