/*
 * Implements a delay whose three processing entries, Process, ProcessPlain and ProcessSilent, all
 * end in Run, so the delay lines, the position and the recorded input stay continuous whichever
 * entry takes a block. Init has to come first: it sizes the delay lines, publishes the latency and
 * empties the recording. The getters that describe properties hand out shared empty lists. Tests
 * steer the filter through its setters and takesPlain, and read the public counters afterwards.
 */
#pragma once
// A filter written straight on the interface for the bypass tests: output = input delayed by its
// latency, times a gain. It has no inputs to describe and no outputs to publish.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dsp/filter/IFilter.h"
#include "dsp/info/CFilterProductInfo.h"
#include "dsp/info/CProcessInfo.h"
#include "dsp/streams/AudioStreamOps.h"
#include "dsp/streams/CAudioStreams.h"

namespace DSPTest {

using namespace Orvel::Audio::DSP;

// With a count of 0 no index is valid, so Get aborts instead of inventing an object to refer to.
template <class I>
class TNone : public virtual Orvel::Containers::IVector<I> {
 public:
  int GetCount() const override { return 0; }
  const I& Get(int) const override { std::abort(); }
  I& Get(int) override { std::abort(); }
};

// Here V may itself be a reference type, as with the curve values below, so there is no default
// value Get could return and it aborts.
template <class V>
class TNoValues : public virtual Orvel::Containers::IConstValueVector<V> {
 public:
  int GetCount() const override { return 0; }
  V Get(int) const override { std::abort(); }
};

class CFakeDelay : public virtual IFilter {
 public:
  CFakeDelay(int channels, int latency, float gain)
      : mInfo(channels, channels), mProduct("Corvane", "Delay", "1.0", "", "", 9), mDelay(latency), mGain(gain) {}

  // Takes effect at the next Init; until then GetLatency and the delay lines keep the previous
  // length.
  void SetDelay(int delay) { mDelay = delay; }
  // Unlike the delay, this is reported by GetTailLength at once.
  void SetTail(int tail) { mTail = tail; }

  IFilter* Clone() const override { return nullptr; }
  const IConstFilterProductInfo& GetProductInfo() const override { return mProduct; }
  void Init(const CFilterConfig&, double) override {
    mLatency = mDelay;
    // Each output channel gets a line of mDelay zeros. A delay of 0 leaves the lines empty, which
    // Run treats as passing the input straight through.
    mHistory.assign(mInfo.GetOutputs().GetCount(), std::vector<float>(static_cast<size_t>(mDelay), 0.0f));
    mPos = 0;
    seen.clear();
    // Run records only while there is spare capacity, so this reservation both keeps processing
    // free of reallocation and bounds the recording. Without it, nothing needs to be recorded at
    // all.
    seen.reserve(1 << 16);
  }
  void Suspend() override {}
  const IConstParamInfos& GetInputParamsInfos() const override { return mNoParams; }
  const IConstStringInfos& GetInputStringsInfos() const override { return mNoStrings; }
  const IConstCurveInfos& GetInputCurvesInfos() const override { return mNoCurves; }
  const IConstSurfaceInfos& GetInputSurfacesInfos() const override { return mNoSurfaces; }
  const IConstCustomPropertyInfos& GetInputCustomPropertiesInfos() const override { return mNoCustoms; }
  void ApplyProperties(const IConstFilterProperties&) override {}
  const IProcessInfo& GetProcessInfo() const override { return mInfo; }
  const IIOConfiguration& GetIOConfiguration() const override { return mInfo; }
  int GetTailLength() const override { return mTail; }
  int GetLatency() const override { return mLatency; }
  // A block without inputs or outputs is dropped whole: the position does not advance and nothing
  // is recorded.
  void Process(const CProcessContext& c) override {
    if (c.inputs && c.outputs) Run(c.inputs, *c.outputs, c.samplesCount);
  }
  // Only while takesPlain: the same as Process over streams of the buffers.
  bool ProcessPlain(const float* const* inputs, int inputsCount, float* const* outputs, int outputsCount,
                    int n) override {
    // The stream objects live on the stack, which limits the channel counts to 4. The refusal
    // comes before any state changes, so the caller can still process the same block another way.
    constexpr int kMost = 4;
    if (!takesPlain || inputsCount > kMost || outputsCount > kMost) return false;
    ++plainBlocks;
    CAudioStream in[kMost], out[kMost];
    // Set takes a mutable pointer, but Run reads inputs only through GetConstSamples, so the
    // caller's samples are not written through these streams.
    for (int c = 0; c < inputsCount; ++c) in[c].Set(const_cast<float*>(inputs[c]), n);
    for (int c = 0; c < outputsCount; ++c) out[c].Set(outputs[c], n);
    CAudioStreams ins(inputsCount, in, false), outs(outputsCount, out, false);
    Run(&ins, outs, n);
    return true;
  }
  // Null inputs make Run feed zeros, so samples still held in the delay lines come out during
  // silence. Without outputs it returns false and counts nothing.
  bool ProcessSilent(const CProcessContext& c) override {
    if (!c.outputs) return false;
    Run(nullptr, *c.outputs, c.samplesCount);
    ++silentBlocks;
    return true;
  }
  void ResetState() override {}
  Orvel::Serialization::ISerializable* GetInternalState() override { return nullptr; }
  IOutputDataSync* GetOutputDataSync() override { return nullptr; }
  void ComputeOutputs() override {}
  void UpdateOutputCurves() override {}
  const IConstParamInfos& GetOutputParamsInfos() const override { return mNoParams; }
  const IConstDoubleValues& GetOutputParamsValues() const override { return mNoDoubles; }
  const IConstParamInfos& GetGUIOutputParamsInfos() const override { return mNoParams; }
  const IConstDoubleValues& GetGUIOutputParamsValues() const override { return mNoDoubles; }
  const IConstStringInfos& GetOutputStringsInfos() const override { return mNoStrings; }
  const IConstStringValues& GetOutputStringsValues() const override { return mNoTexts; }
  IDirtyFlags& GetOutputStringsDirty() override { return mNoFlags; }
  const IConstCurveInfos& GetOutputCurvesInfos() const override { return mNoCurves; }
  const IConstCurveValues& GetOutputCurvesValues() const override { return mNoCurveValues; }
  IDirtyFlags& GetOutputCurvesDirty() override { return mNoFlags; }
  const IConstSurfaceInfos& GetOutputSurfacesInfos() const override { return mNoSurfaces; }
  const IConstSurfaceValues& GetOutputSurfacesValues() const override { return mNoSurfaceValues; }
  IDirtyFlags& GetOutputSurfacesDirty() override { return mNoFlags; }
  const IConstCustomPropertyInfos& GetOutputCustomPropertiesInfos() const override { return mNoCustoms; }
  const IConstCustomPropertyValues& GetOutputCustomPropertiesValues() const override { return mNoCustomValues; }
  IDirtyFlags& GetOutputCustomPropertiesDirty() override { return mNoFlags; }
  // The return type is a reference and the filter holds no presets object, so a call ends the test
  // run.
  const ILegacyPresets& GetLegacyPresets() const override { std::abort(); }

