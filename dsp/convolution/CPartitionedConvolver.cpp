// Why the sub-blocks are what MeasuredPartition gives. The direct sum costs L multiply-adds per sample; the partitioned
// tail costs two transforms of 2B per B samples plus L/B spectrum products, so it pays once L is a few times B. Below
// 256 taps the direct sum, which the kernel table runs at close to the multiply-add peak, stays ahead. B = 64 because
// its 128-point transform is held in registers from end to end: no shorter sub-block amortises its transforms as well,
// and no longer one is cheaper with that transform, while a longer one lengthens the direct head of runs that start off
// the sub-block grid. Kernel sets without that transform (the portable set) gain from longer sub-blocks, but only when
// every host block is a whole multiple of them; otherwise the longer head eats the gain. bench/dsp (BM_Convolver) and
// bench/equalizer (BM_Partition) re-measure it.
#include "dsp/convolution/CPartitionedConvolver.h"

#include <algorithm>
#include <cstring>

#include "dsp/fft/RealFFT.h"
#include "dsp/simd/SimdKernels.h"

namespace Orvel::Audio::DSP::Algorithm {

namespace {

// Longest run summed in one direct call when nothing is partitioned.
constexpr int kMaxDirectRun = 256;

void AddTo(float* __restrict y, const float* __restrict tail, int count) {
  for (int t = 0; t < count; ++t) y[t] += tail[t];
}

void AddScaled(float* __restrict y, const float* __restrict tail, float gain, int count) {
  for (int t = 0; t < count; ++t) y[t] = (y[t] + tail[t]) * gain;
}

void ScaleBy(float* y, float gain, int count) {
  for (int t = 0; t < count; ++t) y[t] *= gain;
}

bool IsPowerOfTwo(int n) {
  return n > 0 && (n & (n - 1)) == 0;
}

}  // namespace

int CPartitionedConvolver::MeasuredPartition(int kernelLength, int hostBlock) const {
  if (kernelLength < 256) return 0;
  int partition = 64;
  if (!mTailInverse128 && hostBlock > 0)
    for (int longer = 256; longer > partition; longer /= 2)
      if (hostBlock % longer == 0 && kernelLength >= 2 * longer) {
        partition = longer;
        break;
      }
  // Kernels of extreme rates take longer sub-blocks, so that the delay line stays within kMaxPartitions.
  while (kernelLength / partition - 1 > kMaxPartitions) partition *= 2;
  return partition;
}

CPartitionedConvolver::CPartitionedConvolver() {
  std::fill(std::begin(mAheadFor), std::end(mAheadFor), -1);
  UseKernelSet(BestSimdKernels());
}

void CPartitionedConvolver::UseKernelSet(const CSimdKernels& set) {
  mConvolve = set.convolve;
  mConvolveAddScale = set.convolveAddScale;
  mSpectrumProducts = set.spectrumProducts;
  mSpectrumProducts3 = set.spectrumProducts3;
  mSpectrumRingProducts3 = set.spectrumRingProducts3;
  mTailInverse128 = set.tailInverse128;
  mTailInverse128Pair = set.tailInverse128Pair;
  mTailInverse128Two = nullptr;
  mTailInverse128Ring = nullptr;
  mTailInverse128PairRing = nullptr;
  mTailInverse128TwoBlocksRing = nullptr;
  mTailInverse128AheadRing = nullptr;
  mTailInverse128FromAhead = nullptr;
  mSpectrumProducts3Ahead = nullptr;
  mSpectrumProducts3FromAhead = nullptr;
#if defined(__SSE2__)
  if (set.spectrumRingProducts3 == &SumSpectrumRingProducts3Portable) {
    mSpectrumProducts3Ahead = &SumSpectrumRingProducts3AheadPortable;
    mSpectrumProducts3FromAhead = &SumSpectrumProducts3FromAheadPortable;
  }
#endif
#if defined(__x86_64__)
  // The two-kernel and the ring forms belong with the AVX2 single one.
  if (set.tailInverse128 == &TailInverse128AVX2) {
    mTailInverse128Two = &TailInverse128TwoAVX2;
    mTailInverse128Ring = &TailInverse128RingAVX2;
    mTailInverse128TwoBlocksRing = &TailInverse128TwoBlocksRingAVX2;
    mTailInverse128AheadRing = &TailInverse128AheadRingAVX2;
    mTailInverse128FromAhead = &TailInverse128FromAheadAVX2;
    if (set.tailInverse128Pair == &TailInverse128PairAVX2) mTailInverse128PairRing = &TailInverse128PairRingAVX2;
  }
#endif
  mTransforms = set.fft;
}

bool CPartitionedConvolver::Prepare(int kernelLength, int channels, int partition) {
  if (!IsPowerOfTwo(kernelLength) || kernelLength > (1 << 20) || channels < 1 || channels > kMaxChannels) return false;
  if (partition != 0 && (!IsPowerOfTwo(partition) || partition > (1 << 16))) return false;
  if (partition != 0 && kernelLength / partition - 1 > kMaxPartitions) return false;
  mLength = kernelLength;
  mChannels = channels;
  mTail = partition > 0 && kernelLength >= 2 * partition;
  mBlock = mTail ? partition : 0;
  mHead = mTail ? partition : kernelLength;
  mPartitions = mTail ? kernelLength / partition - 1 : 0;
  // Each channel takes two whole sub-blocks at a time, the earlier one's frames one further back: each frame and kernel
  // vector then serves two sub-blocks, which passes fewer bytes through the caches than pairing the channels does.
  mTwoAtOnce = mTail && mBlock == 64 && mTailInverse128TwoBlocksRing;
  mSlots = mTail ? mPartitions + 1 + (mTwoAtOnce ? 1 : 0) : 0;
  // The direct sum reaches L - 1 samples back; with a tail no read goes further back than the frame of the
  // sub-block being filled and the one before it (the tail comes from the spectra of older frames).
  mKeep = mTail ? 2 * mBlock : kernelLength;
  // The line holds the kept samples twice over: each move to the front then costs at most one sample per sample
  // written, as a ring would, and the line stays as small as that allows, which is what many instances running
  // in turn bring back from the outer caches every block.
  mHistorySize = mKeep + std::max(mKeep, mTail ? mBlock : kMaxDirectRun);
  mPosition = mKeep;
  mFill = 0;
  // The three-part kernel spectra take half as much memory again for an eighth of the products' arithmetic (seven
  // operations per four bins rather than eight): kept for eight pairs and more (96 and 192 kHz in sub-blocks of 64 or
  // 128), where the products are most of the work; with four or fewer (44.1 kHz) it measured up to a few percent
  // slower.
  mThreeParts = mTail && mSpectrumProducts3 && !mTailInverse128 && mPartitions + 1 >= 8;
  mSpectrumSize = 2 * mBlock;
  mKernelSpectrumSize = (mThreeParts ? 3 : 2) * mBlock;
  const size_t spectrum = static_cast<size_t>(mSpectrumSize);
  const size_t history = static_cast<size_t>(mHistorySize) * channels;
  const size_t frames = spectrum * mSlots * channels;
  const size_t spectra = static_cast<size_t>(mKernelSpectrumSize) * (mTail ? mPartitions + 1 : 0);
  const size_t work = std::max<size_t>(4 * static_cast<size_t>(mBlock), 2);
  const size_t tails = static_cast<size_t>(mBlock) * channels;
  // The sums kept ahead: the fused tail's, or the three-part sums' (3B + 2 floats).
  const bool keepsAhead =
      mTail && mBlock == 64 && (mTailInverse128AheadRing || (mThreeParts && mSpectrumProducts3Ahead));
  const size_t ahead = keepsAhead ? size_t{kTailAheadFloats} * channels : 0;
  // Every buffer in one slab, what a steady block runs through first (the frames, the current kernel's spectra,
  // the history), so that many instances in turn bring back as few pages as their sizes allow.
  const auto assignAll = [&] {
    mFrames.assign(frames, 0.0f);
    mKernelSpectra[0].assign(spectra, 0.0f);
    mHistory.assign(history, 0.0f);
    mWork.assign(work, 0.0f);
    mTailOut[0].assign(tails, 0.0f);
    mHeadTaps[0].assign(mHead, 0.0f);
    mKernelSpectra[1].assign(spectra, 0.0f);
    mTailOut[1].assign(tails, 0.0f);
    mHeadTaps[1].assign(mHead, 0.0f);
    mAhead.assign(ahead, 0.0f);
  };
  // A host prepares again with the sizes it had (create, then resume at the same rate): the buffers are cleared
  // where they are, which leaves the same state as new ones without new pages.
  const bool sameRoom = mFrames.size() == frames && mHistory.size() == history && mWork.size() == work &&
                        mKernelSpectra[0].size() == spectra && mKernelSpectra[1].size() == spectra &&
                        mTailOut[0].size() == tails && mTailOut[1].size() == tails &&
                        mHeadTaps[0].size() == static_cast<size_t>(mHead) &&
                        mHeadTaps[1].size() == static_cast<size_t>(mHead) && mAhead.size() == ahead;
  if (sameRoom) {
    assignAll();
  } else {
    const auto room = [](size_t floats) { return CLineSlab::Grains(floats * sizeof(float)); };
    CLineSlab slab(room(frames) + 2 * room(spectra) + room(history) + room(work) + 2 * room(tails) + 2 * room(mHead) +
                   room(ahead));
    // Each buffer lets go of its old room first, so that all of them take their new one from the slab.
    for (CLineAlignedFloats* buffer : {&mHistory, &mFrames, &mKernelSpectra[0], &mKernelSpectra[1], &mWork,
                                       &mTailOut[0], &mTailOut[1], &mHeadTaps[0], &mHeadTaps[1], &mAhead})
      CLineAlignedFloats().swap(*buffer);
    {
      const CLineSlab::CUse use(slab);
      assignAll();
    }
    mSlab = std::move(slab);
  }
  mTailValid[0] = mTailValid[1] = true;
  mNewest = 0;
  std::fill(std::begin(mAheadFor), std::end(mAheadFor), -1);
  if (mTail) {
    // The transform tables now rather than on the audio thread; one transform writes its scratch.
    mFFT.SetCountWithSharedTables(2 * mBlock);
    RealFFT(2 * mBlock, 1, mWork.data(), mFFT.GetIpTable(), mFFT.GetWorkTable());
    std::fill(mWork.begin(), mWork.end(), 0.0f);
  }
  return true;
}

void CPartitionedConvolver::SetKernel(int slot, const float* h) {
  if (!IsPrepared() || !h || slot < 0 || slot > 1) return;
  std::memcpy(mHeadTaps[slot].data(), h, sizeof(float) * mHead);
  if (!mTail) return;
  const int B = mBlock;
  // 2/n undoes the unscaled inverse transform of length n = 2B.
  const float scale = 1.0f / static_cast<float>(B);
  float* a = mWork.data();
  for (int p = 0; p <= mPartitions; ++p) {
    const float* part = h + static_cast<size_t>(p) * B;
    for (int m = 0; m < B; ++m) a[m] = part[m] * scale;
    std::fill(a + B, a + 2 * B, 0.0f);
    float* re = mKernelSpectra[slot].data() + static_cast<size_t>(p) * mKernelSpectrumSize;
    mTransforms->forwardSplitFloat(2 * B, a, re, re + B, mFFT.GetWorkTable());
    if (mThreeParts) {
      float* sum = re + B;
      float* difference = re + 2 * B;
      const float nyquist = sum[0];
      for (int k = 0; k < B; ++k) {
        const float r = re[k], i = sum[k];
        sum[k] = r + i;
        difference[k] = i - r;
      }
      difference[0] = nyquist;
    }
  }
  mTailValid[slot] = false;
  if (slot == 0) std::fill(std::begin(mAheadFor), std::end(mAheadFor), -1);
}

void CPartitionedConvolver::SwapKernels() {
  for (auto* pair : {mHeadTaps, mKernelSpectra, mTailOut}) pair[0].swap(pair[1]);
  std::swap(mTailValid[0], mTailValid[1]);
  std::fill(std::begin(mAheadFor), std::end(mAheadFor), -1);
}

void CPartitionedConvolver::Reset() {
  std::fill(mHistory.begin(), mHistory.end(), 0.0f);
  std::fill(mFrames.begin(), mFrames.end(), 0.0f);
  for (int s = 0; s < 2; ++s) {
    std::fill(mTailOut[s].begin(), mTailOut[s].end(), 0.0f);
    mTailValid[s] = true;
  }
  std::fill(std::begin(mAheadFor), std::end(mAheadFor), -1);
}

void CPartitionedConvolver::ClearChannel(int channel) {
  if (!IsPrepared() || channel < 0 || channel >= mChannels) return;
  const auto zero = [](CLineAlignedFloats& v, size_t from, size_t n) {
    std::fill(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + n), 0.0f);
  };
  const size_t c = static_cast<size_t>(channel);
  mAheadFor[channel] = -1;
  zero(mHistory, c * mHistorySize, static_cast<size_t>(mHistorySize));
  if (!mTail) return;
  const size_t frame = static_cast<size_t>(mSpectrumSize);
  zero(mFrames, c * mSlots * frame, mSlots * frame);
  for (auto& tail : mTailOut) zero(tail, c * mBlock, static_cast<size_t>(mBlock));
}

