#pragma once
// Stream vectors over streams held elsewhere: an array of CAudioStream (the host's channels of a
// block) and a single stream shown as a vector of one (one channel of a stereo filter).
#include "dsp/streams/CAudioStream.h"
#include "dsp/streams/IAudioStreams.h"

namespace Orvel::Audio::DSP {

class CAudioStreams : public IAudioStreams {
 public:
  // A null array gives count 0; with owns the array (allocated with new[]) is freed with the vector.
  CAudioStreams(int count, CAudioStream* streams, bool owns)
      : mStreams(streams), mOwns(owns), mCount(streams && count > 0 ? count : 0) {}
  CAudioStreams(const CAudioStreams&) = delete;
  CAudioStreams& operator=(const CAudioStreams&) = delete;
  ~CAudioStreams() override {
    if (mOwns) delete[] mStreams;
  }

  int GetCount() const override { return mCount; }
  const IAudioStream& Get(int index) const override { return mStreams[index]; }
  IAudioStream& Get(int index) override { return mStreams[index]; }

 private:
  CAudioStream* mStreams;
  bool mOwns;
  int mCount;
};

class CAudioStreamToStreams : public IAudioStreams {
 public:
  // Count 1, or 0 without a stream; with owns the stream is deleted with the vector.
  explicit CAudioStreamToStreams(IAudioStream* stream = nullptr, bool owns = false)
      : mStream(stream), mOwns(owns), mCount(stream ? 1 : 0) {}
  CAudioStreamToStreams(const CAudioStreamToStreams&) = delete;
  CAudioStreamToStreams& operator=(const CAudioStreamToStreams&) = delete;
  ~CAudioStreamToStreams() override {
    if (mOwns) delete mStream;
  }

  int GetCount() const override { return mCount; }
  // Every index gives the one stream.
  const IAudioStream& Get(int) const override { return *mStream; }
  IAudioStream& Get(int) override { return *mStream; }

 private:
  IAudioStream* mStream;
  bool mOwns;
  int mCount;
};

}  // namespace Orvel::Audio::DSP
