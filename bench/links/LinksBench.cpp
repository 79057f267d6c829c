// Cost of one transfer of the links a skin uses most: time and heap allocations (counter "allocs") per transfer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "datamodel/links/CCaptureParamLink.h"
#include "datamodel/links/CMultipleCaptureLinks.h"
#include "tests/support/AllocCounter.h"

using namespace Orvel::DataModel::Objects;

namespace {

// Allocations made while a loop runs, per iteration.
class AllocCount {
 public:
  void Report(benchmark::State& state) const {
    state.counters["allocs"] = static_cast<double>(mScope.Allocations()) / static_cast<double>(state.iterations());
  }

 private:
  OrvelTest::AllocScope mScope;
};

std::unique_ptr<CCaptureParam> MakeParam(double min, double max, double value) {
  auto param = std::make_unique<CCaptureParam>();
  param->GetInfo().SetMax(max);
  param->GetInfo().SetMin(min);
  param->SetValue(value);
  return param;
}

class CLine : public Orvel::Math::IFunction {
 public:
  explicit CLine(double slope) : mSlope(slope) {}
  double GetValue(double x) const override { return mSlope * x; }
  IFunction* Clone() const override { return new CLine(mSlope); }
  const char* GetClassId() const override { return "{bench-line}"; }
  bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }

 private:
  double mSlope;
};

// The source's own change without any link: the baseline of the next figure.
void ParamChangeWithoutLink(benchmark::State& state) {
  auto source = MakeParam(0, 10, 0);
  int i = 0;
  AllocCount allocs;
  for (auto _ : state) source->SetValue(3 + (++i & 1));
  allocs.Report(state);
}
BENCHMARK(ParamChangeWithoutLink);

// A source change and the normalized transfer it causes.
void ParamLinkTransfer(benchmark::State& state) {
  auto source = MakeParam(0, 10, 0);
  auto destination = MakeParam(100, 200, 100);
  CCaptureParamLink link(source.get(), destination.get());
  link.SetNormalized(true);
  link.SetEnabled(true);
  int i = 0;
  AllocCount allocs;
  for (auto _ : state) source->SetValue(3 + (++i & 1));
  allocs.Report(state);
  benchmark::DoNotOptimize(destination->GetValue());
}
BENCHMARK(ParamLinkTransfer);

// One of 64 sources changes; the normalized mean goes to one target.
void NormalizedMultiLink64(benchmark::State& state) {
  constexpr int kSources = 64;
  std::vector<std::unique_ptr<CCaptureParam>> sources;
  for (int i = 0; i < kSources; ++i) sources.push_back(MakeParam(0, 10, i % 10));
  auto target = MakeParam(-1, 1, 0);
  CMultipleCaptureParamLink link;
  link.SetMuxFunction(&MuxMean);
  link.SetNormalized(true);
  for (auto& s : sources) link.AddSource(s.get());
  link.AddTarget(target.get());
  link.SetEnabled(true);
  int i = 0;
  AllocCount allocs;
  for (auto _ : state) {
    ++i;
    sources[i % kSources]->SetValue((i / kSources) & 1 ? 2 : 8);  // always a change
  }
  allocs.Report(state);
  benchmark::DoNotOptimize(target->GetValue());
}
BENCHMARK(NormalizedMultiLink64);

// The sum of 8 curves given to one target (the transfer alone: a source's own change also clones its function).
void CurveMultiLink8(benchmark::State& state) {
  constexpr int kSources = 8;
  std::vector<std::unique_ptr<CCaptureCurve>> sources;
  for (int i = 0; i < kSources; ++i) {
    sources.push_back(std::make_unique<CCaptureCurve>());
    sources.back()->SetValue(CLine(i));
  }
  CCaptureCurve target;
  CMultipleCaptureCurveLink link;
  for (auto& s : sources) link.AddSource(s.get());
  link.AddTarget(&target);
  link.SetEnabled(true);
  AllocCount allocs;
  for (auto _ : state) link.Transfer(nullptr);
  allocs.Report(state);
  benchmark::DoNotOptimize(target.GetValue().GetValue(1));
}
BENCHMARK(CurveMultiLink8);

}  // namespace
