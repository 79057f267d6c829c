#pragma once
// Runs a two-channel filter between a 2x2 matrix and its inverse. The matrix follows one number,
// the mode offset h (-1: left/right unchanged, 0: mid/side), which derived classes read from
// parameters of their own placed before (or after) the inner filter's. The decoder follows the
// encoder's sequence of h delayed by the inner filter's latency, so a mode change in the middle
// of a stream decodes what was encoded.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/containers/TDynamicCollection.h"
#include "core/containers/TVectorMux.h"
#include "dsp/channels/ChannelInfoLists.h"
#include "dsp/channels/MidSideMatrix.h"
#include "dsp/info/IIOConfiguration.h"
#include "dsp/properties/CFilterPropertiesAdapter.h"
#include "dsp/properties/CFilterPropertiesVariationsAdapter.h"
#include "dsp/streams/CDynamicAudioStreams.h"

namespace Orvel::Audio::DSP {

template <class F>
class TMidSideFromStereoFilterBase : public virtual IFilter {
 public:
  using CExtraParamInfos =
      CoreUtilities::TCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;

  // The labels replace "(L)" and "(R)" in every list of the inner filter.
  TMidSideFromStereoFilterBase(const char* leftLabel, const char* rightLabel, bool extraLast)
      : TMidSideFromStereoFilterBase(nullptr, leftLabel, rightLabel, extraLast) {}
  TMidSideFromStereoFilterBase(const TMidSideFromStereoFilterBase& other)
      : TMidSideFromStereoFilterBase(&other.mInner, other.mInputParamsInfos.GetLeftText(),
                                     other.mInputParamsInfos.GetRightText(), other.mExtraLast) {}
  TMidSideFromStereoFilterBase& operator=(const TMidSideFromStereoFilterBase&) = delete;
  ~TMidSideFromStereoFilterBase() override = default;

  const IConstFilterProductInfo& GetProductInfo() const override { return mInner.GetProductInfo(); }
  void Init(const CFilterConfig& config, double sampleRate) override {
    mInner.Init(config, sampleRate);
    CountInnerChannels();
    mInnerVariations.Reserve(config.variationsOrder);
    if (config.applyDefaults && mModeIndex < mParamsInfos.GetCount()) {
      mState[0] = mParamsInfos.Get(mModeIndex).GetDefault() - 1.0;
    }
    if (config.maxBlockSize >= 1) {
      mWork.SetSize(2, config.maxBlockSize);
      for (int i = 0; i < 2; ++i) mWork.GetStream(i).SetSize(config.maxBlockSize, true);
    }
    ResetModes(std::max(config.maxBlockSize, 1));
  }
  void Suspend() override {
    mWork.SetSize(2, 0);
    for (int i = 0; i < 2; ++i) mWork.GetStream(i).SetSize(0, true);
  }

  const IConstParamInfos& GetInputParamsInfos() const override { return mParamsInfos; }
  const IConstStringInfos& GetInputStringsInfos() const override { return mInputStringsInfos; }
  const IConstCurveInfos& GetInputCurvesInfos() const override { return mInputCurvesInfos; }
  const IConstSurfaceInfos& GetInputSurfacesInfos() const override { return mInputSurfacesInfos; }
  const IConstCustomPropertyInfos& GetInputCustomPropertiesInfos() const override {
    return mInputCustomPropertiesInfos;
  }
  // The mode takes effect at once, without a ramp.
  void ApplyProperties(const IConstFilterProperties& properties) override {
    CFilterPropertiesAdapter inner(&properties);
    inner.SetWindow(kParamsKind, InnerParamsOffset(), mInner.GetInputParamsInfos().GetCount());
    mInner.ApplyProperties(inner);
    UpdateMatrix(properties.GetParamsValues(), 0);
  }

  const IProcessInfo& GetProcessInfo() const override { return mInner.GetProcessInfo(); }
  const IIOConfiguration& GetIOConfiguration() const override { return mInner.GetProcessInfo(); }
  int GetTailLength() const override { return mInner.GetTailLength(); }
  int GetLatency() const override { return mInner.GetLatency(); }