void CPartitionedConvolver::FeedSilence(int count) {
  if (!IsPrepared() || count <= 0) return;
  if (count >= mHistorySize + mLength + 2 * mBlock) {
    // Nothing the sums reach is left but zeros; keep the phase as if they had been fed one by one.
    Reset();
    if (mTail) mFill = static_cast<int>((static_cast<long>(mFill) + count) % mBlock);
    return;
  }
  Process(nullptr, count, nullptr, nullptr);
}

void CPartitionedConvolver::WriteHistory(const CConvolverInput* inputs, int at, int run) {
  const int size = mHistorySize;
  if (mPosition + run > size) {
    for (int c = 0; c < mChannels; ++c) {
      float* base = mHistory.data() + static_cast<size_t>(c) * size;
      std::memmove(base, base + mPosition - mKeep, sizeof(float) * mKeep);
    }
    mPosition = mKeep;
  }
  for (int c = 0; c < mChannels; ++c) {
    float* history = mHistory.data() + static_cast<size_t>(c) * size + mPosition;
    const CConvolverInput in = inputs ? inputs[c] : CConvolverInput{};
    if (!in.samples) {
      std::fill(history, history + run, 0.0f);
    } else if (in.stride == 1) {
      std::memcpy(history, in.samples + at, sizeof(float) * run);
    } else {
      for (int t = 0; t < run; ++t) history[t] = in.samples[(at + t) * in.stride];
    }
  }
}

