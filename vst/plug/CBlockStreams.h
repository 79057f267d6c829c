#pragma once
// The host's channels of one block as a stream vector: a fixed set of wrappers, re-pointed every block, of which
// the first `count` are shown.
#include <memory>

#include "dsp/streams/CAudioStream.h"
#include "dsp/streams/IAudioStreams.h"

namespace OrvelExt::VSTPlugin {

class CBlockStreams : public Orvel::Audio::DSP::IAudioStreams {
 public:
  explicit CBlockStreams(int capacity)
      : mCapacity(capacity > 0 ? capacity : 0),
        mStreams(mCapacity > 0 ? std::make_unique<Orvel::Audio::DSP::CAudioStream[]>(static_cast<size_t>(mCapacity))
                               : nullptr) {}

  int GetCapacity() const { return mCapacity; }
  int GetCount() const override { return mCount; }
  const Orvel::Audio::DSP::IAudioStream& Get(int index) const override { return mStreams[index]; }
  Orvel::Audio::DSP::IAudioStream& Get(int index) override { return mStreams[index]; }

  // Shows up to count host buffers of n samples each: never more than the capacity, and no channel from the
  // first missing buffer on (a filter is never handed a stream without samples).
  void Wrap(float** buffers, int count, int n) {
    if (count > mCapacity) count = mCapacity;
    int shown = 0;
    while (buffers && shown < count && buffers[shown]) {
      mStreams[shown].Set(buffers[shown], n);
      ++shown;
    }
    mCount = shown;
  }

 private:
  int mCapacity;
  std::unique_ptr<Orvel::Audio::DSP::CAudioStream[]> mStreams;
  int mCount = 0;
};

}  // namespace OrvelExt::VSTPlugin