  // A context with fewer streams than the inner filter has channels is left alone; a block longer
  // than its streams is cut to the shortest of them.
  void Process(const CProcessContext& context) override {
    if constexpr (kSteadyInner) {
      if (ProcessPlain(context)) return;
    }
    const int ins = InnerInputs();
    const int outs = InnerOutputs();
    const int inStreams = context.inputs != nullptr ? context.inputs->GetCount() : 0;
    const int outStreams = context.outputs != nullptr ? context.outputs->GetCount() : 0;
    if (!HasStreams(context.inputs, inStreams, ins) || !HasStreams(context.outputs, outStreams, outs)) {
      ApplyFinal(context);
      return;
    }
    // The first two streams of each side looked up once for the whole block: every lookup is a virtual call.
    CStreamView in[2], out[2];
    if (ins > 0) ViewTwo(*context.inputs, in, false);
    if (outs > 0) ViewTwo(*context.outputs, out, true);
    const int n = BlockLength(context.outputs, outStreams, outs, out,
                              BlockLength(context.inputs, inStreams, ins, in, context.samplesCount));
    // Two outputs of their own hold the encoded block and the inner filter works on them in place: a buffer of
    // ours touched every block would take each instance cache room on top.
    const bool inOutputs = ins == 2 && outs == 2 && AreTwoPlainStreams(out);
    if ((!inOutputs && !mWork.SetSize(2, n)) || !EnsureModes(n)) {
      ApplyFinal(context);
      return;
    }
    WalkModes(context.variations, n);
    // Left/right throughout the block: the matrix is the identity, and the inner filter reads the inputs
    // themselves, unless an input is the other channel's output (which it writes before reading that input).
    const bool direct = inOutputs && IsLeftRight(n) && in[0].read != nullptr && in[1].read != nullptr &&
                        in[0].stride == 1 && in[1].stride == 1 && in[0].read != out[1].write &&
                        in[1].read != out[0].write;
    if (ins > 0 && !direct) {
      if (inOutputs) {
        EncodeInputs(in, out[0].write, out[1].write, n);
      } else {
        EncodeInputs(in, mWork.Get(0).GetSamples(), mWork.Get(1).GetSamples(), n);
      }
    }
    CProcessContext inner = context;
    inner.inputs = direct ? context.inputs : inOutputs ? context.outputs : &mWork;
    inner.samplesCount = n;
    inner.variations = GetInnerVariations(context);
    mInner.Process(inner);
    if (outs > 0) DecodeOutputs(out, n);
    mModesPosition = (mModesPosition + n) & (ModesSize() - 1);
  }
  bool ProcessPlain(const float* const* inputs, int inputsCount, float* const* outputs, int outputsCount,
                    int n) override {
    if constexpr (kSteadyInner) {
      if (n >= 1 && mInnerInputs == 2 && mInnerOutputs == 2 && inputsCount >= 2 && outputsCount >= 2)
        return RunPlain(inputs, outputs, n);
    }
    return false;
  }
  bool ProcessSilent(const CProcessContext& context) override {
    const int outs = InnerOutputs();
    const int outStreams = context.outputs != nullptr ? context.outputs->GetCount() : 0;
    if (!HasStreams(context.outputs, outStreams, outs)) {
      ApplyFinal(context);
      return false;
    }
    CStreamView out[2];
    if (outs > 0) ViewTwo(*context.outputs, out, true);
    const int n = BlockLength(context.outputs, outStreams, outs, out, context.samplesCount);
    if (!EnsureModes(n)) {
      ApplyFinal(context);
      return false;
    }
    WalkModes(context.variations, n);
    CProcessContext inner = context;
    inner.samplesCount = n;
    inner.variations = GetInnerVariations(context);
    const bool computed = mInner.ProcessSilent(inner);
    if (outs > 0) DecodeOutputs(out, n);
    mModesPosition = (mModesPosition + n) & (ModesSize() - 1);
    return computed;
  }
  void ResetState() override {
    mInner.ResetState();
    ResetModes(1);
  }
  Serialization::ISerializable* GetInternalState() override { return nullptr; }
  IOutputDataSync* GetOutputDataSync() override { return mInner.GetOutputDataSync(); }
  void ComputeOutputs() override { mInner.ComputeOutputs(); }
  void UpdateOutputCurves() override { mInner.UpdateOutputCurves(); }

