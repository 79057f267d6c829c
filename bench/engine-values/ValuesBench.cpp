// Costs of moving values between threads: an editor write to an input curve (copy, item, swap,
// purge), the audio side's pick-up of a changed item, and an editor read of an output curve.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/containers/ValueVector.h"
#include "core/threads/CCriticalSection.h"
#include "math/functions/CConstant.h"
#include "plugin/mtobjects/MTObjects.h"
#include "tests/engine-values/MTObjectsTestAccess.h"

using namespace Orvel;
using namespace Orvel::Audio::Plugin;

namespace {

void InputCurveWrite(benchmark::State& state) {
  System::CCriticalSection lock;
  CMTInputCurve curve;
  curve.SetLock(&lock);
  const Math::CConstantFunction values[2] = {Math::CConstantFunction(1.0), Math::CConstantFunction(2.0)};
  int i = 0;
  for (auto _ : state) curve.SetValue(values[++i & 1]);
}
BENCHMARK(InputCurveWrite);

void InputTextWrite(benchmark::State& state) {
  CMTInputString text;
  const char* values[2] = {"Low shelf", "High shelf"};
  int i = 0;
  for (auto _ : state) text.SetValue(values[++i & 1]);
}
BENCHMARK(InputTextWrite);

// One block's pick-up of a changed curve: lock, take the item, store it in the property slot.
void AudioSidePickUp(benchmark::State& state) {
  System::CCriticalSection lock;
  CMTInputCurve curve;
  curve.SetLock(&lock);
  curve.SetValue(Math::CConstantFunction(1.0));
  Containers::ValueVector<CMTInputCurve::Item&, Core::RefCountItemPtr<const Math::IFunction&>> slots;
  slots.SetCount(1);
  for (auto _ : state) {
    curve.SetValue(Math::CConstantFunction(1.0));  // a new item each round (not timed separately)
    Core::CAutoLock held(&lock);
    if (auto* item = curve.TakeChangedItem()) slots.Set(0, *item);
  }
  slots.SetCount(0);
}
BENCHMARK(AudioSidePickUp);

// The audio side when nothing changed: one flag test per object.
void AudioSideNoChange(benchmark::State& state) {
  System::CCriticalSection lock;
  CMTInputCurve curve;
  curve.SetLock(&lock);
  curve.SetValue(Math::CConstantFunction(1.0));
  MTObjectsTestAccess::ClearChanged(curve);
  for (auto _ : state) {
    Core::CAutoLock held(&lock);
    benchmark::DoNotOptimize(curve.TakeChangedItem());
  }
}
BENCHMARK(AudioSideNoChange);

void OutputCurveRead(benchmark::State& state) {
  System::CCriticalSection lock;
  Math::CConstantFunction filterCurve(3.0);
  CMTOutputCurve curve;
  curve.SetLock(&lock);
  curve.SetValueReference(filterCurve);
  for (auto _ : state) {
    std::unique_ptr<Math::IFunction> copy(curve.CreateValue());
    benchmark::DoNotOptimize(copy.get());
  }
}
BENCHMARK(OutputCurveRead);

}  // namespace

BENCHMARK_MAIN();
