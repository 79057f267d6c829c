#pragma once
// One channel of single-precision samples; sample k sits at GetConstSamples()[k * GetStride()].

namespace Orvel::Audio::DSP {

// What a block reads of a stream: GetConstSamples, GetSampleCount and GetStride.
struct CAudioStreamView {
  const float* samples = nullptr;
  int count = 0;
  int stride = 1;
};

class IAudioStream {
 public:
  virtual const float* GetConstSamples() const = 0;
  // May be null for streams that must not be written (silent inputs).
  virtual float* GetSamples() = 0;
  virtual int GetSampleCount() const = 0;
  virtual int GetStride() const = 0;
  // The three read together, in one virtual call rather than three.
  virtual CAudioStreamView GetView() const { return {GetConstSamples(), GetSampleCount(), GetStride()}; }
  virtual ~IAudioStream() = default;
};

}  // namespace Orvel::Audio::DSP
