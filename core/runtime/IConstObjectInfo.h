#pragma once
// The name-and-description record at the base of the data model's and the DSP's info records.

#include "core/events/IEventProvider.h"

namespace Orvel::DataModel {

class IConstObjectInfo {
 public:
  virtual const char* GetName() const = 0;
  virtual const char* GetDescription() const = 0;
  // Watchers of a read-only record subscribe here too, hence the const access.
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual ~IConstObjectInfo() = default;
};

class IObjectInfo : public virtual IConstObjectInfo {
 public:
  virtual void SetName(const char* name) = 0;
  virtual void SetDescription(const char* description) = 0;
};

}  // namespace Orvel::DataModel
