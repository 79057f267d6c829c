/*
 * Keeps the recent input of each channel in a circular buffer and reads it back mDelay samples
 * late. SetChannels sizes and clears the lines and SetDelay chooses the delay; after that a block
 * goes either to Feed, which only records, or to ProcessBypassed, which records and plays. Both
 * write the same lines, so a switch to bypass finds the history already there. A block without
 * inputs is passed on to PlayTail, which writes silence and counts in mTail how much it has
 * played.
 */
#include "pluginhost/CLatencyDelayLines.h"

#include <algorithm>

#include "dsp/streams/AudioStreamOps.h"

namespace Orvel::Audio::VSTHost {

namespace {

int DelayLineStreamCount(const DSP::IAudioStreams* streams) {
  return streams != nullptr ? streams->GetCount() : 0;
}

void ResizeDelayLine(Core::TCircularBuffer<float>& line, int size) {
  const int before = line.GetSize();
  line.SetSize(size);
  // The size is compared after the call, so a request that leaves the buffer as it was keeps its
  // history.
  if (line.GetSize() != before) line.Clear();
}

}  // namespace

CLatencyDelayLines::CLatencyDelayLines(int channels) {
  mLines.resize(static_cast<size_t>(std::max(channels, 0)));
}

void CLatencyDelayLines::SetChannels(int maxDelay, int n) {
  if (n > 0 && n != GetLineCount()) mLines.resize(static_cast<size_t>(n));
  mMaxDelay = maxDelay;
  for (auto& line : mLines) {
    if (line.GetSize() < maxDelay) ResizeDelayLine(line, maxDelay);
    line.Clear();
  }
}

void CLatencyDelayLines::SetDelay(int d) {
  mDelay = d;
  for (auto& line : mLines) {
    // After SetChannels with 512, going from 100 to 400 keeps the lines as they are, while 600
    // resizes them.
    if (line.GetSize() < d || d > mMaxDelay) ResizeDelayLine(line, d);
  }
}

void CLatencyDelayLines::Feed(const DSP::CProcessContext& block) {
  if (DelayLineStreamCount(block.inputs) == 0) return;
  // New input restarts the count of tail samples played.
  mTail = 0;
  const int channels =
      std::min({GetLineCount(), DelayLineStreamCount(block.inputs), DelayLineStreamCount(block.outputs)});
  for (int c = 0; c < channels; ++c) {
    const DSP::IAudioStream& in = block.inputs->Get(c);
    const float* samples = in.GetConstSamples();
    const int stride = in.GetStride();
    auto& line = mLines[static_cast<size_t>(c)];
    // A line keeps only its last GetSize() samples; the block's earlier ones are skipped.
    const int first = std::max(block.samplesCount - line.GetSize(), 0);
    // For a block of 1024 samples and a line of 256, 768 are skipped and the last 256 written.
    line.Skip(first);
    for (int i = first; i < block.samplesCount; ++i) line.Write(samples != nullptr ? samples[i * stride] : 0.0f);
  }
}

void CLatencyDelayLines::ProcessBypassed(const DSP::CProcessContext& block) {
  if (DelayLineStreamCount(block.inputs) == 0) {
    PlayTail(block);
    return;
  }
  if (DelayLineStreamCount(block.outputs) == 0) return;
  mTail = 0;
  if (mDelay <= 0) {
    // No delay needs no line, but the input is still recorded so that a later delay has history to
    // read.
    Feed(block);
    DSP::CopyAudioStreams(*block.inputs, *block.outputs, block.samplesCount);
    return;
  }
  const int channels =
      std::min({GetLineCount(), DelayLineStreamCount(block.inputs), DelayLineStreamCount(block.outputs)});
  for (int c = 0; c < channels; ++c) {
    const DSP::IAudioStream& in = block.inputs->Get(c);
    DSP::IAudioStream& out = block.outputs->Get(c);
    const float* source = in.GetConstSamples();
    float* target = out.GetSamples();
    const int inStride = in.GetStride();
    const int outStride = out.GetStride();
    auto& line = mLines[static_cast<size_t>(c)];
    for (int i = 0; i < block.samplesCount; ++i) {
      // Read before writing: input and output may be the same memory.
      const float x = source != nullptr ? source[i * inStride] : 0.0f;
      if (target != nullptr) target[i * outStride] = line.ReadDelayed(mDelay);
      line.Write(x);
    }
  }
}

bool CLatencyDelayLines::PlayTail(const DSP::CProcessContext& block) {
  const int channels = std::min(GetLineCount(), DelayLineStreamCount(block.outputs));
  for (int c = 0; c < channels; ++c) {
    DSP::IAudioStream& out = block.outputs->Get(c);
    float* target = out.GetSamples();
    const int stride = out.GetStride();
    auto& line = mLines[static_cast<size_t>(c)];
    for (int i = 0; i < block.samplesCount; ++i) {
      const float y = mDelay > 0 ? line.ReadDelayed(mDelay) : 0.0f;
      if (target != nullptr) target[i * stride] = y;
      line.Write(0.0f);
    }
  }
  // Counted in whole blocks: with a delay of 1000 and blocks of 512, the first call reaches 512
  // and answers true, the second reaches 1024 and answers false. The count then stops growing.
  if (mTail < mDelay) mTail += block.samplesCount;
  return mTail < mDelay;
}

}  // namespace Orvel::Audio::VSTHost
