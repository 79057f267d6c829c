#pragma once

namespace Orvel::Core {

// Something that recomputes what it shows from what it follows.
class IUpdate {
 public:
  virtual void Update() = 0;
  virtual ~IUpdate() = default;
};

// Rebinding to another object of type T after construction (skins connect widgets once both exist).
template <class T>
class TIConnect {
 public:
  virtual void Connect(T& object) = 0;
  virtual ~TIConnect() = default;
};

}  // namespace Orvel::Core
