#pragma once

#include "core/events/CEventProvider.h"
#include "core/runtime/IConstObjectInfo.h"
#include "core/string/CCharString.h"

namespace Orvel::DataModel {

// A name and a description ("" when empty) with a change event notified after every change.
class CObjectInfo : public virtual IObjectInfo {
 public:
  explicit CObjectInfo(const char* name = nullptr, const char* description = nullptr);
  // Copies both texts without notifying; the copy starts without listeners.
  CObjectInfo(const CObjectInfo& other);
  explicit CObjectInfo(const IConstObjectInfo& other);
  CObjectInfo& operator=(const CObjectInfo& other) { return Assign(other); }
  ~CObjectInfo() override = default;

  const char* GetName() const override { return mName.GetText(); }
  const char* GetDescription() const override { return mDescription.GetText(); }
  Core::IEventProvider& GetChangedEvent() const override { return mChangedEvent; }
  // Each notifies once, also when the text is unchanged.
  void SetName(const char* name) override;
  void SetDescription(const char* description) override;
  // Takes both texts, then notifies once.
  virtual void CopyFrom(const IConstObjectInfo& other);
  virtual CObjectInfo& Assign(const CObjectInfo& other);

 protected:
  // Takes both texts without notifying, for derived records that notify once for a larger copy.
  void CopyTexts(const IConstObjectInfo& other);
  void NotifyChanged() { mChangedEvent.Notify(); }

 private:
  mutable Core::CEventProvider mChangedEvent;
  Core::CCharString mName;
  Core::CCharString mDescription;
};

}  // namespace Orvel::DataModel