  // Channel 0 of every input the filter saw, in order; silent blocks read as zeros.
  std::vector<float> seen;
  // Init does not clear the block counters; they add up over the life of the object.
  int silentBlocks = 0;
  bool takesPlain = false;
  int plainBlocks = 0;

 private:
  // Frames are the outer loop because all channels share mPos, which may advance only once per
  // frame.
  void Run(const IAudioStreams* inputs, IAudioStreams& outputs, int n) {
    // Before Init there are no delay lines, so no channel is written.
    const int channels = std::min(outputs.GetCount(), static_cast<int>(mHistory.size()));
    for (int k = 0; k < n; ++k) {
      for (int c = 0; c < channels; ++c) {
        // An output without a matching input channel is fed zeros: with one input and two outputs,
        // the second output carries silence.
        const IAudioStream* in = inputs && c < inputs->GetCount() ? &inputs->Get(c) : nullptr;
        const float* p = in ? in->GetConstSamples() : nullptr;
        const float x = p ? p[k * in->GetStride()] : 0.0f;
        if (c == 0 && seen.size() < seen.capacity()) seen.push_back(x);
        float y = x;
        auto& h = mHistory[c];
        if (!h.empty()) {
          // The old sample is read before the new one replaces it, which gives a delay of exactly
          // the line's length. With 3 slots, the sample stored at position 0 is read again at
          // position 3.
          y = h[mPos % h.size()];
          h[mPos % h.size()] = x;
        }
        float* q = outputs.Get(c).GetSamples();
        if (q) q[k * outputs.Get(c).GetStride()] = mGain * y;
      }
      ++mPos;
    }
  }

  CProcessInfo mInfo;
  CFilterProductInfo mProduct;
  int mDelay;
  float mGain;
  int mLatency = 0;
  int mTail = -1;
  size_t mPos = 0;
  std::vector<std::vector<float>> mHistory;
  TNone<Orvel::DataModel::Objects::IConstParamInfo> mNoParams;
  TNone<Orvel::DataModel::Objects::IConstStringInfo> mNoStrings;
  TNone<Orvel::DataModel::Objects::IConstCurveInfo> mNoCurves;
  TNone<Orvel::DataModel::Objects::IConstSurfaceInfo> mNoSurfaces;
  TNone<Orvel::DataModel::Objects::IConstCustomPropertyInfo> mNoCustoms;
  TNone<Orvel::Core::IDirty> mNoFlags;
  TNoValues<double> mNoDoubles;
  TNoValues<const char*> mNoTexts;
  TNoValues<const Orvel::Math::IFunction&> mNoCurveValues;
  TNoValues<const Orvel::Math::IBinaryFunction&> mNoSurfaceValues;
  TNoValues<const Orvel::DataModel::Objects::IDynamicPropertyValue&> mNoCustomValues;
};

}  // namespace DSPTest
