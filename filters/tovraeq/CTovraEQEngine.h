#pragma once
#include <vector>

#include "dsp/convolution/CPartitionedConvolver.h"
#include "filters/tovraeq/CTovraEQKernelDesigner.h"
#include "filters/tovraeq/TovraEQLayout.h"
#include "filters/tovraeq/TovraEQMagnitudes.h"
#include "filters/tovraeq/TovraEQValues.h"

namespace PluginsFilters {

// One channel of a multi-channel block: its input and output samples with their strides. A null input
// is silence; a null output discards the channel's result.
struct CTovraEQChannelIO {
  const float* in = nullptr;
  int inStride = 1;
  float* out = nullptr;
  int outStride = 1;
};

// The signal path of the mono equalizer, free of any framework type: kernel design from the thirteen
// parameter values, convolution over a history of past input (a direct head and a partitioned FFT tail,
// at no added latency), and the gain and kernel ramp of a block whose parameters change. Prepare
// allocates; everything else allocates nothing.
class CTovraEQEngine {
 public:
  // Upper bound on the channels one engine runs through its kernel.
  static constexpr int kMaxChannels = 8;

  // `channels` (1 to kMaxChannels) histories share one kernel, one gain and one ramp.
  explicit CTovraEQEngine(int resolutionFactor = 1, int channels = 1);

  // Sizes everything for a sample rate and designs the kernel of the current parameters; `hostBlock` (0:
  // unknown) is the block length the host runs, for the convolution's partition. A rate that is not positive
  // and finite changes nothing and returns false.
  bool Prepare(double sampleRate, int hostBlock = 0);
  bool IsPrepared() const { return mLayout.kernelLength > 0; }

  // Takes thirteen parameter values at once and designs the current kernel. A NaN or infinite value keeps
  // that parameter's previous value. Before the first Prepare only the values are kept.
  void SetProperties(const double* params);

  // Filters `count` samples. Given `from` and `to` (thirteen values each), gain and kernel move from the
  // design of `from` to that of `to` in steps (see SetRampSteps); each step covers 4/count of the
  // change and the last one lands exactly on `to`, which the block ends on. `in` and `out` may be the
  // same buffer. Before Prepare the output is silence.
  void ProcessBlock(const float* in, int inStride, float* out, int outStride, int count, const double* from = nullptr,
                    const double* to = nullptr);
  // The same for the first `channelCount` channels (at most the engine's) at once: every channel runs
  // through the same kernels and gains as one channel would.
  void ProcessBlock(const CTovraEQChannelIO* channels, int channelCount, int count, const double* from = nullptr,
                    const double* to = nullptr);

  // a.ProcessBlock then b.ProcessBlock, one channel each and no parameter change: the same outputs, the two
  // convolutions run side by side.
  static void ProcessSteadyPair(CTovraEQEngine& a, const CTovraEQChannelIO& ioA, CTovraEQEngine& b,
                                const CTovraEQChannelIO& ioB, int count);

  // Where the steps of a ramp fall: after samples 0, 4, 8, ... (the last step clamped to the target), or after
  // samples 3, 7, 11, ... (a block whose length is not a multiple of four ends its ramp short of the target
  // and lands on it when the block ends). Either way the block ends on the target.
  enum ERampSteps { kStepAfterFirstOfFour, kStepAfterFourth };
  void SetRampSteps(ERampSteps steps) { mRampSteps = steps; }
  ERampSteps GetRampSteps() const { return mRampSteps; }

  // Clears the history of past input; the kernel stays.
  void Reset();
  // Clears one channel's history, leaving the write position where it is.
  void ClearHistory(int channel);
  // Pushes `count` zeros into the history, for silent blocks that are not computed.
  void FeedSilence(int count);

  int GetChannelCount() const { return mChannels; }
  const CTovraEQLayout& GetLayout() const { return mLayout; }
  int GetLatency() const { return mLayout.latency; }
  int GetKernelLength() const { return mLayout.kernelLength; }
  int GetBinCount() const { return mLayout.binCount; }
  const float* GetKernel() const { return mKernel.data(); }
  const float* GetMagnitudes() const { return mMagnitudes.data(); }
  // The thirteen working values (linear gain, linear band gains, "Shape", "Mode", "Mix", "Analysis").
  const float* GetValues() const { return mValues; }
  const double* GetParams() const { return mParams; }
  bool IsAnalysisOn() const { return mValues[kTovraEQAnalysis] > 0.5f; }
  // True once after each new kernel design: the response display needs a refresh.
  bool ConsumeKernelChanged();

  // Runs every kernel of the given set rather than the best one (tests cover each); before Prepare.
  void UseKernelSet(const Orvel::Audio::DSP::Algorithm::CSimdKernels& set) { mConvolver.UseKernelSet(set); }
  // Sub-block length of the partitioned convolution from the next Prepare on: 0 sums every tap directly,
  // -1 (the default) takes the length measured fastest for the kernel.
  void SetPartition(int partition) { mPartitionChoice = partition; }
  int GetPartition() const { return mConvolver.GetPartition(); }

  static void DefaultParams(double* params);

 private:
  void Sanitize(const double* params, double* out) const;
  static bool SameLayout(const CTovraEQLayout& a, const CTovraEQLayout& b);
  void DesignCurrent();
  void ApplyIfChanged(const double* params);
  void Convolve(const CTovraEQChannelIO* io, int channels, int count);
  // Convolve for a block of the first `channelCount` channels as given, false (and nothing done) unless every output
  // is contiguous: such a block goes straight to the convolution.
  bool ConvolveSteady(const CTovraEQChannelIO* channels, int channelCount, int count);
  void ProcessRamp(const CTovraEQChannelIO* io, int channels, int count);
  // Feeds samples [first, first + count) (count at most kChunk) and leaves the outputs of the current
  // kernel, and of the target kernel when `both`, in the scratch rows.
  void ConvolveChunk(const CTovraEQChannelIO* io, int first, int count, bool both);

  int mResolution;
  int mChannels;
  CTovraEQLayout mLayout;
  CTovraEQKernelDesigner mDesigner;
  CTovraEQBinPositions mPositions;
  int mPartitionChoice = -1;
  ERampSteps mRampSteps = kStepAfterFirstOfFour;

  double mParams[kTovraEQParamCount];
  float mValues[kTovraEQParamCount];
  float mTargetValues[kTovraEQParamCount];
  double mTargetParams[kTovraEQParamCount];
  std::vector<float> mKernel;
  std::vector<float> mTargetKernel;
  std::vector<float> mMagnitudes;
  bool mKernelChanged = false;

  // History, kernel spectra and both kernels of a ramp; scratch rows of kChunk samples per channel for
  // the outputs of the current kernel, then per channel for the target kernel.
  Orvel::Audio::DSP::Algorithm::CPartitionedConvolver mConvolver;
  static constexpr int kChunk = 256;
  std::vector<float> mScratch;
};

}  // namespace PluginsFilters