// The sub-block just completed closes a frame of the last 2B samples; its spectrum becomes the newest
// entry of each channel's delay line, and every tail is due again.
void CPartitionedConvolver::PushFrames(const float* const* frames) {
  const int B = mBlock;
  const int size = mHistorySize;
  mNewest = mNewest == 0 ? mSlots - 1 : mNewest - 1;
  ++mFramesPushed;
  for (int c = 0; c < mChannels; ++c) {
    const float* frame = frames ? frames[c] : mHistory.data() + static_cast<size_t>(c) * size + mPosition - 2 * B;
    float* re = mFrames.data() + (static_cast<size_t>(c) * mSlots + mNewest) * mSpectrumSize;
    mTransforms->forwardSplitFloat(2 * B, frame, re, re + B, mFFT.GetWorkTable());
  }
  mTailValid[0] = mTailValid[1] = false;
}

// Frame p back is p slots after the newest: a wrapping count, where a remainder per frame would cost a
// division each.
void CPartitionedConvolver::FramesOf(int c, int count, const float** frames) const {
  const size_t frame = static_cast<size_t>(mSpectrumSize);
  const float* base = mFrames.data() + static_cast<size_t>(c) * mSlots * frame;
  int at = mNewest;
  for (int p = 0; p < count; ++p) {
    frames[p] = base + static_cast<size_t>(at) * frame;
    at = at + 1 == mSlots ? 0 : at + 1;
  }
}

