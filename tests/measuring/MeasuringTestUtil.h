// Blocks of several channels and parameter edits for the measuring filter tests.
#pragma once

#include "dsp/filter/IFilter.h"
#include "dsp/properties/CFilterProperties.h"
#include "dsp/streams/CAudioStreams.h"

#include <memory>
#include <vector>

namespace MeasuringTest {

// `channels` streams of `count` samples each, every one holding `value` until written.
struct CBlock {
  CBlock(int channels, int count, float value = 0.0f)
      : data(static_cast<std::size_t>(channels), std::vector<float>(static_cast<std::size_t>(count), value)),
        streams(channels, MakeStreams(data), true) {}

  static Orvel::Audio::DSP::CAudioStream* MakeStreams(std::vector<std::vector<float>>& data) {
    auto* streams = new Orvel::Audio::DSP::CAudioStream[data.size()];
    for (std::size_t c = 0; c < data.size(); ++c) streams[c].Set(data[c].data(), static_cast<int>(data[c].size()));
    return streams;
  }

  // Inputs and outputs are the same streams, as the equalizer hands its output to its meters.
  void Process(Orvel::Audio::DSP::IFilter& filter) {
    Orvel::Audio::DSP::CProcessContext context;
    context.inputs = &streams;
    context.outputs = &streams;
    context.samplesCount = static_cast<int>(data.empty() ? 0 : data[0].size());
    filter.Process(context);
  }

  std::vector<std::vector<float>> data;
  Orvel::Audio::DSP::CAudioStreams streams;
};

inline void InitWithDefaults(Orvel::Audio::DSP::IFilter& filter, double sampleRate) {
  Orvel::Audio::DSP::CFilterConfig config;
  config.applyDefaults = true;
  filter.Init(config, sampleRate);
}

// Applies the defaults with one parameter changed.
inline void ApplyParam(Orvel::Audio::DSP::IFilter& filter, int index, double value) {
  Orvel::Audio::DSP::CFilterProperties props;
  props.SetupFrom(filter);
  props.FillFromDefaults(filter);
  props.GetParamsValues().Set(index, value);
  filter.ApplyProperties(props);
}

}  // namespace MeasuringTest
