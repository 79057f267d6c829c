#include "filters/tovraeq/CTovraEQEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PluginsFilters {

namespace {

// Longest run of samples convolved in one call; the history holds L - 1 + kMaxRun samples at least.
constexpr int kMaxRun = 256;

int RoundUpPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

// out = start + fraction * delta. Fixed-size inner runs let the compiler vectorise without alias checks.
void Interpolate(const float* __restrict start, const float* __restrict delta, float fraction, float* __restrict out,
                 int count) {
  int j = 0;
  for (; j + 8 <= count; j += 8)
    for (int q = 0; q < 8; ++q) out[j + q] = start[j + q] + fraction * delta[j + q];
  for (; j < count; ++j) out[j] = start[j] + fraction * delta[j];
}

}  // namespace

void CTovraEQEngine::DefaultParams(double* params) {
  for (int i = 0; i < kTovraEQParamCount; ++i) params[i] = 0.0;
  params[kTovraEQMix] = 100.0;
  params[kTovraEQAnalysis] = 1.0;
}

CTovraEQEngine::CTovraEQEngine(int resolutionFactor, int channels)
    : mResolution(resolutionFactor > 0 ? resolutionFactor : 1),
      mChannels(std::clamp(channels, 1, kMaxChannels)),
      mConvolve(TovraEQBestConvolution()) {
  DefaultParams(mParams);
  DefaultParams(mTargetParams);
  ComputeTovraEQValues(mParams, mValues);
  ComputeTovraEQValues(mParams, mTargetValues);
}

bool CTovraEQEngine::Prepare(double sampleRate) {
  CTovraEQLayout layout;
  if (!ComputeTovraEQLayout(sampleRate, mResolution, layout)) return false;
  mLayout = layout;
  const int L = layout.kernelLength;
  mKernel.assign(L, 0.0f);
  mTargetKernel.assign(L, 0.0f);
  mStartKernel.assign(L, 0.0f);
  mDeltaKernel.assign(L, 0.0f);
  mMagnitudes.assign(layout.binCount, 0.0f);
  mDesigner.Prepare(L);
  mPositions.Prepare(layout.bandBins, layout.binCount);
  // The history only grows, so that a rate change back and forth does not reallocate.
  const int historySize = RoundUpPowerOfTwo(L + kMaxRun);
  if (historySize > mHistorySize) {
    mHistorySize = historySize;
    mHistory.assign(2 * static_cast<size_t>(historySize) * mChannels, 0.0f);
    mPosition = 0;
  }
  mRunOut.assign(kMaxRun, 0.0f);
  DesignCurrent();
  return true;
}

void CTovraEQEngine::Sanitize(const double* params, double* out) const {
  for (int i = 0; i < kTovraEQParamCount; ++i) out[i] = std::isfinite(params[i]) ? params[i] : mParams[i];
}

void CTovraEQEngine::DesignCurrent() {
  ComputeTovraEQValues(mParams, mValues);
  if (!IsPrepared()) return;
  ComputeTovraEQMagnitudes(mValues, mPositions, mMagnitudes.data());
  mDesigner.Design(mMagnitudes.data(), mKernel.data());
  mKernelChanged = true;
}

void CTovraEQEngine::SetProperties(const double* params) {
  if (!params) return;
  double accepted[kTovraEQParamCount];
  Sanitize(params, accepted);
  std::memcpy(mParams, accepted, sizeof mParams);
  DesignCurrent();
}

void CTovraEQEngine::ApplyIfChanged(const double* params) {
  double accepted[kTovraEQParamCount];
  Sanitize(params, accepted);
  if (std::memcmp(accepted, mParams, sizeof accepted) == 0) return;
  std::memcpy(mParams, accepted, sizeof mParams);
  DesignCurrent();
}

bool CTovraEQEngine::ConsumeKernelChanged() {
  const bool changed = mKernelChanged;
  mKernelChanged = false;
  return changed;
}

void CTovraEQEngine::SetConvolution(TovraEQConvolveFn convolve) {
  mConvolve = convolve ? convolve : TovraEQBestConvolution();
}

void CTovraEQEngine::Reset() {
  std::fill(mHistory.begin(), mHistory.end(), 0.0f);
}

void CTovraEQEngine::ClearHistory(int channel) {
  if (channel < 0 || channel >= mChannels || mHistorySize == 0) return;
  float* history = mHistory.data() + static_cast<size_t>(channel) * 2 * mHistorySize;
  std::fill(history, history + 2 * static_cast<size_t>(mHistorySize), 0.0f);
}

void CTovraEQEngine::FeedSilence(int count) {
  if (count <= 0 || mHistorySize == 0) return;
  if (count >= mHistorySize) {
    Reset();
    mPosition = 0;
    return;
  }
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < mChannels; ++c) {
      float* history = mHistory.data() + static_cast<size_t>(c) * 2 * mHistorySize;
      history[mPosition] = 0.0f;
      history[mPosition + mHistorySize] = 0.0f;
    }
    mPosition = (mPosition + 1) & (mHistorySize - 1);
  }
}