CFrameRing CPartitionedConvolver::Ring(int c) const {
  const float* base = mFrames.data() + static_cast<size_t>(c) * mSlots * mSpectrumSize;
  return {base + static_cast<size_t>(mNewest) * mSpectrumSize, mSlots - mNewest, base};
}

void CPartitionedConvolver::SumProducts(int c, int pairs, const float* h, float* sumR, float* sumI) const {
  if (mThreeParts && mSpectrumRingProducts3) {
    mSpectrumRingProducts3(mBlock, pairs, Ring(c), h, sumR, sumI);
    return;
  }
  const float* frames[kMaxPartitions + 1];
  FramesOf(c, pairs, frames);
  (mThreeParts ? mSpectrumProducts3 : mSpectrumProducts)(mBlock, pairs, frames, h, sumR, sumI);
}

void CPartitionedConvolver::PairTails(int c, int pairs, const float* h, float* out0, float* out1, float gain) {
  if (mTailInverse128PairRing) {
    // Each call walks the other way from the one before, which left the other end in the cache.
    mSweepBack = !mSweepBack;
    mTailInverse128PairRing(pairs, Ring(c), Ring(c + 1), h, out0, out1, gain, mSweepBack);
    return;
  }
  const float* frames0[kMaxPartitions + 1];
  const float* frames1[kMaxPartitions + 1];
  FramesOf(c, pairs, frames0);
  FramesOf(c + 1, pairs, frames1);
  mTailInverse128Pair(pairs, frames0, frames1, h, out0, out1);
  if (gain == 1.0f) return;
  ScaleBy(out0, gain, mBlock);
  ScaleBy(out1, gain, mBlock);
}

