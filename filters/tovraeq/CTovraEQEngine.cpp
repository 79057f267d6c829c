#include "filters/tovraeq/CTovraEQEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PluginsFilters {

using Orvel::Audio::DSP::Algorithm::CConvolverInput;
using Orvel::Audio::DSP::Algorithm::CPartitionedConvolver;

namespace {

// out[t * stride] = y[t] * gain; the contiguous case as its own loop, which the compiler vectorises.
void Scale(const float* __restrict y, float gain, float* __restrict out, long stride, int count) {
  if (stride == 1) {
    for (int t = 0; t < count; ++t) out[t] = y[t] * gain;
  } else {
    for (int t = 0; t < count; ++t) out[t * stride] = y[t] * gain;
  }
}

}  // namespace

void CTovraEQEngine::DefaultParams(double* params) {
  for (int i = 0; i < kTovraEQParamCount; ++i) params[i] = 0.0;
  params[kTovraEQMix] = 100.0;
  params[kTovraEQAnalysis] = 1.0;
}

CTovraEQEngine::CTovraEQEngine(int resolutionFactor, int channels)
    : mResolution(resolutionFactor > 0 ? resolutionFactor : 1), mChannels(std::clamp(channels, 1, kMaxChannels)) {
  DefaultParams(mParams);
  DefaultParams(mTargetParams);
  ComputeTovraEQValues(mParams, mValues);
  ComputeTovraEQValues(mParams, mTargetValues);
}

bool CTovraEQEngine::Prepare(double sampleRate, int hostBlock) {
  CTovraEQLayout layout;
  if (!ComputeTovraEQLayout(sampleRate, mResolution, layout)) return false;
  // Hosts prepare more than once at one rate (create, then resume): the kernel then already is the design of the
  // parameters on the same bins, so only the convolver starts again.
  const bool sameLayout = IsPrepared() && SameLayout(layout, mLayout);
  mLayout = layout;
  const int L = layout.kernelLength;
  mTargetKernel.assign(L, 0.0f);
  if (!sameLayout) {
    mKernel.assign(L, 0.0f);
    mMagnitudes.assign(layout.binCount, 0.0f);
    mDesigner.Prepare(L);
    mPositions.Prepare(layout.bandBins, layout.binCount);
  }
  const int partition = mPartitionChoice >= 0 ? mPartitionChoice : mConvolver.MeasuredPartition(L, hostBlock);
  if (!mConvolver.Prepare(L, mChannels, partition)) mConvolver.Prepare(L, mChannels, 0);
  mScratch.assign(2 * static_cast<size_t>(kChunk) * mChannels, 0.0f);
  if (sameLayout) {
    ComputeTovraEQValues(mParams, mValues);
    mConvolver.SetKernel(0, mKernel.data());
    mKernelChanged = true;
  } else {
    DesignCurrent();
  }
  return true;
}

bool CTovraEQEngine::SameLayout(const CTovraEQLayout& a, const CTovraEQLayout& b) {
  return a.binCount == b.binCount && a.kernelLength == b.kernelLength && a.latency == b.latency &&
         std::equal(std::begin(a.bandBins), std::end(a.bandBins), std::begin(b.bandBins));
}

void CTovraEQEngine::Sanitize(const double* params, double* out) const {
  for (int i = 0; i < kTovraEQParamCount; ++i) out[i] = std::isfinite(params[i]) ? params[i] : mParams[i];
}

void CTovraEQEngine::DesignCurrent() {
  ComputeTovraEQValues(mParams, mValues);
  if (!IsPrepared()) return;
  ComputeTovraEQMagnitudes(mValues, mPositions, mMagnitudes.data());
  mDesigner.Design(mMagnitudes.data(), mKernel.data());
  mConvolver.SetKernel(0, mKernel.data());
  mKernelChanged = true;
}

