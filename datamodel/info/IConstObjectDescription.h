#pragma once
// The description every data-model object carries: a name, a longer description and the event fired when
// either (or anything a derived description adds) changes. The data model's own until the framework core's
// object information is available to it.
#include "core/events/IEventProvider.h"

namespace Orvel::DataModel {

class IConstObjectDescription {
public:
  virtual const char* GetName() const = 0;
  virtual const char* GetDescription() const = 0;
  // Watchers of a read-only description subscribe here too, hence the const access.
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual ~IConstObjectDescription() = default;
};

class IObjectDescription : public virtual IConstObjectDescription {
public:
  virtual void SetName(const char* name) = 0;
  virtual void SetDescription(const char* description) = 0;
};

}  // namespace Orvel::DataModel
