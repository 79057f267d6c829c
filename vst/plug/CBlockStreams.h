#pragma once
// The host's channels of one block as a stream vector: a fixed set of wrappers, re-pointed every block, of which
// the first `count` are shown. The wrappers of a stereo host live inside the object, which the plug-in holds
// itself, so a block does not reach for them on pages of their own.
#include <memory>

#include "dsp/streams/CAudioStream.h"
#include "dsp/streams/IAudioStreams.h"

namespace OrvelExt::VSTPlugin {

class CBlockStreams : public Orvel::Audio::DSP::IAudioStreams {
 public:
  CBlockStreams() = default;
  explicit CBlockStreams(int capacity) { SetCapacity(capacity); }
  CBlockStreams(const CBlockStreams&) = delete;
  CBlockStreams& operator=(const CBlockStreams&) = delete;

  // Fresh wrappers for up to capacity channels, none shown; allocates beyond kInline, so never on the audio thread.
  void SetCapacity(int capacity) {
    mCapacity = capacity > 0 ? capacity : 0;
    mCount = 0;
    for (Orvel::Audio::DSP::CAudioStream& stream : mInline) stream.Set(nullptr, 0);
    mMore = mCapacity > kInline ? std::make_unique<Orvel::Audio::DSP::CAudioStream[]>(static_cast<size_t>(mCapacity))
                                : nullptr;
    mStreams = mMore ? mMore.get() : mInline;
  }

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
  static constexpr int kInline = 2;
  int mCapacity = 0;
  int mCount = 0;
  Orvel::Audio::DSP::CAudioStream* mStreams = mInline;
  Orvel::Audio::DSP::CAudioStream mInline[kInline];
  std::unique_ptr<Orvel::Audio::DSP::CAudioStream[]> mMore;
};

}  // namespace OrvelExt::VSTPlugin