  const IConstParamInfos& GetOutputParamsInfos() const override { return mOutputParamsInfos; }
  const IConstDoubleValues& GetOutputParamsValues() const override { return mInner.GetOutputParamsValues(); }
  const IConstParamInfos& GetGUIOutputParamsInfos() const override { return mGUIOutputParamsInfos; }
  const IConstDoubleValues& GetGUIOutputParamsValues() const override { return mInner.GetGUIOutputParamsValues(); }
  const IConstStringInfos& GetOutputStringsInfos() const override { return mOutputStringsInfos; }
  const IConstStringValues& GetOutputStringsValues() const override { return mInner.GetOutputStringsValues(); }
  IDirtyFlags& GetOutputStringsDirty() override { return mInner.GetOutputStringsDirty(); }
  const IConstCurveInfos& GetOutputCurvesInfos() const override { return mOutputCurvesInfos; }
  const IConstCurveValues& GetOutputCurvesValues() const override { return mInner.GetOutputCurvesValues(); }
  IDirtyFlags& GetOutputCurvesDirty() override { return mInner.GetOutputCurvesDirty(); }
  const IConstSurfaceInfos& GetOutputSurfacesInfos() const override { return mOutputSurfacesInfos; }
  const IConstSurfaceValues& GetOutputSurfacesValues() const override { return mInner.GetOutputSurfacesValues(); }
  IDirtyFlags& GetOutputSurfacesDirty() override { return mInner.GetOutputSurfacesDirty(); }
  const IConstCustomPropertyInfos& GetOutputCustomPropertiesInfos() const override {
    return mOutputCustomPropertiesInfos;
  }
  const IConstCustomPropertyValues& GetOutputCustomPropertiesValues() const override {
    return mInner.GetOutputCustomPropertiesValues();
  }
  IDirtyFlags& GetOutputCustomPropertiesDirty() override { return mInner.GetOutputCustomPropertiesDirty(); }
  const ILegacyPresets& GetLegacyPresets() const override { return mInner.GetLegacyPresets(); }

  F& GetInnerFilter() { return mInner; }
  const F& GetInnerFilter() const { return mInner; }
  // The mode offset the next encoded sample will use.
  double GetModeOffset() const { return mState[0]; }

  // Reads the mode from a vector of parameter values (order 0) or of its k-th difference (order k).
  virtual void UpdateMatrix(const IConstDoubleValues& values, int order) = 0;

 protected:
  static constexpr int kMaxOrder = 2;
  // An inner filter that takes a block without changes as plain samples (ProcessSteady(in0, in1, out0, out1, n)).
  static constexpr bool kSteadyInner = requires(F & inner, const float* x, float* y) {
    inner.ProcessSteady(x, x, y, y, 0);
  };

  // The inner filter a copy of the one given, or made in place (not made and then copied).
  TMidSideFromStereoFilterBase(const F* inner, const char* leftLabel, const char* rightLabel, bool extraLast)
      : mInner(inner != nullptr ? F(*inner) : F()),
        mInputParamsInfos(mInner.GetInputParamsInfos(), leftLabel, rightLabel),
        mInputStringsInfos(mInner.GetInputStringsInfos(), leftLabel, rightLabel),
        mInputCurvesInfos(mInner.GetInputCurvesInfos(), leftLabel, rightLabel),
        mInputSurfacesInfos(mInner.GetInputSurfacesInfos(), leftLabel, rightLabel),
        mInputCustomPropertiesInfos(mInner.GetInputCustomPropertiesInfos(), leftLabel, rightLabel),
        mOutputParamsInfos(mInner.GetOutputParamsInfos(), leftLabel, rightLabel),
        mGUIOutputParamsInfos(mInner.GetGUIOutputParamsInfos(), leftLabel, rightLabel),
        mOutputStringsInfos(mInner.GetOutputStringsInfos(), leftLabel, rightLabel),
        mOutputCurvesInfos(mInner.GetOutputCurvesInfos(), leftLabel, rightLabel),
        mOutputSurfacesInfos(mInner.GetOutputSurfacesInfos(), leftLabel, rightLabel),
        mOutputCustomPropertiesInfos(mInner.GetOutputCustomPropertiesInfos(), leftLabel, rightLabel),
        mParamsInfos(&mExtraInfos, &mInputParamsInfos),
        mExtraLast(extraLast) {
    if (extraLast) {
      mParamsInfos.Swap();
      mModeIndex = mInputParamsInfos.GetCount();
    }
    CountInnerChannels();
  }

  // Derived classes describe their own parameters here.
  CExtraParamInfos& ExtraInfos() { return mExtraInfos; }
  int GetModeIndex() const { return mModeIndex; }
  double mState[kMaxOrder + 1] = {-1.0, 0.0, 0.0};

