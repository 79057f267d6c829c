#pragma once
// Values that depend on the audio configuration (a hosted processor, a sample-rate dependent
// table) answer these interfaces through their interface lookup.
#include "dsp/info/LibraryIdentifiers.h"

namespace Orvel::Audio::DSP {

// The audio configuration a value is prepared for.
struct AudioInitInfo {
  double sampleRate = 0.0;
  int maxBlockSize = 0;
  int inputsCount = 0;
  int outputsCount = 0;
};

class IAudioInit {
 public:
  static constexpr const char* InterfaceId = Plugin::Identifiers::kAudioInit;

  virtual void Init(AudioInitInfo info) = 0;
  virtual ~IAudioInit() = default;
};

class ISampleRateProperty {
 public:
  static constexpr const char* InterfaceId = Plugin::Identifiers::kSampleRateProperty;

  virtual double GetSampleRate() const = 0;
  virtual void SetSampleRate(double sampleRate) = 0;
  virtual ~ISampleRateProperty() = default;
};

}  // namespace Orvel::Audio::DSP
