#pragma once
// A real filter behind an engine, driven the way a host binding does, output refresh included.
#include <memory>
#include <vector>

#include "tests/engine/EngineFixtures.h"

namespace EngineTest {

struct FilterRig {
  // A refresh command lets the engine's idle ticks refresh the outputs, as a host binding's does; counted
  // parameters count their changes, as a host binding's do.
  explicit FilterRig(DSP::IFilter* filter, Core::ICommand* refresh = nullptr, bool countedParams = false) {
    Plugin::PluginDefinition definition;
    definition.filter = filter;
    engine = std::make_unique<CTestEngine>(definition, &settings);
    params = countedParams ? std::make_unique<CCountedRawParams>(engine->GetInputParamsInfos())
                           : std::make_unique<CRawParams>(engine->GetInputParamsInfos());
    engine->ConnectAdapters(params.get(), nullptr, nullptr, refresh);
    channels = filter->GetProcessInfo().GetInputs().GetCount();
    engine->Init(DSP::CFilterConfig{false, kBlock, 1, -1, -1, -1}, kRate);
    outputs.values.reserve(256);
    in.assign(static_cast<size_t>(channels) * kLongest, 0.0f);
    out.assign(in.size(), 0.0f);
    for (size_t k = 0; k < in.size(); ++k) in[k] = static_cast<float>((k * 7919u) % 1000u) / 1000.0f - 0.5f;
    inStreams = std::make_unique<DSP::CAudioStream[]>(static_cast<size_t>(channels));
    outStreams = std::make_unique<DSP::CAudioStream[]>(static_cast<size_t>(channels));
    for (int c = 0; c < channels; ++c) {
      inStreams[c].Set(in.data() + c * kLongest, kLongest);
      outStreams[c].Set(out.data() + c * kLongest, kLongest);
    }
  }

  // One block of n samples (up to kLongest, beyond the prepared kBlock), then the output refresh.
  void Block(int n = kBlock) {
    DSP::CAudioStreams ins(channels, inStreams.get(), false), outs(channels, outStreams.get(), false);
    engine->SetBypass(bypass);
    Plugin::CEngineBlock block;
    block.inputs = &ins;
    block.outputs = &outs;
    block.samplesCount = n;
    block.midiEvents = events;
    engine->ProcessBlock(block);
    outputs.values.clear();
    engine->TakeOutputChanges(outputs);
  }

  static constexpr int kBlock = 256;
  static constexpr int kLongest = 4096;
  CFakeStaticSettings settings;
  std::unique_ptr<CRawParams> params;
  std::unique_ptr<CTestEngine> engine;
  int channels = 1;
  bool bypass = false;
  COutputChanges outputs;
  const Plugin::MIDIEvents* events = nullptr;
  std::vector<float> in, out;
  std::unique_ptr<DSP::CAudioStream[]> inStreams, outStreams;
};

}  // namespace EngineTest
