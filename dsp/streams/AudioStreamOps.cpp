/*
 * Sample loops over strided channels, where sample i sits at the pointer plus i times the stride.
 * A missing source is replaced by one shared zero read with stride 0, so the copy and the
 * crossfade need no separate silent loop. The multi-channel versions pair channels by index and
 * hand each pair to the single-channel ones. Counts are taken from the caller without a look at
 * the streams' own lengths; only the clear asks for those.
 */
#include "dsp/streams/AudioStreamOps.h"

#include <algorithm>

namespace Orvel::Audio::DSP {

namespace {
const float kZero = 0.0f;
}

void CopyAudioStream(const IAudioStream& source, IAudioStream& destination, int count) {
  const float* p = source.GetConstSamples();
  int a = source.GetStride();
  float* q = destination.GetSamples();
  const int c = destination.GetStride();
  if (!q) return;
  // The data is already in place only when start and stride both match; the same start with
  // another stride still copies.
  if (p == q && a == c) return;
  if (!p) {
    p = &kZero;
    a = 0;
  }
  for (int i = 0; i < count; ++i) q[i * c] = p[i * a];
}

void AddAudioStream(const IAudioStream& source, IAudioStream& destination, int count) {
  const float* p = source.GetConstSamples();
  const int a = source.GetStride();
  float* q = destination.GetSamples();
  const int c = destination.GetStride();
  if (!p || !q || count < 1) return;
  for (int i = 0; i < count; ++i) q[i * c] += p[i * a];
}

void CopyAudioStreams(const IAudioStreams& source, IAudioStreams& destination, int count) {
  const int n = std::min(source.GetCount(), destination.GetCount());
  for (int i = 0; i < n; ++i) CopyAudioStream(source.Get(i), destination.Get(i), count);
}

void AddAudioStreams(const IAudioStreams& source, IAudioStreams& destination, int count) {
  const int n = std::min(source.GetCount(), destination.GetCount());
  for (int i = 0; i < n; ++i) AddAudioStream(source.Get(i), destination.Get(i), count);
}

void ClearAudioStreams(IAudioStreams& streams) {
  const int channels = streams.GetCount();
  for (int s = 0; s < channels; ++s) {
    IAudioStream& stream = streams.Get(s);
    float* q = stream.GetSamples();
    const int n = stream.GetSampleCount();
    const int c = stream.GetStride();
    if (!q || n < 1) continue;
    for (int i = 0; i < n; ++i) q[i * c] = 0.0f;
  }
}

bool CrossfadeAudioStreams(const IAudioStreams& from, const IAudioStreams& to, IAudioStreams& output, int count,
                           float& position, float step) {
  const int channels = std::min({from.GetCount(), to.GetCount(), output.GetCount()});
  const float start = position;
  float g = start;
  for (int s = 0; s < channels; ++s) {
    const IAudioStream& sa = from.Get(s);
    const IAudioStream& sb = to.Get(s);
    IAudioStream& so = output.Get(s);
    // A side without samples reads as silence; an output without samples is not written.
    const float* a = sa.GetConstSamples();
    const float* b = sb.GetConstSamples();
    const int ca = a ? sa.GetStride() : 0;
    const int cb = b ? sb.GetStride() : 0;
    if (!a) a = &kZero;
    if (!b) b = &kZero;
    float* o = so.GetSamples();
    const int co = so.GetStride();
    // Each channel replays the ramp from the same start, so the gains match across channels and
    // the last channel's final g serves for all.
    g = start;
    for (int j = 0; j < count; ++j) {
      const float va = a[j * ca];
      const float vb = b[j * cb];
      // The gain is used before it advances, and it advances even without an output. From 0 with
      // step 0.25, four samples get 0, 0.25, 0.5 and 0.75; position ends at 1 and the result is
      // false.
      if (o) o[j * co] = va + (vb - va) * g;
      g += step;
      if (static_cast<double>(g) > 1.0) {
        g = 1.0f;
      } else if (static_cast<double>(g) < 0.0) {
        g = 0.0f;
      }
    }
  }
  // Without channels or samples g still equals the start, so position is unchanged and not
  // clamped.
  position = g;
  return position != 0.0f && position != 1.0f;
}

}  // namespace Orvel::Audio::DSP
