/*
 * Swaps the stream of a one-channel vector, deleting an owned predecessor unless it is set again.
 */
#include "dsp/streams/CAudioStreams.h"

namespace Orvel::Audio::DSP {

void CAudioStreamToStreams::SetStream(IAudioStream* stream) {
  if (mOwns && stream != mStream) delete mStream;
  mStream = stream;
  mOwns = false;
  mCount = stream ? 1 : 0;
}

}  // namespace Orvel::Audio::DSP