 private:
  // The usual block: no changes, and two plain streams on each side that hold all of it. What the general path
  // does, with each stream asked once and the inner filter handed the samples; false, having done nothing, for
  // any other block.
  bool ProcessPlain(const CProcessContext& context) {
    const int n = context.samplesCount;
    if (context.variations != nullptr || context.inputs == nullptr || context.outputs == nullptr || n < 1 ||
        mInnerInputs != 2 || mInnerOutputs != 2 || context.inputs->GetCount() < 2 || context.outputs->GetCount() < 2)
      return false;
    const float* in[2];
    float* out[2];
    for (int c = 0; c < 2; ++c) {
      const CAudioStreamView input = context.inputs->Get(c).GetView();
      IAudioStream& output = context.outputs->Get(c);
      const CAudioStreamView written = output.GetView();
      in[c] = input.samples;
      out[c] = output.GetSamples();
      if (input.stride != 1 || written.stride != 1 || input.count < n || written.count < n) return false;
    }
    return RunPlain(in, out, n);
  }
  // ProcessPlain over two inputs and two outputs of n unit-stride samples each.
  bool RunPlain(const float* const* inputs, float* const* outputs, int n) {
    CStreamView in[2], out[2];
    for (int c = 0; c < 2; ++c) {
      in[c].read = inputs[c];
      // Decoded where the inner filter wrote.
      out[c].read = out[c].write = outputs[c];
      if (in[c].read == nullptr || out[c].write == nullptr) return false;
      in[c].count = out[c].count = n;
    }
    if (out[0].write == out[1].write || !EnsureModes(n)) return false;
    WalkModes(nullptr, n);
    // Left/right throughout the block: the matrix is the identity, and the inner filter reads the inputs
    // themselves, unless an input is the other channel's output (which it writes before reading that input).
    const bool direct = IsLeftRight(n) && in[0].read != out[1].write && in[1].read != out[0].write;
    if (!direct) EncodeInputs(in, out[0].write, out[1].write, n);
    mInner.ProcessSteady(direct ? in[0].read : out[0].write, direct ? in[1].read : out[1].write, out[0].write,
                         out[1].write, n);
    DecodeOutputs(out, n);
    mModesPosition = (mModesPosition + n) & (ModesSize() - 1);
    return true;
  }
  int InnerInputs() const { return mInnerInputs; }
  int InnerOutputs() const { return mInnerOutputs; }
  // The inner filter's channel counts, asked once rather than through three virtual calls every block.
  void CountInnerChannels() {
    mInnerInputs = mInner.GetProcessInfo().GetInputs().GetCount();
    mInnerOutputs = mInner.GetProcessInfo().GetOutputs().GetCount();
  }
  int InnerParamsOffset() const { return mExtraLast ? 0 : mExtraInfos.GetCount(); }
  int ModesSize() const { return static_cast<int>(mModes.size()); }
  // What the block reads of a stream; a stream cannot re-point itself while the block runs.
  struct CStreamView {
    const float* read = nullptr;
    float* write = nullptr;
    int count = 0;
    int stride = 1;
  };
  // The first two streams; the caller checked that there are two (the matrix needs both). Inputs are only read.
  static void ViewTwo(IAudioStreams& streams, CStreamView* views, bool written) {
    for (int c = 0; c < 2; ++c) {
      IAudioStream& stream = streams.Get(c);
      const CAudioStreamView view = stream.GetView();
      views[c].read = view.samples;
      if (written) views[c].write = stream.GetSamples();
      views[c].count = view.count;
      views[c].stride = view.stride;
    }
  }
  // The first two streams are apart, unstrided and have samples.
  static bool AreTwoPlainStreams(const CStreamView* views) {
    float* p = views[0].write;
    float* q = views[1].write;
    return p != nullptr && q != nullptr && p != q && views[0].stride == 1 && views[1].stride == 1;
  }
  // `count` is the number of streams there, 0 without any.
  static bool HasStreams(const IAudioStreams* streams, int count, int channels) {
    return streams != nullptr ? count >= channels : channels == 0;
  }
  // A block the inner filter cannot run still hands it (and the mode) its final properties.
  void ApplyFinal(const CProcessContext& context) {
    if (context.variations != nullptr) ApplyProperties(context.variations->GetNextProperties());
  }
  // The first two streams' counts come from their views; `streamsCount` is the number of streams there.
  static int BlockLength(const IAudioStreams* streams, int streamsCount, int channels, const CStreamView* views,
                         int n) {
    n = std::max(n, 0);
    const int count = streams != nullptr ? std::min(channels, streamsCount) : 0;
    for (int c = 0; c < count; ++c)
      n = std::min(n, std::max(c < 2 ? views[c].count : streams->Get(c).GetSampleCount(), 0));
    return n;
  }

