// Time to build a generated model of 1,000 PARAMs and 200 FORMULA_PARAMs: every object (the wildcard), and after
// a pre-parse in which the file itself asks for 10 of them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "core/log/CMemMessageLog.h"

namespace {

using namespace Orvel;

std::string WriteModel(bool withRequests) {
  // Created on the first call and shared by both benchmarks for the rest of the process; /tmp
  // itself is used if no folder can be made.
  static const std::string folder = [] {
    char pattern[] = "/tmp/orvel-bench-model-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  std::string text = "<MODEL id='bench' refresh_time_ms='50'>";
  for (int i = 0; i < 1000; ++i) {
    const std::string n = std::to_string(i);
    text += "<PARAM id='p" + n + "' min='-24' max='24' default='0' unit='dB' name='Band " + n + "' value_format='.1'/>";
  }
  for (int i = 0; i < 200; ++i) {
    const std::string n = std::to_string(i);
    // The formulas read a few bands only, so that a pre-parse asks for little besides the listed ids.
    text += "<FORMULA_PARAM id='f" + n + "' formula='p" + std::to_string(i % 10) + " * 2 + p" +
            std::to_string((i + 1) % 10) + " / 3' max='100'/>";
  }
  if (withRequests) {
    // Five parameters and five formulas. The formulas f1 to f5 read p1 to p6 between them, none of
    // which is in this list.
    text += "<EXPOSED_OBJECTS object_ids='p11;p12;p13;p14;p15;f1;f2;f3;f4;f5'/>";
  }
  text += "</MODEL>";
  // The two variants have different names, so neither overwrites the other in the shared folder.
  const std::string path = folder + (withRequests ? "/requests.xml" : "/all.xml");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path;
}

// prePass selects both the file with the request list and the pre-parse mode of ParseModel, so the
// two always go together. The file is written once, outside the loop; an iteration times the
// construction, the parse, the walk over the ids and the destruction.
void Build(benchmark::State& state, bool prePass) {
  const std::string path = WriteModel(prePass);
  std::size_t objects = 0;
  for (auto _ : state) {
    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParser parser(&log);
    AppEngine::CSkinModel model(nullptr, nullptr, &log);
    // Declared last because it is given pointers to the log, the parser and the model, and so is
    // destroyed before them.
    AppEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
    if (!factory.ParseModel(path.c_str(), prePass)) state.SkipWithError("the generated model did not parse");
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(model.GetObjects().GetIdIterator());
    // Reset in each iteration, so the counter shows the ids of one model and not a sum over all
    // iterations.
    objects = 0;
    for (ids->First(); !ids->IsDone(); ids->Next()) ++objects;
  }
  // Shows next to the time how many ids the model ended up with, which tells the full build from
  // the pre-parse.
  state.counters["ids"] = static_cast<double>(objects);
}

void BM_ModelWildcard(benchmark::State& state) {
  Build(state, false);
}
void BM_ModelPreParseTenRequested(benchmark::State& state) {
  Build(state, true);
}

}  // namespace

BENCHMARK(BM_ModelWildcard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelPreParseTenRequested)->Unit(benchmark::kMillisecond);
