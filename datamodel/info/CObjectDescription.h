#pragma once
#include <string>

#include "core/events/CEventProvider.h"
#include "datamodel/info/IConstObjectDescription.h"

namespace Orvel::DataModel {

// A name and a description ("" when empty) with a change event, notified after every change.
class CObjectDescription : public virtual IObjectDescription {
public:
  explicit CObjectDescription(const char* name = nullptr, const char* description = nullptr);
  // Copies both texts; the copy starts without listeners.
  CObjectDescription(const CObjectDescription& other);
  CObjectDescription& operator=(const CObjectDescription& other) { return Assign(other); }

  const char* GetName() const override { return mName.c_str(); }
  const char* GetDescription() const override { return mDescription.c_str(); }
  Core::IEventProvider& GetChangedEvent() const override { return mChangedEvent; }
  // Each notifies once, also when the text is unchanged.
  void SetName(const char* name) override;
  void SetDescription(const char* description) override;
  // Takes both texts, then notifies once.
  virtual void CopyFrom(const IConstObjectDescription& other);
  virtual CObjectDescription& Assign(const CObjectDescription& other);

protected:
  // Takes both texts without notifying, for derived descriptions that notify once for a larger copy.
  void CopyTexts(const IConstObjectDescription& other);
  void NotifyChanged() { mChangedEvent.Notify(); }

private:
  mutable Core::CEventProvider mChangedEvent;
  std::string mName;
  std::string mDescription;
};

}  // namespace Orvel::DataModel
