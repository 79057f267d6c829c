// Time to grow a COLLECTION whose items hold 10 objects each (8 parameters, a string and a link) from
// 0 to 64 items: every item is its content replayed into a model of its own. And the time to read, and refuse, a
// small model file whose COLLECTION of 1,000 items each holds a COLLECTION of 1,000.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "core/log/CMemMessageLog.h"

namespace {

using namespace Orvel;

// Writes the template with count 0, so parsing creates no items and the growth is left to the
// timed call. Returns the path of the finished file.
std::string WriteModel() {
  char pattern[] = "/tmp/orvel-bench-collection-XXXXXX";
  // mkdtemp replaces the X characters in the array itself, which is why the pattern is a writable
  // array and not a pointer to a literal. It returns null on failure, and the file then goes
  // directly into /tmp.
  const char* made = mkdtemp(pattern);
  const std::string path = std::string(made != nullptr ? made : "/tmp") + "/bands.xml";
  std::string text = "<MODEL><COLLECTION id='bands' count='0'>";
  for (int i = 0; i < 8; ++i) {
    // The item's id takes the place of $item_id$, so parameter 2 of the last of 64 items is
    // bands[63].p2. The link below relies on the same naming to join p2 and p3 within one item.
    text += "<PARAM id='$item_id$.p" + std::to_string(i) + "' min='-24' max='24' unit='dB' value_format='.1'/>";
  }
  text += "<STRING id='$item_id$.name' value='Band'/>";
  text += "<PARAM_LINK from='$item_id$.p2' to='$item_id$.p3'/>";
  text += "</COLLECTION></MODEL>";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the path is returned and the parser opens the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path;
}

void GrowTo64(benchmark::State& state) {
  const std::string path = WriteModel();
  for (auto _ : state) {
    // Parsing needs a fresh model in each pass, because a collection already at 64 would have
    // nothing left to grow. That setup is kept off the clock.
    state.PauseTiming();
    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParser parser(&log);
    auto model = std::make_unique<AppEngine::CSkinModel>(nullptr, nullptr, &log);
    {
      // The inner block ends the factory's life before the growth is timed, while the parser and
      // the log outlive the model.
      AppEngine::CSkinModelFactory factory(&log, &parser, model.get(), nullptr, nullptr);
      if (!factory.ParseModel(path.c_str(), false)) {
        for (int i = 0; i < log.GetEntryCount(); ++i) std::fprintf(stderr, "%s\n", log.GetEntry(i).text.GetText());
        state.SkipWithError("the model did not parse");
        break;
      }
    }
    auto* bands = AppEngine::FindSkinModelObject<DataModel::ICollection>(&model->GetObjects(), "bands", false);
    state.ResumeTiming();
    bands->SetCount(64);
    state.PauseTiming();
    // Items count from 0, so index 63 is the last of 64. Looking it up proves that the growth
    // really happened.
    if (model->GetObjects().Find("bands[63].name") == nullptr) {
      state.SkipWithError("the last item is missing");
      break;
    }
    // The model is torn down here, while the clock is stopped, instead of at the end of the loop
    // body, where its destruction would be timed.
    model.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(GrowTo64)->Unit(benchmark::kMillisecond);

// Expanding this file in full would make 1,000 x 1,000 = 1,000,000 inner items. Here a failed
// parse is the expected result and a successful one is reported as the error. Building the log,
// parser, model and factory is part of the measured time.
void RefuseAThousandByAThousand(benchmark::State& state) {
  char pattern[] = "/tmp/orvel-bench-nested-XXXXXX";
  const char* made = mkdtemp(pattern);
  const std::string path = std::string(made != nullptr ? made : "/tmp") + "/nested.xml";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << "<MODEL><COLLECTION id='a' count='1000'><COLLECTION id='$item_id$.b' count='1000'>"
         "<PARAM id='$item_id$.p'/></COLLECTION></COLLECTION></MODEL>";
  for (auto _ : state) {
    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParser parser(&log);
    AppEngine::CSkinModel model(nullptr, nullptr, &log);
    AppEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
    if (factory.ParseModel(path.c_str(), true)) {
      state.SkipWithError("the file was read");
      break;
    }
  }
  // The file goes first because rmdir removes only an empty directory. The directory is removed
  // only if mkdtemp made it, since the fallback is /tmp itself.
  std::remove(path.c_str());
  if (made != nullptr) rmdir(made);
}
BENCHMARK(RefuseAThousandByAThousand)->Unit(benchmark::kMicrosecond);

}  // namespace
