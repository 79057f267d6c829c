// The equalizers' spectrum analysis runs only while someone subscribes to a spectrum curve of the engine, as the
// editor's proxies do; a reader that arrives finds it restarted from silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "filters/dual/CDualTovraEQ.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "filters/tovraeqstereo/CTovraEQStereo.h"
#include "tests/engine/FilterRig.h"

using namespace EngineTest;

namespace {

constexpr double kFloor = -200;  // the analyzer's level where it has measured nothing
constexpr double kHeard = -100;  // well above, where the test signal is measured

class CNoOp : public Orvel::Core::ICommand {
 public:
  void Execute() override {}
};

// A reader of one output curve for as long as it lives.
class CReader {
 public:
  CReader(FilterRig& rig, int curve) : mEvent(rig.engine->GetOutputCurves().GetElement(curve).GetValueChangedEvent()) {
    mEvent.AddListener(mCommand);
  }
  ~CReader() { mEvent.RemoveListener(mCommand, true); }
  CReader(const CReader&) = delete;
  CReader& operator=(const CReader&) = delete;

 private:
  Orvel::Core::IEventProvider& mEvent;
  Orvel::Core::ICommand* mCommand = new CNoOp;
};

// The published curve's loudest level from 100 Hz to 10 kHz, read as a copy (which subscribes to nothing).
double Level(FilterRig& rig, int curve) {
  std::unique_ptr<Orvel::Math::IFunction> copy(rig.engine->GetOutputCurves().GetElement(curve).CreateValue());
  if (copy == nullptr) return std::nan("");
  double loudest = -1e300;
  for (double f = 100; f <= 10000; f += 10) loudest = std::max(loudest, copy->GetValue(f));
  return loudest;
}

std::vector<int> SpectrumCurves(FilterRig& rig) {
  std::vector<int> curves;
  auto& objects = rig.engine->GetOutputCurves();
  for (int i = 0; i < objects.GetCount(); ++i)
    if (std::strncmp(objects.GetElement(i).GetInfo().GetName(), "Spectrum", 8) == 0) curves.push_back(i);
  return curves;
}

void Blocks(FilterRig& rig, int count) {
  for (int i = 0; i < count; ++i) rig.Block();
}

// Long enough for several 2048-sample frames and output refreshes at 44.1 kHz.
constexpr int kMany = 40;

struct Build {
  const char* name;
  Orvel::Audio::DSP::IFilter* (*make)();
};
const Build kBuilds[] = {
    {"Mono", []() -> Orvel::Audio::DSP::IFilter* { return new PluginsFilters::CTovraEQ(); }},
    {"Stereo", []() -> Orvel::Audio::DSP::IFilter* { return new PluginsFilters::CTovraEQStereo(); }},
    {"Dual", []() -> Orvel::Audio::DSP::IFilter* { return new PluginsFilters::CDualTovraEQ(); }},
};

TEST(AnalyzerReaders, NothingIsAnalysedWithoutAReader) {
  auto* eq = new PluginsFilters::CTovraEQStereo();
  FilterRig rig(eq);
  Blocks(rig, kMany);
  for (int c = 0; c < 2; ++c) {
    const auto& core = eq->GetAnalyzer().GetCore(c);
    for (float power : core.GetSpectrum()) ASSERT_EQ(power, 0.0f) << "channel " << c;
  }
  for (int curve : SpectrumCurves(rig)) EXPECT_EQ(Level(rig, curve), kFloor) << "curve " << curve;
}

// Each build: a reader of one spectrum curve brings that curve to life; without it the curve stays as it was.
TEST(AnalyzerReaders, AReaderOfACurveGetsItAnalysed) {
  for (const Build& build : kBuilds) {
    SCOPED_TRACE(build.name);
    FilterRig rig(build.make());
    const std::vector<int> curves = SpectrumCurves(rig);
    ASSERT_FALSE(curves.empty());
    const int read = curves.back();
    Blocks(rig, kMany);
    {
      CReader reader(rig, read);
      Blocks(rig, kMany);
      EXPECT_GT(Level(rig, read), kHeard);
      // The Dual build's channels are separate equalizers; the Stereo build analyses both channels together.
      if (std::strcmp(build.name, "Dual") == 0) {
        EXPECT_EQ(Level(rig, curves.front()), kFloor);
      }
    }
    // The last frames still land; after that the curve no longer moves.
    Blocks(rig, 8);
    const double left = Level(rig, read);
    Blocks(rig, kMany);
    EXPECT_EQ(Level(rig, read), left);
  }
}

// A reader that returns after a pause sees a clean spectrum first (nothing from before), then the first new
// frame (2048 samples) within a frame and an output refresh or two.
TEST(AnalyzerReaders, AReturningReaderFindsTheSpectrumRestarted) {
  auto* eq = new PluginsFilters::CTovraEQ();
  FilterRig rig(eq);
  {
    CReader reader(rig, SpectrumCurves(rig)[0]);
    Blocks(rig, kMany);
  }
  const int curve = SpectrumCurves(rig)[0];
  Blocks(rig, 8);
  const double stale = Level(rig, curve);
  ASSERT_GT(stale, kHeard);

  CReader reader(rig, curve);
  std::vector<double> seen;
  for (int i = 0; i < 16; ++i) {
    rig.Block();
    const double level = Level(rig, curve);
    if (level != (seen.empty() ? stale : seen.back())) seen.push_back(level);
  }
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], kFloor);
  EXPECT_GT(seen[1], kHeard);
  EXPECT_EQ(eq->GetAnalyzer().GetCore(0).GetFramePosition(0), (16 * FilterRig::kBlock) % 2048);
}

// A reader appearing and leaving on another thread while blocks run (ThreadSanitizer checks the hand-over).
TEST(AnalyzerReaders, ReadersComeAndGoWhileAudioRuns) {
  FilterRig rig(new PluginsFilters::CDualTovraEQ());
  const std::vector<int> curves = SpectrumCurves(rig);
  std::atomic<bool> done{false};
  std::atomic<int> visits{0};
  std::thread editor([&] {
    while (!done.load()) {
      CReader reader(rig, curves[visits.load() % 2]);
      Level(rig, curves[0]);
      visits.fetch_add(1);
      std::this_thread::yield();
    }
  });
  // A generous bound against a hang only; the blocks run whatever the editor thread does.
  for (int i = 0; i < 1000000 && !(i >= 100 && visits.load() >= 20); ++i) rig.Block();
  done.store(true);
  editor.join();
  EXPECT_GT(visits.load(), 0);
  // With every reader gone the analysis stops.
  Blocks(rig, 8);
  const double level = Level(rig, curves[0]);
  Blocks(rig, kMany);
  EXPECT_EQ(Level(rig, curves[0]), level);
}

}  // namespace

// A block that comes after the engine let its filter go (a host racing the close) must not touch the filter's
// read marks: they went with it.
TEST(AnalyzerReaders, ABlockAfterDisconnectTouchesNothingOfTheFilter) {
  for (const Build& build : kBuilds) {
    SCOPED_TRACE(build.name);
    FilterRig rig(build.make());
    const std::vector<int> curves = SpectrumCurves(rig);
    ASSERT_FALSE(curves.empty());
    CReader reader(rig, curves.back());
    Blocks(rig, 2);
    rig.engine->Disconnect();
    Blocks(rig, 2);
  }
}
