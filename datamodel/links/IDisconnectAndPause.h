#pragma once
// The control interface of everything that follows other objects (links, connections, multiple links): cut loose
// from every source and listener, and suspend without cutting loose.

namespace Orvel::Core {

class IDisconnect {
 public:
  // Detaches from every source and listener; the object can be connected again afterwards.
  virtual void Disconnect() = 0;
  virtual ~IDisconnect() = default;
};

}  // namespace Orvel::Core

namespace Orvel::DataModel {

class IDisconnectAndPause : public virtual Core::IDisconnect {
 public:
  // true ignores the sources until resumed; resuming brings the destination up to date.
  virtual void Pause(bool pause) = 0;
};

}  // namespace Orvel::DataModel
