#pragma once
// Paces the publishing of a filter's outputs (meters, curves) to a refresh rate counted in audio samples.
#include "dsp/filter/IFilter.h"

namespace Orvel::Audio::DSP {

class IOutputDataSync {
 public:
  virtual bool IsReady() = 0;
  virtual void Reset() = 0;
  // Refreshes per second.
  virtual void SetRefreshRate(double rate) = 0;
  virtual double GetRefreshRate() = 0;
  virtual ~IOutputDataSync() = default;
};

class COutputDataSync : public IOutputDataSync {
 public:
  void AddSamples(int count) { mCounter += count; }
  // Due once a refresh period of samples has passed (always, at a rate of 0).
  bool IsReady() override { return mCounter >= mTarget; }
  void Reset() override { mCounter = 0; }
  void SetRefreshRate(double rate) override;
  double GetRefreshRate() override { return mRefreshRate; }
  // Makes the next IsReady true.
  void SetSampleRate(double sampleRate);

 private:
  void UpdateTarget();

  long long mCounter = 0;
  long long mTarget = 0;
  double mRefreshRate = 0;
  double mSampleRate = 0;
};

// The pacing of two filters run side by side: due when either is.
class COutputDataSyncMux : public IOutputDataSync {
 public:
  COutputDataSyncMux(IFilter& first, IFilter& second) : mFirst(first), mSecond(second) {}
  bool IsReady() override;
  void Reset() override;
  void SetRefreshRate(double rate) override;
  double GetRefreshRate() override;
  // This mux when either filter paces its outputs, else null.
  IOutputDataSync* GetOutputDataSync();

 private:
  IFilter& mFirst;
  IFilter& mSecond;
};

}  // namespace Orvel::Audio::DSP