void CPartitionedConvolver::WholeTail(int c, float* y, float gain) {
  const float* h = mKernelSpectra[0].data();
  float* ahead = mAhead.data() + static_cast<size_t>(c) * kTailAheadFloats;
  // Kept sums serve once; a whole walk keeps the next sub-block's.
  const bool kept = mAheadFor[c] == mFramesPushed;
  mAheadFor[c] = kept ? -1 : mFramesPushed + 1;
  if (mTailInverse128AheadRing) {
    if (kept) {
      mTailInverse128FromAhead(Ring(c).newest, h, ahead, y, gain);
    } else {
      // Each walk goes the other way from the one before.
      mSweepBack = !mSweepBack;
      mTailInverse128AheadRing(mPartitions + 1, Ring(c), h, y, gain, mSweepBack, ahead);
    }
    return;
  }
  float* accR = mWork.data() + 2 * mBlock;
  float* accI = accR + mBlock;
  if (kept)
    mSpectrumProducts3FromAhead(mBlock, Ring(c).newest, h, ahead, accR, accI);
  else
    mSpectrumProducts3Ahead(mBlock, mPartitions + 1, Ring(c), h, accR, accI, ahead);
  mTransforms->inverseSplitFloat(2 * mBlock, accR, accI, y, mBlock, mFFT.GetWorkTable());
  if (gain != 1.0f) ScaleBy(y, gain, mBlock);
}

// Tail of the current sub-block for one kernel: frame p back meets partition p + 1 (taps B(p + 1) ...).
// Only the last B samples of each circular product are free of wrap-around; they are the tail.
void CPartitionedConvolver::ComputeTail(int slot) {
  const int B = mBlock;
  const int P = mPartitions;
  float* accR = mWork.data() + 2 * B;
  float* accI = accR + B;
  const float* h = mKernelSpectra[slot].data() + mKernelSpectrumSize;
  const auto framesOf = [&](int c, const float** frames) { FramesOf(c, P, frames); };
  const auto outOf = [&](int c) { return mTailOut[slot].data() + static_cast<size_t>(c) * B; };
  int c = 0;
  if (B == 64 && mTailInverse128Pair)
    for (; c + 2 <= mChannels; c += 2) PairTails(c, P, h, outOf(c), outOf(c + 1), 1.0f);
  for (; c < mChannels; ++c) {
    if (B == 64 && mTailInverse128Ring) {
      mSweepBack = !mSweepBack;
      mTailInverse128Ring(P, Ring(c), h, outOf(c), 1.0f, mSweepBack);
      continue;
    }
    if (B == 64 && mTailInverse128) {
      const float* frames[kMaxPartitions];
      framesOf(c, frames);
      mTailInverse128(P, frames, h, outOf(c));
      continue;
    }
    SumProducts(c, P, h, accR, accI);
    mTransforms->inverseSplitFloat(2 * B, accR, accI, outOf(c), B, mFFT.GetWorkTable());
  }
  mTailValid[slot] = true;
}

