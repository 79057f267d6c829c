// Convolution of several channels with one or two shared kernels, at no latency: output sample i is
//   y(i) = sum_{j < L} h[j] * x(i - j)
// as soon as x(i) is in, for any run length. The first B taps (the head) are summed directly; the rest (the
// tail) by uniformly partitioned FFT convolution over whole past sub-blocks of B samples: the spectra of the
// past input frames form a delay line that meets the spectra of the kernel's B-tap partitions, so the tail
// of a sub-block is known when it starts and no sample waits for a later one.
//
// A whole sub-block that arrives in one run needs no direct head: its own samples are in before any of its
// outputs is due, so the head's partition joins the tail's in one product sum and one inverse transform (the
// frame's spectrum is taken as the sub-block comes in rather than once it is over). Runs that start or end
// inside a sub-block take the direct head.
// A sub-block that comes alone (a host of 64-sample blocks) walks the frames and the kernel for the next one too,
// keeping its sums over all but its own frame; that one then adds only its own pair. Every sum takes its pairs from the
// farthest partition to the nearest, so each sub-block has the same bits whichever way it was summed.
//
// Which path a kernel takes: partition B = 0, or a kernel shorter than 2B, sums all L taps directly;
// otherwise the head takes B taps and the tail L - B. L and B are powers of two. The direct sums run the
// kernel table's direct convolution (AVX2/FMA for lengths that are multiples of 16,
// portable otherwise), the transforms the table's real FFT (held in registers from end to end at length
// 128, the transform of sub-blocks of 64), the spectrum products its product sum. MeasuredPartition gives
// the equalizer's choice: direct below 256 taps, B = 64 from 256 taps (44.1/48 kHz) up, longer sub-blocks
// past 4160 taps, and for kernel sets without the register-held transform up to 256 where the host's blocks
// are whole multiples of it. The transforms run in single precision: their rounding is about 1e-7 of
// |h|_2 |x|_2 over the inputs they read (the last L + 2B, and the rest of a sub-block taken whole), far below
// 1e-6 of sum |h x| in any running signal.
//
// Two kernel slots let a caller cross-fade between the outputs of two kernels (a kernel moving linearly
// between them). Replacing a slot's kernel mid sub-block is exact: that slot's tail is recomputed from
// the delay line. Everything after Prepare allocates nothing; each instance owns its transform tables.
#pragma once

#include <vector>

#include "dsp/buffers/CacheLineAllocator.h"
#include "dsp/convolution/DirectConvolution.h"
#include "dsp/fft/RealFFTKernels.h"
#include "dsp/fft/TFFT.h"

namespace Orvel::Audio::DSP::Algorithm {

struct CSimdKernels;

// One channel's input: `samples` null is silence; stride 0 repeats one sample.
struct CConvolverInput {
  const float* samples = nullptr;
  long stride = 1;
};

class CPartitionedConvolver {
 public:
  static constexpr int kMaxChannels = 8;
  // Longest delay line of tail partitions (L / B - 1).
  static constexpr int kMaxPartitions = 64;
  // Longest sub-block whose frames are taken from the inputs (joined on the stack where they must be).
  static constexpr int kMaxJoinedBlock = 128;

  // The partition measured fastest for a kernel length with this convolver's kernel set (0: the direct sum is
  // faster), for hosts whose blocks are `hostBlock` samples (0: unknown).
  int MeasuredPartition(int kernelLength, int hostBlock = 0) const;

  CPartitionedConvolver();

  // Sizes for `channels` channels and kernels of `kernelLength` taps, partitioned in sub-blocks of
  // `partition` samples (0: direct). Clears the history and both kernels. Allocates. Lengths that are not
  // powers of two, counts out of range or more than kMaxPartitions tail partitions change nothing and
  // return false.
  bool Prepare(int kernelLength, int channels, int partition);
  bool IsPrepared() const { return mLength > 0; }
  int GetKernelLength() const { return mLength; }
  int GetChannelCount() const { return mChannels; }
  // The sub-block length in use; 0 when the whole kernel is summed directly.
  int GetPartition() const { return mTail ? mBlock : 0; }