void CTovraEQEngine::SetProperties(const double* params) {
  if (!params) return;
  double accepted[kTovraEQParamCount];
  Sanitize(params, accepted);
  // The same values again (the defaults a host's first prepares apply): the kernel already is their design.
  if (IsPrepared() && std::memcmp(accepted, mParams, sizeof accepted) == 0) {
    mKernelChanged = true;
    return;
  }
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

void CTovraEQEngine::Reset() {
  mConvolver.Reset();
}

void CTovraEQEngine::ClearHistory(int channel) {
  mConvolver.ClearChannel(channel);
}

void CTovraEQEngine::FeedSilence(int count) {
  mConvolver.FeedSilence(count);
}

void CTovraEQEngine::ConvolveChunk(const CTovraEQChannelIO* io, int first, int count, bool both) {
  CConvolverInput inputs[kMaxChannels];
  float* out0[kMaxChannels];
  float* out1[kMaxChannels];
  for (int c = 0; c < mChannels; ++c) {
    inputs[c].samples = io[c].in ? io[c].in + static_cast<long>(first) * io[c].inStride : nullptr;
    inputs[c].stride = io[c].inStride;
    out0[c] = io[c].out ? mScratch.data() + static_cast<size_t>(c) * kChunk : nullptr;
    out1[c] = io[c].out ? mScratch.data() + static_cast<size_t>(mChannels + c) * kChunk : nullptr;
  }
  mConvolver.Process(inputs, count, out0, both ? out1 : nullptr);
}

// Steady block: the current kernel and gain throughout.
void CTovraEQEngine::Convolve(const CTovraEQChannelIO* io, int channels, int count) {
  const float gain = mValues[kTovraEQGain];
  bool contiguous = true;
  for (int c = 0; c < channels; ++c) contiguous = contiguous && (!io[c].out || io[c].outStride == 1);
  if (contiguous) {
    // Straight into the outputs, the gain applied where the tail is added: one pass less.
    CConvolverInput inputs[kMaxChannels];
    float* outs[kMaxChannels];
    for (int c = 0; c < mChannels; ++c) {
      inputs[c].samples = io[c].in;
      inputs[c].stride = io[c].inStride;
      outs[c] = c < channels ? io[c].out : nullptr;
    }
    mConvolver.Process(inputs, count, outs, nullptr, gain);
    return;
  }
  for (int first = 0; first < count; first += kChunk) {
    const int run = std::min(kChunk, count - first);
    ConvolveChunk(io, first, run, false);
    for (int c = 0; c < channels; ++c) {
      if (!io[c].out) continue;
      Scale(mScratch.data() + static_cast<size_t>(c) * kChunk, gain,
            io[c].out + static_cast<long>(first) * io[c].outStride, io[c].outStride, run);
    }
  }
}

bool CTovraEQEngine::ConvolveSteady(const CTovraEQChannelIO* channels, int channelCount, int count) {
  CConvolverInput inputs[kMaxChannels];
  float* outs[kMaxChannels];
  for (int c = 0; c < mChannels; ++c) {
    outs[c] = nullptr;
    if (c >= channelCount) continue;
    const CTovraEQChannelIO& io = channels[c];
    if (io.out && io.outStride > 1) return false;
    inputs[c] = {io.in, io.inStride < 0 ? 1 : io.inStride};
    outs[c] = io.out;
  }
  mConvolver.Process(inputs, count, outs, nullptr, mValues[kTovraEQGain]);
  return true;
}

// The kernel moves linearly from the current design to the target's, so each output is the cross-fade of
// the two kernels' outputs with the step's fraction; the gain ramps the same way.
void CTovraEQEngine::ProcessRamp(const CTovraEQChannelIO* io, int channels, int count) {
  const float startGain = mValues[kTovraEQGain];
  const float targetGain = mTargetValues[kTovraEQGain];
  const float deltaGain = targetGain - startGain;
  const int head = mRampSteps == kStepAfterFourth ? 4 : 1;
  mConvolver.SetKernel(1, mTargetKernel.data());
  for (int first = 0; first < count; first += kChunk) {
    const int run = std::min(kChunk, count - first);
    ConvolveChunk(io, first, run, true);
    for (int c = 0; c < channels; ++c) {
      if (!io[c].out) continue;
      const float* y0 = mScratch.data() + static_cast<size_t>(c) * kChunk;
      const float* y1 = mScratch.data() + static_cast<size_t>(mChannels + c) * kChunk;
      float* out = io[c].out + static_cast<long>(first) * io[c].outStride;
      const long stride = io[c].outStride;
      // The first samples (one, or a group of four) use the starting state; every later step serves
      // the next four samples, each taken from the start so that long blocks do not drift; the step
      // that reaches (or would pass) the target lands on it exactly. One fraction per step.
      for (int t = 0; t < run;) {
        const int s = first + t;
        const int k = s < head ? 0 : (s - head) / 4 + 1;
        if (k == 0) {
          const int end = std::min(run, head - first);
          for (; t < end; ++t) out[t * stride] = y0[t] * startGain;
        } else if (4 * k >= count) {
          for (; t < run; ++t) out[t * stride] = y1[t] * targetGain;
        } else {
          const int end = std::min(run, head + 4 * k - first);
          const float fraction = static_cast<float>(4.0 * k / count);
          const float gain = startGain + fraction * deltaGain;
          for (; t < end; ++t) out[t * stride] = (y0[t] + fraction * (y1[t] - y0[t])) * gain;
        }
      }
    }
  }
  mConvolver.SwapKernels();
}

void CTovraEQEngine::ProcessSteadyPair(CTovraEQEngine& a, const CTovraEQChannelIO& ioA, CTovraEQEngine& b,
                                       const CTovraEQChannelIO& ioB, int count) {
  // What ProcessBlock would run for each: a steady block straight into contiguous outputs.
  const auto plain = [count](const CTovraEQEngine& e, const CTovraEQChannelIO& io) {
    return e.IsPrepared() && e.mChannels == 1 && count >= 1 && io.out && io.outStride <= 1;
  };
  if (!plain(a, ioA) || !plain(b, ioB)) {
    a.ProcessBlock(&ioA, 1, count);
    b.ProcessBlock(&ioB, 1, count);
    return;
  }
  const auto input = [](const CTovraEQChannelIO& io) {
    return CConvolverInput{io.in, io.inStride < 0 ? 1 : io.inStride};
  };
  CPartitionedConvolver::ProcessPair(a.mConvolver, input(ioA), ioA.out, a.mValues[kTovraEQGain], b.mConvolver,
                                     input(ioB), ioB.out, b.mValues[kTovraEQGain], count);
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
  if (!from && !to && IsPrepared() && count >= 1 && ConvolveSteady(channels, channelCount, count)) return;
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
    Convolve(io, mChannels, count);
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
