#pragma once
// The channels of a block as the framework's vector of streams.
#include "core/containers/IVector.h"
#include "dsp/streams/IAudioStream.h"

namespace Orvel::Audio::DSP {

using IAudioStreams = Containers::IVector<IAudioStream>;

}  // namespace Orvel::Audio::DSP