  // Slot 0 or 1 takes kernel h (GetKernelLength taps).
  void SetKernel(int slot, const float* h);
  // Exchanges the two slots.
  void SwapKernels();

  // Takes `count` samples of every channel and writes the convolution with kernel 0 to out0[c] and, when
  // out1 is given, with kernel 1 to out1[c]: contiguous, `count` samples each, a null entry skipping that
  // output. Outputs may be the channel's own input (stride 1). out0 is scaled by gain0 once the sum is
  // complete, in the same pass that adds the tail.
  void Process(const CConvolverInput* inputs, int count, float* const* out0, float* const* out1 = nullptr,
               float gain0 = 1.0f);
  // a.Process then b.Process for one channel each into out0 only: the same outputs, with the whole sub-blocks that
  // both take at the same point of their grid summed in one pass over the bins.
  static void ProcessPair(CPartitionedConvolver& a, const CConvolverInput& inA, float* outA, float gainA,
                          CPartitionedConvolver& b, const CConvolverInput& inB, float* outB, float gainB, int count);
  // Takes `count` zeros on every channel without computing outputs.
  void FeedSilence(int count);
  // Forgets all past input.
  void Reset();
  // Forgets the past input of one channel only.
  void ClearChannel(int channel);

  // Runs every kernel of the given set rather than the best one (tests cover each); before Prepare.
  void UseKernelSet(const CSimdKernels& set);

 private:
  void WriteHistory(const CConvolverInput* inputs, int at, int run);
  // Spectra of the frames that end at the write position, as the newest entries of the delay lines.
  void PushFrames(const float* const* frames = nullptr);
  // Frames of channel c from the newest back, `count` of them.
  void FramesOf(int c, int count, const float** frames) const;
  // Channel c's frames from the newest back, as the paired tail and the ring products walk them.
  CFrameRing Ring(int c = 0) const;
  void ComputeTail(int slot);
  // One whole sub-block just written at the write position, every output by transform; given `frames`, the 2B
  // samples that end with the sub-block are read there per channel instead, and the history is not moved.
  // `ahead`: kernel 0's tails through WholeTail.
  void ProcessWhole(float* const* out0, float* const* out1, int done, float gain0, const float* const* frames = nullptr,
                    bool ahead = false);
  // Two of them at once, every channel (the 3B samples that end with them read at frames[c] when given).
  void ProcessTwoWhole(float* const* out0, float* const* out1, int done, float gain0,
                       const float* const* frames = nullptr);
  // Whether whole sub-blocks can take their frames from the inputs rather than the history: 0 not (a null or
  // strided input), 1 through copies on the stack (an output overlaps an input), 2 straight from them.
  int FramesFromInputs(const CConvolverInput* inputs, int count, float* const* out0, float* const* out1) const;
  // The whole sub-blocks from `done` on (mFill 0, at least 2B samples left), their frames from the inputs
  // (`direct`: read in place); then the history takes the past that later runs read. Returns where it ended.
  int ProcessWholeRun(const CConvolverInput* inputs, int done, int count, float* const* out0, float* const* out1,
                      float gain0, bool direct);
  // Channels c and c + 1 through the two-channel tail over their `pairs` newest frames, against the kernel spectra
  // from h on (sub-blocks of 64, a kernel set with that tail), the outputs multiplied by `gain` (unless it is 1).
  void PairTails(int c, int pairs, const float* h, float* out0, float* out1, float gain);
  // Channel c's product sums over its `pairs` newest frames.
  void SumProducts(int c, int pairs, const float* h, float* sumR, float* sumI) const;
  // Channel c's whole sub-block against kernel 0 (sub-blocks of 64, a kernel set with sums kept ahead): from the sums
  // the sub-block before kept for it when they are there, otherwise the whole sum, keeping the next one's.
  void WholeTail(int c, float* y, float gain);
  bool HasAhead() const { return !mAhead.empty(); }

