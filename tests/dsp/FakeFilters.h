/*
 * Puts a delay line behind the hooks of CBaseCoreDSPFilter and logs what reaches them. Prepare
 * sizes the delay lines and reserves the logs, so it has to run before ProcessBlock and
 * SkipSilentSamples can record. Reset silences the delay lines but leaves the logs and counters
 * alone, so a test can compare what happened on both sides of it.
 */
#pragma once
// Small filters for the framework tests: a delay line with a gain, and call recorders.
#include <algorithm>
#include <string>
#include <vector>

#include "dsp/filter/CBaseCoreDSPFilter.h"
#include "dsp/info/CFilterProductInfo.h"
#include "dsp/info/CProcessInfo.h"

namespace DSPTest {

using namespace Orvel::Audio::DSP;

// Output = input delayed by the latency, times a gain; records every hook call.
class CDelayFilter : public CBaseCoreDSPFilter {
 public:
  CDelayFilter(int inputs, int outputs, int latency, float gain, int paramsCount = 0)
      : mProcessInfo(inputs, outputs, nullptr, nullptr),
        mProduct("Corvane", "Delay", "1.0", "", "Test delay", 9),
        mDelay(latency),
        mGain(gain) {
    mInputParamsInfos.SetSize(paramsCount);
    for (int i = 0; i < paramsCount; ++i) {
      // Each parameter gets its own name and number, so mixed-up indices show: index 3 is "P3"
      // with 1.5.
      Orvel::DataModel::Objects::CParamInfo info(2, ("P" + std::to_string(i)).c_str(), "", "", nullptr, -10.0, 10.0,
                                                 0.5 * i, nullptr);
      mInputParamsInfos.GetVector()[i] = info;
    }
  }
  CDelayFilter(const CDelayFilter&) = default;

  // The caller owns the clone. It starts with the delay lines, positions and logs of the source,
  // but a copied vector need not keep reserved capacity, so prepare the clone before relying on
  // its recordings.
  IFilter* Clone() const override { return new CDelayFilter(*this); }
  const IConstFilterProductInfo& GetProductInfo() const override { return mProduct; }
  const IProcessInfo& GetProcessInfo() const override { return mProcessInfo; }

  void SetTail(int tail) { mTailLength = tail; }
  void SetDelay(int delay) { mDelay = delay; }
  void SetNeedsProcessing(bool needs) { mNeeds = needs; }

  // Every input sample the filter saw, channel 0, in order.
  std::vector<float> seen;
  std::vector<std::vector<double>> appliedValues;
  std::vector<int> skipped;
  int blocks = 0;
  int postProcessed = 0;
  int resets = 0;

 protected:
  void Prepare(const CFilterConfig& config, double sampleRate) override {
    mLatency = mDelay;
    const int channels = mProcessInfo.GetOutputs().GetCount();
    mHistory.assign(channels, std::vector<float>(static_cast<size_t>(mDelay), 0.0f));
    // Both logs are appended to only below their capacity, which keeps processing free of
    // reallocation. Earlier entries survive another Prepare.
    seen.reserve(1 << 16);
    skipped.reserve(64);
  }
  void Reset() override {
    ++resets;
    // The positions can stay where they are, since with every slot at zero the starting slot makes
    // no difference.
    for (auto& h : mHistory) std::fill(h.begin(), h.end(), 0.0f);
  }
  // Stores a copy per call, so later changes to the passed list do not alter the log.
  void SetProperties(const IConstDoubleValues& values) override {
    std::vector<double> copy;
    for (int i = 0; i < values.GetCount(); ++i) copy.push_back(values.Get(i));
    appliedValues.push_back(copy);
  }
  void SkipSilentSamples(int count) override {
    if (skipped.size() < skipped.capacity()) skipped.push_back(count);
  }
  void PostProcess(const CProcessContext&) override { ++postProcessed; }
  bool NeedsProcessing() const override { return mNeeds; }
  void ProcessBlock(const IAudioStreams& inputs, IAudioStreams& outputs, int n,
                    const IConstFilterPropertiesVariations*) override {
    ++blocks;
    const int channels = std::min(outputs.GetCount(), static_cast<int>(mHistory.size()));
    // Channels are the outer loop here, so each needs its own position.
    for (int c = 0; c < channels; ++c) {
      const IAudioStream* in = c < inputs.GetCount() ? &inputs.Get(c) : nullptr;
      const float* p = in ? in->GetConstSamples() : nullptr;
      const int a = in ? in->GetStride() : 0;
      IAudioStream& out = outputs.Get(c);
      float* q = out.GetSamples();
      const int s = out.GetStride();
      auto& h = mHistory[c];
      for (int k = 0; k < n; ++k) {
        const float x = p ? p[k * a] : 0.0f;
        if (c == 0 && seen.size() < seen.capacity()) seen.push_back(x);
        float y = x;
        if (!h.empty()) {
          y = h[mPos[c] % h.size()];
          h[mPos[c] % h.size()] = x;
          ++mPos[c];
        }
        if (q) q[k * s] = mGain * y;
      }
    }
  }

 private:
  CProcessInfo mProcessInfo;
  CFilterProductInfo mProduct;
  int mDelay;
  float mGain;
  bool mNeeds = false;
  std::vector<std::vector<float>> mHistory;
  // One position per channel limits a filter with a delay to eight outputs.
  size_t mPos[8] = {};
};

}  // namespace DSPTest
