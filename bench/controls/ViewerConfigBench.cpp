// What every parameter widget pays per redraw and per drag step: one value-to-position and one
// position-to-value mapping through a viewer configuration.
#include <benchmark/benchmark.h>

#include "datamodel/controls/CParamViewerConfig.h"
#include "datamodel/objects/CLogPositionMapper.h"
#include "datamodel/objects/CParamInfo.h"

namespace {

using Orvel::DataModel::Controls::CParamViewerConfig;
using Orvel::DataModel::Objects::CLogPositionMapper;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::kParamTypeReal;

// Selects the mapping a Fixture sets up. The kinds exclude one another, and kSteps64 is the linear
// setup with a step count added.
enum Kind { kLinear, kLog, kMapper, kSteps64 };

// A frequency-like range, 20 to 20000, mapped the way each kind asks.
struct Fixture {
  // Only kMapper hands the parameter a mapper of its own; the other kinds pass null and differ in
  // the calls made on the configuration below.
  explicit Fixture(Kind kind)
      : info(kParamTypeReal, "f", "Hz", "", nullptr, 20, 20000, 1000,
             kind == kMapper ? new CLogPositionMapper(kParamTypeReal, 20, 20000) : nullptr),
        config(info) {
    // kMapper matches none of these conditions, so its configuration stays as it was built from
    // the parameter.
    if (kind == kLinear || kind == kSteps64) config.SetUseParameterCurve(false);
    if (kind == kLog) config.SetLogScale(true);
    if (kind == kSteps64) config.SetStepsCount(64);
  }
  // Must stay declared before config: members are initialized in declaration order, and config is
  // built from info.
  CParamInfo info;
  CParamViewerConfig config;
};

constexpr int kPoints = 256;

void ValueToPosition(benchmark::State& state, Kind kind) {
  Fixture fixture(kind);
  double values[kPoints];
  // Spreads the points evenly with both ends included: the step is 19980 / 255, about 78.35, so
  // index 0 gives 20, index 1 about 98.35 and index 255 gives 20000. The table is filled before
  // the timed loop, so only the mapping is measured.
  for (int i = 0; i < kPoints; ++i) values[i] = 20 + i * (19980.0 / (kPoints - 1));
  for (auto _ : state) {
    for (double value : values) benchmark::DoNotOptimize(fixture.config.ValueToPosition(true, value));
  }
  // Each pass makes 256 mappings, so the reported rate is per mapping and not per pass.
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void PositionToValue(benchmark::State& state, Kind kind) {
  Fixture fixture(kind);
  double positions[kPoints];
  // Runs from 0 at index 0 to 1 at index 255. The 1.0 forces floating-point division; with
  // integers every position but the last would be 0.
  for (int i = 0; i < kPoints; ++i) positions[i] = i / (kPoints - 1.0);
  for (auto _ : state) {
    for (double position : positions) benchmark::DoNotOptimize(fixture.config.PositionToValue(position));
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK_CAPTURE(ValueToPosition, linear, kLinear);
BENCHMARK_CAPTURE(ValueToPosition, log, kLog);
BENCHMARK_CAPTURE(ValueToPosition, mapper, kMapper);
BENCHMARK_CAPTURE(ValueToPosition, steps64, kSteps64);
BENCHMARK_CAPTURE(PositionToValue, linear, kLinear);
BENCHMARK_CAPTURE(PositionToValue, log, kLog);
BENCHMARK_CAPTURE(PositionToValue, mapper, kMapper);
BENCHMARK_CAPTURE(PositionToValue, steps64, kSteps64);

}  // namespace
