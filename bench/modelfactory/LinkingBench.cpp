// Time of the "Linking objects..." phase for a generated model whose elements queue 2,000 connections: 400
// one-way links (800), 200 multi links of three sources and one target (800) and 100 formulas of four names (400).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "core/log/CMemMessageLog.h"

namespace {

using namespace Orvel;
using Clock = std::chrono::steady_clock;

// Notes when the link phase starts and when the next phase takes over.
class CPhaseClock : public CoreUtilities::CMemMessageLog {
 public:
  // The phases are recognised by the exact text of their messages. If either text changes in the
  // factory, its time point is no longer set and the reported duration means nothing. Every
  // message still goes on to the base log.
  void AddMessage(int type, const char* text, unsigned int level) override {
    // Taken before the message is stored, so storing this one message counts as part of the link
    // phase, while storing the one that ends it does not.
    if (std::strcmp(text, "Linking objects...") == 0) start = Clock::now();
    if (std::strcmp(text, "Storing objects information...") == 0) end = Clock::now();
    CMemMessageLog::AddMessage(type, text, level);
  }
  Clock::time_point start;
  Clock::time_point end;
};

// Targets overlap on purpose of the index arithmetic: one-way links end at p500 to p899 and multi
// links at p700 to p899, so p700 to p899 are fed by both kinds. The highest index used is 899, so
// the modulo in p() never wraps with these counts.
std::string WriteModel(const std::string& folder) {
  std::string text = "<MODEL id='bench'>";
  for (int i = 0; i < 1000; ++i) text += "<PARAM id='p" + std::to_string(i) + "' max='10'/>";
  auto p = [](int i) { return "p" + std::to_string(i % 1000); };
  for (int i = 0; i < 400; ++i) text += "<PARAM_LINK from='" + p(i) + "' to='" + p(i + 500) + "'/>";
  for (int i = 0; i < 200; ++i) {
    text += "<PARAM_MULTI_LINK from='" + p(i) + ";" + p(i + 1) + ";" + p(i + 2) + "' to='" + p(i + 700) +
            "' mux_function='max'/>";
  }
  // For i = 0 the formula reads "p0 + p3 * p6 - p9".
  for (int i = 0; i < 100; ++i) {
    text += "<FORMULA_PARAM id='f" + std::to_string(i) + "' formula='" + p(i) + " + " + p(i + 3) + " * " + p(i + 6) +
            " - " + p(i + 9) + "' max='1000'/>";
  }
  text += "</MODEL>";
  const std::string path = folder + "/links.xml";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the parser opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path;
}

void BM_Linking2000Connections(benchmark::State& state) {
  // mkdtemp overwrites the X characters in place, so this has to be a writable array, and made
  // points into it.
  char pattern[] = "/tmp/orvel-bench-linking-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = WriteModel(made);
  for (auto _ : state) {
    // Everything is new in each iteration, so no time point or object carries over. The log comes
    // first because the others hold its address and are destroyed before it.
    CPhaseClock log;
    AppEngine::CSkinParser parser(&log);
    AppEngine::CSkinModel model(nullptr, nullptr, &log);
    AppEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
    if (!factory.ParseModel(path.c_str(), false)) state.SkipWithError("the generated model did not load");
    state.SetIterationTime(std::chrono::duration<double>(log.end - log.start).count());
  }
  // rmdir removes empty folders only, so the file has to go first.
  std::remove(path.c_str());
  rmdir(made);
}

}  // namespace

// Manual time makes the benchmark report the value given to SetIterationTime; parsing, building
// and teardown are left out.
BENCHMARK(BM_Linking2000Connections)->UseManualTime()->Unit(benchmark::kMillisecond);
