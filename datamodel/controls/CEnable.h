#pragma once
#include "core/events/CEventProvider.h"
#include "core/loop/IEnable.h"

namespace Orvel::Core {

// An enabled flag that announces its changes. Starts enabled.
class CEnable : public virtual IEnable {
 public:
  CEnable() = default;
  CEnable(const CEnable&) = delete;
  CEnable& operator=(const CEnable&) = delete;

  bool IsEnabled() const override { return mEnabled; }
  IEventProvider* GetEnableChangedEvent() override { return &mChangedEvent; }
  // Notifies only when the flag changes.
  void SetEnabled(bool enabled) override {
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    mChangedEvent.Notify();
  }

 private:
  bool mEnabled = true;
  CEventProvider mChangedEvent;
};

}  // namespace Orvel::Core