// The frame closed by the sub-block just written meets the head's partition, the P frames before it the
// tail's: one product sum over P + 1 pairs and one inverse transform give the sub-block's outputs whole.
void CPartitionedConvolver::ProcessWhole(float* const* out0, float* const* out1, int done, float gain0,
                                         const float* const* frames, bool ahead) {
  const int B = mBlock;
  const int pairs = mPartitions + 1;
  if (frames) {
    PushFrames(frames);
  } else {
    mPosition += B;
    PushFrames();
    mPosition -= B;
  }
  float* accR = mWork.data() + 2 * B;
  float* accI = accR + B;
  for (int slot = 0; slot < 2; ++slot) {
    float* const* outs = slot == 0 ? out0 : out1;
    if (!outs) continue;
    const float* h = mKernelSpectra[slot].data();
    const auto outOf = [&](int c) { return outs[c] ? outs[c] + done : nullptr; };
    const float gain = slot == 0 ? gain0 : 1.0f;
    if (slot == 0 && ahead && HasAhead()) {
      // A sub-block that comes alone (hosts of 64-sample blocks) takes every other time the sums the one before kept
      // for it: the frames and the kernel pass through the caches once per two sub-blocks. Longer runs measured
      // faster with the channels paired, or two sub-blocks at once.
      for (int c = 0; c < mChannels; ++c)
        if (float* y = outOf(c)) WholeTail(c, y, gain);
      continue;
    }
    int c = 0;
    if (B == 64 && mTailInverse128Pair) {
      for (; c + 2 <= mChannels; c += 2) {
        if (!outs[c] || !outs[c + 1]) break;
        PairTails(c, pairs, h, outOf(c), outOf(c + 1), gain);
      }
    }
    // The channels before c have their gain already.
    for (; c < mChannels; ++c) {
      float* y = outOf(c);
      if (!y) continue;
      if (B == 64 && mTailInverse128Ring) {
        // The gain goes with the inverse; each call walks the other way from the one before.
        mSweepBack = !mSweepBack;
        mTailInverse128Ring(pairs, Ring(c), h, y, gain, mSweepBack);
        continue;
      }
      if (B == 64 && mTailInverse128) {
        const float* frames[kMaxPartitions + 1];
        FramesOf(c, pairs, frames);
        mTailInverse128(pairs, frames, h, y);
      } else {
        SumProducts(c, pairs, h, accR, accI);
        mTransforms->inverseSplitFloat(2 * B, accR, accI, y, B, mFFT.GetWorkTable());
      }
      if (gain != 1.0f) ScaleBy(y, gain, B);
    }
  }
}

// Two whole sub-blocks of every channel, just written at the write position: the later one's frames from the
// newest back, the earlier one's from the one before, both against the same kernel spectra, so each of those is
// loaded once for both (the same bits as two ProcessWhole calls).
void CPartitionedConvolver::ProcessTwoWhole(float* const* out0, float* const* out1, int done, float gain0,
                                            const float* const* frames) {
  const int B = mBlock;
  const int pairs = mPartitions + 1;
  if (frames) {
    // Each channel's second frame starts a sub-block after its first.
    const float* second[kMaxChannels];
    for (int c = 0; c < mChannels; ++c) second[c] = frames[c] + B;
    PushFrames(frames);
    PushFrames(second);
  } else {
    for (int k = 1; k <= 2; ++k) {
      mPosition += B;
      PushFrames();
    }
    mPosition -= 2 * B;
  }
  for (int slot = 0; slot < 2; ++slot) {
    float* const* outs = slot == 0 ? out0 : out1;
    if (!outs) continue;
    const float gain = slot == 0 ? gain0 : 1.0f;
    const float* h = mKernelSpectra[slot].data();
    for (int c = 0; c < mChannels; ++c) {
      if (!outs[c]) continue;
      float* y = outs[c] + done;
      // The earlier sub-block's frames start one slot further back in the same ring; the gain goes with the inverse,
      // and each walk goes the other way from the one before.
      mSweepBack = !mSweepBack;
      mTailInverse128TwoBlocksRing(pairs, Ring(c), h, y, y + B, gain, mSweepBack);
    }
  }
}

