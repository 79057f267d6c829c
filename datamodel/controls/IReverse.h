#pragma once
#include "core/events/IEventProvider.h"

namespace Orvel::DataModel {

// Switches a mapping to run from the maximum to the minimum.
class IReverse {
 public:
  virtual void SetReverse(bool reverse) = 0;
  virtual bool IsReverse() const = 0;
  virtual Core::IEventProvider& GetReverseChangedEvent() const = 0;
  virtual ~IReverse() = default;
};

}  // namespace Orvel::DataModel
