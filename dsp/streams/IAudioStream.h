#pragma once
// One channel of single-precision samples; sample k sits at GetConstSamples()[k * GetStride()].

namespace Orvel::Audio::DSP {

class IAudioStream {
 public:
  virtual const float* GetConstSamples() const = 0;
  // May be null for streams that must not be written (silent inputs).
  virtual float* GetSamples() = 0;
  virtual int GetSampleCount() const = 0;
  virtual int GetStride() const = 0;
  virtual ~IAudioStream() = default;
};

}  // namespace Orvel::Audio::DSP