  DirectConvolveFn mConvolve;
  ConvolveAddScaleFn mConvolveAddScale;
  SpectrumProductsFn mSpectrumProducts;
  SpectrumProductsFn mSpectrumProducts3;
  SpectrumRingProductsFn mSpectrumRingProducts3;
  TailInverse128Fn mTailInverse128;
  TailInverse128PairFn mTailInverse128Pair;
  TailInverse128TwoFn mTailInverse128Two = nullptr;
  TailInverse128RingFn mTailInverse128Ring = nullptr;
  TailInverse128PairRingFn mTailInverse128PairRing = nullptr;
  TailInverse128TwoBlocksRingFn mTailInverse128TwoBlocksRing = nullptr;
  TailInverse128AheadRingFn mTailInverse128AheadRing = nullptr;
  TailInverse128FromAheadFn mTailInverse128FromAhead = nullptr;
  // The three-part sums' counterparts (kernel sets without the fused tail).
  void (*mSpectrumProducts3Ahead)(int, int, const CFrameRing&, const float*, float*, float*, float*) = nullptr;
  void (*mSpectrumProducts3FromAhead)(int, const float*, const float*, const float*, float*, float*) = nullptr;
  // The transforms RealFFT runs, called straight from the audio path: Prepare built their tables.
  const FFTKernels::CKernelSet* mTransforms;
  int mLength = 0;
  int mChannels = 0;
  bool mTail = false;
  int mBlock = 0;       // B: sub-block and partition length when partitioned
  int mHead = 0;        // taps summed directly
  int mPartitions = 0;  // P = L / B - 1 tail partitions

  // Per channel a line of mHistorySize samples written from mPosition on, the mKeep samples before it
  // being the past the sums reach; when a run does not fit, those move to the front. So any run with the
  // samples before it is one contiguous stretch. Channel c's line starts at c * mHistorySize.
  CLineAlignedFloats mHistory;
  int mHistorySize = 0;
  int mKeep = 0;
  int mPosition = 0;
  int mFill = 0;  // samples of the current sub-block already in

  // Floats per frame spectrum: B real parts, B imaginary parts; per kernel spectrum the same and, in three parts (the
  // kernel set's spectrumProducts3), B sums and B differences of the two.
  int mSpectrumSize = 0;
  int mKernelSpectrumSize = 0;
  bool mThreeParts = false;
  // Per slot: the head taps, then P + 1 partition spectra (scaled for the unscaled inverse transform), the
  // head's first.
  CLineAlignedFloats mHeadTaps[2];
  CLineAlignedFloats mKernelSpectra[2];
  // Per channel P + 1 input-frame spectra, newest at mNewest, older ones at the following
  // slots (wrapping), so the frames from the newest back are read in storage order. The tail of a sub-block
  // reads the P frames before it; a sub-block by transform adds its own, the oldest then still in its slot.
  CLineAlignedFloats mFrames;
  int mSlots = 0;
  bool mTwoAtOnce = false;
  int mNewest = 0;
  // Which way the last tail walked the frames and kernels (turned every time).
  bool mSweepBack = false;
  // Per channel the sums of the next whole sub-block against kernel 0 over all its frames but its own (kTailAheadFloats
  // each), kept while the sub-block before was summed, and the count of frames pushed at which they are due (-1: none).
  // Frames pushed are counted from Prepare.
  CLineAlignedFloats mAhead;
  long long mFramesPushed = 0;
  long long mAheadFor[kMaxChannels];
  // Per slot and channel, the tail of the current sub-block (B samples), and whether it is up to date.
  CLineAlignedFloats mTailOut[2];
  bool mTailValid[2] = {false, false};

  TFFT<float> mFFT;
  CLineAlignedFloats mWork;  // 2B transform buffer, then B + B accumulators
  // The memory of the buffers above since the last Prepare; a copy makes its buffers afresh on the heap.
  CLineSlab mSlab;
};

}  // namespace Orvel::Audio::DSP::Algorithm