  // Room for a block of n samples plus the delayed part of the mode sequence; grows only for a
  // block larger than any seen or announced.
  bool EnsureModes(int n) {
    const int latency = std::max(mInner.GetLatency(), 0);
    if (latency != mModesLatency) ResetModes(n);
    if (latency + n < ModesSize()) return true;
    int size = 1;
    while (size <= latency + n) size *= 2;
    std::vector<float> modes(static_cast<size_t>(size));
    const int mask = ModesSize() - 1;
    for (int j = 0; j < latency; ++j) modes[j] = mModes[(mModesPosition - latency + j) & mask];
    mModes.swap(modes);
    mModesPosition = latency;
    mSteadyFor = std::min(mSteadyFor, latency);
    return true;
  }
  void ResetModes(int n) {
    mModesLatency = std::max(mInner.GetLatency(), 0);
    int size = 1;
    while (size <= mModesLatency + std::max(n, 1)) size *= 2;
    if (size > ModesSize()) mModes.resize(static_cast<size_t>(size));
    std::fill(mModes.begin(), mModes.end(), static_cast<float>(mState[0]));
    mModesPosition = 0;
    mSteadyMode = static_cast<float>(mState[0]);
    mSteadyFor = ModesSize();
  }

  // The encoder's mode for each sample of the block, written after the delayed part.
  void WalkModes(const IConstFilterPropertiesVariations* variations, int n) {
    int orders = 0;
    if (variations != nullptr) {
      UpdateMatrix(variations->GetCurrentProperties().GetParamsValues(), 0);
      const IIncrementsList& increments = variations->GetVariations(kParamsKind);
      orders = std::min(increments.GetCount(), kMaxOrder);
      for (int k = 0; k < orders; ++k) UpdateMatrix(increments.Get(k), k + 1);
    }
    const int mask = ModesSize() - 1;
    if (orders == 0) {
      const float mode = static_cast<float>(mState[0]);
      // A ring that already holds nothing but this mode stays as it is.
      const bool filled = IsSteady(ModesSize()) && std::memcmp(&mode, &mSteadyMode, sizeof mode) == 0;
      if (!filled)
        for (int i = 0; i < n; ++i) mModes[(mModesPosition + i) & mask] = mode;
      NoteModes(mode, n);
    } else {
      for (int i = 0; i < n; ++i) {
        const float mode = static_cast<float>(mState[0]);
        mModes[(mModesPosition + i) & mask] = mode;
        NoteModes(mode, 1);
        for (int k = orders - 1; k >= 0; --k) mState[k] += mState[k + 1];
      }
    }
    if (variations != nullptr) UpdateMatrix(variations->GetNextProperties().GetParamsValues(), 0);
  }

  // Counts `count` more modes written, all equal to `mode`: bitwise, so that a steady stretch always runs the
  // same factors as the per-sample loops.
  void NoteModes(float mode, int count) {
    if (std::memcmp(&mode, &mSteadyMode, sizeof mode) == 0) {
      mSteadyFor = std::min(mSteadyFor + count, ModesSize());
    } else {
      mSteadyMode = mode;
      mSteadyFor = std::min(count, ModesSize());
    }
  }
  // Whether the last `span` modes written all equal mSteadyMode.
  bool IsSteady(int span) const { return mSteadyFor >= span; }
  // Whether they were all left/right (h = -1: a = 0, b = 2, d = 1/2), where either direction of the matrix copies.
  bool IsLeftRight(int span) const { return IsSteady(span) && mSteadyMode == -1.0f; }

  static void Factors(float h, float& a, float& b) {
    const int kind = std::fpclassify(h);
    if (kind == FP_ZERO || kind == FP_SUBNORMAL) {
      a = b = 1.0f;
    } else {
      a = 1.0f + h;
      b = 1.0f - h;
    }
  }

  void EncodeInputs(const CStreamView* inputs, float* e0, float* e1, int n) {
    const float* l = inputs[0].read;
    const float* r = inputs[1].read;
    if (e0 == nullptr || e1 == nullptr) return;
    const int ls = inputs[0].stride;
    const int rs = inputs[1].stride;
    // The usual block has one mode throughout: its factors once, and loops the compiler vectorises.
    if (l != nullptr && r != nullptr && ls == 1 && rs == 1 && IsSteady(n)) {
      float a, b;
      Factors(mSteadyMode, a, b);
      EncodeMidSideSteady(l, r, e0, e1, n, a, b);
      return;
    }
    const int mask = ModesSize() - 1;
    for (int i = 0; i < n; ++i) {
      float a, b;
      Factors(mModes[(mModesPosition + i) & mask], a, b);
      const float x = l != nullptr ? l[i * ls] : 0.0f;
      const float y = r != nullptr ? r[i * rs] : 0.0f;
      e0[i] = (a * y + b * x) * 0.5f;
      e1[i] = (b * y - a * x) * 0.5f;
    }
  }

