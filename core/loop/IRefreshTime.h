#pragma once

namespace Orvel::Core {

// The period, in milliseconds, of a timer-driven object.
class IRefreshTime {
 public:
  virtual void SetRefreshTime(int milliseconds) = 0;
  virtual int GetRefreshTime() const = 0;
  virtual ~IRefreshTime() = default;
};

}  // namespace Orvel::Core
