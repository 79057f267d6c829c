// Blocks of 256 frames through a hosted plug-in: straight into its processReplacing, and through
// the hosting processor (pointer mapping, time information, delay-line feeding); and the time to
// load and unload a plug-in. Plug-ins that are not installed are skipped.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/serialization/CMemDataObject.h"
#include "dsp/streams/CAudioStreams.h"
#include "plugin/hosting/IAudioPlugin.h"
#include "pluginhost/CVSTAudioPluginPropertyValue.h"
#include "pluginhost/CVSTPluginAdapter.h"
#include "pluginhost/VSTHost.h"

namespace {

constexpr int kFrames = 256;

std::string PluginPath(int which) {
  switch (which) {
#ifdef ORVEL_TEST_PLUGIN
    case 0:
      return ORVEL_TEST_PLUGIN;
#endif
    case 1:
      return "/usr/lib/vst/3BandEQ-vst.so";
    case 2:
      return "/usr/lib/vst/lsp-plugins/para-equalizer-x16-stereo.so";
    case 3:
      return "/usr/lib/vst/ZamEQ2-vst.so";
    default:
      return "";
  }
}

std::unique_ptr<Orvel::Audio::Plugin::IAudioPlugin> LoadForBench(benchmark::State& state) {
  const std::string path = PluginPath(static_cast<int>(state.range(0)));
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    state.SkipWithError("plug-in not installed");
    return nullptr;
  }
  std::unique_ptr<Orvel::Audio::Plugin::IAudioPlugin> plugin(Orvel::Audio::VSTHost::LoadVSTPlugin(path.c_str(), 0));
  if (!plugin) {
    state.SkipWithError("plug-in did not load");
    return nullptr;
  }
  Orvel::Audio::DSP::CFilterConfig config;
  config.maxBlockSize = kFrames;
  config.inputsCount = 2;
  config.outputsCount = 2;
  plugin->GetProcessor().Init(config, 48000.0);
  state.SetLabel(plugin->GetInfo().GetName());
  return plugin;
}

struct Channels {
  std::vector<float> in[2];
  std::vector<float> out[2];
  Channels() {
    for (int c = 0; c < 2; ++c) {
      in[c].resize(kFrames);
      out[c].resize(kFrames);
      for (int i = 0; i < kFrames; ++i)
        in[c][static_cast<size_t>(i)] = 0.25f * std::sin(0.05f * static_cast<float>(i + c));
    }
  }
};

void BM_BareProcessReplacing(benchmark::State& state) {
  auto plugin = LoadForBench(state);
  if (!plugin) return;
  Vst::AEffect* effect = dynamic_cast<Orvel::Audio::VSTHost::CVSTPluginAdapter&>(*plugin).GetEffect();
  Channels channels;
  float* inputs[2] = {channels.in[0].data(), channels.in[1].data()};
  float* outputs[2] = {channels.out[0].data(), channels.out[1].data()};
  for (auto _ : state) {
    effect->processReplacing(effect, inputs, outputs, kFrames);
    benchmark::DoNotOptimize(channels.out[1].data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_HostedProcessor(benchmark::State& state) {
  auto plugin = LoadForBench(state);
  if (!plugin) return;
  Channels channels;
  Orvel::Audio::DSP::CAudioStreams inputs(2, new Orvel::Audio::DSP::CAudioStream[2], true);
  Orvel::Audio::DSP::CAudioStreams outputs(2, new Orvel::Audio::DSP::CAudioStream[2], true);
  for (int c = 0; c < 2; ++c) {
    dynamic_cast<Orvel::Audio::DSP::CAudioStream&>(inputs.Get(c)).Set(channels.in[c].data(), kFrames);
    dynamic_cast<Orvel::Audio::DSP::CAudioStream&>(outputs.Get(c)).Set(channels.out[c].data(), kFrames);
  }
  Orvel::Audio::DSP::CProcessContext block;
  block.inputs = &inputs;
  block.outputs = &outputs;
  block.samplesCount = kFrames;
  for (auto _ : state) {
    plugin->GetProcessor().Process(block);
    benchmark::DoNotOptimize(channels.out[1].data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_LoadAndUnload(benchmark::State& state) {
  const std::string path = PluginPath(static_cast<int>(state.range(0)));
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    state.SkipWithError("plug-in not installed");
    return;
  }
  // The library is loaded by the first load in the process only (hosted libraries are never unloaded):
  // that one is remembered and reported on its own (run this benchmark alone for it to be a library
  // load); the loop times the effect's creation, description and teardown.
  static std::map<std::string, double> firstLoads;
  if (firstLoads.find(path) == firstLoads.end()) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<Orvel::Audio::Plugin::IAudioPlugin> first(Orvel::Audio::VSTHost::LoadVSTPlugin(path.c_str(), 0));
    firstLoads[path] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["first_load_ms"] = firstLoads[path];
  for (auto _ : state) {
    std::unique_ptr<Orvel::Audio::Plugin::IAudioPlugin> plugin(Orvel::Audio::VSTHost::LoadVSTPlugin(path.c_str(), 0));
    benchmark::DoNotOptimize(plugin.get());
  }
}

void BM_List(benchmark::State& state) {
  const std::string path = PluginPath(static_cast<int>(state.range(0)));
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    state.SkipWithError("plug-in not installed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Orvel::Audio::VSTHost::ListVSTPlugins(path.c_str()));
}

// A preset's hosted plug-in read back: the path gate, the load, and the plug-in's own state; the value
// going unloads it again. The test plug-in's folder is made a VST folder for the run.
void BM_LoadStored(benchmark::State& state) {
  const std::string path = PluginPath(static_cast<int>(state.range(0)));
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    state.SkipWithError("plug-in not installed");
    return;
  }
  setenv("VST_PATH", path.substr(0, path.rfind('/')).c_str(), 1);
  Orvel::Serialization::CMemDataObject stored;
  {
    Orvel::Audio::PluginHost::CVSTAudioPluginPropertyValue value;
    if (!value.LoadPlugin(path.c_str(), 0)) {
      state.SkipWithError("plug-in does not load");
      return;
    }
    value.Serialize(stored);
  }
  for (auto _ : state) {
    Orvel::Audio::PluginHost::CVSTAudioPluginPropertyValue value;
    value.DeSerialize(stored);
    if (value.GetPlugin() == nullptr) state.SkipWithError("stored plug-in refused");
  }
}

// 0: the test plug-in (a gain: the processor's own cost stands out), 1: 3BandEQ, 2: LSP 16-band EQ, 3: ZamEQ2.
BENCHMARK(BM_BareProcessReplacing)->DenseRange(0, 3);
BENCHMARK(BM_HostedProcessor)->DenseRange(0, 3);
BENCHMARK(BM_LoadAndUnload)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_List)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadStored)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
