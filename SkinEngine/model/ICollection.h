#pragma once
// Collections of skin items whose count can change at run time.
#include "core/containers/IVector.h"
#include "core/events/IEventProvider.h"
#include "core/events/TArgEventProvider.h"
#include "datamodel/links/IDisconnectAndPause.h"

namespace Orvel::DataModel {

class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect {
 public:
  // Fired with the new count before the items change.
  virtual Core::TIArgEventProvider<int>& GetCountChangedEvent() = 0;
  // Fired after the items changed.
  virtual Core::IEventProvider& GetItemsChangedEvent() = 0;
};

// A collection whose count its users may set.
class ICollection : public virtual IConstCollection, public virtual Containers::ICount {};

}  // namespace Orvel::DataModel
