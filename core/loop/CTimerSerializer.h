#pragma once
#include "core/commands/ICommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/IEnable.h"
#include "core/loop/ITimerProvider.h"

#include <list>

namespace Orvel::System {

// Multiplexes any number of periodic targets onto one timer of an underlying provider. Every period is rounded
// up to a multiple of 10 ms (at least 10 ms); the base timer runs at the greatest common divisor of them.
// Not locked: all calls and ticks belong to the underlying provider's thread.
class CTimerSerializer : public virtual Core::ICommand, public virtual ITimerProvider, public virtual Core::IEnable {
 public:
  explicit CTimerSerializer(ITimerProvider* provider);
  // Does not unregister: the owner removes every timer or disables the serializer first.
  ~CTimerSerializer() override = default;
  CTimerSerializer(const CTimerSerializer&) = delete;
  CTimerSerializer& operator=(const CTimerSerializer&) = delete;

  // The base tick.
  void Execute() override;

  // Adds an entry; the same target added twice runs twice per period.
  void AddTimer(int milliseconds, Core::ICommand* target) override;
  // Removes one entry of the target per call.
  void RemoveTimer(Core::ICommand* target, bool deleteTarget) override;

  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnabledChanged; }

  // Moves the base timer to another provider; ends enabled.
  void SetTimerProvider(ITimerProvider* provider);
  void ResetCounters();

  // -1 while there is no entry.
  int GetBasePeriod() const { return mBase; }
  static int RoundPeriod(int milliseconds);

 private:
  struct Entry {
    Core::ICommand* target;
    int elapsed;
    int period;
  };

  void UpdateBase(int base);

  std::list<Entry> mEntries;
  std::list<Entry>::iterator mCursor;
  int mBase = -1;
  ITimerProvider* mProvider;
  bool mEnabled = true;
  Core::CEventProvider mEnabledChanged;
};

}  // namespace Orvel::System
