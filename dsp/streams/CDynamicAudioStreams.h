#pragma once
// A growable set of owned channels. Lowering the count keeps the channels behind it with their
// buffers, so a later, wider block finds them already allocated.
#include "dsp/streams/CDynamicAudioStream.h"
#include "dsp/streams/IAudioStreams.h"

namespace Orvel::Audio::DSP {

class CDynamicAudioStreams : public IAudioStreams {
 public:
  CDynamicAudioStreams() = default;
  CDynamicAudioStreams(const CDynamicAudioStreams&) = delete;
  CDynamicAudioStreams& operator=(const CDynamicAudioStreams&) = delete;
  ~CDynamicAudioStreams() override;

  // False (count unchanged) when the memory could not be had.
  bool SetCount(int count);
  // Sets the count and gives each of those channels n samples, growing buffers but never shrinking.
  bool SetSize(int count, int samples);

  int GetCount() const override { return mCount; }
  const IAudioStream& Get(int index) const override { return *mStreams[index]; }
  IAudioStream& Get(int index) override { return *mStreams[index]; }
  CDynamicAudioStream& GetStream(int index) { return *mStreams[index]; }

 private:
  CDynamicAudioStream** mStreams = nullptr;
  int mCount = 0;
  int mCapacity = 0;
};

}  // namespace Orvel::Audio::DSP