  // In place, on the outputs the inner filter wrote.
  void DecodeOutputs(const CStreamView* outputs, int n) {
    const float* s0 = outputs[0].read;
    const float* s1 = outputs[1].read;
    float* d0 = outputs[0].write;
    float* d1 = outputs[1].write;
    if (s0 == nullptr || s1 == nullptr || d0 == nullptr || d1 == nullptr) return;
    // In place, a copy is nothing to do.
    if (IsLeftRight(n + mModesLatency)) return;
    const int ss0 = outputs[0].stride;
    const int ss1 = outputs[1].stride;
    const int ds0 = ss0;
    const int ds1 = ss1;
    if (ss0 == 1 && ss1 == 1 && ds0 == 1 && ds1 == 1 && IsSteady(n + mModesLatency)) {
      const float h = mSteadyMode;
      float a, b;
      Factors(h, a, b);
      const float d = 1.0f / (h * h + 1.0f);
      // Source and destination are usually the same streams.
      DecodeMidSideSteady(s0, s1, d0, d1, n, a, b, d);
      return;
    }
    const int mask = ModesSize() - 1;
    for (int i = 0; i < n; ++i) {
      const float h = mModes[(mModesPosition + i - mModesLatency) & mask];
      float a, b;
      Factors(h, a, b);
      const float d = 1.0f / (h * h + 1.0f);
      const float x = s0[i * ss0];
      const float y = s1[i * ss1];
      d1[i * ds1] = (a * x + b * y) * d;
      d0[i * ds0] = (b * x - a * y) * d;
    }
  }

  const IConstFilterPropertiesVariations* GetInnerVariations(const CProcessContext& context) {
    if (context.variations == nullptr) return nullptr;
    mInnerVariations.Attach(*context.variations);
    mInnerVariations.SetWindow(kParamsKind, InnerParamsOffset(), mInner.GetInputParamsInfos().GetCount());
    mInnerVariations.SetWindow(kStringsKind, 0, mInner.GetInputStringsInfos().GetCount());
    mInnerVariations.SetWindow(kCurvesKind, 0, mInner.GetInputCurvesInfos().GetCount());
    mInnerVariations.SetWindow(kSurfacesKind, 0, mInner.GetInputSurfacesInfos().GetCount());
    mInnerVariations.SetWindow(kCustomPropertiesKind, 0, mInner.GetInputCustomPropertiesInfos().GetCount());
    return &mInnerVariations;
  }

  int mModeIndex = 0;
  F mInner;
  int mInnerInputs = 0;
  int mInnerOutputs = 0;
  CMidSideParamInfos mInputParamsInfos;
  CMidSideStringInfos mInputStringsInfos;
  CMidSideCurveInfos mInputCurvesInfos;
  CMidSideSurfaceInfos mInputSurfacesInfos;
  CMidSideCustomPropertyInfos mInputCustomPropertiesInfos;
  CMidSideParamInfos mOutputParamsInfos;
  CMidSideParamInfos mGUIOutputParamsInfos;
  CMidSideStringInfos mOutputStringsInfos;
  CMidSideCurveInfos mOutputCurvesInfos;
  CMidSideSurfaceInfos mOutputSurfacesInfos;
  CMidSideCustomPropertyInfos mOutputCustomPropertiesInfos;
  // Before mParamsInfos, which takes its address as a base-class pointer: it must exist by then.
  CExtraParamInfos mExtraInfos{1};
  Containers::TConstVectorMux<DataModel::Objects::IConstParamInfo> mParamsInfos;
  CFilterPropertiesVariationsAdapter mInnerVariations;
  CDynamicAudioStreams mWork;
  // The encoder's mode per sample, kept for as long as the inner filter delays the signal.
  std::vector<float> mModes;
  int mModesPosition = 0;
  int mModesLatency = 0;
  // The last mSteadyFor modes written (up to the block's end) all equal mSteadyMode.
  float mSteadyMode = -1.0f;
  int mSteadyFor = 0;
  bool mExtraLast;
};

}  // namespace Orvel::Audio::DSP