void CPartitionedConvolver::ProcessPair(CPartitionedConvolver& a, const CConvolverInput& inA, float* outA, float gainA,
                                        CPartitionedConvolver& b, const CConvolverInput& inB, float* outB, float gainB,
                                        int count) {
  const bool paired = a.IsPrepared() && b.IsPrepared() && a.mTail && b.mTail && a.mChannels == 1 && b.mChannels == 1 &&
                      a.mBlock == 64 && b.mBlock == 64 && a.mPartitions == b.mPartitions && a.mFill == b.mFill &&
                      a.mTwoAtOnce == b.mTwoAtOnce && a.mTailInverse128Two && b.mTailInverse128Two && outA && outB;
  // Two whole sub-blocks of one channel share their kernel loads (ProcessTwoWhole): that beats pairing the two.
  if (!paired || count < a.mBlock || (a.mTwoAtOnce && count >= 2 * a.mBlock)) {
    a.Process(&inA, count, &outA, nullptr, gainA);
    b.Process(&inB, count, &outB, nullptr, gainB);
    return;
  }
  const int B = a.mBlock;
  const int pairs = a.mPartitions + 1;
  const auto shifted = [](const CConvolverInput& in, int done) {
    return CConvolverInput{in.samples ? in.samples + static_cast<long>(done) * in.stride : nullptr, in.stride};
  };
  int done = 0;
  while (done < count) {
    const int run = std::min(count - done, B - a.mFill);
    if (run < B) {
      // Off the grid: each on its own, as Process takes such a run.
      const CConvolverInput ina = shifted(inA, done), inb = shifted(inB, done);
      float* ya = outA + done;
      float* yb = outB + done;
      a.Process(&ina, run, &ya, nullptr, gainA);
      b.Process(&inb, run, &yb, nullptr, gainB);
      done += run;
      continue;
    }
    for (CPartitionedConvolver* c : {&a, &b}) {
      c->WriteHistory(c == &a ? &inA : &inB, done, B);
      c->mPosition += B;
      c->PushFrames();
      c->mPosition -= B;
    }
    if (count < 2 * B && a.HasAhead() && b.HasAhead()) {
      a.WholeTail(0, outA + done, gainA);
      b.WholeTail(0, outB + done, gainB);
      a.mPosition += B;
      b.mPosition += B;
      done += B;
      continue;
    }
    // Each pair of sub-blocks walks the frames and kernels the other way from the one before.
    a.mSweepBack = !a.mSweepBack;
    a.mTailInverse128Two(pairs, a.Ring(), a.mKernelSpectra[0].data(), b.Ring(), b.mKernelSpectra[0].data(), outA + done,
                         outB + done, a.mSweepBack);
    if (gainA != 1.0f) ScaleBy(outA + done, gainA, B);
    if (gainB != 1.0f) ScaleBy(outB + done, gainB, B);
    a.mPosition += B;
    b.mPosition += B;
    done += B;
  }
}

int CPartitionedConvolver::FramesFromInputs(const CConvolverInput* inputs, int count, float* const* out0,
                                            float* const* out1) const {
  if (!inputs || mBlock > kMaxJoinedBlock) return 0;
  for (int c = 0; c < mChannels; ++c)
    if (!inputs[c].samples || inputs[c].stride != 1) return 0;
  // An output written over an input would change the frames still to be read from it.
  for (float* const* outs : {out0, out1}) {
    if (!outs) continue;
    for (int o = 0; o < mChannels; ++o) {
      if (!outs[o]) continue;
      for (int c = 0; c < mChannels; ++c)
        if (outs[o] < inputs[c].samples + count && inputs[c].samples < outs[o] + count) return 1;
    }
  }
  return 2;
}

