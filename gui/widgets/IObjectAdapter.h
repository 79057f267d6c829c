#pragma once
// A framework object wrapped around a native object it did not make (a foreign view).

namespace Orvel::GUI {

class IObjectAdapter {
 public:
  // Lets go of the native object: closes the adapter and forgets the object.
  virtual void Detach() = 0;
  virtual ~IObjectAdapter() = default;
};

}  // namespace Orvel::GUI
