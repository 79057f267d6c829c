#pragma once
// Whole-channel operations used by the bypass manager, the filters' silent path and the adapters.
// Counts are the number of samples to treat; each channel is addressed with its own stride.
#include "dsp/streams/IAudioStreams.h"

namespace Orvel::Audio::DSP {

// Copies count samples; a null source writes zeros, a null destination or the same samples do nothing.
void CopyAudioStream(const IAudioStream& source, IAudioStream& destination, int count);
// Adds the source into the destination; nothing when either side has no samples.
void AddAudioStream(const IAudioStream& source, IAudioStream& destination, int count);

// Over the smaller of the two channel counts.
void CopyAudioStreams(const IAudioStreams& source, IAudioStreams& destination, int count);
void AddAudioStreams(const IAudioStreams& source, IAudioStreams& destination, int count);
// Zeros every channel over its own sample count; read-only channels are left alone.
void ClearAudioStreams(IAudioStreams& streams);

// output = from + (to - from) * x per sample, x advancing by step and clamped to [0, 1]; every channel
// starts from the given position, which ends as the last x. True while the fade is under way
// (the final position strictly between 0 and 1).
bool CrossfadeAudioStreams(const IAudioStreams& from, const IAudioStreams& to, IAudioStreams& output, int count,
                           float& position, float step);

}  // namespace Orvel::Audio::DSP