int CPartitionedConvolver::ProcessWholeRun(const CConvolverInput* inputs, int done, int count, float* const* out0,
                                           float* const* out1, float gain0, bool direct) {
  const int B = mBlock;
  const int end = done + (count - done) / B * B;
  // Per channel the B samples before the current sub-block, then the one or two sub-blocks of the step: the
  // frames that begin before the inputs do, and every frame when an output may overwrite an input before a later
  // frame reads it (the samples are taken as the step starts, as the history would take them).
  alignas(64) float joined[(2 * kMaxChannels + 1) * kMaxJoinedBlock];
  const int stride = (mTwoAtOnce ? 3 : 2) * B;
  const auto line = [&](int c) { return mHistory.data() + static_cast<size_t>(c) * mHistorySize; };
  // Where the later frames come straight from the inputs, the first is formed in the history, behind the past it
  // begins with: a copy fewer per channel than joining the two here.
  const bool inHistory = direct && mPosition >= B && mPosition + 2 * B <= mHistorySize;
  if (!inHistory)
    for (int c = 0; c < mChannels; ++c) std::memcpy(joined + c * stride, line(c) + mPosition - B, sizeof(float) * B);
  while (done < end) {
    const int steps = mTwoAtOnce && end - done >= 2 * B ? 2 : 1;
    const bool last = done + steps * B == end;
    const float* frames[kMaxChannels] = {};
    bool framesInHistory = false;
    for (int c = 0; c < mChannels; ++c) {
      float* j = joined + c * stride;
      const float* frame = j;
      if (direct && done >= B) {
        frame = inputs[c].samples + done - B;
      } else if (inHistory) {
        float* past = line(c) + mPosition - B;
        std::memcpy(past + B, inputs[c].samples + done, sizeof(float) * steps * B);
        frame = past;
        framesInHistory = true;
      } else {
        std::memcpy(j + B, inputs[c].samples + done, sizeof(float) * steps * B);
      }
      frames[c] = frame;
      // The history keeps only the past the sums reach: the run's last 2B samples (the run is at least that long),
      // which no output overwrites where they are read.
      if (last && !framesInHistory) std::memcpy(line(c), frame + (steps - 1) * B, sizeof(float) * mKeep);
    }
    if (steps == 2)
      ProcessTwoWhole(out0, out1, done, gain0, frames);
    else
      ProcessWhole(out0, out1, done, gain0, frames);
    // A frame read from the history is kept only once it has been read.
    if (last && framesInHistory)
      for (int c = 0; c < mChannels; ++c) std::memmove(line(c), frames[c] + (steps - 1) * B, sizeof(float) * mKeep);
    done += steps * B;
    if (!direct && !last)
      for (int c = 0; c < mChannels; ++c)
        std::memcpy(joined + c * stride, joined + c * stride + steps * B, sizeof(float) * B);
  }
  mPosition = mKeep;
  return end;
}

void CPartitionedConvolver::Process(const CConvolverInput* inputs, int count, float* const* out0, float* const* out1,
                                    float gain0) {
  if (!IsPrepared() || count <= 0) return;
  const int size = mHistorySize;
  // Whole sub-blocks read their frames straight from the inputs: the history then takes only what a later block
  // reads of it, so a steady block writes and touches a small part of it.
  const int fromInputs = mTail && (out0 || out1) && count >= mKeep ? FramesFromInputs(inputs, count, out0, out1) : 0;
  int done = 0;
  while (done < count) {
    // A lone sub-block would copy its frame together on top of writing the history: it goes through the history.
    if (fromInputs && mFill == 0 && count - done >= mKeep) {
      done = ProcessWholeRun(inputs, done, count, out0, out1, gain0, fromInputs == 2);
      continue;
    }
    const int run = std::min(count - done, mTail ? mBlock - mFill : kMaxDirectRun);
    if (mTwoAtOnce && run == mBlock && count - done >= 2 * mBlock && (out0 || out1)) {
      WriteHistory(inputs, done, 2 * run);
      ProcessTwoWhole(out0, out1, done, gain0);
      mPosition += 2 * run;
      done += 2 * run;
      continue;
    }
    WriteHistory(inputs, done, run);
    if (mTail && run == mBlock && (out0 || out1)) {
      ProcessWhole(out0, out1, done, gain0, nullptr, count < 2 * mBlock);
      mPosition += run;
      done += run;
      continue;
    }
    for (int slot = 0; slot < 2; ++slot) {
      float* const* outs = slot == 0 ? out0 : out1;
      if (!outs) continue;
      if (mTail && !mTailValid[slot]) ComputeTail(slot);
      for (int c = 0; c < mChannels; ++c) {
        if (!outs[c]) continue;
        float* y = outs[c] + done;
        const float* x = mHistory.data() + static_cast<size_t>(c) * size + mPosition - (mHead - 1);
        const float* tail = mTail ? mTailOut[slot].data() + static_cast<size_t>(c) * mBlock + mFill : nullptr;
        if (mConvolveAddScale) {
          mConvolveAddScale(x, mHeadTaps[slot].data(), mHead, y, run, tail, slot == 0 ? gain0 : 1.0f);
          continue;
        }
        mConvolve(x, mHeadTaps[slot].data(), mHead, y, run);
        const bool scaled = slot == 0 && gain0 != 1.0f;
        if (!mTail) {
          if (scaled) ScaleBy(y, gain0, run);
          continue;
        }
        if (scaled)
          AddScaled(y, tail, gain0, run);
        else
          AddTo(y, tail, run);
      }
    }
    mPosition += run;
    done += run;
    if (mTail && (mFill += run) == mBlock) {
      PushFrames();
      mFill = 0;
    }
  }
}

}  // namespace Orvel::Audio::DSP::Algorithm
