#include "dsp/streams/CAudioStreams.h"

namespace Orvel::Audio::DSP {

CAudioStreams::CAudioStreams(int count, CAudioStream* streams, bool owns)
    : mStreams(streams), mOwns(owns), mCount(streams && count > 0 ? count : 0) {}

CAudioStreams::~CAudioStreams() {
  if (mOwns) delete[] mStreams;
}

CAudioStreamToStreams::CAudioStreamToStreams(IAudioStream* stream, bool owns)
    : mStream(stream), mOwns(owns), mCount(stream ? 1 : 0) {}

CAudioStreamToStreams::~CAudioStreamToStreams() {
  if (mOwns) delete mStream;
}

void CAudioStreamToStreams::SetStream(IAudioStream* stream) {
  if (mOwns && stream != mStream) delete mStream;
  mStream = stream;
  mOwns = false;
  mCount = stream ? 1 : 0;
}

}  // namespace Orvel::Audio::DSP
