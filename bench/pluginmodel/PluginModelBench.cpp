// Milliseconds to load a 500-object plug-in model over the Dual engine's objects (every other object follows one
// of the engine's parameters), and to mirror 200 exposed parameters from the model thread into a model on another
// thread and drop them again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/ModelMirroring.h"
#include "core/loop/CMessageLoop.h"
#include "datamodel/objects/CCaptureParam.h"
#include "filters/dual/CDualTovraEQ.h"
#include "plugin/model/CAudioPluginModel.h"
#include "tests/engine/FilterRig.h"
#include "tests/pluginmodel/PluginModelSupport.h"

namespace {

// Made as 250 pairs of one PARAM and one FORMULA_PARAM, so an odd value would give one object
// fewer than the counter reports.
constexpr int kModelObjects = 500;
constexpr int kMirrored = 200;

std::string MakeFolder() {
  char pattern[] = "/tmp/orvel-pluginmodel-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made != nullptr ? made : "/tmp";
}

void BM_LoadPluginModelOverDual(benchmark::State& state) {
  EngineTest::FilterRig rig(new PluginsFilters::CDualTovraEQ());
  const std::string folder = MakeFolder();
  OrvelTest::CDataPath paths(folder);
  Orvel::Audio::Plugin::CGUIConnections connections;
  connections.CopyFrom(&rig.engine->GetConnections());
  // Set after CopyFrom, so that whatever the copy brings, the data path that stays is the
  // temporary folder holding the generated model.
  connections.dataPath = &paths;
  // Used as a divisor below, so the engine must have at least one input parameter.
  const int params = connections.GetInputParams()->GetCount();
  std::string text = "<MODEL id=\"eq\">";
  for (int i = 0; i < kModelObjects / 2; ++i) {
    const std::string n = std::to_string(i);
    text += "<PARAM id=\"p" + n + "\" max=\"10\" persistent=\"true\"/>";
    // Each formula reads one engine input and the PARAM of its own pair: f7 is "dsp.input7*2+p7"
    // if there are more than seven inputs. With 100 inputs, f103 would go back to dsp.input3.
    text += "<FORMULA_PARAM id=\"f" + n + "\" formula=\"dsp.input" + std::to_string(i % params) + "*2+p" + n + "\"/>";
  }
  text += "</MODEL>";
  // The temporary stream closes the file here, before the first Connect needs it.
  std::ofstream(folder + "/model.model") << text;

  Orvel::Audio::Plugin::CAudioPluginModel model;
  for (auto _ : state) {
    // Each connection reloads the plug-in model.
    model.Connect(&connections);
    benchmark::DoNotOptimize(model.GetModel());
  }
  state.counters["objects"] = kModelObjects;
  // Must be read before the disconnection below. A 0 means that the last connection left no model,
  // so the times are not those of a successful load.
  state.counters["loaded"] = model.GetModel() != nullptr ? 1 : 0;
  // Disconnects while the connections, the data path and the folder still exist.
  model.Connect(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadPluginModelOverDual)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MirrorModelObjects(benchmark::State& state) {
  using Orvel::AppEngine::CSkinModel;
  // Declared before source, so both threads outlive the model that refers to one of them.
  Orvel::System::CMessageLoopThread modelThread, guiThread;
  std::unique_ptr<CSkinModel> source;
  OrvelTest::RunOn(modelThread, [&] {
    // The source model is created, filled and finally destroyed on modelThread, the thread it was
    // given.
    source = std::make_unique<CSkinModel>(nullptr, &modelThread, nullptr);
    source->SetName("eq");
    for (int i = 0; i < kMirrored; ++i) {
      const std::string id = "p" + std::to_string(i);
      source->AddParam(id.c_str(), new Orvel::DataModel::Objects::CCaptureParam, 7, 1);
      source->Expose(id.c_str());
    }
  });
  for (auto _ : state) {
    OrvelTest::RunOn(guiThread, [&] {
      // Local to the lambda, so the target is destroyed on guiThread within the timed iteration;
      // dropping the mirrored objects is part of the result.
      CSkinModel target(nullptr, &guiThread, nullptr);
      benchmark::DoNotOptimize(Orvel::AppEngine::MirrorModelObjects(target, *source, nullptr));
    });
  }
  state.counters["objects"] = kMirrored;
  // Reset explicitly, since leaving it to the end of the function would destroy the model on the
  // benchmark's thread.
  OrvelTest::RunOn(modelThread, [&] { source.reset(); });
}
// The work happens on guiThread, so wall time is used; the CPU time of the benchmark's own thread
// would miss it.
BENCHMARK(BM_MirrorModelObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
