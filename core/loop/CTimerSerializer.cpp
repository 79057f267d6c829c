/*
 * Runs many periodic targets from one timer whose period, mBase, divides all of theirs. Adding or
 * removing an entry recomputes mBase, and UpdateBase registers again with the provider when it
 * changed. A base tick adds mBase to the counters and runs the targets whose period is reached.
 */
#include "core/loop/CTimerSerializer.h"

#include <numeric>

namespace Orvel::System {

CTimerSerializer::CTimerSerializer(ITimerProvider* provider) : mCursor(mEntries.end()), mProvider(provider) {}

int CTimerSerializer::RoundPeriod(int milliseconds) {
  if (milliseconds <= 9) return 10;
  // Rounds up: 11 gives 20 / 10 * 10 = 20, and 20 stays 20. The wider type keeps the + 9 from
  // overflowing.
  const long long rounded = (static_cast<long long>(milliseconds) + 9) / 10 * 10;
  return rounded > 2147483640LL ? 2147483640 : static_cast<int>(rounded);
}

void CTimerSerializer::Execute() {
  // The cursor moves before a target runs, so targets may remove themselves or others during the walk.
  mCursor = mEntries.begin();
  while (mCursor != mEntries.end()) {
    Entry& entry = *mCursor;
    ++mCursor;
    entry.elapsed += mBase > 0 ? mBase : 0;
    if (entry.elapsed >= entry.period) {
      // Reset before the call, because the target may remove itself and so erase this entry.
      entry.elapsed = 0;
      entry.target->Execute();
    }
  }
}

void CTimerSerializer::AddTimer(int milliseconds, Core::ICommand* target) {
  if (!target) return;
  const int period = RoundPeriod(milliseconds);
  mEntries.push_back(Entry{target, 0, period});
  // With base 20, a new period of 30 lowers the base to 10.
  int base = mBase == -1 ? period : std::gcd(mBase, period);
  if (base == 0) base = 10;
  UpdateBase(base);
}

void CTimerSerializer::RemoveTimer(Core::ICommand* target, bool deleteTarget) {
  if (!target) return;
  for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
    if (it->target != target) continue;
    // Steps a walk in progress past the node about to be erased.
    if (it == mCursor) ++mCursor;
    mEntries.erase(it);
    break;
  }
  if (deleteTarget) delete target;
  if (mEntries.empty()) {
    if (mProvider) mProvider->RemoveTimer(this, false);
    // With mEnabled left as it is, -1 makes the next AddTimer see a changed base and register
    // again.
    mBase = -1;
    return;
  }
  int base = 0;
  for (const Entry& entry : mEntries) base = std::gcd(base, entry.period);
  if (base < 10) base = 10;
  UpdateBase(base);
}

void CTimerSerializer::UpdateBase(int base) {
  if (base == mBase) return;
  mBase = base;
  if (mEnabled) {
    SetEnabled(false);
    SetEnabled(true);
  }
}

void CTimerSerializer::SetEnabled(bool enabled) {
  if (enabled == mEnabled) return;
  mEnabled = enabled;
  if (mProvider) {
    if (mEnabled && mBase != -1)
      mProvider->AddTimer(mBase, this);
    else
      mProvider->RemoveTimer(this, false);
  }
  mEnabledChanged.Notify();
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* provider) {
  SetEnabled(false);
  mProvider = provider;
  SetEnabled(true);
}

void CTimerSerializer::ResetCounters() {
  for (Entry& entry : mEntries) entry.elapsed = 0;
}

}  // namespace Orvel::System
