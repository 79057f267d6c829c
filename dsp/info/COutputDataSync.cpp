/*
 * Turns a refresh rate into a number of samples to wait, and joins two filters' pacing into one.
 * The mux asks both filters for their pacing object on each call, so either may be null.
 */
#include "dsp/info/COutputDataSync.h"

#include <algorithm>
#include <cmath>

namespace Orvel::Audio::DSP {

void COutputDataSync::UpdateTarget() {
  // Rates from settings and hosts: anything but a positive, finite period means "every block".
  const double period = mRefreshRate != 0 ? mSampleRate / mRefreshRate : 0;
  // Truncates to whole samples: 44100 / 32 = 1378.125 becomes 1378. The cap comes before the cast
  // because converting a double beyond the integer's range is undefined.
  mTarget = std::isfinite(period) && period > 0 ? static_cast<long long>(std::min(period, 1e15)) : 0;
}

void COutputDataSync::SetRefreshRate(double rate) {
  mRefreshRate = rate;
  // The counter is kept, so a shorter period may already be due.
  UpdateTarget();
}

void COutputDataSync::SetSampleRate(double sampleRate) {
  mSampleRate = sampleRate;
  UpdateTarget();
  mCounter = mTarget;
}

bool COutputDataSyncMux::IsReady() {
  IOutputDataSync* a = mFirst.GetOutputDataSync();
  IOutputDataSync* b = mSecond.GetOutputDataSync();
  // The second filter is not asked when the first is ready.
  return (a && a->IsReady()) || (b && b->IsReady());
}

void COutputDataSyncMux::Reset() {
  if (IOutputDataSync* a = mFirst.GetOutputDataSync()) a->Reset();
  if (IOutputDataSync* b = mSecond.GetOutputDataSync()) b->Reset();
}

void COutputDataSyncMux::SetRefreshRate(double rate) {
  if (IOutputDataSync* a = mFirst.GetOutputDataSync()) a->SetRefreshRate(rate);
  if (IOutputDataSync* b = mSecond.GetOutputDataSync()) b->SetRefreshRate(rate);
}

// The faster rate wins, since either filter can make the pair due; 0 when neither paces.
double COutputDataSyncMux::GetRefreshRate() {
  double rate = 0;
  if (IOutputDataSync* a = mFirst.GetOutputDataSync()) rate = std::max(rate, a->GetRefreshRate());
  if (IOutputDataSync* b = mSecond.GetOutputDataSync()) rate = std::max(rate, b->GetRefreshRate());
  return rate;
}

IOutputDataSync* COutputDataSyncMux::GetOutputDataSync() {
  return mFirst.GetOutputDataSync() || mSecond.GetOutputDataSync() ? this : nullptr;
}

}  // namespace Orvel::Audio::DSP
