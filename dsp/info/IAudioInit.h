#pragma once
// Values that depend on the audio configuration (a hosted processor, a sample-rate dependent
// table) answer these interfaces through their interface lookup.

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
  static constexpr const char* InterfaceId = "{8A9E5CCD-CA2F-4624-9AB6-BFC70768FEBE}";

  virtual void Init(AudioInitInfo info) = 0;
  virtual ~IAudioInit() = default;
};

class ISampleRateProperty {
 public:
  static constexpr const char* InterfaceId = "{574C8AD2-6323-4f69-8F26-2E156B5F914C}";

  virtual double GetSampleRate() const = 0;
  virtual void SetSampleRate(double sampleRate) = 0;
  virtual ~ISampleRateProperty() = default;
};

}  // namespace Orvel::Audio::DSP