// Convolves samples [first, first + count) of every channel with the current kernel and a fixed gain, in
// runs that fit the history.
void CTovraEQEngine::Convolve(const CTovraEQChannelIO* io, int channels, int first, int count, float gain) {
  const int L = mLayout.kernelLength;
  const int size = mHistorySize;
  int done = 0;
  while (done < count) {
    const int run = std::min({count - done, kMaxRun, size - mPosition});
    const long at = first + done;
    for (int c = 0; c < channels; ++c) {
      float* history = mHistory.data() + static_cast<size_t>(c) * 2 * size;
      const CTovraEQChannelIO& ch = io[c];
      for (int t = 0; t < run; ++t) {
        const float v = ch.in ? ch.in[(at + t) * ch.inStride] : 0.0f;
        history[mPosition + t] = v;
        history[mPosition + t + size] = v;
      }
      if (!ch.out) continue;
      mConvolve(history + mPosition + size - (L - 1), mKernel.data(), L, mRunOut.data(), run);
      for (int t = 0; t < run; ++t) ch.out[(at + t) * ch.outStride] = mRunOut[t] * gain;
    }
    mPosition = (mPosition + run) & (size - 1);
    done += run;
  }
}

void CTovraEQEngine::ProcessRamp(const CTovraEQChannelIO* io, int channels, int count) {
  const int L = mLayout.kernelLength;
  float* kernel = mKernel.data();
  std::memcpy(mStartKernel.data(), kernel, sizeof(float) * L);
  for (int j = 0; j < L; ++j) mDeltaKernel[j] = mTargetKernel[j] - kernel[j];
  const float startGain = mValues[kTovraEQGain];
  const float deltaGain = mTargetValues[kTovraEQGain] - startGain;

  // The first samples (one, or a group of four) use the starting state; every later step serves the next four
  // samples. Each step is taken from the start rather than accumulated, so long blocks do not drift.
  const int head = std::min(mRampSteps == kStepAfterFourth ? 4 : 1, count);
  Convolve(io, channels, 0, head, startGain);
  for (int k = 1, first = head; first < count; ++k, first += 4) {
    float gain;
    if (4 * k >= count) {
      // The step that reaches (or would pass) the target lands on it exactly.
      std::memcpy(kernel, mTargetKernel.data(), sizeof(float) * L);
      gain = mTargetValues[kTovraEQGain];
    } else {
      const float fraction = static_cast<float>(4.0 * k / count);
      Interpolate(mStartKernel.data(), mDeltaKernel.data(), fraction, kernel, L);
      gain = startGain + fraction * deltaGain;
    }
    const int run = std::min(4, count - first);
    Convolve(io, channels, first, run, gain);
  }
}

void CTovraEQEngine::ProcessBlock(const float* in, int inStride, float* out, int outStride, int count,
                                  const double* from, const double* to) {
  if (!in || !out) return;
  CTovraEQChannelIO io;
  io.in = in;
  io.inStride = inStride;
  io.out = out;
  io.outStride = outStride;
  ProcessBlock(&io, 1, count, from, to);
}

void CTovraEQEngine::ProcessBlock(const CTovraEQChannelIO* channels, int channelCount, int count, const double* from,
                                  const double* to) {
  if (!channels) channelCount = 0;
  channelCount = std::clamp(channelCount, 0, mChannels);
  // Stride 0 is a constant input (the framework's silent streams); a negative one is taken as 1. Channels
  // not given are silence, so that every history stays in step.
  CTovraEQChannelIO io[kMaxChannels];
  for (int c = 0; c < channelCount; ++c) {
    io[c] = channels[c];
    io[c].inStride = io[c].inStride < 0 ? 1 : io[c].inStride;
    io[c].outStride = std::max(io[c].outStride, 1);
  }
  if (!IsPrepared()) {
    for (int c = 0; c < channelCount; ++c) {
      for (int i = 0; io[c].out && i < count; ++i) io[c].out[static_cast<long>(i) * io[c].outStride] = 0.0f;
    }
    if (to) ApplyIfChanged(to);
    return;
  }
  if (count < 1) {
    if (to) ApplyIfChanged(to);
    return;
  }
  bool ramp = false;
  if (from && to) {
    double start[kTovraEQParamCount];
    Sanitize(from, start);
    Sanitize(to, mTargetParams);
    ramp = std::memcmp(start, mTargetParams, sizeof start) != 0;
    // The current kernel already is the design of the parameters it was last given.
    if (std::memcmp(start, mParams, sizeof start) != 0) {
      std::memcpy(mParams, start, sizeof mParams);
      DesignCurrent();
    }
    if (ramp) {
      ComputeTovraEQValues(mTargetParams, mTargetValues);
      ComputeTovraEQMagnitudes(mTargetValues, mPositions, mMagnitudes.data());
      mDesigner.Design(mMagnitudes.data(), mTargetKernel.data());
    }
  }
  if (!ramp) {
    Convolve(io, mChannels, 0, count, mValues[kTovraEQGain]);
    if (to) ApplyIfChanged(to);
    return;
  }
  ProcessRamp(io, mChannels, count);
  // The block ends on the target: same values, same kernel and magnitudes as SetProperties (to) gives.
  std::memcpy(mParams, mTargetParams, sizeof mParams);
  std::memcpy(mValues, mTargetValues, sizeof mValues);
  std::memcpy(mKernel.data(), mTargetKernel.data(), sizeof(float) * mLayout.kernelLength);
  mKernelChanged = true;
}

}  // namespace PluginsFilters
